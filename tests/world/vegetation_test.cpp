/*
 * Checks per-cell vegetation against the seeded random streams it draws from, and checks street
 * greenery on the fully built island. The early tests call generateCellVegetation for a cell
 * picked by findCell on a fresh world. The park test then replays the streams by hand to predict
 * exact tree and plant counts. The hills and wild test checks that trees keep clear of the coast,
 * the airport and the no-tree zones. The StreetGreenery suite builds the whole world once and
 * scans every cell with lamp posts for plant counts, palm placement and street-tree spots.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/geography.h"
#include "world/city_blocks.h"
#include "world/trees.h"
#include "world/vegetation.h"
#include "world/world_build.h"

namespace dv {
namespace {

// The first cell of the block kind, on the mainland or on Sentinel Island.
bool findCell(BlockKind kind, bool island, int& ci, int& cj) {
    // Scans row by row with j outer, so the match with the lowest j, then the lowest i, wins.
    // Island membership is tested 29 m into the cell, and a mainland match must also be a land
    // cell. On no match it returns false and leaves ci and cj untouched.
    for (int j = 0; j < gridCellsPerSide; ++j)
        for (int i = 0; i < gridCellsPerSide; ++i) {
            float x0 = cellOrigin(i), z0 = cellOrigin(j);
            if (blockKindOfCell(i, j) != kind || onSentinelIsland(x0 + 29, z0 + 29) != island) continue;
            if (!island && landCellOf(i, j) != LandClass::Land) continue;
            ci = i;
            cj = j;
            return true;
        }
    return false;
}

TEST(Vegetation, StreamsStartFromTheirHashedSeeds) {
    // One xorshift step of 1: 1 ^ 1 << 13 = 8193, unchanged by >> 17, then ^ 8193 << 5.
    uint32_t s = 1;
    // The float is the new state shifted right by 8 and divided by 2^24, which keeps each draw
    // below 1.
    EXPECT_EQ(nextRandom(s), float(270369u >> 8) / 16777216.0f);
    EXPECT_EQ(s, 270369u);
    // Index 1 lies 2048144777 below index 0, with unsigned wrap.
    EXPECT_EQ(cellPlantSeed(0), 3266489917u);
    EXPECT_EQ(cellPlantSeed(1), 3266489917u - 2048144777u);
    EXPECT_EQ(streetTreeSeed(7031, 0), 7129u);
    // The final | 1 forces the seed odd.
    EXPECT_EQ(streetTreeSeed(7031, 2), (7031u - 2u * 1640531535u + 97u) | 1u);
    EXPECT_EQ(coastPalmSeed(7031), 7031u * 747796405u + 11u);
    EXPECT_EQ(pavementSeed(7031, 0), 2891343485u);
    // The cell-tree stream has made two draws before the first tree.
    uint32_t t = (5u * 19349663u) ^ (3u * 73856093u) ^ 2654435769u;
    nextRandom(t);
    nextRandom(t);
    EXPECT_EQ(cellTreeStream(3, 5), t);
    // Every draw is in [0, 1).
    uint32_t r = 0xffffffffu;
    for (int n = 0; n < 1000; ++n) {
        float u = nextRandom(r);
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
    }
}

TEST(Vegetation, NoTreeZones) {
    struct Case {
        float x, z;
        bool inside;
    };
    // Points just inside and just outside each zone fix its edges, for example (77, 1837) in and
    // (90, 1837) out. The origin lies in no zone.
    const Case cases[] = {
        {501, 1643, true},   {1122, 1693, true}, {500, 1650, false}, {77, 1837, true},  {90, 1837, false},
        {-404, 1573, true},  {-426, 1576, true}, {-426, 1631, false}, {800, 1806, true}, {-568, 1960, true},
        {0, 0, false},
    };
    for (const Case& c : cases) EXPECT_EQ(isNoTreeZone(c.x, c.z), c.inside) << c.x << "," << c.z;
}

// The park: skipped tree attempts cost two draws, planted ones six; small
// plants cost five draws each and keep off the paths.
TEST(Vegetation, ParkFollowsItsStreams) {
    int i = 0, j = 0;
    ASSERT_TRUE(findCell(BlockKind::Compound, false, i, j));
    auto world = std::make_unique<StaticWorld>();
    WorldCell& cell = world->cells[size_t(cellIndex(i, j))];
    // Whatever the cell held goes.
    cell.staticInstances.resize(5);
    cell.colliders.resize(3);
    generateCellVegetation(*world, i, j, 1);

    // Each of 20 tree attempts draws a and b in 14..58 m. If either lies within 3.5 m of 36 it
    // falls on a path and is skipped after those two draws; for example a draw of 0.5 gives a =
    // 36. A planted tree spends four more draws.
    uint32_t s = cellTreeStream(i, j);
    int expectedTrees = 0;
    for (int n = 0; n < 20; ++n) {
        float a = 14 + 44 * nextRandom(s), b = 14 + 44 * nextRandom(s);
        if (std::fabs(a - 36) < 3.5f || std::fabs(b - 36) < 3.5f) continue;
        for (int k = 0; k < 4; ++k) nextRandom(s);
        ++expectedTrees;
    }
    uint32_t p = cellPlantSeed(cellIndex(i, j));
    size_t expectedPlants = 0;
    // Each of 34 plant attempts draws five values placed 11..61 m in, and any within 2 m of 36 on
    // either axis is skipped. Attempts 0, 11, 22 and 33 add a second plant when kept.
    for (int n = 0; n < 34; ++n) {
        float d[5];
        for (float& v : d) v = nextRandom(p);
        float a = 11 + 50 * d[0], b = 11 + 50 * d[1];
        if (std::fabs(a - 36) < 2 || std::fabs(b - 36) < 2) continue;
        expectedPlants += n % 11 == 0 ? 2 : 1; // A shrub clump follows every eleventh
    }
    EXPECT_EQ(cell.trees.size(), size_t(expectedTrees));
    EXPECT_EQ(cell.smallPlants.size(), expectedPlants);
    // The five preloaded static instances are replaced, not appended to: three remain.
    EXPECT_EQ(cell.staticInstances.size(), 3u);
    EXPECT_EQ(cell.detailInstances.size(), 6u); // Two paths, two benches of two boxes
    size_t treeColliders = 0;
    for (uint32_t t : cell.trees) treeColliders += world->trees[t].kind != TreeKind::Bush;
    // Each non-bush tree brings one collider, and two more come on top of those.
    EXPECT_EQ(cell.colliders.size(), treeColliders + 2);
    float x0 = cellOrigin(i), z0 = cellOrigin(j);
    // The bounds start 7 m before the cell's low corner and 1.6 below ground.
    EXPECT_EQ(cell.boundsMin, (Vec3{x0 - 7, -1.6f, z0 - 7}));
    EXPECT_GE(cell.boundsMax.y, 14.0f);
    // The top must clear every tree's base plus its height.
    for (uint32_t t : cell.trees) EXPECT_GE(cell.boundsMax.y, world->trees[t].position.y + world->trees[t].height);
}

TEST(Vegetation, HillsAndWildCellsGrowWhereAllowed) {
    struct Case {
        BlockKind kind;
        bool island;
        size_t maxTrees;
    };
    const Case cases[] = {{BlockKind::Hills, false, 36}, {BlockKind::Hills, true, 64}, {BlockKind::Wild, false, 49}};
    for (const Case& c : cases) {
        int i = 0, j = 0;
        ASSERT_TRUE(findCell(c.kind, c.island, i, j));
        auto world = std::make_unique<StaticWorld>();
        // The block kind goes in as its integer value.
        generateCellVegetation(*world, i, j, int(c.kind));
        const WorldCell& cell = world->cells[size_t(cellIndex(i, j))];
        EXPECT_LE(cell.trees.size(), c.maxTrees);
        EXPECT_FALSE(cell.trees.empty()) << int(c.kind) << (c.island ? " island" : "");
        float x0 = cellOrigin(i), z0 = cellOrigin(j);
        for (uint32_t t : cell.trees) {
            const Tree& tree = world->trees[t];
            EXPECT_EQ(tree.cell, cellIndex(i, j));
            // Up to 6 m beyond the cell's low edges, never beyond its bounds.
            EXPECT_GE(tree.position.x, x0 - 6);
            EXPECT_LT(tree.position.x, x0 + 72);
            EXPECT_GE(tree.position.z, z0 - 6);
            EXPECT_FALSE(inAirportBox(tree.position.x, tree.position.z));
            EXPECT_LE(coastDistance(tree.position), c.kind == BlockKind::Wild ? -14.0f : -6.0f);
            if (c.island) { EXPECT_FALSE(isNoTreeZone(tree.position.x, tree.position.z)); }
            if (c.kind == BlockKind::Wild && tree.position.y < -0.27f) {
                EXPECT_EQ(tree.kind, TreeKind::FlatCrown); // Wet ground: h < -0.17, planted 0.1 lower
            }
        }
        // Each such cell's bounds must reach at least 6.5 up and -1.6 down, and the cell must hold
        // small plants.
        EXPECT_GE(cell.boundsMax.y, 6.5f);
        EXPECT_LE(cell.boundsMin.y, -1.6f);
        EXPECT_FALSE(cell.smallPlants.empty());
        // The mainland hills carry the city's streets on through.
        if (c.kind == BlockKind::Hills && !c.island) { EXPECT_EQ(cell.staticInstances.size(), 2u); }
    }
}

// The street greenery of the built island.
class StreetGreenery : public ::testing::Test {
protected:
    // The world is built once for the whole suite and shared by its tests, which only read it. It
    // is deleted in teardown and the pointer reset to null.
    static void SetUpTestSuite() {
        world = new StaticWorld();
        buildWorld(*world, worldSeed);
    }
    static void TearDownTestSuite() {
        delete world;
        world = nullptr;
    }
    static StaticWorld* world;
};

StaticWorld* StreetGreenery::world = nullptr;

TEST_F(StreetGreenery, PavementPlantsFollowPlotBuildings) {
    int streetCells = 0, openBlocks = 0;
    for (int j = 0; j < gridCellsPerSide; ++j)
        for (int i = 0; i < gridCellsPerSide; ++i) {
            const WorldCell& cell = world->cells[size_t(cellIndex(i, j))];
            // Only cells with lamp posts count as street cells.
            if (cell.lampPosts.empty()) continue;
            ++streetCells;
            // 22 plants and four hedges without plot buildings, and a planter's three clumps where one fits.
            size_t n = cell.smallPlants.size();
            if (cell.plotColliders.empty()) {
                ++openBlocks;
                EXPECT_TRUE(n == 26 || n == 29) << i << "," << j << ": " << n;
            } else {
                // With plot buildings present, only the planter's three clumps can appear.
                EXPECT_TRUE(n == 0 || n == 3) << i << "," << j << ": " << n;
            }
            float x0 = cellOrigin(i), z0 = cellOrigin(j);
            // A planter can appear only on every third column or near the centre (|x0| + |z0| <
            // 216). Elsewhere the count is 0 or 26.
            bool mayHavePlanter = i % 3 == 0 || std::fabs(x0) + std::fabs(z0) < 216;
            if (!mayHavePlanter) { EXPECT_TRUE(n == 0 || n == 26) << i << "," << j; }
        }
    EXPECT_GT(streetCells, 100);
    EXPECT_GT(openBlocks, 0);
}

TEST_F(StreetGreenery, PalmsStayOutOfTheCentralSquareAndTheCity) {
    int palms = 0;
    for (int j = 0; j < gridCellsPerSide; ++j)
        for (int i = 0; i < gridCellsPerSide; ++i) {
            const WorldCell& cell = world->cells[size_t(cellIndex(i, j))];
            // Rows and columns 15 through 46 form the central block. A palm there fails only when
            // its cell is a street cell.
            bool central = i >= 15 && i <= 46 && j >= 15 && j <= 46;
            for (uint32_t t : cell.trees) {
                if (world->trees[t].kind != TreeKind::Palm) continue;
                ++palms;
                if (central && !cell.lampPosts.empty()) ADD_FAILURE() << "palm in central street cell " << i << "," << j;
            }
        }
    EXPECT_GT(palms, 100);
}

// A street tree stands 9.9 m in from a low edge of its cell, on a free spot.
TEST_F(StreetGreenery, StreetTreesStandBesideTheStreet) {
    int found = 0;
    for (int j = 0; j < gridCellsPerSide; ++j)
        for (int i = 0; i < gridCellsPerSide; ++i) {
            const WorldCell& cell = world->cells[size_t(cellIndex(i, j))];
            if (cell.lampPosts.empty()) continue;
            float x0 = cellOrigin(i), z0 = cellOrigin(j);
            for (uint32_t t : cell.trees) {
                const Tree& tree = world->trees[t];
                // Street-tree palms are recognised by standing at exactly y 0.14; every other tree
                // is skipped.
                if (tree.kind != TreeKind::Palm || tree.position.y != 0.14f) continue;
                ++found;
                float dx = tree.position.x - x0, dz = tree.position.z - z0;
                // Along x, the tree stands 9.9 m in on z at dx 30 or 42; along z, the same with
                // the axes swapped.
                bool onX = std::fabs(dz - 9.9f) < 1e-3f && (std::fabs(dx - 30) < 1e-3f || std::fabs(dx - 42) < 1e-3f);
                bool onZ = std::fabs(dx - 9.9f) < 1e-3f && (std::fabs(dz - 30) < 1e-3f || std::fabs(dz - 42) < 1e-3f);
                EXPECT_TRUE(onX || onZ) << dx << "," << dz;
                // Scale lies in [0.85, 1.15).
                EXPECT_GE(tree.scale, 0.85f);
                EXPECT_LT(tree.scale, 1.15f);
            }
        }
    EXPECT_GT(found, 0);
}

}
}
