/*
 * Holds two road probes. roads dumps both graphs as counts, then indexed nodes, then edges. route
 * parses a graph name and four or five finite numbers, asks findRoute for a path from the origin
 * to the target, and prints ok or fail, the point count, the summed length and each point.
 */
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dvprobe.h"
#include "gameplay/road_graph.h"

namespace {

void printGraph(const char* name, const dv::RoadGraph& g) {
    std::printf("%s.nodes %zu\n", name, g.nodes.size());
    std::printf("%s.edges %zu\n", name, g.edges.size());
    for (size_t i = 0; i < g.nodes.size(); ++i) std::printf("%s.node %zu %g %g\n", name, i, g.nodes[i].x, g.nodes[i].y);
    for (const dv::RoadEdge& e : g.edges) std::printf("%s.edge %d %d %.3f\n", name, e.a, e.b, e.length);
}

// dvprobe roads: the nodes and edges of the city and the island road graphs.
int roadsCommand(int argc, char**) {
    if (argc != 0) {
        std::fprintf(stderr, "usage: dvprobe roads\n");
        return 2;
    }
    printGraph("city", dv::cityRoadGraph());
    printGraph("island", dv::islandRoadGraph());
    return 0;
}

// This float overload skips the errno check; an overflowing value becomes infinity, which isfinite
// rejects.
bool parseNumber(const char* text, float& v) {
    char* end = nullptr;
    v = std::strtof(text, &end);
    return end != text && *end == '\0' && std::isfinite(v);
}

// dvprobe route city|island X0 Z0 X1 Z1 [SNAP]: the road route between two
// points (snap 150 m unless given).
int routeCommand(int argc, char** argv) {
    float v[5] = {0, 0, 0, 0, 150};
    bool ok = (argc == 5 || argc == 6) && (std::strcmp(argv[0], "city") == 0 || std::strcmp(argv[0], "island") == 0);
    // argv[1..] fill v[0..], so with five arguments v[4] keeps the 150 snap. E.g. "city 0 0 100
    // 50" gives origin (0,0), target (100,50) and snap 150.
    for (int i = 1; ok && i < argc; ++i) ok = parseNumber(argv[i], v[i - 1]);
    if (!ok) {
        std::fprintf(stderr, "usage: dvprobe route city|island X0 Z0 X1 Z1 [SNAP]\n");
        return 2;
    }
    const bool island = std::strcmp(argv[0], "island") == 0;
    dv::NavRoute route;
    route.originX = v[0];
    route.originZ = v[1];
    const bool found =
        dv::findRoute(island ? dv::islandRoadGraph() : dv::cityRoadGraph(), route, {v[2], v[3]}, v[4]);
    float length = 0;
    // The length sums straight segments. It is 0 for fewer than two points, and the points are
    // printed even when the search fails.
    for (size_t i = 1; i < route.points.size(); ++i) length += dv::distance(route.points[i - 1], route.points[i]);
    std::printf("%s\n", found ? "ok" : "fail");
    std::printf("points %zu\n", route.points.size());
    std::printf("length %.3f\n", length);
    for (dv::Vec2 p : route.points) std::printf("point %.3f %.3f\n", p.x, p.y);
    return 0;
}

ProbeRegistration roadsReg("roads", roadsCommand);
ProbeRegistration routeReg("route", routeCommand);

}
