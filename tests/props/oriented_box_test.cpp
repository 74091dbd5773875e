#include <gtest/gtest.h>

#include "props/oriented_box.h"

namespace dv {
namespace {

TEST(OrientedBox, CornersFollowTheBitsAndTheAxes) {
    // Turned a quarter turn about y: local x runs along world -z, local z along +x.
    OrientedBox box{{10, 1, 0}, toMat3({0, std::sin(pi / 4), 0, std::cos(pi / 4)}), {1, 2, 3}};
    struct Case {
        int k;
        Vec3 local;
    };
    const Case cases[] = {{0, {-1, -2, -3}}, {1, {1, -2, -3}}, {2, {-1, 2, -3}}, {4, {-1, -2, 3}}, {7, {1, 2, 3}}};
    for (const Case& c : cases) {
        Vec3 world = box.corner(c.k);
        Vec3 expected = Vec3{10, 1, 0} + Vec3{c.local.z, c.local.y, -c.local.x};
        EXPECT_NEAR(world.x, expected.x, 1e-5f) << c.k;
        EXPECT_NEAR(world.y, expected.y, 1e-5f) << c.k;
        EXPECT_NEAR(world.z, expected.z, 1e-5f) << c.k;
        Vec3 back = box.toLocal(world);
        EXPECT_NEAR(back.x, c.local.x, 1e-5f) << c.k;
        EXPECT_NEAR(back.z, c.local.z, 1e-5f) << c.k;
    }
}

TEST(PickContactFace, NearestFaceUnlessAPointHasJustComeInFast) {
    struct Case {
        const char* name;
        Vec3 velocity;
        bool allowBottom;
        Vec3 normal;
        float depth;
    };
    const Vec3 p{0.1f, -0.2f, 0.05f};
    const Vec3 q{0.5f, 0.5f, 0.5f};
    const Case cases[] = {
        {"still, bottom skipped", {}, false, {1, 0, 0}, 0.4f},
        {"still, bottom allowed", {}, true, {0, -1, 0}, 0.3f},
        // Entered through +z 0.45 s ago: too long ago to count.
        {"slow entry through +z", {0, 0, -1}, false, {1, 0, 0}, 0.4f},
        {"fast entry through +z", {0, 0, -2}, false, {0, 0, 1}, 0.45f},
        // Moving out of the +z face is no entry at all.
        {"leaving through +z", {0, 0, 2}, false, {1, 0, 0}, 0.4f},
        // Coming up through the bottom is never answered downward without allowBottom.
        {"fast from below, bottom skipped", {0, 5, 0}, false, {1, 0, 0}, 0.4f},
        {"fast from below, bottom allowed", {0, 5, 0}, true, {0, -1, 0}, 0.3f},
    };
    for (const Case& c : cases) {
        ContactFace f = pickContactFace(p, q, c.velocity, c.allowBottom);
        EXPECT_EQ(f.normal, c.normal) << c.name;
        EXPECT_NEAR(f.depth, c.depth, 1e-6f) << c.name;
    }
    // A point on the middle plane counts as on the plus side.
    EXPECT_EQ(pickContactFace({0, 0.1f, 0.1f}, {0.2f, 0.5f, 0.5f}, {}, false).normal, (Vec3{1, 0, 0}));
}

}
}
