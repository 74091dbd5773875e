#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/collision.h"
#include "core/terrain.h"
#include "gameplay/compound.h"
#include "people/sentinel.h"
#include "stage_world.h"

namespace dv {
namespace {

std::vector<Instance> instancesWhere(const StaticWorld& w, const std::function<bool(const Instance&)>& keep) {
    std::vector<Instance> out;
    forEachInstance(w, [&](const Instance& inst, const WorldCell&) {
        if (keep(inst)) out.push_back(inst);
    });
    return out;
}

// Every gate group records exactly the colliders its gate added, piece for
// piece, in the cells where they are stored.
TEST(SentinelCompound, GateGroupsNameTheirColliders) {
    auto w = buildOnly({buildSentinelCompound});
    const size_t sizes[] = {4, 3, 6, 1, 5};
    for (int g = 0; g < 5; ++g) {
        const auto& group = w->gates[size_t(g)];
        ASSERT_EQ(group.size(), sizes[g]) << g;
        float total = 0;
        for (const GateColliderRef& ref : group) {
            const ColliderBox& box = w->cells[ref.cell].colliders[ref.collider];
            EXPECT_EQ(box.min, ref.saved.min);
            EXPECT_EQ(box.max, ref.saved.max);
            EXPECT_EQ(ref.cell, uint64_t(cellIndexAt(box.max.x - 0.01f, box.max.z - 0.01f)));
            EXPECT_NEAR(box.max.y - box.min.y, gateTable[size_t(g)].height, 1e-4f);
            total += gateTable[size_t(g)].alongX ? box.max.x - box.min.x : box.max.z - box.min.z;
        }
        // Each piece is 2 % longer than its share, so neighbours overlap.
        EXPECT_NEAR(total, 1.02f * gateTable[size_t(g)].width, 1e-3f) << g;
    }
}

// The checkpoint gate fills the opening of the perimeter wall: closed, a
// walker is stopped anywhere across it; open, the whole opening is free.
TEST(SentinelCompound, CheckpointGateClosesTheWallOpening) {
    auto w = buildOnly({buildSentinelCompound});
    float wallBelow = -1e9f, wallAbove = 1e9f;
    for (const WorldCell& cell : w->cells)
        for (const ColliderBox& b : cell.colliders)
            if (b.min.x < 493 && b.max.x > 493 && b.max.y > 9) {
                if (b.max.z < 1702) wallBelow = std::max(wallBelow, b.max.z);
                if (b.min.z > 1702) wallAbove = std::min(wallAbove, b.min.z);
            }
    // The wall's pieces reach 5 cm past their segment ends.
    EXPECT_NEAR(wallBelow, 1692.5f, 0.06f);
    EXPECT_NEAR(wallAbove, 1711.5f, 0.06f);
    std::vector<float> across;
    for (float z = 1693; z <= 1711; z += 0.5f) across.push_back(z);
    for (float z : across) EXPECT_TRUE(w->overlapsCapsule({493, 0.1f, z}, 0.3f, 1.8f, true)) << z;
    w->setGateOpen(4, true);
    for (float z : across) EXPECT_FALSE(w->overlapsCapsule({493, 0.1f, z}, 0.3f, 1.8f, true)) << z;
    w->setGateOpen(4, false);
    EXPECT_TRUE(w->overlapsCapsule({493, 0.1f, 1702}, 0.3f, 1.8f, true));
}

struct Word {
    Vec3 colour;
    size_t boxes;
    float zCentre;
    float topY;
    bool fullWidth; // Its outer glyphs reach their outer columns, so its boxes centre on zCentre
};

// The lettering over the hangar door: one glowing box per run of set bits,
// each word centred over its place and reading for a viewer on the +x side.
TEST(SentinelHangar, DoorLetteringRunsAndPlacement) {
    auto w = buildOnly({buildSentinelHangar});
    const Word words[] = {
        {{1.292f, 1.428f, 1.343f}, 75, 1707, 11.82f, true}, // HANGAR
        {{0.38f, 1.74f, 2.24f}, 19, 1696.5f, 10.13f, false}, // 01 over bay A
        {{2.25f, 1.04f, 0.31f}, 20, 1707.5f, 10.13f, true},  // 02 over bay B
    };
    const float cell = 0.13f;
    for (const Word& word : words) {
        std::vector<Instance> boxes = instancesWhere(*w, [&](const Instance& i) {
            return nearlyEqual(axisScale(i, 0), 0.058f) && nearlyEqual(Vec3{i.tint.x, i.tint.y, i.tint.z}, word.colour);
        });
        ASSERT_EQ(boxes.size(), word.boxes);
        float zMin = 1e9f, zMax = -1e9f, yMin = 1e9f, yMax = -1e9f;
        for (const Instance& b : boxes) {
            float half = axisScale(b, 2) / 2;
            zMin = std::min(zMin, b.model[14] - half);
            zMax = std::max(zMax, b.model[14] + half);
            yMin = std::min(yMin, b.model[13]);
            yMax = std::max(yMax, b.model[13]);
            EXPECT_FLOAT_EQ(b.tint.w, 6.0f);
        }
        if (word.fullWidth) {
            EXPECT_NEAR((zMin + zMax) / 2, word.zCentre, 1e-3f);
        }
        // The first glyph's left edge.
        EXPECT_NEAR(zMax, word.zCentre + (word.boxes == 75 ? 17.45f : 5.45f) * cell, 1e-3f);
        EXPECT_NEAR(yMax, word.topY, 1e-4f);
        EXPECT_NEAR(yMin, word.topY - 6 * cell, 1e-4f);
        // Six glyphs of five cells one cell apart, less a tenth of a cell at either end.
        if (word.boxes == 75) {
            EXPECT_NEAR(zMax - zMin, 34.9f * cell, 1e-3f);
        }
    }
    // The H comes first, at the larger z: its full middle row is one box at
    // columns 0..4 of glyph 0.
    std::vector<Instance> middleRow = instancesWhere(*w, [&](const Instance& i) {
        return nearlyEqual(axisScale(i, 0), 0.058f) && nearlyEqual(i.model[13], 11.82f - 3 * cell) &&
               nearlyEqual(axisScale(i, 2), 4.9f * cell);
    });
    ASSERT_FALSE(middleRow.empty());
    float hCentre = 1707 - (2 - 17) * cell;
    EXPECT_TRUE(std::any_of(middleRow.begin(), middleRow.end(),
                            [&](const Instance& i) { return nearlyEqual(i.model[14], hCentre); }));
}

// The wire fence leaves the entrance road open: no posts from x 12 to 36.
TEST(SentinelHangar, FenceLeavesTheEntranceOpen) {
    auto w = buildOnly({buildSentinelHangar});
    std::vector<float> posts;
    forEachInstance(*w, [&](const Instance& i, const WorldCell&) {
        if (hasSize(i, {0.15f, 2.8f, 0.16f}) && nearlyEqual(i.model[14], 1588)) posts.push_back(i.model[12]);
    });
    std::sort(posts.begin(), posts.end());
    EXPECT_EQ(posts.size(), 59u);
    auto gap = std::adjacent_find(posts.begin(), posts.end(), [](float a, float b) { return b - a > 6.5f; });
    ASSERT_NE(gap, posts.end());
    EXPECT_FLOAT_EQ(gap[0], 6);
    EXPECT_FLOAT_EQ(gap[1], 42);
    for (float x : posts) EXPECT_FALSE(x > 10 && x < 40) << x;
}

// A lamp beside each of the eight segments of the west channel, 35 % along
// it and 3.85 m out on its right-hand normal, standing on the terrain.
TEST(SentinelLandmarks, ChannelLampPositions) {
    auto w = buildOnly({buildSentinelLandmarks});
    std::vector<Instance> posts =
        instancesWhere(*w, [](const Instance& i) { return hasSize(i, {0.18f, 1.5f, 0.17f}); });
    ASSERT_EQ(posts.size(), 8u);
    const Vec2 line[9] = {{-367, 1875}, {-381, 1816}, {-359, 1758}, {-350, 1719}, {-347, 1662},
                          {-354, 1616}, {-371, 1587}, {-400, 1557}, {-462, 1538}};
    for (int k = 0; k < 8; ++k) {
        Vec2 p = line[k], q = line[k + 1];
        float dx = q.x - p.x, dz = q.y - p.y, len = std::hypot(dx, dz);
        float x = p.x + 0.35f * dx + 3.85f * dz / len, z = p.y + 0.35f * dz - 3.85f * dx / len;
        auto nearest = std::min_element(posts.begin(), posts.end(), [&](const Instance& a, const Instance& b) {
            return std::hypot(a.model[12] - x, a.model[14] - z) < std::hypot(b.model[12] - x, b.model[14] - z);
        });
        const Instance& post = *nearest;
        EXPECT_NEAR(post.model[12], x, 1e-3f) << k;
        EXPECT_NEAR(post.model[14], z, 1e-3f) << k;
        EXPECT_NEAR(post.model[13], terrainHeight(x, z) + 0.75f, 1e-3f) << k;
    }
}

// Barracks and searchlight posts keep absolute heights; watchtowers stand
// on the terrain, their beacon 18.9 m above it.
TEST(SentinelGarrison, AbsoluteAndTerrainHeights) {
    auto w = buildOnly({buildSentinelGarrison});
    std::vector<Instance> poles = instancesWhere(*w, [](const Instance& i) {
        return nearlyEqual(axisScale(i, 0), 0.16f) && nearlyEqual(axisScale(i, 2), 0.16f) && i.tint.w == 4;
    });
    ASSERT_EQ(poles.size(), searchlights.size());
    for (const Instance& pole : poles) EXPECT_NEAR(pole.model[13] - axisScale(pole, 1) / 2, 0, 1e-5f);
    std::vector<Instance> beacons =
        instancesWhere(*w, [](const Instance& i) { return hasSize(i, {0.36f, 0.42f, 0.36f}); });
    ASSERT_EQ(beacons.size(), 6u);
    EXPECT_NEAR(beacons[0].model[13], terrainHeight(421, 1653) + 18.9f, 1e-3f);
    EXPECT_GT(terrainHeight(421, 1653), 5); // On a hill
    // The infirmaries (kind 2) carry red crosses: an upright and a bar each.
    size_t crossParts = instancesWhere(*w, [](const Instance& i) {
                            return nearlyEqual(Vec3{i.tint.x, i.tint.y, i.tint.z}, {0.82f, 0.24f, 0.2f});
                        }).size();
    EXPECT_EQ(crossParts, 3u * 2u);
}

}
}
