#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/ground.h"
#include "core/world_grid.h"

using namespace dv;

namespace {

struct Placed {
    Vec3 p;
    Vec3 lo{1e9f, 1e9f, 1e9f}; // Union of the colliders
    Vec3 hi{-1e9f, -1e9f, -1e9f};
    size_t colliders = 0;
    float longestPiece = 0;
    const Instance* instance = nullptr;
};

Placed place(StaticWorld& world, int model, Vec3 p, float yaw, bool snap, float fixedY) {
    world.addStaticModel(model, p, yaw, snap, fixedY);
    Placed r;
    r.p = p;
    for (const WorldCell& cell : world.cells) {
        for (const ColliderBox& b : cell.colliders) {
            r.lo = min(r.lo, b.min);
            r.hi = max(r.hi, b.max);
            r.longestPiece = std::max({r.longestPiece, b.max.x - b.min.x, b.max.z - b.min.z});
            ++r.colliders;
        }
        if (!cell.staticInstances.empty()) r.instance = &cell.staticInstances.back();
    }
    return r;
}

}

// Height rules, drafts, the clipped top of tall models and the turned
// footprint, on the real catalogue rows.
TEST(StaticModel, HeightDraftColliderTopAndFootprint) {
    constexpr float halfPi = std::numbers::pi_v<float> / 2;
    struct Case {
        const char* what;
        int model;
        Vec3 p;
        float yaw;
        float fixedY;
        float y;            // Final height
        float top;          // Collider top
        float halfX, halfZ; // Footprint
        size_t colliders;
    };
    const Case cases[] = {
        // 1.2 m buoy: the 0.35 m least draft below the -0.72 m sea.
        {"buoy", 10, {1300, 0, -1500}, 0, -1000, -1.07f, 0.93f, 0.6f, 0.6f, 1},
        // 120 m cargo ship: 9.6 m draft clamped at 9; 23 m tall collides up to 12 m.
        {"cargo ship", 9, {1962, 0, -1200}, 0, -1000, -9.72f, -9.72f + 12, 22.281f, 60, 8 * 20},
        {"cargo ship turned", 9, {1962, 0, -1200}, halfPi, -1000, -9.72f, -9.72f + 12, 60, 22.281f, 20 * 8},
        // 14.2 m sailboat: max(12, 0.45 H) = 12 above its foot.
        {"sailboat", 0, {1200, 0, -700}, 0, -1000, -0.72f - 0.88f, -0.72f - 0.88f + 12, 1.7f, 5.5f, 2},
        // A height other than 0 is kept, and a fixed height wins over all.
        {"wreck", 21, {1150, -3.6f, 1660}, 0, -1000, -3.6f, -3.6f + 9.479f, 3.5f, 15.12f, 2 * 6},
        {"crate on a deck", 17, {1192, 0, -700}, 0, -0.24f, -0.24f, 0.76f, 0.51f, 0.51f, 1},
    };
    for (const Case& c : cases) {
        StaticWorld world;
        Placed r = place(world, c.model, c.p, c.yaw, false, c.fixedY);
        EXPECT_NEAR(r.p.y, c.y, 1e-4f) << c.what;
        EXPECT_NEAR(r.hi.y, c.top, 1e-3f) << c.what;
        EXPECT_NEAR(r.hi.x - r.lo.x, 2 * c.halfX, 2e-3f) << c.what;
        EXPECT_NEAR(r.hi.z - r.lo.z, 2 * c.halfZ, 2e-3f) << c.what;
        EXPECT_EQ(r.colliders, c.colliders) << c.what;
        EXPECT_LE(r.longestPiece, 6.001f) << c.what;
        ASSERT_NE(r.instance, nullptr);
        EXPECT_EQ(r.instance->meshSlot, c.model + 10) << c.what;
        EXPECT_LT(r.instance->tint.x, 0) << c.what;
        EXPECT_EQ(r.instance->tint.w, 3.0f) << c.what;
        EXPECT_FLOAT_EQ(r.instance->model[13], c.y) << c.what;
        // The model's cell reaches over its whole height, mast included.
        const WorldCell& own = world.cellAt(c.p.x, c.p.z);
        EXPECT_LE(own.boundsMin.y, r.lo.y) << c.what;
        EXPECT_GE(own.boundsMax.y, r.hi.y) << c.what;
    }
}

TEST(StaticModel, SnapsToTheGroundUnlessAHeightIsFixed) {
    StaticWorld world;
    Vec3 hill{420, 0, 1660};
    float ground = groundHeight({hill.x, 50, hill.z});
    ASSERT_GT(ground, 1.0f);
    Placed snapped = place(world, 13, hill, 0.7f, true, -1000);
    EXPECT_FLOAT_EQ(snapped.p.y, ground);
    // The rock's bounds reach 0.6 m below its origin: it sits into the ground.
    EXPECT_NEAR(snapped.lo.y, ground - 0.6f, 1e-4f);
    StaticWorld other;
    EXPECT_FLOAT_EQ(place(other, 13, hill, 0.7f, true, 0.62f).p.y, 0.62f);
}
