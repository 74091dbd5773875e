#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/geography.h"
#include "core/ground.h"
#include "stage_world.h"
#include "world/coast.h"
#include "world/world_pieces.h"

namespace dv {
namespace {

constexpr int slotOf(int model) { return model + 10; }

std::vector<Instance> instancesWhere(const StaticWorld& w, bool (*keep)(const Instance&)) {
    std::vector<Instance> out;
    for (const WorldCell& cell : w.cells)
        for (const InstanceList* list : {&cell.staticInstances, &cell.detailInstances})
            for (const Instance& inst : *list)
                if (keep(inst)) out.push_back(inst);
    return out;
}

// Heading of a model turned by -yaw about y: its x axis is (cos yaw, 0, sin yaw).
float yawOf(const Instance& inst) { return std::atan2(inst.model[2], inst.model[0]); }
float angleGap(float a, float b) { return std::fabs(std::remainder(a - b, 6.2831853f)); }

struct ExpectedRock {
    int model;
    float x, z, yaw;
};

// The rocks as the shore dressing must draw them, replayed from scratch: the
// generator seeded with 977, one draw per east-coast row, two more only where
// a shore is found, then two per found shore around the two islands.
std::vector<ExpectedRock> replayRocks() {
    uint32_t state = 977;
    auto next = [&] {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / 16777216.0f;
    };
    auto shore = [](float x, float z, float dx, float dz, float limit, float& ox, float& oz) {
        for (int k = 0; k < 500; ++k, x += 2 * dx, z += 2 * dz)
            if (coastDistance(x, z) > -limit) {
                ox = x;
                oz = z;
                return true;
            }
        return false;
    };
    std::vector<ExpectedRock> rocks;
    float x, z;
    for (int row = -1700; row <= 300; row += 230) {
        float r1 = next();
        if (!shore(1650, float(row) + 60 * r1, 1, 0, 2.5f, x, z)) continue;
        float yaw = 6.28f * next();
        rocks.push_back({next() >= 0.5f ? 14 : 13, x, z, yaw});
    }
    for (float cx : {870.0f, 1452.0f}) {
        float cz = cx == 870 ? 1330.0f : 1488.0f;
        for (float a = 0.3f; a < 6.28f; a += 0.9f) {
            if (!shore(cx, cz, std::cos(a), std::sin(a), 2, x, z)) continue;
            float yaw = 6.28f * next();
            rocks.push_back({next() < 0.5f ? 15 : 13, x, z, yaw});
        }
    }
    return rocks;
}

TEST(Coast, RocksFollowAnIndependentReplayOfTheShoreDraws) {
    auto w = buildOnly({buildShoreDressing});
    std::vector<Instance> rocks = instancesWhere(*w, [](const Instance& i) {
        return i.meshSlot == slotOf(13) || i.meshSlot == slotOf(14) || i.meshSlot == slotOf(15);
    });
    std::vector<ExpectedRock> expected = replayRocks();
    ASSERT_GT(expected.size(), 10u);
    ASSERT_EQ(rocks.size(), expected.size());
    int sandB = 0;
    for (const ExpectedRock& e : expected) {
        auto hit = std::find_if(rocks.begin(), rocks.end(), [&](const Instance& i) {
            return std::fabs(i.model[12] - e.x) < 1e-3f && std::fabs(i.model[14] - e.z) < 1e-3f;
        });
        ASSERT_NE(hit, rocks.end()) << e.x << "," << e.z;
        EXPECT_EQ(hit->meshSlot, slotOf(e.model)) << e.x << "," << e.z;
        EXPECT_LT(angleGap(yawOf(*hit), e.yaw), 1e-4f) << e.x << "," << e.z;
        EXPECT_FLOAT_EQ(hit->model[13], groundHeight({e.x, 50, e.z}));
        sandB += e.model == 14;
    }
    EXPECT_GT(sandB, 0); // The kind draw picks both kinds along the east coast
}

TEST(Coast, MarchToShoreStopsAtTheCoastOrGivesUp) {
    // A start at sea is its own answer.
    std::optional<Vec3> sea = marchToShore(Vec2{1900.0f, 0.0f}, Vec2{1.0f, 0.0f}, 2);
    ASSERT_TRUE(sea.has_value());
    EXPECT_EQ(*sea, (Vec3{1900, 0, 0}));
    // Walking east from downtown ends within the limit of the coastline.
    std::optional<Vec3> beach = marchToShore(Vec2{1000.0f, -500.0f}, Vec2{1.0f, 0.0f}, 2.5f);
    ASSERT_TRUE(beach.has_value());
    EXPECT_GT(coastDistance(beach->x, beach->z), -2.5f);
    EXPECT_LE(coastDistance(beach->x - 2, beach->z), -2.5f);
    // Walking west from downtown meets no coast within 998 m.
    EXPECT_FALSE(marchToShore(Vec2{0.0f, -500.0f}, Vec2{-1.0f, 0.0f}, 2.5f).has_value());
}

TEST(Coast, BuoyLineKeepsClearOfTheBridgesAndTheMarina) {
    auto w = buildOnly({buildLighthouseShipsAndBuoys});
    std::vector<Instance> buoys = instancesWhere(
        *w, [](const Instance& i) { return i.meshSlot == slotOf(10) || i.meshSlot == slotOf(11); });
    EXPECT_EQ(buoys.size(), 11u);
    for (const Instance& b : buoys) {
        float z = b.model[14];
        EXPECT_FLOAT_EQ(b.model[12], 1300);
        EXPECT_NEAR(b.model[13], -1.07f, 1e-5f); // Both buoys are 1.2 m across: the least draft
        for (float bridgeZ : {-1008.0f, -288.0f, 288.0f}) EXPECT_GE(std::fabs(z - bridgeZ), 20) << z;
        EXPECT_FALSE(z > -760 && z < -540) << z;
        // The two kinds alternate with every 150 m step of the line.
        EXPECT_EQ(b.meshSlot, slotOf(10 + (int(z / 150) & 1))) << z;
    }
}

// The huts share one palette counter: the sixth on the east beach takes the
// first colour again.
TEST(Coast, EastBeachHutsCycleThePalette) {
    auto w = buildOnly({buildShoreDressing});
    std::vector<Instance> huts = instancesWhere(*w, [](const Instance& i) {
        return std::fabs(axisScale(i, 0) - 2.8f) < 1e-4f && std::fabs(axisScale(i, 1) - 2.2f) < 1e-4f &&
               i.model[12] > 1000;
    });
    ASSERT_GE(huts.size(), 6u);
    std::sort(huts.begin(), huts.end(), [](const Instance& a, const Instance& b) { return a.model[14] < b.model[14]; });
    for (size_t k = 0; k < huts.size(); ++k) {
        Vec3 paint = legPropPalette[k % 5];
        EXPECT_EQ((Vec3{huts[k].tint.x, huts[k].tint.y, huts[k].tint.z}), paint) << k;
    }
}

}
}
