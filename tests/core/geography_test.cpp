/*
 * Tests the geography queries: the lazily built land and block grids under concurrent first use,
 * land class and block kind at named places, coast and port distances, answers for non-finite or
 * far positions, basin, bridge, pier and sea floor heights, and the Sentinel Island bounds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/geography.h"
#include "first_build.h"

using namespace dv;

namespace {

// NaN and infinity inputs check how queries answer positions that are not finite.
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

// The sea point on the line x = 0 south of the mainland where the coast lies d metres away.
Vec3 southOfCoastAt(float d) {
    // Bisection along x = 0: a mid point whose coast distance is below d becomes lo, otherwise hi.
    // 60 halvings of the 330 m span leave lo just on the near side of distance d. This relies on
    // coastDistance growing from z -1900 towards -2230 and crossing d in that range.
    float lo = -1900;
    float hi = -2230;
    for (int i = 0; i < 60; ++i) {
        float mid = 0.5f * (lo + hi);
        (coastDistance(0, mid) < d ? lo : hi) = mid;
    }
    return {0.0f, 0.0f, lo};
}

}

// Each test below runs in its own process under CTest, so this one races the
// real first build of both maps.
TEST(Geography, MapsBuiltOnceUnderConcurrentFirstCallers) {
    // Each of 8 threads reads every cell once. Its column is shifted by 97 × t modulo
    // landGridSize, so the threads start on different cells. Every value is then compared with
    // freshly built grids, so a read from a half-built map shows as a mismatch.
    std::vector<std::vector<LandClass>> land(8);
    std::vector<std::vector<BlockKind>> block(8);
    runTogether(8, [&](int t) {
        for (int n = 0; n < landGridCells; ++n) {
            int i = (n + 97 * t) % landGridSize;
            int j = n / landGridSize;
            land[size_t(t)].push_back(landCellOf(i, j));
            block[size_t(t)].push_back(blockKindOfCell(i, j));
        }
    });
    std::vector<LandClass> landFresh = buildLandGrid();
    std::vector<BlockKind> blockFresh = buildBlockGrid();
    for (int t = 0; t < 8; ++t) {
        for (int n = 0; n < landGridCells; ++n) {
            int i = (n + 97 * t) % landGridSize;
            int j = n / landGridSize;
            ASSERT_EQ(land[size_t(t)][size_t(n)], landFresh[size_t(i + landGridSize * j)]);
            ASSERT_EQ(block[size_t(t)][size_t(n)], blockFresh[size_t(i + landGridSize * j)]);
        }
    }
}

TEST(Geography, LandClassesAndBlockKindsOfNamedPlaces) {
    struct Case {
        Vec3 p;
        LandClass land;
        BlockKind block;
    };
    // A point outside the cells answers Sea and City, the same as open sea.
    const Case cases[] = {
        {{0, 0, 0}, LandClass::Land, BlockKind::City},             // downtown
        {{0, 0, 1700}, LandClass::Land, BlockKind::Compound},      // inside the island compound
        {{453, 0, 1830}, LandClass::Land, BlockKind::Hills},       // island hills
        {{1037, 0, -1267}, LandClass::Land, BlockKind::Compound},  // the mainland compound
        {{-1300, 0, 1700}, LandClass::Land, BlockKind::City},      // Amber Port
        {{-1900, 0, -600}, LandClass::Land, BlockKind::Wild},      // the west's marsh
        {{0, 0, -1400}, LandClass::Land, BlockKind::Hills},        // the southern hills
        {{0, 0, -2200}, LandClass::Sea, BlockKind::City},          // open sea
        {{-2300, 0, 0}, LandClass::Sea, BlockKind::City},          // outside the cells
    };
    for (const Case& c : cases) {
        EXPECT_EQ(landCellAt(c.p), c.land) << c.p.x << ", " << c.p.z;
        EXPECT_EQ(blockKindAt(c.p), c.block) << c.p.x << ", " << c.p.z;
    }
    // Indices -1 and 62 fall outside the grid and answer Sea, or City for the block kind.
    EXPECT_EQ(landCellOf(-1, 5), LandClass::Sea);
    EXPECT_EQ(landCellOf(62, 5), LandClass::Sea);
    EXPECT_EQ(blockKindOfCell(5, 62), BlockKind::City);
    EXPECT_TRUE(isCityGround({0, 0, 0}));
    EXPECT_FALSE(isCityGround({0, 0, 1700}));
    EXPECT_TRUE(isSeaAt({0, 0, -2200}));
    EXPECT_TRUE(isWaterArea({216, 0, 216}));
    EXPECT_FALSE(isWaterArea({0, 0, 0}));
}

TEST(Geography, CoastDistanceLimitsAndMarina) {
    // coastDistance is positive at sea and negative on land, including Sentinel Island.
    // amberPortDistance follows the same sign rule for the port.
    EXPECT_GE(coastDistance(0, 2100), 38.0f);
    EXPECT_GE(coastDistance(1250, -650), 95.0f);
    EXPECT_LT(coastDistance(0, 0), 0.0f);
    EXPECT_LT(coastDistance(0, 1700), 0.0f);
    EXPECT_LT(amberPortDistance(-1300, 1700), 0.0f);
    EXPECT_GT(amberPortDistance(0, 0), 0.0f);
}

TEST(Geography, PositionsNotFiniteOrFarAnswerAsTheBorder) {
    const Vec3 points[] = {{notANumber, 0, 0}, {0, 0, notANumber}, {infinity, 0, 0}, {-infinity, 0, infinity},
                           {1e30f, 0, 0}, {0, 0, -1e30f}, {3e9f, 0, 3e9f}};
    for (Vec3 p : points) {
        // i and j start at -7 only so a call that fails leaves known values. Every such point must
        // act as open sea: floor -28, no basin, no bridge and a structure top below -999.
        int i = -7;
        int j = -7;
        EXPECT_FALSE(landCellIndex(p.x, p.z, i, j));
        EXPECT_EQ(landCellAt(p), LandClass::Sea);
        EXPECT_EQ(blockKindAt(p), BlockKind::City);
        EXPECT_GT(coastDistance(p), 2062.0f);
        EXPECT_TRUE(isSeaAt(p));
        EXPECT_FLOAT_EQ(seaFloorHeight(p), -28.0f);
        EXPECT_GT(seaLimitDistance(p), 0.0f);
        EXPECT_EQ(inBasinSquare(p), -1);
        EXPECT_EQ(onBridge(p, 1.0f), -1);
        EXPECT_LT(structureTopAt(p), -999.0f);
    }
}

TEST(Geography, BasinSquaresAreHalfOpen) {
    // Basin square 0 is centred at x 216 with half-width 72. x = 288 is outside and 287.9 is
    // inside, and x = 144 counts as inside, so the low edge is closed. Square 1 lies around (-288,
    // 288).
    EXPECT_EQ(inBasinSquare({216 + 72.0f, 0, 216}), -1);
    EXPECT_EQ(inBasinSquare({216 + 71.9f, 0, 216}), 0);
    EXPECT_EQ(inBasinSquare({216 - 72.0f, 0, 216}), 0);
    EXPECT_EQ(inBasinSquare({-288, 0, 288}), 1);
    // Flat at the full depth near the centre, 0 at the rim.
    EXPECT_FLOAT_EQ(basinFloorHeight({216, 0, 216}), -8.4f);
    EXPECT_FLOAT_EQ(basinFloorHeight({-288 + 10.0f, 0, 288}), -5.8f);
    EXPECT_NEAR(basinFloorHeight({216 + 67.0f, 0, 216}), 0.0f, 1e-5f);
}

TEST(Geography, BridgeDeckCountsOnlyFromJustBelow) {
    // The midpoint of x 1196 to 1505 is on bridge 1, whose deck is at 9 m. A query from 7 m finds
    // no deck while one from 8 m does. deckProfile is 0 at the start and about 0.21 ten metres in
    // from either end of its 309 m.
    float midX = 0.5f * (1196 + 1505);
    EXPECT_LT(bridgeDeckHeight({midX, 7.0f, -288}), -999.0f);
    EXPECT_FLOAT_EQ(bridgeDeckHeight({midX, 8.0f, -288}), 9.0f);
    EXPECT_NEAR(bridgeTable[1].deckProfile(10.0f), 0.21f, 0.005f);
    EXPECT_NEAR(bridgeTable[1].deckProfile(309.0f - 10.0f), 0.21f, 0.005f);
    EXPECT_FLOAT_EQ(bridgeTable[1].deckProfile(0.0f), 0.0f);
    // The sidewalks belong to the deck; beyond them is none.
    EXPECT_FLOAT_EQ(bridgeDeckHeight({midX, 8.0f, -288 + 9.8f}), 9.0f);
    EXPECT_LT(bridgeDeckHeight({midX, 8.0f, -288 + 9.9f}), -999.0f);
    EXPECT_EQ(onBridge({midX, 0, -288 + 9.9f}, 0.0f), -1);
    EXPECT_EQ(onBridge({midX, 0, -288 + 9.9f}, 0.5f), 1);
    EXPECT_EQ(onBridge({-1080, 0, 1000}, 0.0f), 5);
}

TEST(Geography, PiersRampAndStagesAreLevel) {
    // Five metres from the shore end a pier stands at half its height.
    EXPECT_FLOAT_EQ(structureTopAt({-62, 1.0f, 571}), 0.31f);
    EXPECT_FLOAT_EQ(structureTopAt({-62, 1.0f, 700}), 0.62f);
    EXPECT_LT(structureTopAt({-62, -1.0f, 700}), -999.0f);
    EXPECT_FLOAT_EQ(structureTopAt({-375, 1.0f, 1060}), 0.72f);
    // Elsewhere a structure top is the bridge deck.
    EXPECT_FLOAT_EQ(structureTopAt({1350, 8.0f, -288}), 9.0f);
}

TEST(Geography, SeaFloorDeepensAwayFromTheCoast) {
    // The floor is about -21 m 100 m off the coast and levels at -28 m by 300 m out. It is 0 on
    // land, where seaLimitDistance is below -999.
    EXPECT_NEAR(seaFloorHeight(southOfCoastAt(100)), -21.0f, 0.01f);
    EXPECT_FLOAT_EQ(seaFloorHeight(southOfCoastAt(300)), -28.0f);
    EXPECT_FLOAT_EQ(seaFloorHeight({0, 0, 0}), 0.0f);
    EXPECT_LT(seaLimitDistance({0, 0, 0}), -999.0f);
    // Near the map's edge the border, 30 m past the land shapes, limits the open sea first.
    Vec3 p = southOfCoastAt(100);
    // At 100 m off the coast the limit distance is measured from the border line at |z| = 2092.
    EXPECT_NEAR(seaLimitDistance(p), std::fabs(p.z) - 2092.0f, 0.01f);
    EXPECT_GT(seaLimitDistance(southOfCoastAt(300)), 0.0f);
}

TEST(Geography, SentinelIslandBounds) {
    // At z 1450 the island reaches x 300 but not x 400, and z 2062 is off it. The island centre
    // lies inside the compound and the hills at (453, 1830) outside it.
    EXPECT_TRUE(onSentinelIsland(0, 1700));
    EXPECT_TRUE(onSentinelIsland(300, 1450));
    EXPECT_FALSE(onSentinelIsland(400, 1450));
    EXPECT_FALSE(onSentinelIsland(0, 2062));
    EXPECT_FALSE(outsideSentinelCompound(0, 1700));
    EXPECT_TRUE(outsideSentinelCompound(453, 1830));
}
