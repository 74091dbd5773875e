/*
 * Tests for the static collision world and for vehicle proxies. Boxes are added to a StaticWorld
 * through addCollider, or as project objects listed per grid cell, and the queries are then
 * checked against them: segment casts against boxes grown by a radius, capsule overlap where an
 * exact touch does not count, the swept first blocked fraction, and box contacts that report the
 * axis of least overlap and can skip a contact given the one from last frame. Boxes that reach
 * across cell borders, the world edge and non-finite input are each tested. Most cases pick
 * positions just on either side of a boundary so the test fixes where that boundary lies.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/collision.h"

using namespace dv;

namespace {

// Used for the cast towards an infinite end point in the non-finite test.
constexpr float inf = std::numeric_limits<float>::infinity();

// A 2 m cube of wall from x 10 to 12, standing on y 0, across z -1..1.
const ColliderBox wall{{10, 0, -1}, {12, 2, 1}};

// Each box goes through addCollider, the same path the world's own boxes take.
StaticWorld worldWith(std::initializer_list<ColliderBox> boxes) {
    StaticWorld world;
    for (const ColliderBox& b : boxes) world.addCollider(b);
    return world;
}

// Compares each component within eps, since the results come from float arithmetic.
void expectNear(Vec3 a, Vec3 b, float eps = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}

TEST(Collision, SegmentCastsStopAtTheGrownBox) {
    StaticWorld world = worldWith({wall});
    struct Case {
        Vec3 from, to;
        float radius;
        float fraction;
    };
    // Worked case: from x 0 to 20 the face at x 10 is at 10 / 20 = 0.5; with radius 0.5 the face
    // moves to 9.5, giving 0.475. A start inside gives 0, a miss gives 1, and y 2.5 (top 2 + r
    // 0.5) still counts as touching.
    const Case cases[] = {
        {{0, 1, 0}, {20, 1, 0}, 0, 0.5f},
        {{0, 1, 0}, {20, 1, 0}, 0.5f, 0.475f},
        {{11, 1, 0}, {20, 1, 0}, 0, 0},      // Starts inside
        {{0, 5, 0}, {20, 5, 0}, 0, 1},       // Passes above
        {{5, 1, 0}, {5, 1, 0}, 0.2f, 1},     // Zero length, outside
        {{11, 1, 0}, {11, 1, 0}, 0, 0},      // Zero length, inside
        {{0, 2.5f, 0}, {20, 2.5f, 0}, 0.5f, 0.475f}, // Parallel on max + r: inside the slab
        {{0, 2.51f, 0}, {20, 2.51f, 0}, 0.5f, 1},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(world.castSegment(c.from, c.to, c.radius), c.fraction, 1e-5f)
            << c.from.x << "," << c.from.y << " r " << c.radius;
    }
}

TEST(Collision, SegmentWithNormalPassesThroughTheStartBox) {
    StaticWorld world = worldWith({wall, {{16, 0, -1}, {18, 2, 1}}});
    Vec3 normal{9, 9, 9};
    // Starting inside the first box, the cast ignores it and stops at the second box's face x 16:
    // (16 - 11) / 10 = 0.5, with normal -x.
    EXPECT_NEAR(world.castSegmentWithNormal({11, 1, 0}, {21, 1, 0}, 0, normal), 0.5f, 1e-5f);
    expectNear(normal, {-1, 0, 0});
    // From inside the second box nothing is ahead: 1, normal untouched.
    normal = {9, 9, 9};
    EXPECT_FLOAT_EQ(world.castSegmentWithNormal({17, 1, 0}, {25, 1, 0}, 0, normal), 1);
    expectNear(normal, {9, 9, 9});
    // Falling onto the top face.
    EXPECT_NEAR(world.castSegmentWithNormal({11, 6, 0.5f}, {11, 0, 0.5f}, 0.1f, normal), 3.9f / 6, 1e-5f);
    expectNear(normal, {0, 1, 0});
    EXPECT_FLOAT_EQ(world.castSegment({11, 6, 0.5f}, {11, 0, 0.5f}, 0.1f), 3.9f / 6);
}

TEST(Collision, CapsulesTouchingAFaceDoNotOverlap) {
    StaticWorld world = worldWith({wall});
    struct Case {
        Vec3 feet;
        bool overlaps;
    };
    // With radius 0.5 and height 2.5: feet at x 9.5 are exactly 0.5 from the face at 10, a touch
    // and not an overlap. At the corner (12, 1), the offset (0.3, 0.3) is 0.42 away, inside; (0.4,
    // 0.4) is 0.57, outside.
    const Case cases[] = {
        {{9.5f, 0, 0}, false},  // Side distance exactly the radius
        {{9.51f, 0, 0}, true},
        {{11, 2, 0}, false},    // Axis bottom (feet + r) exactly r above the top
        {{11, 1.99f, 0}, true},
        {{11, -2.5f, 0}, false},   // Axis top (feet + h - r) exactly r below the bottom
        {{11, -2.49f, 0}, true},
        {{12.3f, 0, 1.3f}, true}, // Corner: 0.42 m away
        {{12.4f, 0, 1.4f}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(world.overlapsCapsule(c.feet, 0.5f, 2.5f, false), c.overlaps) << c.feet.x << "," << c.feet.y;
}

TEST(Collision, CapsulesFindCollidersAcrossCellBorders) {
    // Stored in column 1 (far corner), reaching back over the border at x = -2160.
    StaticWorld world = worldWith({{{-2162, 0, 500}, {-2157, 3, 502}}});
    EXPECT_TRUE(world.overlapsCapsule({-2162.2f, 0, 501}, 0.3f, 1.8f, false));
    EXPECT_FALSE(world.overlapsCapsule({-2162.4f, 0, 501}, 0.3f, 1.8f, false));
    // Stored in row 1 on z, the capsule in row 0.
    StaticWorld rows = worldWith({{{300, 0, -2161}, {302, 3, -2159}}});
    // The box spans z -2161..-2159: the capsule at -2161.1 is 0.1 outside and overlaps, and at
    // -2158.8 it is 0.2 past the other face and overlaps too.
    EXPECT_TRUE(rows.overlapsCapsule({301, 0, -2161.1f}, 0.3f, 1.8f, false));
    // The capsule's own cell holds the box while it stands just over the border.
    EXPECT_TRUE(rows.overlapsCapsule({301, 0, -2158.8f}, 0.3f, 1.8f, false));
}

TEST(Collision, TheWorldEdgeBlocksOnlyWhenAsked) {
    StaticWorld world;
    // A capsule of radius 0.3 at 2224.8 reaches 2225.1 and is blocked by the edge; at 2224.6 it
    // reaches only 2224.9, so the edge lies between them.
    for (Vec3 p : {Vec3{2224.8f, 0, 0}, Vec3{0, 0, -2224.8f}}) {
        EXPECT_TRUE(world.overlapsCapsule(p, 0.3f, 1.8f, true));
        EXPECT_FALSE(world.overlapsCapsule(p, 0.3f, 1.8f, false));
    }
    EXPECT_FALSE(world.overlapsCapsule({2224.6f, 0, 0}, 0.3f, 1.8f, true));
}

TEST(Collision, BlockedFractionStopsJustBeforeTheWall) {
    StaticWorld world = worldWith({wall});
    const Vec3 from{0, 0, 0}, to{20, 0, 0};
    const float r = 0.3f, h = 1.8f;
    float f = world.firstBlockedFraction(from, to, r, h, true);
    // 20 m in steps of 0.35 × radius: 20 / 0.105 = 190.5, rounded up to 191; the tolerance is
    // 1/256 of one step.
    int n = 191; // ceil(20 / (0.35 * 0.3))
    // The body must stop with its radius 0.3 just short of the wall at 10: 9.7 / 20.
    EXPECT_NEAR(f, 9.7f / 20, 1.0f / (256 * n) + 1e-6f);
    EXPECT_FALSE(world.overlapsCapsule(mix(from, to, f), r, h, true));
    EXPECT_TRUE(world.overlapsCapsule(mix(from, to, f + 1.0f / (256 * n)), r, h, true));
    EXPECT_FLOAT_EQ(world.firstBlockedFraction(from, {0, 0, 20}, r, h, true), 1);
    // The start is never tested: a body already touching can move away.
    EXPECT_FLOAT_EQ(world.firstBlockedFraction({9.8f, 0, 0}, {0, 0, 0}, r, h, true), 1);
}

TEST(Collision, BlockedFractionOfANonFiniteOrHugeMoveEnds) {
    StaticWorld world = worldWith({wall});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A NaN or infinite target gives 0, no move at all, while a huge finite move along z with
    // nothing ahead and even a NaN radius give 1.
    EXPECT_FLOAT_EQ(world.firstBlockedFraction({0, 0, 0}, {nan, 0, 0}, 0.3f, 1.8f, false), 0);
    EXPECT_FLOAT_EQ(world.firstBlockedFraction({0, 0, 0}, {inf, 0, 0}, 0.3f, 1.8f, false), 0);
    EXPECT_FLOAT_EQ(world.firstBlockedFraction({0, 0, 0}, {0, 0, 1e30f}, 0.3f, 1.8f, false), 1);
    EXPECT_FLOAT_EQ(world.firstBlockedFraction({0, 0, 0}, {0, 0, 1e30f}, nan, 1.8f, false), 1);
    EXPECT_FALSE(world.overlapsCapsule({nan, nan, nan}, 0.3f, 1.8f, true));
    EXPECT_FLOAT_EQ(world.castSegment({0, 1, 0}, {inf, 1, 0}, 0), 0);
}

TEST(Collision, BoxContactTakesTheAxisOfLeastOverlap) {
    StaticWorld world = worldWith({wall});
    // The wall is stored in the cell at x 11.99, z 0.99; the contact must point at that stored
    // copy.
    const ColliderBox* stored = &world.cellAt(11.99f, 0.99f).colliders[0];
    // A box of half extents 1 at x 9.5 reaches 10.5: 0.5 into the wall on x against 2 on z, so x
    // wins with normal -x.
    BoxContact c = world.collideBox({9.5f, 0, 0}, 1, 1, 0, 1.5f, nullptr, true);
    ASSERT_EQ(c.hit, 1);
    expectNear(c.normal, {-1, 0, 0});
    EXPECT_FLOAT_EQ(c.depth, 0.5f);
    expectNear(c.point, {10.5f, 0.57f, 0});
    EXPECT_EQ(c.box, stored);
    EXPECT_EQ(c.trafficIndex, -1);
    // Turned a quarter, the long side now lies along x.
    c = world.collideBox({8.5f, 0, 0}, 1, 2, pi / 2, 1.5f, nullptr, true);
    ASSERT_EQ(c.hit, 1);
    EXPECT_NEAR(c.depth, 0.5f, 1e-5f);
    // Standing at y 2 on top of the wall, or reaching from y -1.5 with height 1.5 up to exactly 0,
    // is no hit.
    EXPECT_EQ(world.collideBox({9.5f, 2, 0}, 1, 1, 0, 1.5f, nullptr, true).hit, 0);
    EXPECT_EQ(world.collideBox({9.5f, -1.5f, 0}, 1, 1, 0, 1.5f, nullptr, true).hit, 0);
    EXPECT_TRUE(world.boxBlocked({9.5f, 0, 0}, 1, 1, 0, 1.5f));
    EXPECT_FALSE(world.boxBlocked({5, 0, 0}, 1, 1, 0, 1.5f));
}

TEST(Collision, BoxContactKeepsThePreviousBoxUntilItLetsGo) {
    StaticWorld world = worldWith({wall});
    BoxContact previous = world.collideBox({9.5f, 0, 0}, 1, 1, 0, 1.5f, nullptr, true);
    // The current depth is 0.5: a previous contact 0.00005 deeper still gives a hit, one 0.0002
    // deeper gives none, so the limit lies between these.
    previous.depth = 0.5f + 0.5e-4f;
    EXPECT_EQ(world.collideBox({9.5f, 0, 0}, 1, 1, 0, 1.5f, &previous, true).hit, 1);
    previous.depth = 0.5f + 2e-4f;
    EXPECT_EQ(world.collideBox({9.5f, 0, 0}, 1, 1, 0, 1.5f, &previous, true).hit, 0);
}

TEST(Collision, BoxContactAtTheWorldEdge) {
    StaticWorld world;
    // Half extents 2 at x 2224 reach 2226, 1 past the edge, while on z -2224.5 reaches -2226.5,
    // 1.5 past; the shallower x side is reported, and an edge contact carries no box.
    BoxContact c = world.collideBox({2224, 0, -2224.5f}, 2, 2, 0, 1.5f, nullptr, true);
    ASSERT_EQ(c.hit, 1);
    expectNear(c.normal, {-1, 0, 0});
    EXPECT_FLOAT_EQ(c.depth, 1);
    EXPECT_EQ(c.box, nullptr);
    // With the last argument false the edge is not tested.
    EXPECT_EQ(world.collideBox({2224, 0, 0}, 2, 2, 0, 1.5f, nullptr, false).hit, 0);
    // A deeper edge contact on the same side last time: this side is skipped
    // and the z side reported.
    BoxContact previous = c;
    previous.depth = 1.5f;
    c = world.collideBox({2224, 0, -2224.5f}, 2, 2, 0, 1.5f, &previous, true);
    ASSERT_EQ(c.hit, 1);
    expectNear(c.normal, {0, 0, 1});
    EXPECT_FLOAT_EQ(c.depth, 1.5f);
}

TEST(Collision, VehicleContactSlidesToTheMiddleOfTheTouchingFaces) {
    VehicleProxy other;
    other.position = {1.5f, 0, -3};
    other.halfWidth = 1;
    other.halfLength = 2;
    other.velocity = {3, 0, 0};
    other.trafficIndex = 5;
    // The other car spans x 0.5..2.5 against own -1..1 (overlap 0.5) and z -5..-1 against own
    // -2..2 (overlap 1), so x wins with depth 0.5.
    BoxContact c = contactWithProxy({0, 0, 0}, 0, 1, other, 2);
    ASSERT_EQ(c.hit, 1);
    expectNear(c.normal, {-1, 0, 0});
    EXPECT_FLOAT_EQ(c.depth, 0.5f);
    // Own z spans -2..2, the other's -5..-1: the middle of the shared part.
    expectNear(c.point, {1, 0.56f, -1.5f});
    expectNear(c.otherVelocity, {3, 0, 0});
    EXPECT_EQ(c.trafficIndex, 5);
    EXPECT_EQ(c.pathIndex, -1);
    EXPECT_EQ(c.box, nullptr);
    struct Case {
        Vec3 position;
        bool hit;
    };
    // At x 2.1 the other starts at 1.1, clear of own 1; at z 4.1 it starts at 2.1, clear of own 2,
    // while at 3.9 it starts at 1.9 and overlaps.
    const Case cases[] = {{{1.5f, 1.3f, 0}, true}, {{1.5f, 1.4f, 0}, false}, {{2.1f, 0, 0}, false},
                          {{0, 0, 4.1f}, false}, {{0, 0, 3.9f}, true}};
    for (const Case& k : cases) {
        other.position = k.position;
        EXPECT_EQ(contactWithProxy({0, 0, 0}, 0, 1, other, 2).hit, k.hit) << k.position.x << "," << k.position.y;
    }
}

TEST(Collision, ProxyCylinderOverlap) {
    VehicleProxy car;
    car.halfWidth = 1;
    car.halfLength = 2;
    // Radius 0.29 at x 1.2 reaches 0.91, inside the half width 1; at 1.3 it reaches 1.01 and
    // misses.
    EXPECT_TRUE(car.overlapsCylinder({1.2f, 0, 0}, 0.29f, 1.77f));
    EXPECT_FALSE(car.overlapsCylinder({1.3f, 0, 0}, 0.29f, 1.77f));
    EXPECT_FALSE(car.overlapsCylinder({1.2f, 1.4f, 0}, 0.29f, 1.77f));
    EXPECT_FALSE(car.overlapsCylinder({1.2f, -1.8f, 0}, 0.29f, 1.77f));
    // Turned a quarter, the half length 2 lies along x and the half width 1 along z.
    car.heading = pi / 2;
    EXPECT_TRUE(car.overlapsCylinder({2.2f, 0, 0}, 0.29f, 1.77f));
    EXPECT_TRUE(car.overlapsCylinder({0, 0, 1.2f}, 0.29f, 1.77f));
    EXPECT_FALSE(car.overlapsCylinder({0, 0, 1.3f}, 0.29f, 1.77f));
    EXPECT_FALSE(car.overlapsCylinder({2.3f, 0, 0}, 0.29f, 1.77f));
}

TEST(Collision, ProjectObjectsOverManyCellsAreTestedOnce) {
    StaticWorld world;
    ProjectObject object;
    // Two copies of one box, one solid and one not, are both listed in the four cells 31..32 ×
    // 31..32.
    object.box = {{60, 0, 60}, {80, 4, 80}};
    object.solid = 1;
    world.projectObjects = {object, object};
    world.projectObjects[1].solid = 0;
    world.projectObjectCells.resize(gridCellCount);
    for (int j : {31, 32})
        for (int i : {31, 32})
            for (uint64_t k : {0, 1}) world.projectObjectCells[size_t(cellIndex(i, j))].push_back(k);
    for (auto [lo, hi] : {std::pair{Vec2{0, 0}, Vec2{150, 150}}, std::pair{Vec2{75, 75}, Vec2{150, 150}},
                          std::pair{Vec2{70, 70}, Vec2{74, 74}}}) {
        int visits = 0;
        world.visitBoxesInRect(lo, hi, [&](const ColliderBox& box) {
            EXPECT_EQ(&box, &world.projectObjects[0].box);
            ++visits;
        });
        // Whatever the rectangle, the solid object is visited once and the non-solid one never.
        EXPECT_EQ(visits, 1) << lo.x;
    }
    EXPECT_TRUE(world.overlapsCapsule({79, 0, 79}, 0.3f, 1.8f, false));
    // From y 10 down to the top at 4: (10 - 4) / 10 = 0.6.
    EXPECT_NEAR(world.castSegment({70, 10, 70}, {70, 0, 70}, 0), 0.6f, 1e-5f);
    BoxContact c = world.collideBox({81, 0, 70}, 2, 2, 0, 1.5f, nullptr, true);
    // The contact points into the project object list itself, not to a copy.
    EXPECT_EQ(c.box, &world.projectObjects[0].box);
}
