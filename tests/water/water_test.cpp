#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/geography.h"
#include "core/terrain.h"
#include "water/water.h"

using namespace dv;

namespace {

float amplitudeSum(WaterKind kind) {
    float sum = 0;
    for (Vec4 w : waveSetFor(kind).waves) sum += w.x;
    return sum;
}

}

TEST(Water, TablesByKind) {
    EXPECT_FLOAT_EQ(waterLevel(WaterKind::Sea), -0.72f);
    EXPECT_FLOAT_EQ(waterLevel(WaterKind::Basin), -0.83f);
    EXPECT_FLOAT_EQ(waterLevel(WaterKind::Inland), -0.42f);
    EXPECT_FLOAT_EQ(waterDensity(WaterKind::Sea), 1025.0f);
    EXPECT_NEAR(amplitudeSum(WaterKind::Sea), 0.582f, 1e-5f);
    EXPECT_FLOAT_EQ(waveSetFor(WaterKind::Inland).waves[3].w, 3.29f);
    // Any other value reads the basin's waves.
    EXPECT_EQ(&waveSetFor(WaterKind(7)), &waveSetFor(WaterKind::Basin));
}

TEST(Water, SeaStaysWithinItsWaves) {
    const Vec3 points[] = {{0, 0, -2200}, {1700, 0, 1000}, {-2150, 0, 0}, {300, 0, 1100}};
    for (Vec3 p : points) {
        ASSERT_FLOAT_EQ(seaFloorHeight(p), -28.0f);
        for (float t = 0; t < 20; t += 0.37f) {
            WaterSample s = waterAt(p, t);
            ASSERT_EQ(s.valid, 1);
            EXPECT_EQ(s.kind, WaterKind::Sea);
            EXPECT_NEAR(s.height, -0.72f, 0.582f + 1e-4f);
            EXPECT_NEAR(length(s.normal), 1.0f, 1e-5f);
            // The crests never fold over: the surface stays far from vertical.
            EXPECT_GT(s.normal.y, 0.7f);
            EXPECT_FLOAT_EQ(s.density, 1025.0f);
        }
    }
}

TEST(Water, NormalFollowsTheSurfaceSlope) {
    // Finite differences of the height agree with the analytic normal.
    Vec3 p{0, 0, -2200};
    for (float t : {0.0f, 1.3f, 4.1f}) {
        WaterSample s = waterAt(p, t);
        float e = 0.02f;
        float dx = (waterAt({p.x + e, 0, p.z}, t).height - waterAt({p.x - e, 0, p.z}, t).height) / (2 * e);
        float dz = (waterAt({p.x, 0, p.z + e}, t).height - waterAt({p.x, 0, p.z - e}, t).height) / (2 * e);
        EXPECT_NEAR(dx, -s.normal.x / s.normal.y, 0.02f);
        EXPECT_NEAR(dz, -s.normal.z / s.normal.y, 0.02f);
    }
}

TEST(Water, WavesMoveWithTime) {
    Vec3 p{0, 0, -2200};
    float lo = 1e9f;
    float hi = -1e9f;
    for (float t = 0; t < 30; t += 0.1f) {
        float h = waterAt(p, t).height;
        lo = std::min(lo, h);
        hi = std::max(hi, h);
    }
    EXPECT_GT(hi - lo, 0.5f);
    EXPECT_GT(hi, -0.72f);
    EXPECT_LT(lo, -0.72f);
}

TEST(Water, BodiesAndDryGround) {
    // Downtown is dry land.
    EXPECT_EQ(waterAt({0, 0, 0}, 0).valid, 0);
    EXPECT_EQ(waterAt({0, 0, 1700}, 0).valid, 0);
    // The lake of a harbour basin.
    WaterSample lake = waterAt({216, 0, 216}, 3);
    ASSERT_EQ(lake.valid, 1);
    EXPECT_EQ(lake.kind, WaterKind::Basin);
    EXPECT_NEAR(lake.height, -0.83f, amplitudeSum(WaterKind::Basin) + 1e-4f);
    EXPECT_FLOAT_EQ(lake.density, 998.0f);
    // Inside the basin's square but beyond its rim the floor is 0: no water.
    for (float t = 0; t < 10; t += 0.5f) EXPECT_EQ(waterAt({216 + 70.0f, 0, 216 + 70.0f}, t).valid, 0);
    // The marsh canal holds inland water.
    WaterSample canal = waterAt({-1700, 0, -760}, 1);
    ASSERT_EQ(canal.valid, 1);
    EXPECT_EQ(canal.kind, WaterKind::Inland);
    EXPECT_NEAR(canal.height, -0.42f, amplitudeSum(WaterKind::Inland) + 1e-4f);
    // Over the road the marsh is dry.
    EXPECT_EQ(waterAt({-1640, 0, -288}, 0).valid, 0);
    // The marina basin cut into the coast is sea.
    EXPECT_EQ(waterAt({1250, 0, -650}, 0).kind, WaterKind::Sea);
}

TEST(Water, PositionsNotFiniteAnswerAsTheSeaAtRest) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    for (Vec3 p : {Vec3{nan, 0, 0}, Vec3{0, 0, -inf}, Vec3{inf, nan, inf}}) {
        WaterSample s = waterAt(p, 2);
        EXPECT_EQ(s.valid, 1);
        EXPECT_EQ(s.kind, WaterKind::Sea);
        EXPECT_FLOAT_EQ(s.height, -0.72f);
        EXPECT_EQ(s.normal, (Vec3{0, 1, 0}));
    }
    WaterSample far = waterAt({1e30f, 0, 0}, 2);
    EXPECT_EQ(far.valid, 1);
    EXPECT_TRUE(std::isfinite(far.height));
}
