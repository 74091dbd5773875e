#include <gtest/gtest.h>

#include <cmath>

#include "support/math_expect.h"
#include "vehicles/body_pose.h"
#include "vehicles/car_dynamics.h"

using namespace dv;

namespace {

constexpr Vec3 yAxis{0.0f, 1.0f, 0.0f};

Vehicle ofType(int type) {
    Vehicle v{};
    v.type = type;
    return v;
}

Vec3 origin(const Mat4& m) { return {m[12], m[13], m[14]}; }
Vec3 column(const Mat4& m, int c) { return {m[4 * c], m[4 * c + 1], m[4 * c + 2]}; }

}

TEST(BodyPose, AVehicleAtRestIsItsPoseLiftedByTheRideHeight) {
    Vehicle v = ofType(3);
    v.rideHeight = 0.12f;
    v.prevRideHeight = 0.12f;
    Transform pose;
    pose.position = {10.0f, 1.0f, -4.0f};
    pose.heading = 0.7f;
    Mat4 expected = translate(rotate(translate(Mat4(1.0f), pose.position), -0.7f, yAxis), {0.0f, 0.12f, 0.0f});
    expectNear(vehicleMatrix(pose, v), expected);
}

TEST(BodyPose, TiltStepsApplyOnlyAboveTheirThresholds) {
    Mat4 base(1.0f);
    struct Case {
        const char* name;
        float terrainPitch, terrainRoll, waterPitch, waterRoll, roll;
        bool upright;
    };
    // Sums of exactly 0.0005 (terrain) and 0.001 (water) are ignored, as is a
    // roll within 0.0001 of a whole turn from either side.
    const Case cases[] = {
        {"terrain at threshold", 0.00025f, -0.00025f, 0, 0, 0, true},
        {"water at threshold", 0, 0, 0.0005f, -0.0005f, 0, true},
        {"roll just under a turn", 0, 0, 0, 0, twoPi - 0.00005f, true},
        {"roll just over a turn", 0, 0, 0, 0, twoPi + 0.00005f, true},
        {"roll just under zero", 0, 0, 0, 0, -0.00005f, true},
        {"terrain above threshold", 0.0003f, 0.0003f, 0, 0, 0, false},
        {"water above threshold", 0, 0, 0.0006f, 0.0006f, 0, false},
        {"roll past the tolerance", 0, 0, 0, 0, 0.0002f, false},
    };
    for (const Case& c : cases) {
        Vehicle v = ofType(0);
        v.terrainPitch = c.terrainPitch;
        v.terrainRoll = c.terrainRoll;
        v.waterPitch = c.waterPitch;
        v.waterRoll = c.waterRoll;
        Mat4 m = bodyTiltMatrix(base, v, c.roll, 1.0f);
        bool identity = true;
        for (int i = 0; i < 16; ++i) identity = identity && m[i] == base[i];
        EXPECT_EQ(identity, c.upright) << c.name;
    }
}

TEST(BodyPose, RideHeightBlendsByAlphaAndFadesAsTheBodyRolls) {
    Vehicle v = ofType(0);
    v.prevRideHeight = 0.1f;
    v.rideHeight = 0.3f;
    EXPECT_NEAR(origin(bodyTiltMatrix(Mat4(1.0f), v, 0.0f, 0.25f)).y, 0.15f, 1e-6f);
    // On its roof the body keeps no lift and turns about its own centre,
    // raised to the half height of the rolled box.
    Mat4 onRoof = bodyTiltMatrix(Mat4(1.0f), v, pi, 1.0f);
    expectNear(origin(onRoof), {0.0f, rolledHalfHeight(v, pi) + halfHeight(v), 0.0f}, 1e-4f);
    expectNear(column(onRoof, 1), {0.0f, -1.0f, 0.0f});
    // On its side the body's centre stands at the rolled half width.
    Mat4 onSide = bodyTiltMatrix(Mat4(1.0f), v, 0.5f * pi, 1.0f);
    expectNear(transformPoint(onSide, {0.0f, halfHeight(v), 0.0f}), {0.0f, rolledHalfHeight(v, 0.5f * pi), 0.0f},
               1e-4f);
}

TEST(BodyPose, AFloatingHullPivotsAboutAPointAboveItsBase) {
    Vehicle v = ofType(12);
    v.waterPitch = 0.3f;
    v.waterRoll = -0.2f;
    Mat4 m = bodyTiltMatrix(Mat4(1.0f), v, 0.0f, 1.0f);
    expectNear(transformPoint(m, {0.0f, 0.58f, 0.0f}), {0.0f, 0.58f, 0.0f});
    EXPECT_GT(std::abs(origin(m).z), 0.1f);
}

TEST(BodyPose, SwayLeansLessThanTheSimulatedBodyAndShakes) {
    Vehicle v = ofType(0);
    v.bodyPitch = 0.2f;
    v.bodyRoll = -0.3f;
    Mat4 still = bodySway(Mat4(1.0f), v);
    Mat4 expected = rotate(rotate(Mat4(1.0f), 0.57f * 0.2f, {1, 0, 0}), 0.52f * -0.3f, {0, 0, 1});
    expectNear(still, expected);
    v.shake = 1.0f;
    v.shakePhase = 0.5f * pi;
    // At this phase the vertical wave is at its crest: 0.026 m up.
    EXPECT_NEAR(origin(bodySway(Mat4(1.0f), v)).y, 0.026f, 1e-6f);
}

TEST(BodyPose, PartPoses) {
    Vehicle v = ofType(0);
    PartPose none = vehiclePartPose(v, 0);
    EXPECT_EQ(none.position, Vec3{});
    EXPECT_EQ(none.size, (Vec3{1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(none.orientation.w, 1.0f);
    EXPECT_EQ(vehiclePartPose(v, DoorLeft | DoorRight).size, none.size);
    EXPECT_EQ(vehiclePartPose(v, 1u << 18).size, none.size);

    // Wheels: on the drawn track and half the wheelbase, resting on their radius.
    const BodyShape& bs = bodyShape(0);
    float wb = vehicleType(0).wheelbase;
    PartPose rearRight = vehiclePartPose(v, WheelRearRight);
    expectNear(rearRight.position, {0.815f, bs.wheelRadius + 0.018f, 0.5f * wb});
    expectNear(rearRight.size, {0.287f, 2 * bs.wheelRadius, 2 * bs.wheelRadius});
    Vehicle bus = ofType(16);
    expectNear(vehiclePartPose(bus, WheelFrontLeft).position,
               {-1.04f, bodyShape(16).wheelRadius + 0.018f, -0.5f * vehicleType(16).wheelbase});
    // A steered front wheel turns about y by minus its steering angle.
    v.frontSteerAngle = 0.3f;
    Vec3 axle = vehiclePartPose(v, WheelFrontLeft).orientation * Vec3{1.0f, 0.0f, 0.0f};
    float steer = wheelSteerAngle(v, true);
    expectNear(axle, {std::cos(steer), 0.0f, std::sin(steer)});

    // A dented door turns its mirror with it.
    v.dents[3] = 0.8f;
    PartPose door = vehiclePartPose(v, DoorRight);
    PartPose mirror = vehiclePartPose(v, MirrorRight);
    EXPECT_GT(door.orientation.y, 0.05f);
    EXPECT_EQ(mirror.orientation.y, door.orientation.y);
    expectNear(mirror.position, door.position + door.orientation * Vec3{0.22f, 0.54f, -0.35f});
    // The trucks have their own table: the bumper is the same size on both ends.
    Vehicle truck = ofType(13);
    expectNear(vehiclePartPose(truck, BumperRear).size, {2.22f, 0.26f, 0.23f});
    expectNear(vehiclePartPose(truck, BumperFront).position, {0.0f, 0.71f, -(2.85f - 0.12f)});
}

TEST(BodyPose, PartPoseMatrixPlacesThePartOnItsParent) {
    PartPose p{{1.0f, 2.0f, 3.0f}, {5.0f, 5.0f, 5.0f}, {0.0f, std::sin(0.25f * pi), 0.0f, std::cos(0.25f * pi)}};
    Mat4 parent = translate(Mat4(1.0f), {10.0f, 0.0f, 0.0f});
    Mat4 m = partPoseMatrix(parent, p);
    expectNear(origin(m), {11.0f, 2.0f, 3.0f});
    // The size is not applied: the columns stay unit length.
    expectNear(column(m, 0), {0.0f, 0.0f, -1.0f});
}
