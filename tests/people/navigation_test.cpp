/*
 * Checks the pedestrian navigation graph built over a world that is empty but for one wall: where
 * nodes sit, whether links are mutual, nearest-node lookup and path search. walledWorld and
 * walledGraph each build their data on first call, and every test shares that data, so the one
 * test that edits the graph works on a copy. Each cell has eight nodes on a ring. The wall lies on
 * the link between the first two nodes of cell (31, 31), so the tests can show that a blocked link
 * is dropped while its neighbours stay.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/world_grid.h"
#include "people/pedestrians.h"

namespace dv {
namespace {

// Cell (31, 31) has its corner at the origin, on downtown streets.
constexpr int column = 31;
constexpr int row = 31;

// A hand-made world: empty but for one wall across the link from node 0 to
// node 1 of the test cell.
StaticWorld& walledWorld() {
    static StaticWorld world = [] {
        StaticWorld w;
        // The box spans x 20..21 and z 8..11, so it crosses the line z = 9.55 between node 0 at x
        // 9.55 and node 1 at x 36, and no other ring link of the cell.
        w.addCollider({{20.0f, 0.0f, 8.0f}, {21.0f, 3.0f, 11.0f}});
        return w;
    }();
    return world;
}

const std::vector<NavNode>& walledGraph() {
    static std::vector<NavNode> graph = [] {
        std::vector<NavNode> g;
        // Built from walledWorld, so the first call here also builds the world.
        buildPedestrianNavGraph(g, walledWorld());
        return g;
    }();
    return graph;
}

bool linked(const NavNode& node, int32_t other) {
    // Only the first linkCount entries of links are live; later entries are ignored.
    return std::find(node.links.begin(), node.links.begin() + node.linkCount, other) !=
           node.links.begin() + node.linkCount;
}

TEST(NavGraph, NodesSitOnTheCellRing) {
    const std::vector<NavNode>& g = walledGraph();
    ASSERT_EQ(g.size(), size_t(navNodeCount));
    // The expected index shows cells laid out row by row, 62 to a row, with eight consecutive
    // nodes per cell.
    EXPECT_EQ(navNodeIndex(column, row, 0), (31 * 62 + 31) * 8);
    struct Case {
        int k;
        float x, z;
    };
    // Even k are corners at 9.55 or 62.45 and odd k are edge midpoints at 36, going round from the
    // corner nearest the origin.
    for (Case c : {Case{0, 9.55f, 9.55f}, Case{1, 36, 9.55f}, Case{2, 62.45f, 9.55f}, Case{3, 62.45f, 36},
                   Case{4, 62.45f, 62.45f}, Case{5, 36, 62.45f}, Case{6, 9.55f, 62.45f}, Case{7, 9.55f, 36}}) {
        Vec3 p = g[size_t(navNodeIndex(column, row, c.k))].position;
        EXPECT_NEAR(p.x, c.x, 1e-3f) << c.k;
        EXPECT_NEAR(p.z, c.z, 1e-3f) << c.k;
    }
}

TEST(NavGraph, LinksAreMutualAndAWallCutsOnlyItsLink) {
    const std::vector<NavNode>& g = walledGraph();
    for (size_t i = 0; i < g.size(); ++i) {
        // A node holds at most four links, and each link must appear in the other node's list as
        // well.
        ASSERT_LE(g[i].linkCount, 4);
        for (int l = 0; l < g[i].linkCount; ++l) EXPECT_TRUE(linked(g[size_t(g[i].links[size_t(l)])], int32_t(i)));
    }
    int32_t n0 = navNodeIndex(column, row, 0);
    int32_t n1 = navNodeIndex(column, row, 1);
    // The geometric check and the graph agree: the segment is unwalkable, so the link is absent.
    EXPECT_FALSE(isWalkableLink(walledWorld(), g[size_t(n0)].position, g[size_t(n1)].position));
    EXPECT_FALSE(linked(g[size_t(n0)], n1));
    // The rest of the ring and the corner links to the neighbours stay.
    EXPECT_TRUE(linked(g[size_t(n0)], navNodeIndex(column, row, 7)));
    // Corner node 0 also links to corners of the cells in the previous column and the previous
    // row, so corners join neighbouring cells.
    EXPECT_TRUE(linked(g[size_t(n0)], navNodeIndex(column - 1, row, 2)));
    EXPECT_TRUE(linked(g[size_t(n0)], navNodeIndex(column, row - 1, 6)));
    EXPECT_TRUE(linked(g[size_t(n1)], navNodeIndex(column, row, 2)));
}

TEST(NavGraph, NearestNodeSkipsUnlinkedNodes) {
    // A copy, because the test zeroes a link count and the shared graph must stay whole.
    std::vector<NavNode> g = walledGraph();
    Vec3 nearNode0{10.0f, 0.0f, 10.0f};
    int32_t n0 = navNodeIndex(column, row, 0);
    EXPECT_EQ(nearestNavNode(g, nearNode0), n0);
    // With no links, node 0 is passed over even though it is closest, and no path leaves it.
    g[size_t(n0)].linkCount = 0;
    int32_t other = nearestNavNode(g, nearNode0);
    EXPECT_NE(other, n0);
    EXPECT_GE(other, 0);
    EXPECT_TRUE(findPedPath(g, n0, other).empty());
}

TEST(NavGraph, PathSearchEdgeCases) {
    const std::vector<NavNode>& g = walledGraph();
    int32_t n0 = navNodeIndex(column, row, 0);
    // A path from a node to itself is that node alone; an index below zero or equal to g.size()
    // gives an empty path.
    EXPECT_EQ(findPedPath(g, n0, n0), std::vector<int32_t>{n0});
    EXPECT_TRUE(findPedPath(g, -1, n0).empty());
    EXPECT_TRUE(findPedPath(g, n0, int32_t(g.size())).empty());
}

TEST(NavGraph, PathGoesAroundTheWallAlongLinks) {
    const std::vector<NavNode>& g = walledGraph();
    int32_t n0 = navNodeIndex(column, row, 0);
    int32_t n1 = navNodeIndex(column, row, 1);
    PathSearchScratch scratch;
    std::vector<int32_t> path;
    // Run twice with the same scratch: the second search must not see the first.
    for (int run = 0; run < 2; ++run) {
        findPedPath(g, n0, n1, scratch, path);
        // The direct link is cut, so any path needs at least one node between n0 and n1.
        ASSERT_GE(path.size(), 3u);
        EXPECT_EQ(path.front(), n0);
        EXPECT_EQ(path.back(), n1);
        for (size_t i = 1; i < path.size(); ++i) EXPECT_TRUE(linked(g[size_t(path[i - 1])], path[i]));
    }
    // A far goal reuses the same arrays.
    int32_t far = navNodeIndex(column + 2, row + 1, 4);
    findPedPath(g, n0, far, scratch, path);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.back(), far);
    // After a longer search has filled the scratch, the scratch overload must still match the
    // overload that makes its own.
    findPedPath(g, n0, n1, scratch, path);
    EXPECT_EQ(path, findPedPath(g, n0, n1));
}

}
}
