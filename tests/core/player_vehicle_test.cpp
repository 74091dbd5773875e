#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/ground.h"
#include "core/player_vehicle.h"
#include "tick_support.h"
#include "vehicles/vehicle_slots.h"
#include "water/water.h"

namespace dv {
namespace {

using dvtest::addWall;
using dvtest::body;
using dvtest::bodyPose;
using dvtest::car;
using dvtest::carPose;
using dvtest::contains;
using dvtest::newGame;
using dvtest::seatPlayer;
using dvtest::tracedTick;

TEST(PlayerVehicle, SubStepCountsFromFiniteCappedSpeeds) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float speed, lateral;
        int steps;
    } cases[] = {
        {0, 0, 1},     {15, 0, 1},  {61, 0, 3},   {-61, 0, 3}, {30, 31, 3}, {0, -45, 2},
        {nan, 0, 1},   {inf, 0, 1}, {-inf, 30, 1}, {30, nan, 1}, {1e9f, 0, 64},
    };
    for (const Case& c : cases)
        EXPECT_EQ(collisionSubSteps(c.speed, c.lateral, tickSeconds), c.steps) << c.speed << " " << c.lateral;
}

// The sweep of people uses the vehicle's own length: a bus is longer than a car.
TEST(PlayerVehicle, PedestrianSweepUsesTheVehiclesOwnLength) {
    Transform pose;
    Vehicle bus;
    bus.type = 16;
    const VehicleProxy box = makeVehicleProxy(pose, bus);
    const VehicleSweep sweep = makeVehicleSweep(box, {}, {0, 0, -1}, 0, {0, 0, -10}, 0, 1, 0);
    EXPECT_EQ(sweep.halfLength, halfLength(16));
    EXPECT_GT(sweep.halfLength, 2.18f + 1.0f);
    EXPECT_FLOAT_EQ(sweep.halfWidth, box.halfWidth + 0.06f);
}

TEST(PlayerVehicle, CarAtRestStaysPut) {
    auto g = newGame();
    const Vec3 start = carPose(*g).position;
    auto calls = tracedTick(*g, emptyInput(0));
    EXPECT_EQ(carPose(*g).position, start);
    EXPECT_EQ(car(*g).speed, 0.0f);
    EXPECT_FALSE(contains(calls, "sweepVehicle"));
}

TEST(PlayerVehicle, FuelBurnsWhileDrivingAndAnEmptyTankGivesNoThrust) {
    auto g = newGame();
    seatPlayer(*g);
    ControlInput in = emptyInput(0);
    in.throttle = 1;
    car(*g).fuel = 0.5f;
    tick(*g, in, tickSeconds);
    // At rest the first step burns throttle and idle use only.
    EXPECT_NEAR(car(*g).fuel, 0.5f - (0.0017f + 2.2e-4f) * tickSeconds, 1e-7f);
    EXPECT_GT(car(*g).speed, 0.0f);

    auto dry = newGame();
    seatPlayer(*dry);
    car(*dry).fuel = 0;
    for (int i = 0; i < 60; ++i) tick(*dry, in, tickSeconds);
    EXPECT_EQ(car(*dry).fuel, 0.0f);
    EXPECT_NEAR(car(*dry).speed, 0.0f, 1e-4f);
}

// A drowned car and a boat swamped past the point where its engine stalls
// answer no pedal: the run with the pedal down ends exactly as the run
// without it. A wet engine that still runs answers.
TEST(PlayerVehicle, ADeadEngineAnswersNoPedal) {
    struct Case {
        const char* name;
        bool boat;
        float flooding;     // boat
        float engineWater;  // car; full water stalls the engine
        float speed;        // m/s at the start
        float pedal;        // throttle held after the settling tick
        bool answers;
    } cases[] = {
        {"drowned car brakes or reverses", false, 0, 1, 5, -1, false},
        {"drowned car from rest", false, 0, 1, 0, -1, false},
        {"running car", false, 0, 0.3f, 5, -1, true},
        {"swamped boat", true, 0.7f, 0, 0, 1, false},
        {"leaking boat", true, 0.5f, 0, 0, 1, true},
    };
    for (const Case& c : cases) {
        Vehicle end[2];
        for (int pressed = 0; pressed < 2; ++pressed) {
            auto g = newGame();
            Vehicle& v = car(*g);
            if (c.boat) {
                v.type = speedboatType;
                v.flooding = c.flooding;
                Transform& pose = carPose(*g);
                pose.position = {20, 0, 590};
                pose.position.y = waterAt(pose.position, g->clock).height - 0.3f;
                pose.previousPosition = pose.position;
            } else {
                v.engineDamage = c.engineWater;
                v.engineDead = c.engineWater >= 1.0f ? 1 : 0;
            }
            v.speed = c.speed;
            seatPlayer(*g);
            // The water settles the hull and the engine's state first.
            tick(*g, emptyInput(0), tickSeconds);
            ControlInput in = emptyInput(0);
            in.throttle = pressed ? c.pedal : 0.0f;
            for (int i = 0; i < 30; ++i) tick(*g, in, tickSeconds);
            ASSERT_EQ(body(*g).inVehicle, 1) << c.name;
            end[pressed] = car(*g);
        }
        EXPECT_EQ(end[1].engineDead, c.answers ? 0 : 1) << c.name;
        if (c.answers) {
            EXPECT_GT(std::abs(end[1].speed - end[0].speed), 0.3f) << c.name;
            EXPECT_LT(end[1].fuel, end[0].fuel) << c.name;
        } else {
            EXPECT_EQ(end[1].speed, end[0].speed) << c.name;
            EXPECT_EQ(end[1].gear, end[0].gear) << c.name;
            EXPECT_EQ(end[1].fuel, end[0].fuel) << c.name;
        }
    }
}

TEST(PlayerVehicle, BrakesHoldTheCarOnASlope) {
    for (bool handbrake : {false, true}) {
        auto g = newGame();
        seatPlayer(*g);
        ControlInput in = emptyInput(0);
        in.handbrake = handbrake;
        for (int i = 0; i < 120; ++i) {
            // Uphill ahead; the flat street would level the car again.
            car(*g).terrainPitch = 0.15f;
            tick(*g, in, tickSeconds);
        }
        if (handbrake) {
            EXPECT_NEAR(car(*g).speed, 0.0f, 0.02f);
        } else {
            EXPECT_LT(car(*g).speed, -0.5f) << "without brakes the car rolls back";
        }
    }
}

// Puts a wall just ahead of the car's nose and drives into it at a speed.
void driveIntoWall(Game& g, float speed, bool seated) {
    if (seated) seatPlayer(g);
    Transform& pose = carPose(g);
    const VehicleProxy box = makeVehicleProxy(pose, car(g));
    const float front = pose.position.z - box.halfLength - 0.01f;
    addWall(g, {pose.position.x - 3, 0, front - 1}, {pose.position.x + 3, 3, front});
    car(g).speed = speed;
}

TEST(PlayerVehicle, WallContactsCrashAboveTheThreshold) {
    struct Case {
        float speed;
        bool crash;
    } cases[] = {{1.40f, false}, {1.60f, true}, {10, true}};
    for (const Case& c : cases) {
        auto g = newGame();
        driveIntoWall(*g, c.speed, false);
        const Vec3 start = carPose(*g).position;
        auto calls = tracedTick(*g, emptyInput(0));
        EXPECT_EQ(car(*g).hitThisTick, c.crash ? 1 : 0) << c.speed;
        EXPECT_EQ(contains(calls, "applyCrashDamage"), c.crash) << c.speed;
        // Slow contacts stop the car at the wall; fast ones bounce it back.
        if (c.speed > 5) {
            EXPECT_LT(car(*g).speed, -0.5f) << c.speed;
        } else {
            EXPECT_NEAR(car(*g).speed, 0.0f, 1e-3f) << c.speed;
        }
        EXPECT_GE(carPose(*g).position.z, start.z - 0.011f) << c.speed;
    }
}

// A parked car (traffic slot 0) standing just ahead of the car's nose, its
// speed along its heading given.
TrafficCar& carJustAhead(Game& g, float speed) {
    const Transform& pose = carPose(g);
    TrafficCar& other = g.trafficCars[0];
    const float gap = halfLength(car(g).type) + halfLength(other.vehicle.type) + 0.01f;
    other.transform = Transform{pose.position - Vec3{0, 0, gap}, pose.position - Vec3{0, 0, gap}, 0, 0};
    other.vehicle.speed = speed;
    other.vehicle.stunTimer = speed > 0 ? 1.0f : 0.0f;
    return other;
}

// Bumping into a car is a crash by the speed at which the two close, not by
// the rammer's own speed: catching up on a car that moves nearly as fast
// only pushes it.
TEST(PlayerVehicle, VehicleCrashesGoByTheClosingSpeed) {
    struct Case {
        float other; // m/s of the car ahead, the same way
        bool crash;
    } cases[] = {{0, true}, {8, true}, {8.7f, false}};
    for (const Case& c : cases) {
        auto g = newGame();
        car(*g).speed = 10;
        carJustAhead(*g, c.other);
        auto calls = tracedTick(*g, emptyInput(0));
        EXPECT_TRUE(contains(calls, "resolveVehicleCollision")) << c.other;
        EXPECT_EQ(car(*g).hitThisTick, c.crash ? 1 : 0) << c.other;
        EXPECT_EQ(g->counters[Counter::vehiclePushes], c.crash ? 1 : 0) << c.other;
        EXPECT_EQ(g->trafficCars[0].vehicle.damage > 0, c.crash) << c.other;
    }
}

// The parts torn off the struck car fly on with that car, which the blow
// has just set moving, not with the car that rammed it.
TEST(PlayerVehicle, PartsOfTheStruckCarLeaveWithItsVelocity) {
    auto g = newGame();
    car(*g).speed = 20;
    TrafficCar& parked = carJustAhead(*g, 0);
    tick(*g, emptyInput(0), tickSeconds);
    const Vec3 travel{0, 0, -1};
    const float parkedSpeed = dot(vehicleVelocityVector(parked.transform, parked.vehicle), travel);
    EXPECT_GT(parkedSpeed, 5.0f);
    EXPECT_LT(parkedSpeed, 15.0f);
    int found = 0;
    for (const CarPart& part : g->carParts) {
        if (!part.active || !(uint32_t(part.partBit) & (BumperRear | BootLid))) continue;
        ++found;
        const float along = dot(part.velocity, travel);
        EXPECT_NEAR(along, 0.67f * parkedSpeed, 2.5f) << part.partBit;
        EXPECT_LT(along, 0.67f * 20.0f - 3.0f) << part.partBit;
    }
    EXPECT_GE(found, 1);
}

TEST(PlayerVehicle, HardCrashThrowsThePlayerOut) {
    struct Case {
        float speed;
        bool ejected;
    } cases[] = {{24.6f, false}, {25.4f, true}};
    for (const Case& c : cases) {
        auto g = newGame();
        driveIntoWall(*g, c.speed, true);
        tick(*g, emptyInput(0), tickSeconds);
        EXPECT_EQ(body(*g).inVehicle, c.ejected ? 0 : 1) << c.speed;
        EXPECT_EQ(g->playerRagdoll.has_value(), c.ejected) << c.speed;
        // Thrown out, he gets up after the short waits of a person struck by a car.
        if (c.ejected) { EXPECT_EQ(g->playerRagdoll->pendingVehicleHit, 1) << c.speed; }
        EXPECT_EQ(g->counters[Counter::ejections], c.ejected ? 1 : 0) << c.speed;
        EXPECT_EQ(car(*g).hitThisTick, 1);
    }
}

TEST(PlayerVehicle, SideImpactLaunchesARoll) {
    auto g = newGame();
    seatPlayer(*g);
    Transform& pose = carPose(*g);
    const VehicleProxy box = makeVehicleProxy(pose, car(*g));
    // A wall on the car's left (heading 0: right is +x); lateral speed moves
    // left. The tyres take some of it before the wall does.
    const float side = pose.position.x - box.halfWidth - 0.01f;
    addWall(*g, {side - 1, 0, pose.position.z - 4}, {side, 3, pose.position.z + 4});
    car(*g).lateralSpeed = 20.0f;
    tick(*g, emptyInput(0), tickSeconds);
    EXPECT_FLOAT_EQ(car(*g).rollTimer, 1.45f);
    // 0.43 m/s of roll per m/s of impact, toward the wall's side.
    EXPECT_GT(car(*g).rollRate, 0.43f * 15.0f);
    EXPECT_LE(car(*g).rollRate, 11.8f);
    EXPECT_EQ(body(*g).inVehicle, 0) << "a roll launch throws the driver out";
}

TEST(PlayerVehicle, SunkBoatLeavesTheDriverSwimming) {
    auto g = newGame();
    seatPlayer(*g);
    Transform& pose = carPose(*g);
    Vehicle& boat = car(*g);
    boat.type = speedboatType;
    boat.flooding = 0.9f;
    pose.position = {20, 0, 590};
    const WaterSample before = waterAt(pose.position, g->clock + tickSeconds);
    ASSERT_TRUE(before.valid);
    pose.position.y = before.height - 0.9f;
    tick(*g, emptyInput(0), tickSeconds);
    const WaterSample water = waterAt(pose.position, g->clock);
    EXPECT_EQ(body(*g).inVehicle, 0);
    EXPECT_EQ(body(*g).swimming, 1);
    const float h = pose.heading;
    EXPECT_NEAR(bodyPose(*g).position.x, pose.position.x + 1.4f * std::cos(h), 1e-3f);
    EXPECT_NEAR(bodyPose(*g).position.y, water.height - 0.95f, 0.05f);
    EXPECT_EQ(g->counters[Counter::boatsSunk], 1);
    EXPECT_GT(g->boatSankTimer, 3.9f);
}

TEST(PlayerVehicle, LeavingAtSpeedBailsOutAndSlowlySteppingOut) {
    ControlInput in = emptyInput(0);
    in.enterExit = 1;
    {
        auto g = newGame();
        seatPlayer(*g);
        car(*g).speed = 4.9f;
        const Vec3 p = carPose(*g).position;
        const float halfWidth = makeVehicleProxy(carPose(*g), car(*g)).halfWidth;
        auto calls = tracedTick(*g, in);
        EXPECT_EQ(body(*g).inVehicle, 0);
        EXPECT_FALSE(contains(calls, "launchPlayerRagdoll"));
        // The left side first (heading 0: left is -x).
        EXPECT_NEAR(bodyPose(*g).position.x, p.x - (halfWidth + 0.74f), 1e-3f);
    }
    {
        auto g = newGame();
        seatPlayer(*g);
        car(*g).speed = 5.2f;
        auto calls = tracedTick(*g, in);
        EXPECT_TRUE(contains(calls, "launchPlayerRagdoll"));
        EXPECT_EQ(body(*g).inVehicle, 0);
    }
    {
        auto g = newGame();
        seatPlayer(*g);
        car(*g).type = speedboatType;
        car(*g).speed = 3;
        tick(*g, in, tickSeconds);
        EXPECT_EQ(body(*g).inVehicle, 1) << "a boat at 3 m/s keeps its driver";
    }
}

}
}
