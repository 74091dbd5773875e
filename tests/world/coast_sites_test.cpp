// The bridge pylons, the beach letter sign and the road markers, each on a
// world holding only what its stage builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

#include "core/geography.h"
#include "stage_world.h"
#include "world/beach_sign.h"
#include "world/letter_glyphs.h"
#include "world/road_markers.h"
#include "world/world_build.h"

namespace dv {
namespace {

bool inBounds(const WorldCell& cell, Vec3 p) {
    return p.x >= cell.boundsMin.x && p.x <= cell.boundsMax.x && p.y >= cell.boundsMin.y &&
           p.y <= cell.boundsMax.y && p.z >= cell.boundsMin.z && p.z <= cell.boundsMax.z;
}

// Every stay cable runs from its pylon anchor, 45 - 1.6 k m up on the leg's
// axis, to 0.8 m above the deck 12 k m out, and its cell reaches 48 m up.
TEST(BridgePylons, CablesEndOnTheirAnchors) {
    auto w = buildOnly({buildBridgePylons});
    const Bridge& bridge = bridgeTable[1];
    std::set<std::tuple<int, int, int, int>> anchors; // pylon x, plane z, k, side
    int cables = 0;
    for (const WorldCell& cell : w->cells)
        for (const Instance& inst : cell.detailInstances) {
            if (!nearlyEqual(axisScale(inst, 0), 0.12f) || axisScale(inst, 1) < 10) continue;
            ++cables;
            Vec3 a = transformPoint(inst.model, {0, 0.5f, 0}), b = transformPoint(inst.model, {0, -0.5f, 0});
            Vec3 top = a.y > b.y ? a : b, deck = a.y > b.y ? b : a;
            ASSERT_TRUE(nearlyEqual(top.x, 1290, 1e-2f) || nearlyEqual(top.x, 1440, 1e-2f)) << top.x;
            ASSERT_TRUE(nearlyEqual(top.z, -295.9f, 1e-2f) || nearlyEqual(top.z, -280.1f, 1e-2f)) << top.z;
            int k = int(std::lround((45 - top.y) / 1.6f));
            ASSERT_GE(k, 1);
            ASSERT_LE(k, 5);
            EXPECT_NEAR(top.y, 45 - 1.6f * float(k), 1e-2f);
            float side = deck.x > top.x ? 1.0f : -1.0f;
            float x = top.x + 12 * float(k) * side;
            EXPECT_NEAR(deck.x, x, 1e-2f);
            EXPECT_NEAR(deck.y, bridge.deckProfile(x - bridge.x0) + 0.8f, 1e-2f);
            EXPECT_NEAR(deck.z, top.z, 1e-2f);
            anchors.insert({int(top.x), int(top.z), k, int(side)});
            EXPECT_GE(cell.boundsMax.y, 48.0f);
            EXPECT_TRUE(inBounds(cell, (a + b) / 2));
        }
    EXPECT_EQ(cables, 40);
    EXPECT_EQ(anchors.size(), 40u);
}

TEST(BeachSign, BeachStripIsDrySandOfACoastCell) {
    struct Case {
        const char* where;
        Vec3 point;
        bool beach;
    };
    const Case cases[] = {
        {"10 m up the beach", {1560, 0, 420}, true},
        {"on the shoreline", {1560, 0, 430}, false},
        {"at sea", {1560, 0, 460}, false},
        {"60 m inland", {1560, 0, 370}, false},
        {"within 4 m of the water", {1650, 0, 420}, false},
        {"10 m from the water in an all-land cell", {1216, 0, -1136}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(isBeachStrip(c.point), c.beach) << c.where;
    ASSERT_EQ(landCellAt({1216, 0, -1136}), LandClass::Land);
    ASSERT_NEAR(coastDistance(1216, -1136), -10.5f, 0.5f);
}

// The scan takes the middle of the first 6 m row whose samples x = 1515..1595
// pass on both edges; a single failing sample rejects the row.
TEST(BeachSign, ScanTakesTheFirstWholeRow) {
    struct Case {
        const char* what;
        bool (*strip)(Vec3);
        float z;
    };
    const Case cases[] = {
        {"everything passes", [](Vec3) { return true; }, 467},
        {"fails only at x 1595 of row 470", [](Vec3 p) { return !(p.x == 1595 && p.z == 470); }, 465},
        {"fails only at x 1595 of row 470's back edge", [](Vec3 p) { return !(p.x == 1595 && p.z == 464); }, 465},
        {"fails only at x 1515 of rows down to 400", [](Vec3 p) { return !(p.x == 1515 && p.z >= 400); }, 395},
        {"nothing passes", [](Vec3) { return false; }, 420},
    };
    for (const Case& c : cases) EXPECT_EQ(findBeachSignZ(c.strip), c.z) << c.what;
    // The island's own coast puts the sign on the beach of the east coast.
    float zs = beachSignZ();
    for (float x = 1515; x <= 1595; x += 5) {
        EXPECT_TRUE(isBeachStrip({x, 0, zs + 3})) << x;
        EXPECT_TRUE(isBeachStrip({x, 0, zs - 3})) << x;
    }
}

// One separate cube per set column, in the glyph's colour; behind each glyph
// one solid slab from the ground to 10.15 m, holes and all.
TEST(BeachSign, CubesPerColumnAndOneSlabPerGlyph) {
    auto w = buildOnly({buildBeachLetterSign});
    const float zs = beachSignZ();
    std::vector<Vec3> cubes;
    forEachInstance(*w, [&](const Instance& inst, const WorldCell& cell) {
        if (!hasSize(inst, {1.392f, 1.392f, 1.2f})) return;
        cubes.push_back(instanceCentre(inst));
        EXPECT_TRUE(inBounds(cell, instanceCentre(inst)));
    });
    size_t setColumns = 0;
    for (const Glyph& g : pelimarGlyphs)
        for (uint8_t row : g)
            for (int c = 0; c < glyphColumns; ++c) setColumns += glyphColumnSet(row, c);
    EXPECT_EQ(cubes.size(), setColumns);
    // The E's full top row: five cubes 1.45 m apart, 0.058 m between them.
    ASSERT_EQ(pelimarGlyphs[1][0], 0b11111);
    float left = 1520 + 10.15f;
    for (int c = 0; c < 5; ++c) {
        Vec3 expected{left + 1.45f * float(c), 9.625f, zs};
        EXPECT_EQ(std::count_if(cubes.begin(), cubes.end(), [&](Vec3 p) { return nearlyEqual(p, expected); }), 1)
            << c;
    }
    // Through the hole of the P (row 1, column 2) and above the sign.
    Vec3 hole{1520 + 2.9f, 5.5f * 1.45f + 0.2f, zs};
    EXPECT_LT(w->castSegment(hole + Vec3{0, 0, 3}, hole - Vec3{0, 0, 3}, 0), 1.0f);
    EXPECT_GE(w->castSegment(hole + Vec3{0, 2.5f, 3}, hole + Vec3{0, 2.5f, -3}, 0), 1.0f);
}

// A straight test road along +x from (x0, 0, 100).
std::unique_ptr<StaticWorld> markedRoad(float x0, float length) {
    auto w = std::make_unique<StaticWorld>();
    addRoadMarkers(*w, length, [x0](float d) { return Vec3{x0 + d, 0, 100}; });
    return w;
}

struct Markers {
    std::vector<Vec3> dashes, posts, reflectors;
};

Markers markersOf(const StaticWorld& w) {
    Markers m;
    for (const WorldCell& cell : w.cells)
        for (const Instance& inst : cell.detailInstances) {
            Vec3 c = instanceCentre(inst);
            if (inst.tint.w == 11.0f) m.dashes.push_back(c);
            else if (inst.tint.w == 6.0f) m.reflectors.push_back(c);
            else m.posts.push_back(c);
        }
    return m;
}

TEST(RoadMarkers, DashesEveryNineMetresAndPostPairsEveryEighteen) {
    struct Case {
        float length;
        size_t dashes, pairs;
    };
    // Nothing for a road of 8 m or less; dashes start before length - 2.
    const Case cases[] = {{0, 0, 0}, {8, 0, 0}, {8.5f, 1, 1}, {17, 1, 1}, {17.5f, 2, 1}, {100, 11, 6}};
    for (const Case& c : cases) {
        Markers m = markersOf(*markedRoad(100, c.length));
        EXPECT_EQ(m.dashes.size(), c.dashes) << c.length;
        EXPECT_EQ(m.posts.size(), 2 * c.pairs) << c.length;
        EXPECT_EQ(m.reflectors.size(), 2 * c.pairs) << c.length;
    }
    Markers m = markersOf(*markedRoad(100, 100));
    std::sort(m.dashes.begin(), m.dashes.end(), [](Vec3 a, Vec3 b) { return a.x < b.x; });
    EXPECT_TRUE(nearlyEqual(m.dashes.front(), {106.75f, 0.035f, 100}));
    for (size_t k = 1; k < m.dashes.size(); ++k) EXPECT_NEAR(m.dashes[k].x - m.dashes[k - 1].x, 9, 1e-3f);
    // Posts stand 5.8 m either side at 6, 24, 42, ... m along.
    for (Vec3 p : m.posts) {
        EXPECT_NEAR(std::fabs(p.z - 100), 5.8f, 1e-3f);
        EXPECT_NEAR(std::fmod(p.x - 106, 18.0f), 0, 1e-3f) << p.x;
        EXPECT_FLOAT_EQ(p.y, 0.45f);
    }
}

// A marker is filed in the cell of the 7 m shifted grid, so near a cell's
// upper edge it lands in the next cell; that cell's bounds grow to hold it.
TEST(RoadMarkers, EveryMarkerLiesInItsCellsBounds) {
    // The first road point at x 141, 3 m below the edge at x 144.
    auto w = markedRoad(135, 30);
    const WorldCell& next = w->cells[cellIndex(cellCoord(150.0f), cellCoord(100.0f))];
    ASSERT_FALSE(next.detailInstances.empty());
    EXPECT_TRUE(nearlyEqual(instanceCentre(next.detailInstances[0]), {141.75f, 0.035f, 100}));
    EXPECT_TRUE(w->cells[cellIndex(cellCoord(140.0f), cellCoord(100.0f))].detailInstances.empty());

    // Along the Everglades road, too (the barrier's downtown cell aside).
    auto everglades = buildOnly({buildEvergladesMarkers});
    const int barrierCell = cellIndex(31, 28);
    for (const StaticWorld* world : {w.get(), everglades.get()}) {
        int markers = 0;
        for (int index = 0; index < gridCellCount; ++index) {
            const WorldCell& cell = world->cells[size_t(index)];
            if (index == barrierCell) continue;
            for (const Instance& inst : cell.detailInstances) {
                ++markers;
                for (float dx : {-0.5f, 0.5f})
                    for (float dy : {-0.5f, 0.5f})
                        for (float dz : {-0.5f, 0.5f})
                            EXPECT_TRUE(inBounds(cell, transformPoint(inst.model, {dx, dy, dz}))) << index;
            }
        }
        EXPECT_GT(markers, 0);
    }
}

// The barrier closing the downtown street has one collider; its stripes none.
TEST(RoadMarkers, BarrierHasOneCollider) {
    auto w = buildOnly({buildEvergladesMarkers});
    const WorldCell& cell = w->cells[cellIndex(31, 28)];
    ASSERT_EQ(cell.colliders.size(), 1u);
    EXPECT_TRUE(nearlyEqual(cell.colliders[0].min, {1.9f, 0, -215.53f}));
    EXPECT_TRUE(nearlyEqual(cell.colliders[0].max, {7.3f, 1.02f, -214.47f}));
    size_t colliders = 0;
    for (const WorldCell& c : w->cells) colliders += c.colliders.size();
    EXPECT_EQ(colliders, 1u);
}

}
}
