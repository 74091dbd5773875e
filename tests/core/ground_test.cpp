#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/geography.h"
#include "core/ground.h"
#include "core/terrain.h"

using namespace dv;

TEST(Ground, CityBlocksAndStreets) {
    // 10 m from the cell's west edge and 30 m from its south edge: a block.
    EXPECT_FLOAT_EQ(groundHeight({10, 0, 30}), 0.14f);
    EXPECT_FLOAT_EQ(groundHeight({3, 0, 30}), 0.0f);
    EXPECT_FLOAT_EQ(groundHeight({30, 0, 69}), 0.0f);
    EXPECT_FLOAT_EQ(groundHeight({-72 + 30.0f, 5, -72 + 30.0f}), 0.14f);
}

TEST(Ground, BridgeOverLandAndTheGroundBelowIt) {
    // The ramp of the high bridge still over the mainland's city.
    Vec3 p{1212, 0, -288};
    ASSERT_EQ(landCellAt(p), LandClass::Land);
    float deck = bridgeTable[1].deckProfile(16);
    EXPECT_FLOAT_EQ(groundHeight({p.x, deck, p.z}), deck);
    EXPECT_FLOAT_EQ(groundHeight({p.x, deck - 3, p.z}), 0.0f);
    // Mid-span over the sea: the deck, or the sea floor under it.
    EXPECT_FLOAT_EQ(groundHeight({1350, 8, -288}), 9.0f);
    EXPECT_LT(groundHeight({1350, 5, -288}), -5.0f);
}

TEST(Ground, IslandPadsHillsAndSea) {
    EXPECT_FLOAT_EQ(groundHeight({800, 5, 1668}), 0.16f);
    EXPECT_FLOAT_EQ(groundHeight({300, 5, 1702}), 0.16f);
    EXPECT_FLOAT_EQ(groundHeight({-400, 5, 1875}), 0.14f);
    EXPECT_FLOAT_EQ(groundHeight({453, 20, 1830}), terrainHeight(453, 1830));
    EXPECT_FLOAT_EQ(groundHeight({-404, 3, 1573}), 2.9f);
    EXPECT_FLOAT_EQ(groundHeight({-62, 1, 700}), 0.62f);
}

TEST(Ground, SeaCoastBasinsAndMarsh) {
    float far = groundHeight({0, 0, -2200});
    EXPECT_GE(far, -28.0f);
    EXPECT_LT(far, -20.0f);
    // Every coast cell of the mainland lies at or below the water's edge.
    int coastCells = 0;
    for (int j = 0; j < landGridSize; ++j) {
        for (int i = 0; i < landGridSize; ++i) {
            float x = 72.0f * float(i) + landGridOrigin + 36.0f;
            float z = 72.0f * float(j) + landGridOrigin + 36.0f;
            if (landCellOf(i, j) != LandClass::Coast || onSentinelIsland(x, z) || onBridge({x, 0, z}, 3) >= 0) continue;
            EXPECT_LE(groundHeight({x, 0, z}), 0.0f) << x << ", " << z;
            ++coastCells;
        }
    }
    EXPECT_GT(coastCells, 100);
    EXPECT_FLOAT_EQ(groundHeight({216, 0, 216}), -8.4f);
    EXPECT_NEAR(groundHeight({-1700, 0, -760}), terrainHeight(-1700, -760), 1e-6f);
}

TEST(Ground, BoardingStairs) {
    // The island airliner parks at (837, 1711); its stairs stand at z = 1696
    // and climb from 10.65 m east of it to 3.4 m at 3.05 m east.
    EXPECT_FLOAT_EQ(boardingStairHeight({837 + 2.81f, 3.4f, 1696}), 3.4f);
    EXPECT_NEAR(boardingStairHeight({837 + 10.64f, 0, 1696}), 0.0f, 1e-4f);
    EXPECT_LT(boardingStairHeight({837 + 2.7f, 3.4f, 1696}), -999.0f);
    EXPECT_LT(boardingStairHeight({837 + 10.7f, 0, 1696}), -999.0f);
    EXPECT_LT(boardingStairHeight({837 + 5, 0, 1696 + 1.1f}), -999.0f);
    EXPECT_LT(boardingStairHeight({837 + 3, 5.7f, 1696}), -999.0f);
    float mid = boardingStairHeight({837 + 6.85f, 3, 1696});
    EXPECT_NEAR(mid, 1.7f, 0.01f);
    // More than 0.49 m below the stair surface is under the stairs.
    EXPECT_LT(boardingStairHeight({837 + 6.85f, mid - 0.6f, 1696}), -999.0f);
    EXPECT_FLOAT_EQ(groundHeight({837 + 6.85f, 3, 1696}), mid);
    // The city airliner's stairs; their foot answers 0, which is not ground.
    EXPECT_FLOAT_EQ(groundHeight({-310 + 3, 4, -1702}), 3.4f);
    EXPECT_EQ(boardingStairHeight({-310 + 10.65f, 0, -1702}), 0.0f);
    EXPECT_EQ(groundHeight({-310 + 10.65f, 0, -1702}), terrainHeight(-310 + 10.65f, -1702));
}

TEST(Ground, PositionsNotFiniteOrFarAnswerAsTheBorder) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    const Vec3 points[] = {{nan, 0, 0}, {0, nan, 0}, {0, 0, nan}, {inf, 0, -inf}, {1e30f, 0, 0}, {-3e9f, 0, 3e9f}};
    for (Vec3 p : points) {
        float h = groundHeight(p);
        EXPECT_TRUE(std::isfinite(h));
        EXPECT_GT(h, -999.0f);
    }
    EXPECT_FLOAT_EQ(groundHeight({nan, 0, 0}), -28.0f);
    EXPECT_FLOAT_EQ(groundHeight({1e30f, 0, 0}), -28.0f);
    // A height that is not finite still finds the ground under a finite x, z.
    EXPECT_FLOAT_EQ(groundHeight({10, nan, 30}), 0.14f);
}
