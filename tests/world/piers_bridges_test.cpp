#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "core/geography.h"
#include "world/bridges.h"
#include "world/piers.h"
#include "stage_world.h"
#include "world/world_build.h"
#include "stage_world.h"

namespace dv {
namespace {

Vec3 sizeOf(const ColliderBox& box) { return box.max - box.min; }
bool near(float a, float b) { return std::fabs(a - b) < 1e-3f; }

std::vector<ColliderBox> allColliders(const StaticWorld& w, const std::function<bool(const ColliderBox&)>& keep) {
    std::vector<ColliderBox> out;
    for (const WorldCell& cell : w.cells)
        for (const ColliderBox& box : cell.colliders)
            if (keep(box)) out.push_back(box);
    return out;
}

TEST(Piers, SegmentHitsDeckBox) {
    const PierDeck rows[] = {{0, 0, 10, 10, 1}, {20, 20, 30, 30, 1}};
    EXPECT_FALSE(segmentHitsDeckBox(rows, rows, 5, 0, 10)); // Empty range
    EXPECT_TRUE(segmentHitsDeckBox(rows, rows + 2, 10, 10, 14)); // Edges count
    EXPECT_TRUE(segmentHitsDeckBox(rows, rows + 2, 25, 16, 20));
    EXPECT_FALSE(segmentHitsDeckBox(rows, rows + 1, 25, 16, 20));
    EXPECT_FALSE(segmentHitsDeckBox(rows, rows + 2, 10.5f, 0, 10));
    EXPECT_FALSE(segmentHitsDeckBox(rows, rows + 2, 5, 10.5f, 14));
}

// Hand rails stand where no boarding place is: the downtown pier has none,
// the west pier leaves its stages and mooring places open on both sides.
TEST(Piers, RailingGapsAndSegments) {
    auto w = buildOnly({buildPiers});
    struct Case {
        int row;
        float side;
        int segments, gaps;
    };
    const Case cases[] = {{0, -1, 33, 0}, {0, 1, 33, 0}, {1, -1, 39, 12}, {1, 1, 39, 7}};
    for (const Case& c : cases) {
        const PierDeck& p = pierTable[size_t(c.row)];
        float h = p.deckHeight;
        float xa = (p.minX + p.maxX) / 2 + c.side * ((p.maxX - p.minX) / 2 - 0.08f);
        auto onLine = [&](const ColliderBox& b) { return near((b.min.x + b.max.x) / 2, xa) && b.min.z >= p.minZ; };
        auto rails = allColliders(*w, [&](const ColliderBox& b) { return onLine(b) && near(sizeOf(b).y, 0.62f); });
        auto beams = allColliders(*w, [&](const ColliderBox& b) { return onLine(b) && near(sizeOf(b).x, 0.34f); });
        auto piles = allColliders(*w, [&](const ColliderBox& b) { return onLine(b) && near(sizeOf(b).x, 0.38f); });
        EXPECT_EQ(int(beams.size()), c.segments) << c.row << " " << c.side;
        EXPECT_EQ(int(rails.size()), c.segments - c.gaps) << c.row << " " << c.side;
        ASSERT_EQ(piles.size(), beams.size());
        for (const ColliderBox& b : beams) EXPECT_LE(sizeOf(b).z, 4.0f + 1e-4f);
        for (const ColliderBox& b : piles) {
            EXPECT_FLOAT_EQ(b.min.y, -14.0f);
            EXPECT_FLOAT_EQ(b.max.y, h);
        }
    }
    // The west pier's deck is 154 m: its last segment is 2 m.
    auto last = allColliders(*w, [](const ColliderBox& b) { return near(sizeOf(b).x, 0.34f) && near(b.max.z, 1168); });
    ASSERT_EQ(last.size(), 2u);
    EXPECT_NEAR(sizeOf(last[0]).z, 2.0f, 1e-4f);
}

// Every instance of a pier sits in the cell of its centre, even where the pier
// reaches into the next cells, and that cell's bounds cover all of it.
TEST(Piers, InstancesLiveInTheCentreCell) {
    auto w = buildOnly({buildPiers});
    const PierDeck& p = pierTable[0];
    const WorldCell& centre = w->cellAt(-62, 637);
    EXPECT_NE(cellIndexAt(-62, p.minZ), cellIndexAt(-62, 637));
    EXPECT_TRUE(w->cellAt(-62, p.minZ).staticInstances.empty());
    EXPECT_TRUE(w->cellAt(-62, p.maxZ - 1).staticInstances.empty());
    // Deck, ramp, 33 x 2 x (hand rail, beam, pile), end rail, two end pieces,
    // two lamps of two boxes, six pairs of cleats of two boxes.
    EXPECT_EQ(centre.staticInstances.size(), 2u + 198 + 1 + 2 + 4 + 24);
    EXPECT_LE(centre.boundsMin.x, p.minX);
    EXPECT_LE(centre.boundsMin.y, -29.0f);
    EXPECT_LE(centre.boundsMin.z, p.minZ);
    EXPECT_GE(centre.boundsMax.x, p.maxX);
    EXPECT_GE(centre.boundsMax.y, 2.0f);
    EXPECT_GE(centre.boundsMax.z, p.maxZ);
}

TEST(Piers, BasinStreetsLandingStagesAndShelter) {
    auto basins = buildOnly({buildHarbourBasinStreets});
    size_t slabs = 0, dashes = 0;
    std::set<std::pair<float, float>> corners;
    for (const WorldCell& cell : basins->cells)
        for (const Instance& inst : cell.staticInstances) {
            ++slabs;
            dashes += inst.tint.w == 11.0f;
            if (near(axisScale(inst, 0), 14) && near(axisScale(inst, 2), 14))
                corners.insert({inst.model[12], inst.model[14]});
        }
    // Per basin: 8 street slabs, 8 quay edges, 28 dashes, 4 corner squares.
    EXPECT_EQ(slabs, 2u * 48);
    EXPECT_EQ(dashes, 2u * 28);
    EXPECT_EQ(corners.size(), 2u * 4); // Each corner once

    auto stages = buildOnly({buildLandingStages, buildPierShelter});
    size_t colliders = 0;
    for (const WorldCell& cell : stages->cells) colliders += cell.colliders.size();
    // Per stage two 13 m end beams of three pieces, four piles and four caps;
    // the shelter's four posts and two benches.
    EXPECT_EQ(colliders, 3u * (2 * 3 + 8) + 6);
}

class Bridges : public ::testing::Test {
protected:
    static void SetUpTestSuite() { world = buildOnly({buildBridges}).release(); }
    static void TearDownTestSuite() {
        delete world;
        world = nullptr;
    }
    static StaticWorld* world;

    // The detail instances of the given size (x, y) and tint (colour, material).
    static std::vector<Instance> details(float sx, float sy, Vec4 tint) {
        std::vector<Instance> out;
        for (const WorldCell& cell : world->cells)
            for (const Instance& inst : cell.detailInstances)
                if (near(axisScale(inst, 0), sx) && near(axisScale(inst, 1), sy) && inst.tint.x == tint.x &&
                    inst.tint.y == tint.y && inst.tint.w == tint.w)
                    out.push_back(inst);
        return out;
    }
};

StaticWorld* Bridges::world = nullptr;

// Lamps stand on every sixth segment whose start is above 1 m, switching
// sides every 36 m: on the first bridge k = 9 .. 45, starting on +z.
TEST_F(Bridges, LampPostsOfTheFirstBridge) {
    std::vector<std::pair<float, float>> poles;
    for (const Instance& inst : details(0.18f, 5.8f, {0.16f, 0.20f, 0.21f, 4}))
        if (near(inst.model[14], -1001.35f) || near(inst.model[14], -1014.65f))
            poles.push_back({inst.model[12], inst.model[14]});
    std::sort(poles.begin(), poles.end()); // Cells are listed in grid order, not along the bridge
    const std::vector<std::pair<float, float>> expected = {{1253, -1001.35f}, {1289, -1014.65f}, {1325, -1001.35f},
                                                           {1361, -1014.65f}, {1397, -1001.35f}, {1433, -1014.65f},
                                                           {1469, -1001.35f}};
    ASSERT_EQ(poles.size(), expected.size());
    for (size_t n = 0; n < poles.size(); ++n) {
        EXPECT_NEAR(poles[n].first, expected[n].first, 1e-3f);
        EXPECT_NEAR(poles[n].second, expected[n].second, 1e-3f);
    }
}

// Pillars stand on even segments over water only, each reaching 1 m into the
// sea floor under itself.
TEST_F(Bridges, PillarsStandOnEvenSegmentsOverWater) {
    std::vector<Instance> pillars;
    for (const WorldCell& cell : world->cells)
        for (const Instance& inst : cell.detailInstances)
            if (near(axisScale(inst, 0), 1.1f) && near(axisScale(inst, 2), 1.1f) && inst.tint.w == 0.0f)
                pillars.push_back(inst);
    ASSERT_FALSE(pillars.empty());
    size_t expected = 0;
    for (const Bridge& b : bridgeTable) {
        bool alongX = std::fabs(b.x1 - b.x0) > std::fabs(b.z1 - b.z0);
        float length = alongX ? b.x1 - b.x0 : b.z1 - b.z0;
        for (float a = 0; a < length - 0.01f; a += 12) {
            float mid = (a + std::min(a + 6, length)) / 2;
            Vec3 m = alongX ? Vec3{b.x0 + mid, 0, b.z0} : Vec3{b.x0, 0, b.z0 + mid};
            if (coastDistance(m) > 2) expected += 2;
        }
    }
    EXPECT_EQ(pillars.size(), expected);
    for (const Instance& p : pillars) {
        Vec3 foot{p.model[12], 0, p.model[14]};
        float height = axisScale(p, 1);
        float bottom = p.model[13] - height / 2;
        EXPECT_NEAR(bottom, seaFloorHeight(foot) - 1, 1e-3f);
        EXPECT_GT(height, 0.0f);
    }
}

// The girder is left out where the deck is low; the underside collider
// exists only on the level middle part.
TEST_F(Bridges, GirdersAndUndersides) {
    size_t girders = 0;
    for (const WorldCell& cell : world->cells)
        for (const Instance& inst : cell.staticInstances)
            girders += inst.tint.x == 0.46f && inst.tint.w == 3.0f;
    EXPECT_GT(girders, 0u);
    const WorldCell& firstSegment = world->cellAt(1199, -1008);
    for (const Instance& inst : firstSegment.staticInstances)
        if (std::fabs(inst.model[12] - 1199) < 0.5f) { EXPECT_FALSE(inst.tint.x == 0.46f && inst.tint.w == 3.0f); }

    // The second bridge's level part: segments 108 .. 198 m, each underside
    // cut into four pieces across its 19.7 m.
    auto undersides = allColliders(*world, [](const ColliderBox& b) {
        return near(b.min.y, 9 - 1.15f) && near(b.max.y, 9 - 0.32f) && b.min.z > -300 && b.max.z < -270;
    });
    EXPECT_EQ(undersides.size(), 15u * 4);
    for (const ColliderBox& b : undersides) {
        EXPECT_LE(sizeOf(b).x, 6.0f + 1e-3f);
        EXPECT_LE(sizeOf(b).z, 6.0f + 1e-3f);
    }
}

// The centre line of every bridge lies on a cell border; the underside must
// be found from either side of it, right up to its outer edge.
TEST_F(Bridges, UndersideFoundOnBothSidesOfACellBorder) {
    const Bridge& b = bridgeTable[5];
    float z = (b.z0 + b.z1) / 2;
    float reach = b.halfWidth + bridgeSidewalk - 0.6f;
    for (float x : {b.x0 - reach, b.x0 + reach, b.x0 - 1, b.x0 + 1})
        EXPECT_TRUE(world->overlapsCapsule({x, b.deckHeight - 1.1f, z}, 0.3f, 0.7f, false)) << x;
    EXPECT_FALSE(world->overlapsCapsule({b.x0 - 12, b.deckHeight - 1.1f, z}, 0.3f, 0.7f, false));
}

}
}
