/*
 * Checks resolveVehicleCollision on two default vehicles: A at the origin moving at 10 m/s toward
 * B, which stands 5 m ahead. A fixed contact sits halfway between them. The tests check the
 * impulse against momentum and restitution, B's stun and body pitch with their caps, separating or
 * degenerate contacts, friction bounded by the normal impulse, and the helpers for relative
 * contact velocity and inverse inertia.
 */
#include <gtest/gtest.h>

#include "vehicles/vehicle_collision.h"

using namespace dv;

namespace {

// Two poses and vehicles handed to the resolver by reference, which it updates in place.
struct Pair {
    Transform poseA, poseB;
    Vehicle a, b;
};

// A heading north (-z) at 10 m/s, lateral speed lateralA, into B standing 5 m ahead.
Pair headOn(float lateralA = 0) {
    Pair p;
    // Only B's pose is set; A keeps a default pose at the origin.
    p.poseB.position = {0, 0, -5};
    p.a.speed = 10;
    p.a.lateralSpeed = lateralA;
    return p;
}

// The normal points from B toward A, and the point lies halfway, at z = -2.5.
BoxContact contactBetween() {
    BoxContact c;
    c.normal = {0, 0, 1};
    c.point = {0, 0, -2.5f};
    c.hit = 1;
    return c;
}

}

TEST(VehicleCollision, HeadOnImpulseKeepsMomentumWithLittleRestitution) {
    Pair p = headOn();
    resolveVehicleCollision(p.poseA, p.a, p.poseB, p.b, contactBetween());
    // Equal masses: 1.12 x 10 / 2 = 5.6 m/s moves from A to B.
    EXPECT_NEAR(p.a.speed, 4.4f, 1e-4f);
    EXPECT_NEAR(p.b.speed, 5.6f, 1e-4f);
    // After the hit they separate at 0.12 of the 10 m/s closing speed: 5.6 - 4.4 = 1.2.
    EXPECT_NEAR(p.b.speed - p.a.speed, 0.12f * 10, 1e-4f);
    EXPECT_NEAR(p.a.spinRate, 0, 1e-6f);
    // The stun is 0.046 s per m/s of impact plus 0.48, which gives 0.94 s here.
    EXPECT_NEAR(p.b.stunTimer, 0.046f * 10 + 0.48f, 1e-5f);
    EXPECT_NEAR(p.b.bodyPitchRate, -1.1f, 1e-5f);
    EXPECT_NEAR(p.b.bodyRollRate, 0, 1e-6f);
    EXPECT_EQ(p.a.stunTimer, 0.0f);
}

TEST(VehicleCollision, HeavierStruckVehicleMovesLessAndStunIsCapped) {
    Pair p = headOn();
    p.a.speed = 60;
    p.b.type = 15;
    resolveVehicleCollision(p.poseA, p.a, p.poseB, p.b, contactBetween());
    float ma = vehicleMass(p.a), mb = vehicleMass(p.b);
    // Momentum is kept within 0.5, even with the masses unequal.
    EXPECT_NEAR(ma * 60, ma * p.a.speed + mb * p.b.speed, 0.5f);
    EXPECT_LT(p.b.speed, p.a.speed + 60 * 0.12f + 1e-3f);
    // Uncapped, this would be 0.046 x 60 + 0.48 = 3.24 s. The stun stops at 1.65 s, and the pitch
    // rate at -4.
    EXPECT_EQ(p.b.stunTimer, 1.65f);
    EXPECT_EQ(p.b.bodyPitchRate, -4.0f);
}

TEST(VehicleCollision, SeparatingOrBarelyTouchingExchangesNothing) {
    // -3 m/s separates, while 0 and 0.04 m/s are too slow to exchange anything.
    for (float speed : {-3.0f, 0.0f, 0.04f}) {
        Pair p = headOn();
        p.a.speed = speed;
        Pair before = p;
        resolveVehicleCollision(p.poseA, p.a, p.poseB, p.b, contactBetween());
        EXPECT_EQ(p.a.speed, before.a.speed);
        EXPECT_EQ(p.b.speed, 0.0f);
        EXPECT_EQ(p.b.stunTimer, 0.0f);
    }
    // A contact with no normal (degenerate) exchanges nothing either.
    Pair p = headOn();
    BoxContact none;
    resolveVehicleCollision(p.poseA, p.a, p.poseB, p.b, none);
    EXPECT_EQ(p.a.speed, 10.0f);
}

TEST(VehicleCollision, FrictionStaysWithinAShareOfTheNormalImpulse) {
    for (float lateral : {-8.0f, -1.0f, 0.5f, 6.0f}) {
        Pair p = headOn(lateral);
        resolveVehicleCollision(p.poseA, p.a, p.poseB, p.b, contactBetween());
        // B stood still: its new velocity is the impulse it took over its mass.
        Vec3 vB = vehicleVelocityVector(p.poseB, p.b);
        // Friction moves B sideways by at most 0.37 of its motion along the normal, but by more
        // than zero.
        EXPECT_LE(std::abs(vB.x), 0.37f * std::abs(vB.z) + 1e-4f) << "lateral " << lateral;
        EXPECT_GT(std::abs(vB.x), 0.0f);
        EXPECT_TRUE(std::isfinite(p.a.spinRate) && std::isfinite(p.b.spinRate));
    }
}

TEST(VehicleCollision, RelativeVelocityAndInertia) {
    Vehicle a, b;
    a.spinRate = 2;
    // Spin (0, -2, 0) crossed with a lever (1, 0, 0) is (0, 0, 2).
    Vec3 rel = contactRelativeVelocity({1, 0, 0}, {0, 0, 0}, a, {1, 0, 0}, b, {0, 0, 0});
    EXPECT_NEAR(rel.x, 1, 1e-6f);
    EXPECT_NEAR(rel.z, 2, 1e-6f);
    Vehicle car;
    // The inverse inertia scales with the second argument: 1 gives 12 over the sum of squares, and
    // 0.5 gives 6.
    EXPECT_NEAR(vehicleInverseInertia(car, 1), 12.0f / (4.3f * 4.3f + 1.9f * 1.9f), 1e-6f);
    Vehicle bus;
    bus.type = 16;
    EXPECT_NEAR(vehicleInverseInertia(bus, 0.5f), 6.0f / (9.1f * 9.1f + 2.52f * 2.52f), 1e-6f);
}
