#include <gtest/gtest.h>

#include <cmath>

#include "props/debris_steps.h"
#include "props/destruction.h"

using namespace dv;

TEST(Windscreen, PaneHeightAndFramePerType) {
    struct Case {
        int type;
        float height;
        Vec3 centre; // on an identity body
        float tilt;  // rad back about the body's x axis
    };
    const VehicleType& car = vehicleType(0);
    const VehicleType& bus = vehicleType(16);
    const Case cases[] = {
        {0, 0.43f * car.roofHeight, {0, 0.92f * car.roofHeight, car.cabinPosition - car.cabinLength / 2 - 0.145f}, 0.67f},
        {16, 0.43f * bus.roofHeight, {0, 0.92f * bus.roofHeight, bus.cabinPosition - bus.cabinLength / 2 - 0.145f},
         0.67f},
        {13, 0.61f, {0, 2.34f - 0.446f, vehicleType(13).cabinPosition - 0.733f}, 0.12f},
        {14, 0.61f, {0, 2.42f - 0.446f, vehicleType(14).cabinPosition - 0.733f}, 0.12f},
    };
    for (const Case& c : cases) {
        Vehicle v;
        v.type = c.type;
        EXPECT_FLOAT_EQ(windscreenHeight(v), c.height) << c.type;
        Mat4 m = windscreenTransform(translate(Mat4(1.0f), {5.0f, 0.0f, 0.0f}), v);
        EXPECT_NEAR(m[12], 5.0f + c.centre.x, 1e-5f) << c.type;
        EXPECT_NEAR(m[13], c.centre.y, 1e-5f) << c.type;
        EXPECT_NEAR(m[14], c.centre.z, 1e-5f) << c.type;
        // The pane's up axis leans back toward +z (the rear).
        EXPECT_NEAR(m[6], std::sin(c.tilt), 1e-5f) << c.type;
        EXPECT_NEAR(m[5], std::cos(c.tilt), 1e-5f) << c.type;
    }
}

TEST(Windscreen, ABodyGoesThroughOnlyInsideThePaneAndHeadingIntoIt) {
    struct Case {
        Vec3 e; // throw direction in the pane's frame
        float seat;
        float paneHeight;
        bool hit;
    };
    const Case cases[] = {
        {{0, 0, -1}, 0, 0.56f, true},
        // The edge of the pane still counts; beyond it the body misses.
        {{0, 0, -1}, 0.84f, 0.56f, true},
        {{0, 0, -1}, 0.8401f, 0.56f, false},
        // A crossing 0.097 m up: inside a 0.14 m pane with its 3 cm margin, not a 0.13 m one.
        {{0, 0.1f, -1}, 0, 0.14f, true},
        {{0, 0.1f, -1}, 0, 0.13f, false},
        // Too shallow a throw never reaches the glass.
        {{0.99f, 0, -0.01f}, 0, 0.56f, false},
        {{0, 0, 1}, 0, 0.56f, false},
    };
    for (const Case& c : cases) {
        PaneCrossing crossing = windscreenCrossing(c.e, c.seat, 0.84f, c.paneHeight);
        EXPECT_EQ(crossing.hit, c.hit) << c.e.x << " " << c.e.y << " " << c.seat << " " << c.paneHeight;
    }
    // Straight through from the seat: 0.07 m above the centre line.
    PaneCrossing straight = windscreenCrossing({0, 0, -1}, 0.28f, 0.84f, 0.56f);
    EXPECT_NEAR(straight.x, 0.28f, 1e-6f);
    EXPECT_NEAR(straight.y, 0.07f, 1e-6f);
}
