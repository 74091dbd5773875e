// The fixed road graphs and the shortest-path search over them.
#include "gameplay/road_graph.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>
#include <utility>

#include "core/geography.h"
#include "core/roads.h"

namespace dv {

namespace {

constexpr int gridSize = 62;
constexpr float gridOrigin = -2232;
constexpr float gridStep = 72;
// Room for every crossing plus the bridge ends and road points, so the node
// storage never moves while the graph is built.
constexpr size_t cityNodeReserve = size_t(gridSize * gridSize + 32);
constexpr float minEdgeLength = 0.01f;
// A street runs along a cell border; its sides lie this far across it (m).
constexpr float streetSide = 8;

// The grid crossings that each bridge or causeway joins, one row per bridge.
struct BridgeCorners {
    Vec2 a;
    Vec2 b;
};

constexpr std::array<BridgeCorners, bridgeTable.size()> bridgeCorners{{
    {{1152, -1008}, {1512, -1008}},
    {{1152, -288}, {1512, -288}},
    {{1152, 288}, {1512, 288}},
    {{864, 792}, {864, 1224}},
    {{936, 1440}, {1368, 1440}},
    {{-1080, 648}, {-1080, 1224}},
}};

constexpr Vec2 evergladesJunction{-1368, -288};

// Index of the grid crossing nearest a point, halves rounded away from zero.
int gridNodeOf(Vec2 p) {
    const int x = int(std::round((p.x - gridOrigin) / gridStep));
    const int z = int(std::round((p.y - gridOrigin) / gridStep));
    return z * gridSize + x;
}

bool cityGroundAt(Vec2 p) { return isCityGround({p.x, 0.0f, p.y}); }

// A street between two neighbouring crossings exists when, at five points
// along it, city ground lies on at least one side.
bool streetRuns(Vec2 p, Vec2 q) {
    const Vec2 side = q.x != p.x ? Vec2{0.0f, streetSide} : Vec2{streetSide, 0.0f};
    for (int k = 1; k <= 5; ++k) {
        const Vec2 s = p + (q - p) * (float(k) / 6.0f);
        if (!cityGroundAt(s + side) && !cityGroundAt(s - side)) return false;
    }
    return true;
}

void addGridStreets(RoadGraph& g) {
    for (int j = 0; j < gridSize; ++j)
        for (int i = 0; i < gridSize; ++i) g.addNode({gridOrigin + gridStep * float(i), gridOrigin + gridStep * float(j)});
    for (int j = 0; j < gridSize; ++j) {
        for (int i = 0; i < gridSize; ++i) {
            const int n = i + gridSize * j;
            if (i + 1 < gridSize && streetRuns(g.nodes[size_t(n)], g.nodes[size_t(n + 1)])) g.addEdge(n, n + 1);
            if (j + 1 < gridSize && streetRuns(g.nodes[size_t(n)], g.nodes[size_t(n + gridSize)]))
                g.addEdge(n, n + gridSize);
        }
    }
}

// The crossing itself when the bridge ends on it, else a node of its own.
int bridgeEndNode(RoadGraph& g, Vec2 corner, Vec2 end) {
    return distance(end, corner) <= minEdgeLength ? gridNodeOf(corner) : g.addNode(end);
}

void addBridgeLinks(RoadGraph& g) {
    for (size_t h = 0; h < bridgeTable.size(); ++h) {
        const Bridge& bridge = bridgeTable[h];
        const BridgeCorners& c = bridgeCorners[h];
        const int cornerA = gridNodeOf(c.a);
        const int cornerB = gridNodeOf(c.b);
        const int start = bridgeEndNode(g, c.a, {bridge.x0, bridge.z0});
        const int end = bridgeEndNode(g, c.b, {bridge.x1, bridge.z1});
        g.addEdge(cornerA, start);
        g.addEdge(start, end);
        g.addEdge(end, cornerB);
    }
}

void addEvergladesRoad(RoadGraph& g) {
    int previous = gridNodeOf(evergladesJunction);
    for (Vec2 p : evergladesRoad().points) {
        const int n = g.addNode(p);
        g.addEdge(previous, n);
        previous = n;
    }
}

RoadGraph buildCityGraph() {
    RoadGraph g;
    g.nodes.reserve(cityNodeReserve);
    g.adjacency.reserve(cityNodeReserve);
    addGridStreets(g);
    addBridgeLinks(g);
    addEvergladesRoad(g);
    return g;
}

// The island has two roads that never meet: the north road from the compound
// to the airstrip, and the west road along the channel with a short spur.
RoadGraph buildIslandGraph() {
    RoadGraph g;
    for (Vec2 p : {Vec2{-148, 1702}, {493, 1702}, {777, 1702}, {827, 1702}, {908, 1718}}) g.addNode(p);
    g.addEdge(0, 1);
    g.addEdge(1, 2);
    g.addEdge(2, 3);
    g.addEdge(3, 4);
    g.addEdge(2, g.addNode({777, 1802}));
    g.addEdge(4, g.addNode({951, 1738}));
    const int junction = g.addNode({-367, 1875});
    g.addEdge(junction, g.addNode({-600, 1875}));
    g.addEdge(junction, g.addNode({-253, 1875}));
    constexpr Vec2 westRoad[] = {{-381, 1816}, {-359, 1758}, {-350, 1719}, {-347, 1662},
                                 {-354, 1616}, {-371, 1587}, {-400, 1557}, {-462, 1538}};
    int previous = junction;
    for (Vec2 p : westRoad) {
        const int n = g.addNode(p);
        g.addEdge(previous, n);
        if (p == Vec2{-371, 1587}) g.addEdge(n, g.addNode({-391, 1579}));
        previous = n;
    }
    return g;
}

using QueueEntry = std::pair<float, int>; // distance, node

struct Search {
    std::vector<float> dist;
    std::vector<int> prev;
    std::priority_queue<QueueEntry, std::vector<QueueEntry>, std::greater<QueueEntry>> heap;

    explicit Search(size_t nodes) : dist(nodes, std::numeric_limits<float>::infinity()), prev(nodes, -1) {}

    // Entries are never updated in place; an outdated one is skipped when popped.
    void relaxRouteNode(int n, float d, int from) {
        if (d >= dist[size_t(n)]) return;
        dist[size_t(n)] = d;
        prev[size_t(n)] = from;
        heap.push({d, n});
    }
};

// The node from which the goal's projection is reached most cheaply, -1 when
// the two edges are not connected.
int searchGraph(const RoadGraph& g, Search& s, const EdgeProjection& from, const EdgeProjection& to) {
    s.relaxRouteNode(from.edge->a, from.t * from.edge->length, -1);
    s.relaxRouteNode(from.edge->b, (1.0f - from.t) * from.edge->length, -1);
    float best = std::numeric_limits<float>::infinity();
    int bestNode = -1;
    while (!s.heap.empty()) {
        const auto [d, n] = s.heap.top();
        s.heap.pop();
        if (d > s.dist[size_t(n)]) continue;
        if (d >= best) break;
        float candidate = best;
        if (n == to.edge->a) candidate = d + to.t * to.edge->length;
        else if (n == to.edge->b) candidate = d + (1.0f - to.t) * to.edge->length;
        if (candidate < best) {
            best = candidate;
            bestNode = n;
        }
        for (const RoadLink& link : g.adjacency[size_t(n)]) s.relaxRouteNode(link.node, d + link.length, n);
    }
    return bestNode;
}

}

int RoadGraph::addNode(Vec2 point) {
    nodes.push_back(point);
    adjacency.emplace_back();
    return int(nodes.size()) - 1;
}

void RoadGraph::addEdge(int a, int b) {
    const float length = distance(nodes[size_t(a)], nodes[size_t(b)]);
    if (length < minEdgeLength) return;
    edges.push_back({a, b, length});
    adjacency[size_t(a)].push_back({b, length});
    adjacency[size_t(b)].push_back({a, length});
}

RoadGraph buildRoadGraph(bool island) { return island ? buildIslandGraph() : buildCityGraph(); }

const RoadGraph& cityRoadGraph() {
    static const RoadGraph graph = buildRoadGraph(false);
    return graph;
}

const RoadGraph& islandRoadGraph() {
    static const RoadGraph graph = buildRoadGraph(true);
    return graph;
}

EdgeProjection nearestEdgePoint(const RoadGraph& graph, Vec2 p) {
    EdgeProjection best;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const RoadEdge& e : graph.edges) {
        const Vec2 a = graph.nodes[size_t(e.a)];
        const Vec2 ab = graph.nodes[size_t(e.b)] - a;
        const float t = std::clamp(dot(p - a, ab) / (e.length * e.length), 0.0f, 1.0f);
        const Vec2 q = a + ab * t;
        const float d = dot(p - q, p - q);
        if (d < bestDistance) {
            bestDistance = d;
            best = {&e, q, t};
        }
    }
    return best;
}

void appendRoutePoint(std::vector<Vec2>& points, Vec2 p) {
    if (!points.empty() && distance(points.back(), p) < 0.01f) return;
    if (points.size() >= 2) {
        const Vec2 u = points.back() - points[points.size() - 2];
        const Vec2 w = p - points.back();
        // Not normalised: only practically exact straight runs are thinned.
        if (std::fabs(u.x * w.y - u.y * w.x) < 0.1f && dot(u, w) > 0.0f) points.pop_back();
    }
    points.push_back(p);
}

bool findRoute(const RoadGraph& graph, NavRoute& route, Vec2 goal, float snap) {
    const Vec2 origin{route.originX, route.originZ};
    const EdgeProjection from = nearestEdgePoint(graph, origin);
    const EdgeProjection to = nearestEdgePoint(graph, goal);
    if (!from.edge || !to.edge || distance(from.point, origin) > snap || distance(to.point, goal) > snap)
        return false;
    std::vector<Vec2> points{origin};
    appendRoutePoint(points, from.point);
    if (from.edge != to.edge) {
        Search search(graph.nodes.size());
        const int last = searchGraph(graph, search, from, to);
        if (last < 0) return false;
        std::vector<int> chain;
        for (int n = last; n >= 0; n = search.prev[size_t(n)]) chain.push_back(n);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) appendRoutePoint(points, graph.nodes[size_t(*it)]);
    }
    appendRoutePoint(points, to.point);
    appendRoutePoint(points, goal);
    route.points = std::move(points);
    return true;
}

bool routeTo(NavRoute& route, Vec2 goal) { return findRoute(cityRoadGraph(), route, goal, citySnap); }

}
