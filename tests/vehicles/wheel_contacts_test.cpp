/*
 * Tests the ground contact code: surface grip by land and block kind, and per-axle wheel grip. It
 * also covers roof heights found within a drop distance, the wheel-contact suspension update, and
 * the ground alignment step. The helpers provide a shared empty static world and a transform with
 * both position and both heading fields equal. A settle loop runs updateWheelContacts at 120 Hz
 * with its two middle arguments at 0. The fixed points are asserted to be land and city in the
 * first test, and later tests rely on that.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/geography.h"
#include "core/ground.h"
#include "vehicles/car_dynamics.h"
#include "vehicles/wheel_contacts.h"

using namespace dv;

namespace {

// A 120 Hz step, matching the 120 iterations per second that settle runs.
constexpr float tick = 1.0f / 120.0f;
// A street crossing and the middle of a city block (u = w = 36 in cell 31, 31).
constexpr Vec3 street{4.6f, 0.0f, -13.5f};
constexpr Vec3 blockMiddle{36.0f, 0.0f, 36.0f};

// The static world is built empty: no plot buildings, no boxes.
const StaticWorld& emptyWorld() {
    // A function-local static builds the world once on first use and shares it across tests.
    static const StaticWorld world;
    return world;
}

// Both position fields and both heading fields get the same values.
Transform at(Vec3 p, float heading = 0) { return {p, p, heading, heading}; }

void settle(const StaticWorld& world, Transform& pose, Vehicle& v, float seconds) {
    // int(seconds * 120) steps, so 2 s is 240 updates.
    for (int i = 0; i < int(seconds * 120); ++i) updateWheelContacts(world, pose, v, 0, 0, tick);
}

}

TEST(SurfaceGrip, GroundKindsDryAndWet) {
    ASSERT_EQ(landCellAt(street), LandClass::Land);
    ASSERT_EQ(blockKindAt(blockMiddle), BlockKind::City);
    // The last argument is wetness: dry street grips at 1 and wet street at 0.7.
    EXPECT_FLOAT_EQ(surfaceGripAt(emptyWorld(), street, 0), 1.0f);
    EXPECT_FLOAT_EQ(surfaceGripAt(emptyWorld(), street, 1), 0.7f);
    // An open plot's inner lawn; a built plot is paved.
    EXPECT_FLOAT_EQ(surfaceGripAt(emptyWorld(), blockMiddle, 0), 0.62f);
    // Wet lawn multiplies the lawn's 0.62 by 0.64.
    EXPECT_FLOAT_EQ(surfaceGripAt(emptyWorld(), blockMiddle, 1), 0.62f * 0.64f);
    StaticWorld built;
    // Adding a plot collider to the block's cell turns the lawn into paving at 0.93.
    built.cells[cellIndexAt(blockMiddle.x, blockMiddle.z)].plotColliders.push_back({{20, 0, 20}, {50, 9, 50}});
    EXPECT_FLOAT_EQ(surfaceGripAt(built, blockMiddle, 0), 0.93f);
    // The block's paved rim outside the lawn.
    EXPECT_FLOAT_EQ(surfaceGripAt(emptyWorld(), {blockMiddle.x - 27, 0, blockMiddle.z}, 0), 0.93f);
}

TEST(SurfaceGrip, WheelGripOnAsphaltAndWetLawn) {
    // The last argument 1 means wet, so both axles get 0.7, with no roughness, drag or side pull
    // on asphalt.
    WheelGrip asphalt = computeWheelGrip(emptyWorld(), at(street), Vehicle{}, 1);
    EXPECT_FLOAT_EQ(asphalt.front, 0.7f);
    EXPECT_FLOAT_EQ(asphalt.rear, 0.7f);
    EXPECT_FLOAT_EQ(asphalt.roughness, 0);
    EXPECT_FLOAT_EQ(asphalt.rollingDrag, 0);
    EXPECT_FLOAT_EQ(asphalt.sidePull, 0);

    WheelGrip lawn = computeWheelGrip(emptyWorld(), at(blockMiddle), Vehicle{}, 1);
    EXPECT_NEAR(lawn.front, 0.62f * 0.64f, 1e-6f);
    EXPECT_NEAR(lawn.rear, 0.62f * 0.64f, 1e-6f);
    float offRoad = 1.0f - smooth01(0.12f / 0.46f);
    // Off-road roughness is expected to be one minus smooth01 of 0.12 / 0.46. Rolling drag scales
    // that by 0.022.
    EXPECT_NEAR(lawn.roughness, offRoad, 1e-5f);
    EXPECT_NEAR(lawn.rollingDrag, offRoad * 0.022f, 1e-6f);

    // Wading with the wheels well off the bottom leaves no grip.
    Vehicle wading;
    wading.submersion = 0.5f;
    Transform afloat = at({street.x, 1.0f, street.z});
    // 1 m above the street with half submersion, the wheels are off the bottom, so neither axle
    // grips even when dry.
    WheelGrip lifted = computeWheelGrip(emptyWorld(), afloat, wading, 0);
    EXPECT_EQ(lifted.front, 0.0f);
    EXPECT_EQ(lifted.rear, 0.0f);
}

TEST(BuildingTops, SupportWithinTheDrop) {
    StaticWorld world;
    world.addCollider({{30, 0, 30}, {40, 5, 40}});
    Vec3 above{36, 8, 36};
    // From 8 m over a top at 5, a 2 m drop falls short of it and gives -infinity. Drops of 4 m and
    // 9 m both find 5.
    EXPECT_EQ(groundHeightWithRoofs(world, above, 2), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(groundHeightWithRoofs(world, above, 4), 5.0f);
    EXPECT_EQ(groundHeightWithRoofs(world, above, 9), 5.0f);
    // Beside the box only the ground is there.
    EXPECT_EQ(groundHeightWithRoofs(world, {45, 8, 36}, 9), groundHeight({45, 8, 36}));
    // Both ends of the window count.
    BuildingTopQuery q{{36, 5, 36}, 5, -1};
    queryBuildingTops(world, {35.97f, 35.97f}, {36.03f, 36.03f}, q);
    EXPECT_EQ(q.best, 5.0f);
    BuildingTopQuery low{{36, 4.99f, 36}, 0, -1};
    queryBuildingTops(world, {35.97f, 35.97f}, {36.03f, 36.03f}, low);
    EXPECT_EQ(low.best, -1.0f);
}

TEST(WheelContacts, CarAtRestOnTheStreet) {
    Transform pose = at(street);
    Vehicle car;
    // Starting with no contact shows that 2 s brings the car to full contact with zero ride
    // height, pitch and suspension. The previous ride height equals the current one after the last
    // step.
    car.wheelContact = 0;
    settle(emptyWorld(), pose, car, 2);
    EXPECT_NEAR(car.wheelContact, 1.0f, 1e-3f);
    EXPECT_NEAR(car.rideHeight, 0.0f, 1e-3f);
    EXPECT_NEAR(car.bodyPitch, 0.0f, 1e-3f);
    for (float s : car.suspension) EXPECT_NEAR(s, 0.0f, 1e-3f);
    EXPECT_EQ(car.prevRideHeight, car.rideHeight);
}

TEST(WheelContacts, OverturnedCarsAndTheBoatHangTheirWheels) {
    Transform pose = at(street);
    Vehicle flipped;
    // Upside down, no wheel touches and each suspension hangs at about -0.2.
    flipped.roll = pi;
    settle(emptyWorld(), pose, flipped, 2);
    EXPECT_NEAR(flipped.wheelContact, 0.0f, 1e-3f);
    for (float s : flipped.suspension) EXPECT_NEAR(s, -0.2f, 0.01f);

    Vehicle boat;
    boat.type = speedboatType;
    boat.speed = 15;
    settle(emptyWorld(), pose, boat, 2);
    // The boat reports full contact yet hangs every wheel below -0.1.
    EXPECT_EQ(boat.wheelContact, 1.0f);
    // Hanging, and tilted further by the bow rise.
    for (float s : boat.suspension) EXPECT_LT(s, -0.1f);
    // Planing lifts the bow.
    EXPECT_GT(boat.bodyPitch, 0.05f);
}

TEST(WheelContacts, LostWheelsAndFlatTyres) {
    Transform pose = at(street);
    Vehicle twoGone;
    twoGone.detachedParts = WheelFrontLeft | WheelRearRight;
    settle(emptyWorld(), pose, twoGone, 2);
    // Two of the four wheels gone halves contact to 0.5.
    EXPECT_NEAR(twoGone.wheelContact, 0.5f, 1e-3f);

    Vehicle flat;
    flat.flatTyres = 1;
    settle(emptyWorld(), pose, flat, 3);
    EXPECT_NEAR(flat.wheelContact, 1.0f, 1e-3f);
    // The flat corner sits lower than the others.
    EXPECT_LT(flat.suspension[0], flat.suspension[2] - 0.03f);
    EXPECT_LT(flat.suspension[0], flat.suspension[3] - 0.03f);
}

TEST(WheelContacts, WheelOnABoxTop) {
    // A kerb-high box under the right wheels only.
    StaticWorld world;
    // The box spans 0.5 to 1.5 m on the car's +x side and 3 m either way in z, with its top at
    // 0.2.
    world.addCollider({{street.x + 0.5f, -1, street.z - 3}, {street.x + 1.5f, 0.2f, street.z + 3}});
    Transform pose = at(street);
    Vehicle car;
    settle(world, pose, car, 3);
    EXPECT_NEAR(car.wheelContact, 1.0f, 1e-3f);
    // Lifting only one side raises the ride height and gives a positive body roll.
    EXPECT_GT(car.rideHeight, 0.05f);
    EXPECT_GT(car.bodyRoll, 0.02f);
}

TEST(GroundAlignment, CityCarsSnapToTheStreetAndFall) {
    Transform pose = at(street);
    Vehicle car;
    car.terrainPitch = 0.3f;
    car.terrainRoll = -0.2f;
    // One second on the flat street keeps y at 0 and decays both tilts by exp(-10), a rate of 10
    // per second.
    for (int i = 0; i < 120; ++i) alignVehicleToGround(pose, car, tick);
    EXPECT_EQ(pose.position.y, 0.0f);
    EXPECT_NEAR(car.terrainPitch, 0.3f * std::exp(-10.0f), 1e-5f);
    EXPECT_NEAR(car.terrainRoll, -0.2f * std::exp(-10.0f), 1e-5f);

    // After a jump it falls back under gravity and lands on 0 exactly.
    pose.position.y = 2;
    alignVehicleToGround(pose, car, tick);
    // One tick after a 2 m lift, fallSpeed equals g times the tick.
    EXPECT_NEAR(car.fallSpeed, 9.81f * tick, 1e-5f);
    EXPECT_LT(pose.position.y, 2.0f);
    int ticks = 1;
    while (pose.position.y > 0 && ticks < 240) {
        alignVehicleToGround(pose, car, tick);
        ++ticks;
    }
    EXPECT_EQ(pose.position.y, 0.0f);
    EXPECT_EQ(car.fallSpeed, 0.0f);
    // Free fall from 2 m takes sqrt(2 * 2 / 9.81) ≈ 0.64 s, about 77 ticks. Landing sets y to
    // exactly 0 and zeroes fallSpeed. The 240-tick bound stops the loop if the car never lands.
    EXPECT_NEAR(ticks, 77, 3);

    // In water nothing is aligned.
    Vehicle wet;
    // Any submersion skips alignment, leaving the 3 m height in place.
    wet.submersion = 0.1f;
    Transform high = at({street.x, 3, street.z});
    alignVehicleToGround(high, wet, tick);
    EXPECT_EQ(high.position.y, 3.0f);
}

TEST(GroundAlignment, HillsLiftTheCarAndTiltIt) {
    // The first hills cell of the grid, at a point well inside it.
    Vec3 hill;
    bool found = false;
    for (int j = 0; j < gridCellsPerSide && !found; ++j) {
        for (int i = 0; i < gridCellsPerSide && !found; ++i) {
            // Cells are 72 m wide with the grid starting at -2232, so adding 36 gives each cell's
            // middle.
            Vec3 p{float(i) * 72 - 2232 + 36, 0, float(j) * 72 - 2232 + 36};
            if (blockKindAt(p) == BlockKind::Hills && landCellAt(p) == LandClass::Land && groundHeight(p) > 1) {
                hill = p;
                found = true;
            }
        }
    }
    ASSERT_TRUE(found);
    Transform pose = at(hill, 0.7f);
    Vehicle car;
    // Two seconds on the hill must leave the car within -0.1 to +0.5 m of the ground, with finite,
    // bounded tilts and no fall speed.
    for (int i = 0; i < 240; ++i) alignVehicleToGround(pose, car, tick);
    float g = groundHeight(hill);
    EXPECT_GT(pose.position.y, g - 0.1f);
    EXPECT_LT(pose.position.y, g + 0.5f);
    EXPECT_TRUE(std::isfinite(car.terrainPitch) && std::isfinite(car.terrainRoll));
    EXPECT_LE(std::abs(car.terrainPitch), 0.75f);
    EXPECT_LE(std::abs(car.terrainRoll), 0.6f);
    EXPECT_EQ(car.fallSpeed, 0.0f);
}
