/*
 * Checks the ragdoll solver piece by piece. The pieces are launch placement and speed clamp, hit
 * impulses, joint angle limits, sphere-box contact and sweeps, vehicle shapes and poses, the
 * contact manifold, substeps and push-out, tunnelling, sleep and waking, floating, and ground
 * slope. Every body comes from launched or launchRagdoll and is advanced with stepRagdoll or one
 * substepRagdoll. StaticWorld is either empty or holds one wall. The last stepRagdoll argument is
 * -1 everywhere except the floating test, which passes a running clock.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/ground.h"
#include "core/world_grid.h"
#include "people/ragdoll.h"
#include "world/trees.h"

using namespace dv;

namespace {

// A flat city street with nothing standing on it.
constexpr Vec3 street{2.0f, 0.0f, -11.0f};

float streetY() { return groundHeight(street); }

// Fixes the seventh launchRagdoll argument at 0.3 for every body built here.
Ragdoll launched(Vec3 at, float heading, Vec3 velocity, Vec3 impulse, Vec3 point, float pitch = 0) {
    Ragdoll r;
    launchRagdoll(r, at, heading, velocity, impulse, point, 0.3f, pitch);
    return r;
}

void expectNear(Vec3 a, Vec3 b, float eps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// A body lying face down just above the street, at rest.
Ragdoll lyingFlat(const StaticWorld& world) {
    // Launches 0.15 m above the ground. A pitch of -π/2 makes the body face down, as the launch
    // test checks.
    Ragdoll r = launched(street + Vec3{0.0f, streetY() + 0.15f, 0.0f}, 0.3f, {}, {}, street, -pi / 2);
    // Up to 900 ticks, 7.5 s, to fall asleep; callers assert that it did.
    for (int i = 0; i < 900 && !r.asleep; ++i) stepRagdoll(r, 1.0f / 120.0f, world, nullptr, -1);
    return r;
}

} // namespace

TEST(RagdollLaunch, PlacesTheRestPoseAndClampsTheSpeed) {
    for (float h : {0.0f, 1.0f, -2.5f}) {
        Ragdoll r = launched({10, 5, -3}, h, {}, {}, {100, 100, 100});
        // The head starts 1.535 m above the launch point, shifted 0.009 m along the heading.
        expectNear(partPosition(r, Head), Vec3{10, 6.535f, -3} + yawDirection(h) * 0.009f, 1e-5f);
        // An index past the last part reads RightFoot.
        EXPECT_EQ(partPosition(r, 99).x, partPosition(r, RightFoot).x); // index clamped
    }
    // 50 m/s is thrown at 34 before any hit (a far-off point leaves the 0.6 share only).
    Ragdoll r;
    // 50 m/s is clamped to 34 m/s on every part.
    launchRagdoll(r, {}, 0, {50, 0, 0}, {}, {}, 0, 0);
    for (const RagdollPart& p : r.parts) EXPECT_NEAR(length(p.velocity), 34.0f, 1e-3f);
    EXPECT_FALSE(isFaceDown(r));
    EXPECT_TRUE(isFaceDown(launched({}, 0, {}, {}, {100, 0, 0}, -pi / 2)));
}

TEST(RagdollLaunch, HitAtThePelvisPushesWithoutSpin) {
    // A far hit point, with the launch velocities zeroed next, so only the hit below moves the
    // body.
    Ragdoll r = launched({0, 0, 0}, 0.4f, {}, {}, {50, 50, 50});
    for (RagdollPart& p : r.parts) p.velocity = {};
    const Vec3 dv{2, 0, 1};
    applyRagdollHit(r, dv, partPosition(r, Pelvis));
    // A pelvis hit scales the change by 1.02 + 0.92 = 1.94. For {2, 0, 1} that gives {3.88, 0,
    // 1.94}, with no spin on any part.
    expectNear(pelvisVelocity(r), dv * (1.02f + 0.92f), 1e-4f);
    for (const RagdollPart& p : r.parts) expectNear(p.angularVelocity, {}, 1e-5f);

    // Never launched: nothing happens.
    Ragdoll idle;
    applyRagdollHit(idle, dv, {});
    EXPECT_EQ(pelvisVelocity(idle), Vec3{});
}

TEST(RagdollJoints, AnglesAndLimits) {
    const Quat knee = quatFromRotationVector({0.5f, 0, 0});
    const Vec3 kneeAngles = jointAngles(knee, jointLimits(JointKind::Knee));
    EXPECT_NEAR(kneeAngles.x, 0.5f, 1e-5f);
    // The 0.5 rad bend is cut to 0.08 rad.
    EXPECT_NEAR(clampJointAngles(kneeAngles, jointLimits(JointKind::Knee)).x, 0.08f, 1e-6f);

    const JointLimits shoulder = jointLimits(JointKind::Shoulder);
    const Vec3 a = jointAngles(quatFromRotationVector({1.5f, 0, 1.5f}), shoulder);
    expectNear(a, {1.5f, 0, 1.5f}, 1e-4f);
    const Vec3 c = clampJointAngles(a, shoulder);
    // Both 1.5 rad components shrink by the same factor, to 1.315 each.
    EXPECT_NEAR(c.x, 1.315f, 1e-3f);
    EXPECT_NEAR(c.z, 1.315f, 1e-3f);

    // The identity rotation gives zero angles for all nine joint kinds.
    for (int k = 0; k < 9; ++k) expectNear(jointAngles(Quat{}, jointLimits(JointKind(k))), {}, 0);
    expectNear(rotationVector(quatFromRotationVector({0.3f, -1.1f, 0.7f})), {0.3f, -1.1f, 0.7f}, 1e-5f);
}

TEST(RagdollGeometry, SphereAgainstBox) {
    const ColliderBox box{{-1, -1, -1}, {1, 1, 1}};
    Vec3 n;
    float depth = 0;
    // Every face equally far: the -x face wins.
    ASSERT_TRUE(sphereBoxContact({0, 0, 0}, 0.2f, box, n, depth));
    EXPECT_EQ(n, (Vec3{-1, 0, 0}));
    EXPECT_FLOAT_EQ(depth, 1.2f);
    // Bottom of the sphere at 0.9, the top face at 1: depth 0.1, normal +y. At 1.3 the sphere is
    // clear.
    ASSERT_TRUE(sphereBoxContact({0, 1.1f, 0}, 0.2f, box, n, depth));
    EXPECT_EQ(n, (Vec3{0, 1, 0}));
    EXPECT_NEAR(depth, 0.1f, 1e-5f);
    EXPECT_FALSE(sphereBoxContact({0, 1.3f, 0}, 0.2f, box, n, depth));

    // Already inside: no sweep hit. From outside: the touch fraction.
    EXPECT_EQ(sweepSphereBox({0, 0.5f, 0}, {0, 5, 0}, 0.2f, box, n), 1.0f);
    // From -3 to 1 is 4 m. The sphere touches when its centre reaches -1.2, after 1.8 m, and 1.8 /
    // 4 = 0.45.
    EXPECT_NEAR(sweepSphereBox({-3, 0, 0}, {1, 0, 0}, 0.2f, box, n), 0.45f, 1e-3f);
    EXPECT_EQ(n, (Vec3{-1, 0, 0}));
    EXPECT_EQ(sweepSphereBox({-3, 0, 0}, {-5, 0, 0}, 0.2f, box, n), 1.0f);
}

TEST(RagdollGeometry, VehicleShapes) {
    std::array<VehicleShape, 3> shapes;
    RagdollVehicleBox box;
    EXPECT_EQ(vehicleShapes(box, shapes), 3);
    EXPECT_NEAR(shapes[0].max.y, 0.9f, 1e-6f);
    // The plate's top edge meets the roof at the cabin's front.
    const Vec3 top = shapes[2].offset + shapes[2].rotation * Vec3{0, 0.09f, 0.5f * (shapes[2].max.z - shapes[2].min.z)};
    EXPECT_NEAR(top.y, box.roofHeight, 1e-4f);
    EXPECT_NEAR(top.z, box.cabinStart, 1e-4f);
    box.hasWindscreen = 0;
    // Without a windscreen one shape fewer is returned.
    EXPECT_EQ(vehicleShapes(box, shapes), 2);

    // The pose half a second back of a turning, moving box.
    box.heading = 1;
    box.yawRate = 0.4f;
    box.velocity = {2, 0, 0};
    // Half a second back, the heading is 1 - 0.4 × 0.5 = 0.8 and the pivot is 2 × 0.5 = 1 m back
    // along x.
    const VehicleBoxPose pose = vehicleBoxPoseAt(box, 0.5f);
    expectNear(pose.pivot, {-1, 0.66f, 0}, 1e-5f);
    expectNear(pose.orientation * Vec3{0, 0, -1}, yawDirection(0.8f), 1e-5f);
}

TEST(RagdollContacts, BounceMergeAndDropping) {
    Ragdoll r = launched({0, 0, 0}, 0, {}, {}, {50, 50, 50});
    // One substep, as used at 120 Hz.
    const float h = 1.0f / 240.0f;
    struct Case {
        float approach, target;
    };
    // A 1 m/s approach gets no bounce target; 3 m/s gets 0.48.
    for (Case c : {Case{1, 0}, Case{3, 0.48f}}) {
        r.parts[Pelvis].velocity = {0, -c.approach, 0};
        r.parts[Pelvis].angularVelocity = {};
        ContactManifold m;
        ContactInput in;
        in.centre = partPosition(r, Pelvis);
        in.normal = {0, 1, 0};
        in.depth = 0.005f;
        in.featureId = 1;
        addManifoldContact(m, r, Pelvis, h, in);
        EXPECT_NEAR(m.contacts[0].targetVelocity, c.target, 1e-5f) << c.approach;
    }

    r.parts[Pelvis].velocity = {};
    ContactManifold m;
    auto add = [&](float x, float depth) {
        ContactInput in;
        in.centre = partPosition(r, Pelvis) + Vec3{x, 0, 0};
        in.normal = {0, 1, 0};
        in.depth = depth;
        in.featureId = 7;
        addManifoldContact(m, r, Pelvis, h, in);
    };
    // Eight contacts of the same feature fill the manifold, and each one's priority equals its
    // depth.
    for (int i = 0; i < 8; ++i) add(0.1f * float(i), 0.02f);
    add(0.9f, 0.01f); // a ninth, weaker: dropped
    EXPECT_EQ(m.count, 8);
    for (const ManifoldContact& c : m.contacts) EXPECT_NEAR(c.priority, 0.02f, 1e-6f);
    add(0.3f, 0.05f); // a stronger twin of the fourth replaces it
    EXPECT_EQ(m.count, 8);
    EXPECT_NEAR(m.contacts[3].priority, 0.05f, 1e-6f);
    // All other slots tie at 0.02, so the first of them, slot 0, is replaced.
    add(0.95f, 0.04f); // stronger than the weakest: takes the first weakest slot
    EXPECT_NEAR(m.contacts[0].priority, 0.04f, 1e-6f);
}

TEST(RagdollStep, SubstepsAndPushOut) {
    // At 120 Hz a tick gets 2 substeps; 0.05 s gets 12; a tiny positive tick still gets 1.
    EXPECT_EQ(ragdollSubstepCount(1.0f / 120.0f), 2);
    EXPECT_EQ(ragdollSubstepCount(0.05f), 12);
    EXPECT_EQ(ragdollSubstepCount(0.0001f), 1);

    StaticWorld world;
    // Starts 0.2 m below the street, so parts begin inside the ground.
    Ragdoll r = launched(street + Vec3{0.0f, streetY() - 0.2f, 0.0f}, 0, {}, {}, {50, 50, 50});
    for (RagdollPart& p : r.parts) p.velocity = {};
    Ragdoll before = r;
    substepRagdoll(r, 1.0f / 240.0f, world, nullptr, 0);
    for (int i = 0; i < ragdollPartCount; ++i) {
        const float rise = r.parts[size_t(i)].position.y - before.parts[size_t(i)].position.y;
        // One substep lifts no part by more than 0.0951 m, yet the left foot rises more than 0.09
        // m.
        EXPECT_LE(rise, 0.0951f) << i;
    }
    EXPECT_GT(r.parts[LeftFoot].position.y - before.parts[LeftFoot].position.y, 0.09f);

    // A non-positive tick or an unlaunched body leaves everything alone.
    before = r;
    // A zero tick leaves the body unchanged; an unlaunched body keeps its clock at 0.
    stepRagdoll(r, 0, world, nullptr, -1);
    EXPECT_EQ(r.parts[Pelvis].position, before.parts[Pelvis].position);
    Ragdoll idle;
    stepRagdoll(idle, 0.01f, world, nullptr, -1);
    EXPECT_EQ(idle.clock, 0.0f);
}

TEST(RagdollStep, NoTunnellingThroughAWall) {
    const float y = streetY();
    StaticWorld world;
    // A wall 0.2 m thick across +x, 3 m ahead of the body.
    world.addCollider({{street.x + 3.0f, y, street.z - 2.0f}, {street.x + 3.2f, y + 3.0f, street.z + 2.0f}});
    // Thrown at 30 m/s along +x, 0.3 m above the street.
    Ragdoll r = launched(street + Vec3{0.0f, y + 0.3f, 0.0f}, 0, {30, 0, 0}, {}, {50, 50, 50});
    // Parts may press into the face, but none reaches the far side.
    for (int i = 0; i < 120; ++i) {
        stepRagdoll(r, 1.0f / 120.0f, world, nullptr, -1);
        for (int k = 0; k < ragdollPartCount; ++k) ASSERT_LT(partPosition(r, k).x, street.x + 3.1f) << i << " " << k;
    }
    EXPECT_LT(pelvisPosition(r).x, street.x + 3.0f - 0.1f);
}

TEST(RagdollStep, FlatDropSleepsAndKeepsItsPose) {
    StaticWorld world;
    Ragdoll r = lyingFlat(world);
    ASSERT_TRUE(r.asleep);
    // Falling asleep takes more than 1.28 s of body clock.
    EXPECT_GT(r.clock, 0.8f + 0.48f);
    const Ragdoll still = r;
    for (int i = 0; i < 120; ++i) stepRagdoll(r, 1.0f / 120.0f, world, nullptr, -1);
    for (int k = 0; k < ragdollPartCount; ++k) {
        EXPECT_EQ(r.parts[size_t(k)].position, still.parts[size_t(k)].position);
        // Asleep, previousPosition equals position, so interpolated drawing shows no motion.
        EXPECT_EQ(r.parts[size_t(k)].previousPosition, still.parts[size_t(k)].position);
    }

    // A parked car beside it leaves it asleep; one driving into it wakes it.
    RagdollVehicleBox car;
    // A car 3 m to the side, on the street, heading π/2.
    car.position = pelvisPosition(r) + Vec3{3.0f, 0.0f, 0.0f};
    car.position.y = streetY();
    car.heading = pi / 2;
    stepRagdoll(r, 1.0f / 120.0f, world, &car, -1);
    EXPECT_TRUE(r.asleep);
    // Creeping at 0.3 m/s does not wake the body.
    car.velocity = {-0.3f, 0, 0};
    stepRagdoll(r, 1.0f / 120.0f, world, &car, -1);
    EXPECT_TRUE(r.asleep);
    car.velocity = {-6.0f, 0, 0};
    // From 2.2 m away at 6 m/s, moved each tick, the car must wake the body within 12 ticks.
    car.position.x = pelvisPosition(r).x + 2.2f;
    for (int i = 0; i < 12 && r.asleep; ++i) {
        car.position += car.velocity * (1.0f / 120.0f);
        stepRagdoll(r, 1.0f / 120.0f, world, &car, -1);
    }
    EXPECT_FALSE(r.asleep);
}

TEST(RagdollStep, FloatingBodyNeverSleeps) {
    StaticWorld world;
    const Vec3 sea{-1700, -0.4f, -760};
    Ragdoll r = launched(sea, 0, {}, {}, {50, 50, 50}, -pi / 2);
    float clock = 10;
    for (int i = 0; i < 1200; ++i) {
        clock += 1.0f / 120.0f;
        // A running clock is passed here. The body must stay awake for 10 s, start its water
        // clock, and stay above -3 m.
        stepRagdoll(r, 1.0f / 120.0f, world, nullptr, clock);
        ASSERT_FALSE(r.asleep) << i;
    }
    EXPECT_GE(r.waterClock, 0);
    EXPECT_GT(pelvisPosition(r).y, -3.0f);
}

TEST(RagdollStep, CityGroundIsLevel) {
    // Surface normals at three city points are exactly straight up.
    for (Vec3 p : {street, Vec3{216, 0, 216}, Vec3{-30, 0, 40}}) EXPECT_EQ(surfaceUpVector(p), (Vec3{0, 1, 0}));
}
