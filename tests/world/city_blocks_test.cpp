#include <gtest/gtest.h>

#include <memory>

#include "world/world_build.h"

namespace dv {
namespace {

// A bare build context over an empty world, with engine choice per test.
struct BlockFixture {
    std::unique_ptr<StaticWorld> world = std::make_unique<StaticWorld>();
    std::mt19937 engineA{7031}, engineB{engineSeedB(7031)}, engineC{engineSeedC(7031)};
    std::mt19937* current = &engineA;
    std::vector<uint8_t> built = std::vector<uint8_t>(gridCellCount, 0);
    WorldCell scratch;
    CityBlockBuilder builder{&scratch, world.get(), &current, &engineC, &engineB, buildingPalettes, &built};
};

int drawsOf(std::mt19937 before, const std::mt19937& after) {
    for (int n = 0; n < 100; ++n) {
        if (before == after) return n;
        before();
    }
    return -1;
}

struct DrawCase {
    int ci, cj;
    char engine;
    bool intoWorld;
    int draws;
};

// A park takes 6 draws; four plots take 8, 11 or 10 each with engine A, B or C,
// whether the block goes into the world or into the scratch cell.
TEST(CityBlocks, DrawsPerBlock) {
    const DrawCase cases[] = {
        {15, 15, 'A', true, 6},  {15, 15, 'A', false, 6}, {16, 15, 'A', true, 32}, {16, 15, 'A', false, 32},
        {16, 15, 'B', true, 44}, {16, 15, 'C', false, 40}, {34, 32, 'A', true, 6}, {20, 40, 'B', true, 44},
    };
    for (const DrawCase& c : cases) {
        BlockFixture f;
        f.current = c.engine == 'A' ? &f.engineA : c.engine == 'B' ? &f.engineB : &f.engineC;
        std::mt19937 before = *f.current;
        buildCityBlock(f.builder, c.ci, c.cj, c.intoWorld);
        EXPECT_EQ(drawsOf(before, *f.current), c.draws) << c.ci << "," << c.cj << " " << c.engine;
        EXPECT_EQ(f.built[cellIndex(c.ci, c.cj)], c.intoWorld ? 1 : 0);
    }
}

// Building a cell into the scratch cell first leaves a later cell exactly as
// if the first had gone into the world.
TEST(CityBlocks, ScratchTargetKeepsLaterCellsTheSame) {
    BlockFixture a, b;
    buildCityBlock(a.builder, 20, 20, false);
    buildCityBlock(a.builder, 21, 20, true);
    buildCityBlock(b.builder, 20, 20, true);
    buildCityBlock(b.builder, 21, 20, true);
    const WorldCell& ca = a.world->cells[cellIndex(21, 20)];
    const WorldCell& cb = b.world->cells[cellIndex(21, 20)];
    ASSERT_EQ(ca.staticInstances.size(), cb.staticInstances.size());
    ASSERT_EQ(ca.colliders.size(), cb.colliders.size());
    for (size_t k = 0; k < ca.colliders.size(); ++k) {
        EXPECT_EQ(ca.colliders[k].min, cb.colliders[k].min);
        EXPECT_EQ(ca.colliders[k].max, cb.colliders[k].max);
    }
    EXPECT_TRUE(a.world->cells[cellIndex(20, 20)].staticInstances.empty());
    EXPECT_EQ(a.world->lampPosts.size(), 4u);
}

TEST(CityBlocks, ReservedCellsKeepStreetsButNoBuildings) {
    BlockFixture f;
    // Fully reserved, and a park: its lawn but no trees, no bus stop or benches.
    buildCityBlock(f.builder, 34, 32, true);
    const WorldCell& cell = f.world->cells[cellIndex(34, 32)];
    EXPECT_TRUE(cell.plotColliders.empty());
    EXPECT_EQ(cell.lampPosts.size(), 4u);
    // Two slabs, the lawn and the four lamp poles are all the static boxes.
    EXPECT_EQ(cell.staticInstances.size(), 7u);
    EXPECT_TRUE(f.world->trees.empty());
    EXPECT_EQ(cell.colliders.size(), 4u);
    EXPECT_FLOAT_EQ(cell.boundsMax.y, 6.5f);
    EXPECT_FLOAT_EQ(cell.boundsMin.x, cellOrigin(34) - 7);
}

TEST(CityBlocks, FixedHeightAndLandmarkTowers) {
    BlockFixture f;
    buildCityBlock(f.builder, 31, 26, true);
    const WorldCell& fixed = f.world->cells[cellIndex(31, 26)];
    ASSERT_FALSE(fixed.plotColliders.empty());
    const ColliderBox& plot0 = fixed.plotColliders[0];
    EXPECT_FLOAT_EQ(plot0.max.y, 184);
    EXPECT_GE(plot0.max.x - plot0.min.x, 21 - 1e-3f);
    EXPECT_GE(plot0.max.z - plot0.min.z, 21 - 1e-3f);
    EXPECT_GT(fixed.boundsMax.y, 184 + 30); // Crown, cap and mast

    buildCityBlock(f.builder, 37, 29, true);
    const WorldCell& tower = f.world->cells[cellIndex(37, 29)];
    ASSERT_FALSE(tower.plotColliders.empty());
    EXPECT_FLOAT_EQ(tower.plotColliders[0].max.y, 152);
    EXPECT_GE(tower.boundsMax.y, 152 + 33);
}

TEST(CityBlocks, ParkInWorldPlantsSixTreesWithTrunkColliders) {
    BlockFixture f;
    buildCityBlock(f.builder, 15, 15, true);
    const WorldCell& cell = f.world->cells[cellIndex(15, 15)];
    ASSERT_EQ(f.world->trees.size(), 6u);
    EXPECT_EQ(cell.trees.size(), 6u);
    for (const Tree& t : f.world->trees) {
        const ColliderBox& c = cell.colliders[t.collider];
        EXPECT_NEAR(c.max.x - c.min.x, 0.42f, 1e-4f);
        EXPECT_FLOAT_EQ(c.min.y + c.max.y, c.max.y - c.min.y); // Starts at y 0
        EXPECT_EQ(c.max, t.savedCollider.max);
    }
    BlockFixture g;
    buildCityBlock(g.builder, 15, 15, false);
    EXPECT_TRUE(g.world->trees.empty());
}

}
}
