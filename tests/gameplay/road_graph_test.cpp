#include <gtest/gtest.h>

#include <vector>

#include "gameplay/road_graph.h"

namespace dv {
namespace {

NavRoute routeFrom(Vec2 origin) {
    NavRoute r;
    r.originX = origin.x;
    r.originZ = origin.y;
    return r;
}

int nodeAt(const RoadGraph& g, Vec2 p) {
    for (size_t i = 0; i < g.nodes.size(); ++i)
        if (g.nodes[i] == p) return int(i);
    return -1;
}

std::vector<int> neighbours(const RoadGraph& g, int n) {
    std::vector<int> out;
    for (const RoadLink& l : g.adjacency[size_t(n)]) out.push_back(l.node);
    return out;
}

TEST(RoadGraph, CityAndIslandGraphs) {
    const RoadGraph& city = cityRoadGraph();
    EXPECT_EQ(city.nodes.size(), 3863u);
    EXPECT_EQ(city.nodes[62 + 1], (Vec2{-2160, -2160}));
    for (const RoadEdge& e : city.edges) EXPECT_GE(e.length, 0.01f);

    // The Amber bridge ends on the crossing itself: one new node, at its start.
    const int start = nodeAt(city, {-1080, 712});
    const int crossing = nodeAt(city, {-1080, 1224});
    ASSERT_GE(start, 3844);
    ASSERT_LT(crossing, 3844);
    EXPECT_EQ(neighbours(city, start), (std::vector<int>{nodeAt(city, {-1080, 648}), crossing}));
    EXPECT_EQ(city.nodes[3854], (Vec2{-1080, 712}));
    // The Everglades road hangs off the crossing at (-1368, -288).
    EXPECT_EQ(neighbours(city, 3855).front(), nodeAt(city, {-1368, -288}));

    const RoadGraph& island = islandRoadGraph();
    EXPECT_EQ(island.nodes.size(), 19u);
    EXPECT_EQ(island.edges.size(), 17u);
    // The spur is reached only through the west road's bend.
    EXPECT_EQ(island.nodes[16], (Vec2{-391, 1579}));
    EXPECT_EQ(neighbours(island, 16), (std::vector<int>{15}));
    EXPECT_EQ(neighbours(island, 15), (std::vector<int>{14, 16, 17}));
}

TEST(RoadGraph, BothEndsMustLieWithinSnapOfARoad) {
    // 150 m straight south of the crossing (-1008, -1944), nearer to it than to any other street.
    const Vec2 goal{0, -144};
    struct Case {
        Vec2 origin;
        float snap;
        bool found;
    };
    for (const Case& c : {Case{{-1008.0f, -2094.0f}, 150, true}, Case{{-1008.0f, -2094.01f}, 150, false},
                          Case{{-1008.0f, -2094.01f}, 151, true}}) {
        NavRoute r = routeFrom(c.origin);
        r.points = {{7, 7}};
        EXPECT_EQ(findRoute(cityRoadGraph(), r, goal, c.snap), c.found) << c.origin.y;
        if (c.found) {
            EXPECT_EQ(r.points.front(), c.origin);
            EXPECT_EQ(r.points.back(), goal);
        } else {
            // A failed search leaves the route as it was.
            EXPECT_EQ(r.points, (std::vector<Vec2>{{7, 7}}));
        }
    }
}

TEST(RoadGraph, StraightStreetsKeepOnlyTheirEnds) {
    // Along one street: three crossings thinned away, the corner kept.
    NavRoute r = routeFrom({0, -144});
    ASSERT_TRUE(routeTo(r, {288, -432}));
    EXPECT_EQ(r.points, (std::vector<Vec2>{{0, -144}, {0, -432}, {288, -432}}));
    // Both ends beside one street segment: no search, at most four points.
    r = routeFrom({10, -150});
    ASSERT_TRUE(routeTo(r, {60, -140}));
    EXPECT_EQ(r.points, (std::vector<Vec2>{{10, -150}, {10, -144}, {60, -144}, {60, -140}}));
    r = routeFrom({60, -150});
    ASSERT_TRUE(routeTo(r, {10, -140}));
    EXPECT_EQ(r.points.size(), 4u);
}

TEST(RoadGraph, IslandRoadsAreNotConnected) {
    NavRoute r = routeFrom({0, 1702});
    EXPECT_FALSE(findRoute(islandRoadGraph(), r, {-350, 1719}, 150));
    ASSERT_TRUE(findRoute(islandRoadGraph(), r, {900, 1720}, 150));
    EXPECT_EQ(r.points.back(), (Vec2{900, 1720}));
}

// A square of four nodes, each side 10 m long, with a tail from node 2.
RoadGraph square() {
    RoadGraph g;
    for (Vec2 p : {Vec2{0, 0}, {10, 0}, {10, 10}, {0, 10}, {30, 10}}) g.addNode(p);
    g.addEdge(0, 1);
    g.addEdge(1, 2);
    g.addEdge(0, 3);
    g.addEdge(3, 2);
    g.addEdge(2, 4);
    g.addEdge(4, 4);
    return g;
}

TEST(RoadGraph, SearchChoices) {
    const RoadGraph g = square();
    EXPECT_EQ(g.edges.size(), 5u);
    EXPECT_EQ(g.adjacency[4].size(), 1u);
    // Two equal ways round the square: the node popped first (node 1) leads.
    NavRoute r = routeFrom({0, 0});
    ASSERT_TRUE(findRoute(g, r, {20, 10}, 1));
    EXPECT_EQ(r.points, (std::vector<Vec2>{{0, 0}, {10, 0}, {10, 10}, {20, 10}}));
    // The goal's edge is entered from the cheaper end, counting the part of the edge.
    r = routeFrom({0, 1});
    ASSERT_TRUE(findRoute(g, r, {2, 10}, 1));
    EXPECT_EQ(r.points, (std::vector<Vec2>{{0, 1}, {0, 10}, {2, 10}}));
    r = routeFrom({1, 0});
    ASSERT_TRUE(findRoute(g, r, {9.5f, 10.0f}, 1));
    EXPECT_EQ(r.points, (std::vector<Vec2>{{1, 0}, {10, 0}, {10, 10}, {9.5f, 10.0f}}));
    // No edge: nothing to snap to.
    r = routeFrom({0, 0});
    EXPECT_FALSE(findRoute(RoadGraph{}, r, {1, 1}, 1000));
}

TEST(RoadGraph, NearestEdgePointAndThinning) {
    const RoadGraph g = square();
    // Equally near to edges 0 and 2 at their shared node: the earlier edge wins.
    const EdgeProjection p = nearestEdgePoint(g, {-3, -3});
    ASSERT_NE(p.edge, nullptr);
    EXPECT_EQ(p.edge, &g.edges[0]);
    EXPECT_EQ(p.t, 0.0f);
    EXPECT_EQ(nearestEdgePoint(RoadGraph{}, {0, 0}).edge, nullptr);

    std::vector<Vec2> pts;
    for (Vec2 q : {Vec2{0, 0}, {0.0f, 0.005f}, {0, 5}, {0, 10}, {0, 20}, {5, 20}, {0, 20}}) appendRoutePoint(pts, q);
    // Repeats are dropped, a straight run keeps its ends, a U-turn keeps its corner.
    EXPECT_EQ(pts, (std::vector<Vec2>{{0, 0}, {0, 20}, {5, 20}, {0, 20}}));
}

}
}
