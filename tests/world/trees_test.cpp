/*
 * Checks tree planting on an empty world: how many near and far instance parts each kind adds, how
 * the collider box follows tree height, that hiding and restoring a tree can be repeated without
 * drifting, how the nearest-tree search filters its candidates, and that a palm's bend depends on
 * where it stands. Each test builds its own fixture world, so trees planted in one test never
 * reach another.
 */
#include <gtest/gtest.h>

#include <memory>

#include "world/trees.h"

namespace dv {
namespace {

// Owns a heap-allocated StaticWorld and plants each tree in the cell that contains its position.
// plant relies on addTree appending, so the new tree's index is the last slot of world->trees.
struct TreeFixture {
    std::unique_ptr<StaticWorld> world = std::make_unique<StaticWorld>();
    int plant(TreeKind kind, Vec3 p, float scale = 1.0f) {
        int index = cellIndexAt(p.x, p.z);
        addTree(*world, world->cells[index], index, kind, p, 0.3f, scale, {1, 1, 1});
        return int(world->trees.size()) - 1;
    }
    WorldCell& cellOf(int t) { return world->cells[world->trees[t].cell]; }
};

TEST(Trees, PartCountsPerKind) {
    struct Row {
        TreeKind kind;
        int nearCount, farCount;
    };
    // A bush has no far part. All six kinds stand at the same spot, so the final check expects
    // that cell's near vegetation to hold the sum, 4+4+3+2+12+8 = 33.
    const Row rows[] = {{TreeKind::Pine, 4, 1}, {TreeKind::Oak, 4, 1},       {TreeKind::Birch, 3, 1},
                        {TreeKind::Bush, 2, 0}, {TreeKind::Palm, 12, 2},     {TreeKind::FlatCrown, 8, 2}};
    TreeFixture f;
    for (const Row& r : rows) {
        int t = f.plant(r.kind, {10, 0, 10});
        EXPECT_EQ(f.world->trees[t].nearCount, r.nearCount);
        EXPECT_EQ(f.world->trees[t].farCount, r.farCount);
    }
    EXPECT_EQ(f.world->cells[cellIndexAt(10, 10)].nearVegetation.size(), 4u + 4 + 3 + 2 + 12 + 8);
}

TEST(Trees, CollidersFollowHeight) {
    TreeFixture f;
    const Tree& pine = f.world->trees[f.plant(TreeKind::Pine, {0, 0, 0})];
    // The pine is 12.5 tall and its collider top is 6.25, half its height. The birch top only
    // drops from 3.6 to 3.4 when scale goes from 1 to 0.8, so the top does not simply scale with
    // the tree.
    EXPECT_FLOAT_EQ(pine.height, 12.5f);
    EXPECT_NEAR(pine.savedCollider.min.x, -0.27f, 1e-6f);
    EXPECT_FLOAT_EQ(pine.savedCollider.min.y, -2.5f);
    EXPECT_FLOAT_EQ(pine.savedCollider.max.y, 6.25f);
    EXPECT_NEAR(f.world->trees[f.plant(TreeKind::Birch, {5, 0, 0})].savedCollider.max.y, 3.6f, 1e-5f);
    EXPECT_FLOAT_EQ(f.world->trees[f.plant(TreeKind::Birch, {9, 0, 0}, 0.8f)].savedCollider.max.y, 3.4f);

    // A bush adds no collider: its collider index stays 0, its saved box is all zero, and the
    // cell's collider count does not change.
    size_t colliders = f.world->cells[cellIndexAt(0, 0)].colliders.size();
    const Tree& bush = f.world->trees[f.plant(TreeKind::Bush, {2, 0, 2})];
    EXPECT_EQ(bush.collider, 0);
    EXPECT_EQ(bush.savedCollider.max, Vec3{});
    EXPECT_EQ(f.world->cells[cellIndexAt(0, 0)].colliders.size(), colliders);
}

TEST(Trees, HideAndRestoreAreIdempotent) {
    TreeFixture f;
    int t = f.plant(TreeKind::Oak, {30, 1, 40});
    WorldCell& cell = f.cellOf(t);
    InstanceList before = cell.nearVegetation;
    ColliderBox planted = cell.colliders[f.world->trees[t].collider];

    restoreTree(*f.world, t); // Standing: nothing, not even the counter
    EXPECT_EQ(cell.changeCounter, 0);

    // Turn the tree before hiding it, so the later restore has to undo both the turn and the hide.
    setTreeTransform(*f.world, t, Quat{}, Quat{0.3826834f, 0, 0, 0.9238795f});
    hideTree(*f.world, t);
    hideTree(*f.world, t);
    EXPECT_EQ(cell.changeCounter, 2);
    // Hiding sinks the collider top to 1000 below the tree's base (y 1), zeroes the first matrix
    // entry of the part after the stump, and leaves the stump instance standing.
    EXPECT_FLOAT_EQ(cell.colliders[f.world->trees[t].collider].max.y, 1 - 1000.0f);
    EXPECT_FLOAT_EQ(cell.nearVegetation[1].model[0], 0.0f);
    EXPECT_FLOAT_EQ(cell.nearVegetation[0].model[13], 1.22f); // The stump

    // Restore puts back every near matrix and the collider top exactly as planted, turn included,
    // and counts as one more change.
    restoreTree(*f.world, t);
    EXPECT_EQ(cell.changeCounter, 3);
    for (size_t k = 0; k < before.size(); ++k)
        for (int e = 0; e < 16; ++e) EXPECT_FLOAT_EQ(cell.nearVegetation[k].model[e], before[k].model[e]);
    EXPECT_EQ(cell.colliders[f.world->trees[t].collider].max, planted.max);
}

TEST(Trees, FindNearestSkipsBushesHiddenAndBoundary) {
    TreeFixture f;
    f.plant(TreeKind::Bush, {1, 0, 0});
    int pine = f.plant(TreeKind::Pine, {3, 0, 0});
    int oak = f.plant(TreeKind::Oak, {-70, 0, 0}); // In the neighbouring cell
    // The bush at distance 1 is never returned, and the pine at distance 3 counts only when it is
    // strictly inside the radius.
    EXPECT_EQ(findNearestTree(*f.world, {0, 0, 0}, 0), -1);
    EXPECT_EQ(findNearestTree(*f.world, {0, 0, 0}, 3), -1); // Exactly at the radius
    EXPECT_EQ(findNearestTree(*f.world, {0, 0, 0}, 3.01f), pine);
    hideTree(*f.world, pine);
    // With the pine hidden, the search goes on to the oak 70 m away in the neighbouring cell.
    EXPECT_EQ(findNearestTree(*f.world, {0, 0, 0}, 100), oak);
}

TEST(Trees, PalmBendDependsOnPlace) {
    TreeFixture f;
    int a = f.plant(TreeKind::Palm, {0, 0, 0});
    int b = f.plant(TreeKind::Palm, {1.3f, 0, 0.7f});
    // The crown sits on top of the bent trunk: its sideways offset differs.
    const Instance& headA = f.cellOf(a).nearVegetation[f.world->trees[a].nearFirst + 3];
    const Instance& headB = f.cellOf(b).nearVegetation[f.world->trees[b].nearFirst + 3];
    // Entry 14 is the crown's z position. Taking away each palm's base z leaves only its sideways
    // lean, and that lean must differ between the two spots.
    float offsetA = headA.model[14] - 0.0f, offsetB = headB.model[14] - 0.7f;
    EXPECT_GT(std::fabs(offsetA - offsetB), 1e-3f);
}

}
}
