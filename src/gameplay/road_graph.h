#pragma once
// The road graphs of the mainland and of Sentinel Island, and the shortest
// route along them between two free points, for mission routes and the GPS.
#include <vector>

#include "core/math.h"
#include "gameplay/services.h"

namespace dv {

struct RoadLink {
    int node = 0;
    float length = 0; // m
};

struct RoadEdge {
    int a = 0;
    int b = 0;
    float length = 0; // m, straight from a to b, never below 0.01
};

// A node is its index into nodes; adjacency runs parallel to nodes.
struct RoadGraph {
    std::vector<Vec2> nodes; // (x, z)
    std::vector<std::vector<RoadLink>> adjacency;
    std::vector<RoadEdge> edges; // in insertion order

    int addNode(Vec2 point);
    // Links two nodes both ways; nodes closer than 0.01 m stay unlinked.
    void addEdge(int a, int b);
};

// The point of a graph's edges nearest to a point.
struct EdgeProjection {
    const RoadEdge* edge = nullptr; // none when the graph has no edges
    Vec2 point;
    float t = 0; // 0 at edge a, 1 at edge b
};

// The street grid of the mainland with the bridge links and the Everglades
// road (island flag false), or the roads of Sentinel Island (true).
RoadGraph buildRoadGraph(bool island);
// Both are built on first use (safe against concurrent first callers) and
// never change.
const RoadGraph& cityRoadGraph();
const RoadGraph& islandRoadGraph();

// How far a route's ends may lie from the nearest road of each graph (m).
constexpr float citySnap = 150;
constexpr float islandSnap = 75;

// The earliest edge wins a tie.
EdgeProjection nearestEdgePoint(const RoadGraph& graph, Vec2 p);
// Appends a point, dropping a repeat and the middle point of a straight run.
void appendRoutePoint(std::vector<Vec2>& points, Vec2 p);
// The route from the route's origin to the goal over the graph: origin, the
// road points and the goal. Both ends must lie within snap metres of a road.
// On success replaces route.points; on failure leaves the route untouched.
bool findRoute(const RoadGraph& graph, NavRoute& route, Vec2 goal, float snap);
// A street route on the mainland within 150 m of the roads.
bool routeTo(NavRoute& route, Vec2 goal);

}
