/*
 * Checks the static world grid and the functions that fill it. Coordinates map to one of 62 cells
 * per axis, and values outside the grid are clamped. Each cell keeps static and detail instances,
 * colliders and bounds, and the add functions grow these as they file each piece by its position.
 * Lamp posts and gates keep saved copies of what they change, so knocking, restoring, opening and
 * closing rewrite the live cell entries by stored index and can be repeated without drift. The
 * last test runs the probe process in its cell mode.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>

#include "core/world_grid.h"
#include "support/process.h"

using namespace dv;

namespace {

// NaN and the infinities check that non-finite coordinates and lengths still give valid cells and
// counts.
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

// The bounds are inclusive on every face in all three axes, so a point lying on a face counts as
// inside.
bool contains(const WorldCell& cell, Vec3 p) {
    return p.x >= cell.boundsMin.x && p.x <= cell.boundsMax.x && p.y >= cell.boundsMin.y &&
           p.y <= cell.boundsMax.y && p.z >= cell.boundsMin.z && p.z <= cell.boundsMax.z;
}

// Elements 12 to 14 of the model matrix hold the translation; the lamp-post test likewise reads
// model[13] as a centre height.
Vec3 translation(const Instance& inst) { return {inst.model[12], inst.model[13], inst.model[14]}; }

}

TEST(WorldGrid, CellCoordinatesClampToTheBorderCells) {
    struct Case {
        float v;
        int cell;
    };
    // The cases fit 72 m cells starting at -2232: (-2160 + 2232) / 72 = 1 exactly, so -2160 opens
    // cell 1, while 0 gives 2232 / 72 = 31. Values beyond either edge, NaN and the infinities
    // clamp to 0 or 61.
    const Case cases[] = {{-5000, 0}, {5000, 61}, {-2232, 0}, {-2160.01f, 0}, {-2160, 1}, {0, 31},
                          {2231.9f, 61}, {2232, 61}, {notANumber, 0}, {inf, 61}, {-inf, 0}};
    for (const Case& c : cases) EXPECT_EQ(cellCoord(c.v), c.cell) << c.v;
    // (-5000, 5000) falls in x cell 0 and z cell 61, and the index is the x cell plus the z cell
    // times 62, giving 61 * 62.
    EXPECT_EQ(cellIndexAt(-5000, 5000), 61 * 62);
    StaticWorld world;
    // 62 cells per axis give 62 * 62 = 3844 cells.
    EXPECT_EQ(world.cells.size(), size_t(3844));
    // cellAt must return the very cell that the coordinate and index functions pick, not a copy.
    EXPECT_EQ(&world.cellAt(100, -100), &world.cells[size_t(cellIndex(cellCoord(100), cellCoord(-100)))]);
}

TEST(WorldGrid, StepCountsAreFiniteAndCapped) {
    struct Case {
        float length;
        int count;
    };
    // The count is the length divided by 60, rounded up, at least 1 and at most 50. 130 / 60 =
    // 2.17 gives 3, 120 gives exactly 2, 2999 gives 49.98 and so 50, and 0, negative values and
    // NaN give 1.
    const Case cases[] = {{130, 3}, {120, 2}, {0, 1}, {-5, 1}, {notANumber, 1}, {inf, 50}, {1e30f, 50}, {2999, 50}};
    for (const Case& c : cases) EXPECT_EQ(stepCount(c.length, 60, 50), c.count) << c.length;
}

TEST(WorldGrid, InstanceLayoutIsTheUploadedOne) {
    // Sixteen matrix floats fill bytes 0 to 63, the four tint floats fill 64 to 79, and the 4-byte
    // mesh slot ends the struct at 84.
    EXPECT_EQ(sizeof(Instance), size_t(84));
    EXPECT_EQ(offsetof(Instance, tint), size_t(64));
    EXPECT_EQ(offsetof(Instance, meshSlot), size_t(80));
    Mat4 quarterTurn = rotate(Mat4(1.0f), pi / 2, {0, 1, 0});
    Instance inst = makeInstance({1, 2, 3}, {4, 5, 6}, {0.5f, 0.25f, 1}, 7, quarterTurn);
    // The position is local to the parent frame: the centre turns to (3, 2, -1),
    // and the +x face lies 2 m along the turned x axis (0, 0, -1) from it.
    Vec3 face = transformPoint(inst.model, {0.5f, 0, 0});
    EXPECT_NEAR(face.x, 3, 1e-5f);
    EXPECT_NEAR(face.y, 2, 1e-5f);
    EXPECT_NEAR(face.z, -3, 1e-5f);
    // The fourth argument is stored in tint.w next to the colour components, and meshSlot stays 0.
    EXPECT_FLOAT_EQ(inst.tint.w, 7);
    EXPECT_FLOAT_EQ(inst.tint.y, 0.25f);
    EXPECT_EQ(inst.meshSlot, 0);
}

TEST(WorldGrid, NewCellsHaveEmptyBoundsThatNeverReachTheOrigin) {
    StaticWorld world;
    // A cell that nothing was added to reports no bounds at all.
    for (const WorldCell& cell : world.cells) ASSERT_FALSE(hasBounds(cell));
    world.addCollider({{1000, 5, 1000}, {1004, 9, 1004}});
    const WorldCell& cell = world.cellAt(1003, 1003);
    ASSERT_TRUE(hasBounds(cell));
    EXPECT_FLOAT_EQ(cell.boundsMin.x, 1000);
    EXPECT_FLOAT_EQ(cell.boundsMin.y, 5);
    EXPECT_FLOAT_EQ(cell.boundsMax.z, 1004);
    // Had empty bounds started at zeros, this far-away box would have stretched them to the
    // origin; the test requires that the first box alone sets them.
    EXPECT_FALSE(contains(cell, {0, 0, 0}));
}

TEST(WorldGrid, ColliderOnACellEdgeBelongsToTheLowerCell) {
    StaticWorld world;
    // The box ends exactly on the -2160 edge and is filed in cell 0, where its max corner minus a
    // little lies, not in cell 1.
    world.addCollider({{-2165, 0, 10}, {-2160, 3, 12}});
    EXPECT_EQ(world.cells[size_t(cellIndexAt(-2161, 11))].colliders.size(), size_t(1));
    EXPECT_TRUE(world.cells[size_t(cellIndexAt(-2159, 11))].colliders.empty());
}

TEST(WorldGrid, LongBoxesAreTiledForDrawingAndCutForCollision) {
    StaticWorld world;
    // A 130 m box: drawing pieces come from the 60 m step count (3 pieces), and collision pieces
    // are at most 6 m long (130 / 6 = 21.7, so 22).
    world.addTiledBox({0, 5, 10}, {130, 10, 4}, {1, 1, 1}, 2, true, false);
    // Three 43.3 m pieces along x, each in the cell of its own centre.
    const float centres[] = {-130.0f / 3, 0, 130.0f / 3};
    for (float x : centres) {
        const WorldCell& cell = world.cellAt(x, 10);
        bool found = false;
        for (const Instance& inst : cell.staticInstances) {
            if (std::fabs(translation(inst).x - x) > 1e-3f) continue;
            found = true;
            // model[0] is the x scale, so each drawn piece is 130 / 3 = 43.3 m long.
            EXPECT_NEAR(inst.model[0], 130.0f / 3, 1e-3f);
            EXPECT_FLOAT_EQ(inst.tint.w, 2);
        }
        EXPECT_TRUE(found) << x;
        // The cell bounds reach from at least -14 to 12 in y at each piece's centre, wider than
        // the box's own 0 to 10.
        EXPECT_TRUE(contains(cell, {x, -14, 10}));
        EXPECT_TRUE(contains(cell, {x, 12, 10}));
    }
    size_t drawn = 0;
    for (const WorldCell& cell : world.cells) drawn += cell.staticInstances.size();
    EXPECT_EQ(drawn, size_t(3));
    // Colliders of at most 6 m: 22 along x, 1 along z, each in its far corner's cell.
    size_t pieces = 0;
    for (int c = 0; c < gridCellCount; ++c)
        for (const ColliderBox& box : world.cells[size_t(c)].colliders) {
            ++pieces;
            EXPECT_LE(box.max.x - box.min.x, 6.0f);
            EXPECT_FLOAT_EQ(box.min.y, 0);
            EXPECT_FLOAT_EQ(box.max.y, 10);
            // Each collision piece is filed by its max corner moved 0.01 m inward, the same rule
            // the gate test uses.
            EXPECT_EQ(c, cellIndexAt(box.max.x - 0.01f, box.max.z - 0.01f));
        }
    EXPECT_EQ(pieces, size_t(22));
}

TEST(WorldGrid, SlabsAndPlacedInstancesGrowTheirCell) {
    StaticWorld world;
    // The slab's top is at 1.5 m and it is drawn 0.32 m thick, so its centre is at 1.34 and its
    // bounds start at 1.18. It adds no collider.
    world.addSlab(500, 500, 10, 4, 1.5f, {1, 1, 1}, 0);
    const WorldCell& cell = world.cellAt(500, 500);
    ASSERT_EQ(cell.staticInstances.size(), size_t(1));
    EXPECT_NEAR(translation(cell.staticInstances[0]).y, 1.34f, 1e-5f);
    EXPECT_NEAR(cell.boundsMin.y, 1.18f, 1e-5f);
    EXPECT_NEAR(cell.boundsMax.y, 1.5f, 1e-5f);
    EXPECT_TRUE(cell.colliders.empty());
    // The placed instance goes to the detail list, and the bounds grow to cover 8 m around it in x
    // and z and from -14 to 20 in y.
    world.addInstanceAt(Instance{}, {-500, 0, -500}, true, 20);
    const WorldCell& other = world.cellAt(-500, -500);
    EXPECT_EQ(other.detailInstances.size(), size_t(1));
    EXPECT_TRUE(contains(other, {-508, -14, -492}));
    EXPECT_TRUE(contains(other, {-492, 20, -508}));
}

namespace {

// One lamp post as the city-block build leaves it.
StaticWorld worldWithLampPosts() {
    StaticWorld world;
    for (Vec3 p : {Vec3{100, 0, 100}, Vec3{104, 0, 100}}) {
        WorldCell& cell = world.cellAt(p.x, p.z);
        LampPost post;
        post.position = p;
        // The post records its cell and the index each entry will get, read from the list sizes
        // just before each push, so later edits can find them in place.
        post.cell = cellIndexAt(p.x, p.z);
        post.staticInstance = int32_t(cell.staticInstances.size());
        post.savedStatic = makeInstance(p + Vec3{0, 3, 0}, {0.2f, 6, 0.2f}, {1, 1, 1}, 3, Mat4(1.0f));
        cell.staticInstances.push_back(post.savedStatic);
        for (int k = 0; k < 3; ++k) {
            post.detailInstances[k] = int32_t(cell.detailInstances.size());
            post.savedDetail[k] = makeInstance(p + Vec3{0, 6.0f + float(k), 0}, {0.4f, 0.2f, 0.4f}, {1, 1, 1}, 6,
                                               Mat4(1.0f));
            cell.detailInstances.push_back(post.savedDetail[k]);
        }
        post.collider = int32_t(cell.colliders.size());
        post.savedCollider = {p - Vec3{0.1f, 0, 0.1f}, p + Vec3{0.1f, 6, 0.1f}};
        cell.colliders.push_back(post.savedCollider);
        // The cell holds indices into world.lampPosts, not copies of the posts.
        cell.lampPosts.push_back(uint32_t(world.lampPosts.size()));
        world.lampPosts.push_back(post);
    }
    return world;
}

}

TEST(WorldGrid, KnockingAndRestoringALampPostHappensOnce) {
    StaticWorld world = worldWithLampPosts();
    const WorldCell& cell = world.cellAt(100, 100);
    world.removeLampPost(0);
    world.removeLampPost(0);
    // The second knock finds the post already down and changes nothing, so the counter moves once.
    EXPECT_EQ(cell.changeCounter, 1);
    EXPECT_EQ(world.lampPosts[0].knocked, 1);
    // When knocked, the static instance's last matrix element is zeroed and the top detail gets a
    // zero y scale. The first detail becomes a stump 0.14 m tall, centred at 0.07 so it sits on
    // the ground. The collider is sunk to -1000.
    EXPECT_FLOAT_EQ(cell.staticInstances[0].model[15], 0);
    EXPECT_FLOAT_EQ(cell.detailInstances[2].model[5], 0);
    const Instance& stump = cell.detailInstances[0];
    EXPECT_FLOAT_EQ(stump.model[5], 0.14f);
    EXPECT_NEAR(translation(stump).y, 0.07f, 1e-6f);
    EXPECT_FLOAT_EQ(cell.colliders[0].max.y, -1000);
    world.restoreLampPost(0);
    world.restoreLampPost(0);
    // Restoring copies the saved instances and collider back, and a repeated restore is ignored
    // just like a repeated knock.
    EXPECT_EQ(cell.changeCounter, 2);
    EXPECT_EQ(world.lampPosts[0].knocked, 0);
    EXPECT_FLOAT_EQ(cell.staticInstances[0].model[13], 3);
    EXPECT_FLOAT_EQ(translation(cell.detailInstances[0]).y, 6);
    EXPECT_FLOAT_EQ(cell.colliders[0].max.y, 6);
    // Post 7 does not exist and -1 is negative, so both calls leave the counter at 2.
    world.removeLampPost(7);
    world.restoreLampPost(-1);
    EXPECT_EQ(cell.changeCounter, 2);
}

TEST(WorldGrid, NearestLampPostSkipsKnockedPostsAndKeepsTheRadius) {
    StaticWorld world = worldWithLampPosts();
    // The 50 m height does not count against the 10 m radius, so only the ground distance matters
    // here.
    EXPECT_EQ(world.nearestLampPost({101, 50, 100}, 10), 0);
    EXPECT_EQ(world.nearestLampPost({103, 0, 100}, 10), 1);
    // A zero radius finds nothing even when standing on the post. At (90, 100), exactly 10 m away,
    // a 9.9 m radius also finds nothing.
    EXPECT_EQ(world.nearestLampPost({100, 0, 100}, 0), -1);
    EXPECT_EQ(world.nearestLampPost({90, 0, 100}, 9.9f), -1);
    world.removeLampPost(0);
    // A knocked post is skipped, so the post 3 m away is returned.
    EXPECT_EQ(world.nearestLampPost({101, 0, 100}, 10), 1);
}

TEST(WorldGrid, GatesLiftFromTheirSavedBoxes) {
    StaticWorld world;
    ColliderBox gate{{10, 0, 10}, {12, 4, 10.5f}};
    int cell = cellIndexAt(gate.max.x - 0.01f, gate.max.z - 0.01f);
    // The gate entry is recorded before the collider is added, so its collider index is the
    // current count, 0, where addCollider then puts the box.
    world.gates[2].push_back({uint64_t(cell), world.cells[size_t(cell)].colliders.size(), gate});
    world.addCollider(gate);
    const ColliderBox& live = world.cells[size_t(cell)].colliders[0];
    // Opening lifts the live box by 8.65 m from the saved copy, so opening twice does not lift it
    // twice.
    world.setGateOpen(2, true);
    world.setGateOpen(2, true);
    EXPECT_FLOAT_EQ(live.min.y, 8.65f);
    EXPECT_FLOAT_EQ(live.max.y, 12.65f);
    world.setGateOpen(2, false);
    EXPECT_FLOAT_EQ(live.min.y, 0);
    // Gate 0 has no entries and 5 and -1 are other ids, so gate 2's box stays at its closed height
    // of 4.
    world.setGateOpen(0, true);
    world.setGateOpen(5, true);
    world.setGateOpen(-1, true);
    EXPECT_FLOAT_EQ(live.max.y, 4);
}

TEST(WorldGrid, CellBoxesLandInTheBuildersCell) {
    WorldCell scratch;
    // The box is placed relative to the builder's cell origin (72, -144): 72 + 36 = 108 and -144 +
    // 10 = -134. Writing into this scratch cell grows no bounds.
    addCellBox({&scratch, 72, -144}, 36, 2, 10, 4, 4, 4, {1, 0, 0}, 5, true);
    ASSERT_EQ(scratch.detailInstances.size(), size_t(1));
    Vec3 t = translation(scratch.detailInstances[0]);
    EXPECT_FLOAT_EQ(t.x, 108);
    EXPECT_FLOAT_EQ(t.y, 2);
    EXPECT_FLOAT_EQ(t.z, -134);
    EXPECT_FALSE(hasBounds(scratch));
    StaticWorld world;
    InstanceList list;
    // The instance goes into the caller's list, while the collider goes to the world, filed by its
    // max corner (4, 4).
    addBoxWithCollider(list, world, {3, 1, 3}, {2, 2, 2}, {1, 1, 1}, true);
    ASSERT_EQ(list.size(), size_t(1));
    EXPECT_FLOAT_EQ(list[0].tint.w, 3);
    EXPECT_EQ(world.cellAt(3.99f, 3.99f).colliders.size(), size_t(1));
    addBoxAt(world, {100, 0, 100}, {1, 2, 3}, {2, 2, 2}, {1, 1, 1}, 4, false);
    EXPECT_EQ(world.cellAt(101, 103).staticInstances.size(), size_t(1));
}

TEST(WorldGrid, ProbePrintsTheCellOfAPoint) {
    struct Case {
        const char* x;
        const char* z;
        const char* out;
    };
    // The probe prints the x and z cell numbers, matching the clamping cases above, including the
    // -2160 edge.
    const Case cases[] = {{"0", "0", "31 31\n"}, {"-5000", "5000", "0 61\n"}, {"-2160", "-2160.01", "1 0\n"}};
    for (const Case& c : cases) {
        dvtest::ProcessResult r = dvtest::runProbe({"cell", c.x, c.z});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, c.out);
    }
    // A missing coordinate or a word that is not a number makes the probe exit with 2.
    EXPECT_EQ(dvtest::runProbe({"cell", "12"}).exitCode, 2);
    EXPECT_EQ(dvtest::runProbe({"cell", "twelve", "3"}).exitCode, 2);
}
