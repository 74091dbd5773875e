// The sidewalk navigation graph: a ring of eight nodes around every grid cell,
// linked where a person can walk, and the A* search over it.
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/geography.h"
#include "core/ground.h"
#include "core/world_grid.h"
#include "people/pedestrians.h"
#include "water/water.h"

namespace dv {

namespace {

// Ring offsets from the cell corner, in node order k0..k7.
constexpr float ringNear = 9.55f;
// The near and far offsets sum to twice the mid offset, so the ring is symmetric about the cell's
// middle.
constexpr float ringMid = 36.0f;
constexpr float ringFar = 62.45f;
// Consecutive entries, k7 back to k0 included, trace one closed loop around the cell.
constexpr Vec2 ringOffsets[navNodesPerCell] = {
    {ringNear, ringNear}, {ringMid, ringNear}, {ringFar, ringNear}, {ringFar, ringMid},
    {ringFar, ringFar},   {ringMid, ringFar},  {ringNear, ringFar}, {ringNear, ringMid},
};

// A walker's body as the link test sees it.
constexpr float walkerHalfWidth = 0.31f; // m
constexpr float walkerHeight = 1.7f;     // m
// Samples along a link are at most 0.48 m apart.
constexpr float linkSampleSpacing = 0.48f; // m

bool hasWater(Vec3 p) { return waterAt(p, 0.0f).valid; }

// Links are stored on both nodes, so the graph is undirected, and a node holds at most four. In
// buildPedestrianNavGraph the cap never drops a link: the ring gives each node two, k0 gains up to
// two across cells, and k2 and k6 gain one each.
void tryLink(std::vector<NavNode>& graph, const StaticWorld& world, int a, int b) {
    NavNode& na = graph[size_t(a)];
    NavNode& nb = graph[size_t(b)];
    if (na.linkCount >= 4 || nb.linkCount >= 4) return;
    if (!isWalkableLink(world, na.position, nb.position)) return;
    na.links[size_t(na.linkCount++)] = b;
    nb.links[size_t(nb.linkCount++)] = a;
}

// Orders the open list as a min-heap on f, ties by the smaller node.
bool laterEntry(const PathSearchScratch::OpenEntry& a, const PathSearchScratch::OpenEntry& b) {
    // std heap functions keep the largest element on top, so "later" ordering puts the smallest f
    // first. Ties go to the lower node index, which keeps searches deterministic.
    if (a.f != b.f) return a.f > b.f;
    return a.node > b.node;
}

}

// Cells are stored row by row, and each cell's eight nodes are contiguous. Column 2, row 1, node 3
// is at (navGridSize + 2) × 8 + 3.
int navNodeIndex(int column, int row, int k) { return (row * navGridSize + column) * navNodesPerCell + k; }

int navCellCoordinate(float v) {
    // Clamped as a float first: no out-of-range or non-finite value reaches int.
    float c = std::floor((v - navGridOrigin) / navCellSize);
    // Negative, zero and NaN coordinates all land in cell 0; infinity and values past the grid
    // clamp to the last cell.
    if (!(c > 0.0f)) return 0;
    return int(std::min(c, float(navGridSize - 1)));
}

bool isWalkableLink(const StaticWorld& world, Vec3 from, Vec3 to) {
    // Water at either end, or a wild block at either end, rules out the link before any sampling.
    if (hasWater(from) || hasWater(to)) return false;
    if (blockKindAt(from) == BlockKind::Wild || blockKindAt(to) == BlockKind::Wild) return false;
    float length = distance(from, to);
    // The count is taken from a finite, capped length so that a bad point cannot
    // hang the build; graph links are at most a few tens of metres long.
    float steps = std::isfinite(length) ? std::ceil(std::min(length, 1000.0f) / linkSampleSpacing) : 1.0f;
    // At least one step is always taken, so both endpoints are always tested.
    int n = std::max(1, int(steps));
    for (int s = 0; s <= n; ++s) {
        Vec3 p = mix(from, to, float(s) / float(n));
        // Each sample sits on the ground and tests a walker-sized box from there up to 1.7 m.
        p.y = groundHeight(p);
        if (hasWater(p)) return false;
        if (world.boxBlocked(p, walkerHalfWidth, walkerHalfWidth, 0.0f, walkerHeight)) return false;
    }
    return true;
}

void buildPedestrianNavGraph(std::vector<NavNode>& graph, const StaticWorld& world) {
    // Every rebuild starts from unlinked nodes, so links from an earlier world do not survive.
    graph.assign(size_t(navNodeCount), NavNode{});
    for (int j = 0; j < navGridSize; ++j) {
        for (int i = 0; i < navGridSize; ++i) {
            float x0 = float(i) * navCellSize + navGridOrigin;
            float z0 = float(j) * navCellSize + navGridOrigin;
            for (int k = 0; k < navNodesPerCell; ++k) {
                Vec3 p{x0 + ringOffsets[k].x, 0.0f, z0 + ringOffsets[k].y};
                p.y = groundHeight(p);
                graph[size_t(navNodeIndex(i, j, k))].position = p;
            }
        }
    }
    for (int j = 0; j < navGridSize; ++j) {
        for (int i = 0; i < navGridSize; ++i) {
            for (int k = 0; k < navNodesPerCell; ++k)
                tryLink(graph, world, navNodeIndex(i, j, k), navNodeIndex(i, j, (k + 1) % navNodesPerCell));
            // Joins this cell's node 0 to node 2 of the cell on its lower-x side, which sits at
            // the same z offset across the boundary.
            if (i > 0) tryLink(graph, world, navNodeIndex(i, j, 0), navNodeIndex(i - 1, j, 2));
            // Joins this cell's node 0 to node 6 of the cell on its lower-z side, which sits at
            // the same x offset.
            if (j > 0) tryLink(graph, world, navNodeIndex(i, j, 0), navNodeIndex(i, j - 1, 6));
        }
    }
}

// Returns -1 when the graph is not built, or when no linked node lies in the 3×3 block of cells
// around the point. Distance is horizontal only.
int32_t nearestNavNode(const std::vector<NavNode>& graph, Vec3 point) {
    if (graph.size() < size_t(navNodeCount)) return -1;
    int ci = navCellCoordinate(point.x);
    int cj = navCellCoordinate(point.z);
    int32_t best = -1;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (int j = std::max(cj - 1, 0); j <= std::min(cj + 1, navGridSize - 1); ++j) {
        for (int i = std::max(ci - 1, 0); i <= std::min(ci + 1, navGridSize - 1); ++i) {
            for (int k = 0; k < navNodesPerCell; ++k) {
                int32_t index = navNodeIndex(i, j, k);
                const NavNode& node = graph[size_t(index)];
                if (node.linkCount == 0) continue;
                float dx = node.position.x - point.x;
                float dz = node.position.z - point.z;
                float d = dx * dx + dz * dz;
                // The strict comparison keeps the first node in scan order on a tie.
                if (d < bestDistance) {
                    bestDistance = d;
                    best = index;
                }
            }
        }
    }
    return best;
}

// Leaves result empty for invalid ends, for unlinked ends or when no path exists. A lone start ==
// goal returns that node even when it has no links.
void findPedPath(const std::vector<NavNode>& graph, int32_t start, int32_t goal, PathSearchScratch& scratch,
                 std::vector<int32_t>& result) {
    result.clear();
    int32_t count = int32_t(graph.size());
    if (start < 0 || goal < 0 || start >= count || goal >= count) return;
    if (start == goal) {
        result.push_back(start);
        return;
    }
    if (graph[size_t(start)].linkCount == 0 || graph[size_t(goal)].linkCount == 0) return;

    constexpr float unreached = std::numeric_limits<float>::infinity();
    // The arrays grow once to the graph's size; afterwards only the entries the
    // previous search touched are put back.
    if (scratch.cost.size() != graph.size()) {
        scratch.cost.assign(graph.size(), unreached);
        scratch.cameFrom.assign(graph.size(), -1);
        scratch.touched.clear();
    }
    for (int32_t n : scratch.touched) {
        scratch.cost[size_t(n)] = unreached;
        scratch.cameFrom[size_t(n)] = -1;
    }
    scratch.touched.clear();
    scratch.open.clear();

    Vec3 goalPosition = graph[size_t(goal)].position;
    scratch.cost[size_t(start)] = 0;
    scratch.touched.push_back(start);
    // The heuristic is the straight distance to the goal. Edge costs are also straight distances,
    // so the first time the goal is popped, its path is shortest.
    scratch.open.push_back({distance(goalPosition, graph[size_t(start)].position), 0.0f, start});
    while (!scratch.open.empty()) {
        std::pop_heap(scratch.open.begin(), scratch.open.end(), laterEntry);
        PathSearchScratch::OpenEntry entry = scratch.open.back();
        scratch.open.pop_back();
        // Stale entries are skipped: a cheaper push for the same node was made after this one,
        // which stands in for a decrease-key.
        if (entry.g > scratch.cost[size_t(entry.node)]) continue;
        if (entry.node == goal) {
            // Walks back from the goal; the start's cameFrom is -1, which ends the chain.
            for (int32_t n = goal; n != -1; n = scratch.cameFrom[size_t(n)]) result.push_back(n);
            std::reverse(result.begin(), result.end());
            return;
        }
        const NavNode& node = graph[size_t(entry.node)];
        for (int l = 0; l < node.linkCount; ++l) {
            int32_t v = node.links[size_t(l)];
            const Vec3 vp = graph[size_t(v)].position;
            float t = entry.g + distance(vp, node.position);
            if (t < scratch.cost[size_t(v)]) {
                // A node enters touched the first time it gets a finite cost, so the next search
                // resets only those nodes.
                if (scratch.cost[size_t(v)] == unreached) scratch.touched.push_back(v);
                scratch.cost[size_t(v)] = t;
                scratch.cameFrom[size_t(v)] = entry.node;
                scratch.open.push_back({t + distance(goalPosition, vp), t, v});
                std::push_heap(scratch.open.begin(), scratch.open.end(), laterEntry);
            }
        }
    }
}

// Allocates a fresh scratch sized to the whole graph on every call; callers that search repeatedly
// can keep their own PathSearchScratch instead.
std::vector<int32_t> findPedPath(const std::vector<NavNode>& graph, int32_t start, int32_t goal) {
    PathSearchScratch scratch;
    std::vector<int32_t> result;
    findPedPath(graph, start, goal, scratch, result);
    return result;
}

}
