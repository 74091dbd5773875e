#include <gtest/gtest.h>

#include "render/occlusion.h"
#include "render/render_passes.h"

namespace {

using namespace dv;

Mat4 box(Vec3 centre, Vec3 size) { return scale(translate(Mat4(1.0f), centre), size); }

// The eye 2 m up at the origin looking along -z, 16:9, 60 degrees high.
OcclusionGrid streetGrid() {
    OcclusionGrid grid;
    Vec3 eye{0.0f, 2.0f, 0.0f};
    beginOcclusion(grid, viewMatrix(eye, eye + Vec3{0.0f, 0.0f, -1.0f}, {0.0f, 1.0f, 0.0f}), eye, 1.047f, 16.0f / 9.0f);
    return grid;
}

TEST(Occlusion, AWallHidesOnlyWhatLiesWhollyBehindIt) {
    OcclusionGrid grid = streetGrid();
    // A wall 20 m wide and 10 m high, its face 29.5 m away.
    addOccluderBox(grid, box({0.0f, 5.0f, -30.0f}, {20.0f, 10.0f, 1.0f}));
    struct Case {
        const char* what;
        Vec3 centre, size;
        bool hidden;
    };
    const Case cases[] = {
        {"behind the middle", {0.0f, 3.0f, -50.0f}, {2.0f, 2.0f, 2.0f}, true},
        {"behind and above the wall's top", {0.0f, 20.0f, -50.0f}, {2.0f, 2.0f, 2.0f}, false},
        {"behind, poking out at the side", {14.0f, 3.0f, -40.0f}, {2.0f, 2.0f, 2.0f}, false},
        {"in front of the wall", {0.0f, 3.0f, -20.0f}, {1.0f, 1.0f, 1.0f}, false},
        {"a hand's breadth behind its face", {0.0f, 3.0f, -31.0f}, {0.4f, 0.4f, 0.4f}, true},
        {"touching its face, within the depth margin", {0.0f, 3.0f, -29.505f}, {0.4f, 0.4f, 0.004f}, false},
        {"behind the eye", {0.0f, 3.0f, 10.0f}, {1.0f, 1.0f, 1.0f}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(boxOccluded(grid, box(c.centre, c.size)), c.hidden) << c.what;
        // The sphere around the box is never hidden where the box shows.
        if (!c.hidden) {
            EXPECT_FALSE(sphereOccluded(grid, c.centre, 0.9f * length(c.size))) << c.what;
        }
    }
    EXPECT_TRUE(sphereOccluded(grid, {0.0f, 3.0f, -50.0f}, 1.8f));
    EXPECT_FALSE(sphereOccluded(grid, {0.0f, 3.0f, -50.0f}, 12.0f));
}

TEST(Occlusion, GroundCutByTheNearPlaneStillCoversTheViewAhead) {
    OcclusionGrid grid = streetGrid();
    // A slab reaching from behind the eye 300 m ahead, its top 0.1 m below ground level.
    Mat4 ground = box({0.0f, -0.6f, -140.0f}, {60.0f, 1.0f, 320.0f});
    EXPECT_FALSE(boxOccluded(grid, ground));
    addOccluderBox(grid, ground);
    EXPECT_TRUE(boxOccluded(grid, box({0.0f, -2.0f, -30.0f}, {3.0f, 1.0f, 3.0f}))) << "under the ground";
    EXPECT_TRUE(boundsOccluded(grid, {-1.5f, -2.5f, -31.5f}, {1.5f, -1.5f, -28.5f})) << "the same, by its corners";
    EXPECT_FALSE(boxOccluded(grid, box({0.0f, 0.5f, -30.0f}, {3.0f, 1.0f, 3.0f}))) << "standing on it";
    EXPECT_FALSE(boxOccluded(grid, box({0.0f, -0.5f, -30.0f}, {3.0f, 1.0f, 3.0f}))) << "sunk halfway";
}

TEST(Occlusion, NothingIsHiddenFromInsideABoxOrWithoutAGrid) {
    OcclusionGrid grid = streetGrid();
    addOccluderBox(grid, box({0.0f, 2.0f, 0.0f}, {8.0f, 8.0f, 8.0f}));
    EXPECT_FALSE(boxOccluded(grid, box({0.0f, 2.0f, -40.0f}, {1.0f, 1.0f, 1.0f})));
    // A flat box has no inside to cover anything with.
    addOccluderBox(grid, box({0.0f, 2.0f, -20.0f}, {10.0f, 10.0f, 0.0f}));
    EXPECT_FALSE(boxOccluded(grid, box({0.0f, 2.0f, -40.0f}, {1.0f, 1.0f, 1.0f})));
    OcclusionGrid none;
    EXPECT_FALSE(boxOccluded(none, box({0.0f, 2.0f, -40.0f}, {1.0f, 1.0f, 1.0f})));
    EXPECT_FALSE(sphereOccluded(none, {0.0f, 2.0f, -40.0f}, 1.0f));
}

}
