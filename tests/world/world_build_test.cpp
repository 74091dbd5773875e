#include <gtest/gtest.h>

#include <memory>

#include "core/geography.h"
#include "world/world_build.h"
#include "world/world_summary.h"

namespace dv {
namespace {

// The island is built once for the facts below; building it takes a moment.
const StaticWorld& island() {
    static std::unique_ptr<StaticWorld> world = [] {
        auto w = std::make_unique<StaticWorld>();
        buildWorld(*w, worldSeed);
        return w;
    }();
    return *world;
}

bool seaBounds(const WorldCell& cell, int i, int j) {
    float x0 = cellOrigin(i), z0 = cellOrigin(j);
    return cell.boundsMin == Vec3{x0, -29, z0} && cell.boundsMax == Vec3{x0 + 72, 0.8f, z0 + 72};
}

// The sea bounds or more: later stages (the basin streets) grow them.
bool coversSeaBounds(const WorldCell& cell, int i, int j) {
    float x0 = cellOrigin(i), z0 = cellOrigin(j);
    return cell.boundsMin.x <= x0 && cell.boundsMin.y <= -29 && cell.boundsMin.z <= z0 &&
           cell.boundsMax.x >= x0 + 72 && cell.boundsMax.y >= 0.8f && cell.boundsMax.z >= z0 + 72;
}

TEST(WorldBuild, TwoBuildsAreIdentical) {
    auto second = std::make_unique<StaticWorld>();
    buildWorld(*second, worldSeed);
    EXPECT_EQ(worldHash(island()), worldHash(*second));
    EXPECT_EQ(countWorld(*second).cells, 3844);
}

TEST(WorldBuild, EngineSeedsWrapInThirtyTwoBits) {
    EXPECT_EQ(engineSeedB(7031), uint32_t(17u - 7031u * 1640531535u));
    EXPECT_EQ(engineSeedC(7031), uint32_t(101u - 7031u * 2048144777u));
    EXPECT_EQ(engineSeedB(0), 17u);
}

// Every cell that received a city block carries exactly its four lamp posts,
// and every lamp post belongs to such a cell.
TEST(WorldBuild, BuiltCityCellsHaveFourLampPosts) {
    const StaticWorld& w = island();
    int cellsWithPosts = 0;
    for (int index = 0; index < gridCellCount; ++index) {
        const WorldCell& cell = w.cells[index];
        if (cell.lampPosts.empty()) continue;
        ++cellsWithPosts;
        ASSERT_EQ(cell.lampPosts.size(), 4u) << "cell " << index;
        for (uint32_t p : cell.lampPosts) EXPECT_EQ(w.lampPosts[p].cell, index);
    }
    EXPECT_GT(cellsWithPosts, 100);
    EXPECT_EQ(size_t(cellsWithPosts) * 4, w.lampPosts.size());
}

TEST(WorldBuild, CoastAndBasinCellsGetSeaBoundsAndNoBlock) {
    const StaticWorld& w = island();
    int coastInCityPass = 0, basinCells = 0;
    for (int j = 0; j < gridCellsPerSide; ++j)
        for (int i = 0; i < gridCellsPerSide; ++i) {
            const WorldCell& cell = w.cells[cellIndex(i, j)];
            float x0 = cellOrigin(i), z0 = cellOrigin(j);
            if (onSentinelIsland(x0 + 29, z0 + 29) && blockKindOfCell(i, j) == BlockKind::Hills) continue;
            bool basin = inBasinSquare({x0 + 0.1f, 0, z0 + 0.1f}) >= 0;
            bool inCityPass = i >= 15 && i <= 46 && j >= 15 && j <= 46 && z0 < 576;
            if (basin) {
                ++basinCells;
                EXPECT_TRUE(coversSeaBounds(cell, i, j)) << i << "," << j;
                EXPECT_TRUE(cell.lampPosts.empty());
            } else if (inCityPass && landCellOf(i, j) != LandClass::Land) {
                ++coastInCityPass;
                EXPECT_TRUE(seaBounds(cell, i, j)) << i << "," << j;
                EXPECT_TRUE(cell.lampPosts.empty());
            }
        }
    EXPECT_GT(coastInCityPass, 0);
    EXPECT_EQ(basinCells, 8); // Two basins of 2 x 2 cells
}

// A flat Sentinel Island cell is one grass slab, and its bounds cover it.
TEST(WorldBuild, SentinelGrassCellBoundsCoverTheSlab) {
    const StaticWorld& w = island();
    int found = 0;
    for (int j = 0; j < gridCellsPerSide; ++j)
        for (int i = 0; i < gridCellsPerSide; ++i) {
            float x0 = cellOrigin(i), z0 = cellOrigin(j);
            if (!onSentinelIsland(x0 + 36, z0 + 36) || landCellOf(i, j) != LandClass::Land) continue;
            if (onSentinelIsland(x0 + 29, z0 + 29) && blockKindOfCell(i, j) == BlockKind::Hills) continue;
            if (inBasinSquare({x0 + 0.1f, 0, z0 + 0.1f}) >= 0) continue;
            const WorldCell& cell = w.cells[cellIndex(i, j)];
            ++found;
            ASSERT_FALSE(cell.staticInstances.empty());
            const Instance& slab = cell.staticInstances[0];
            EXPECT_FLOAT_EQ(slab.model[12], x0 + 29);
            EXPECT_FLOAT_EQ(slab.tint.w, 10.0f);
            EXPECT_LE(cell.boundsMin.x, x0 - 7);
            EXPECT_LE(cell.boundsMin.y, -0.36f);
            EXPECT_GE(cell.boundsMax.x, x0 + 65);
            EXPECT_GE(cell.boundsMax.z, z0 + 65);
            EXPECT_TRUE(cell.lampPosts.empty());
        }
    EXPECT_GT(found, 0);
}

// A built city cell whose +x neighbour is an unbuilt city-kind coast or sea
// cell closes its block with a street strip and reaches 8 m past its edge.
TEST(WorldBuild, SeawardStreetStripsWidenBounds) {
    const StaticWorld& w = island();
    int strips = 0;
    for (int j = 0; j < gridCellsPerSide; ++j)
        for (int i = 0; i + 1 < gridCellsPerSide; ++i) {
            const WorldCell& cell = w.cells[cellIndex(i, j)];
            const WorldCell& next = w.cells[cellIndex(i + 1, j)];
            if (cell.lampPosts.empty() || !next.lampPosts.empty()) continue;
            if (landCellOf(i + 1, j) == LandClass::Land || blockKindOfCell(i + 1, j) != BlockKind::City) continue;
            ++strips;
            EXPECT_GE(cell.boundsMax.x, cellOrigin(i) + 80) << i << "," << j;
        }
    EXPECT_GT(strips, 0);
}

}
}
