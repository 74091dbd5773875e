/*
 * Unit tests of stepCarDynamics and stepBoatDynamics covering gear changes, engine speed, reverse,
 * the handbrake, flat or missing wheels, tipping, an overturned car, finiteness and speed limits,
 * plus a check of the drive probe's printed output. ofType builds an initialised Vehicle of one
 * type with a chosen speed and gear. pedal builds a DriveInput, finite scans the state fields for
 * NaN or infinity, and Lcg supplies repeatable pseudo-random inputs. Every simulation steps at 120
 * ticks a second, so a loop of 120 * n covers n simulated seconds.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "support/process.h"
#include "vehicles/car_dynamics.h"

using namespace dv;

namespace {

constexpr float tick = 1.0f / 120.0f;

// initVehicle runs first so that the type, speed and gear set afterwards are not overwritten; gear
// defaults to 1, so a rolling car starts in first.
Vehicle ofType(int type, float speed = 0, int gear = 1) {
    Vehicle v;
    initVehicle(v);
    v.type = type;
    v.speed = speed;
    v.gear = gear;
    return v;
}

DriveInput pedal(float throttle, float steer = 0) {
    DriveInput in;
    in.throttle = throttle;
    in.steer = steer;
    return in;
}

// One NaN or infinity in any of these state fields makes the vehicle count as broken.
bool finite(const Vehicle& v) {
    const float fields[] = {v.speed,     v.lateralSpeed, v.rpm,          v.yawRate,   v.spinRate,      v.steer,
                            v.accelG,    v.lateralG,     v.lateralLoad,  v.frontSlip, v.rearSlip,      v.wheelSpin,
                            v.tipTimer,  v.shiftTimer,   v.frontAxleLoad, v.rearAxleLoad, v.frontSteerAngle, v.shake};
    for (float f : fields) {
        if (!std::isfinite(f)) return false;
    }
    return true;
}

// A small deterministic generator for driving inputs.
struct Lcg {
    uint32_t state;
    float next() {
        // The state wraps modulo 2^32 through unsigned overflow, so a given seed always yields the
        // same sequence.
        state = state * 1664525u + 1013904223u;
        // The top 24 bits divided by 2^24 give a value in [0, 1).
        return float(state >> 8) / 16777216.0f;
    }
};

}

TEST(CarDynamics, EngineSpeedAtAGearSpeedAndUpshiftThresholds) {
    // 8 / 0.34 x 60 / 2 pi x 3.45 x 3.52 ~ 2728 rev/min: the sports car holds first.
    EXPECT_NEAR(gearEngineSpeed(0, 8, 1), 2728.0f, 1.0f);
    Vehicle car = ofType(0, 8, 1);
    // At about 2728 rev/min the engine is far below first gear's 5600 threshold, so neither the
    // gear nor the shift timer changes.
    stepCarDynamics(car, pedal(1), false, WheelGrip{}, tick);
    EXPECT_EQ(car.gear, 1);
    EXPECT_EQ(car.shiftTimer, 0.0f);

    // Above 5600 in first it shifts up, with the light box's 0.22 s.
    float over = 5650.0f / gearEngineSpeed(0, 1, 1);
    car = ofType(0, over, 1);
    stepCarDynamics(car, pedal(1), false, WheelGrip{}, tick);
    EXPECT_EQ(car.gear, 2);
    EXPECT_FLOAT_EQ(car.shiftTimer, 0.22f);

    // Third shifts at 5600 - 2 x 330 = 4940, not below.
    car = ofType(0, 4900.0f / gearEngineSpeed(0, 1, 3), 3);
    stepCarDynamics(car, pedal(1), false, WheelGrip{}, tick);
    EXPECT_EQ(car.gear, 3);
    car = ofType(0, 4980.0f / gearEngineSpeed(0, 1, 3), 3);
    stepCarDynamics(car, pedal(1), false, WheelGrip{}, tick);
    EXPECT_EQ(car.gear, 4);

    // Heavy trucks shift up at 3000 and take 0.34 s.
    Vehicle truck = ofType(13, 3050.0f / gearEngineSpeed(13, 1, 1), 1);
    stepCarDynamics(truck, pedal(1), false, WheelGrip{}, tick);
    EXPECT_EQ(truck.gear, 2);
    EXPECT_FLOAT_EQ(truck.shiftTimer, 0.34f);

    // Fifth never shifts up, first never down.
    car = ofType(0, 60, 5);
    stepCarDynamics(car, pedal(1), false, WheelGrip{}, tick);
    EXPECT_EQ(car.gear, 5);
    car = ofType(0, 0.7f, 1);
    stepCarDynamics(car, pedal(0), false, WheelGrip{}, tick);
    EXPECT_EQ(car.gear, 1);
}

TEST(CarDynamics, DuringAShiftThereIsNoDriveAndTheEngineRelaxesSlowly) {
    Vehicle car = ofType(0, 20, 2);
    // A positive shift timer cuts the drive, so full throttle still lets the speed fall below 20.
    car.shiftTimer = 0.2f;
    car.rpm = 3000;
    stepCarDynamics(car, pedal(1), false, WheelGrip{}, tick);
    EXPECT_LT(car.speed, 20.0f);
    float target = gearEngineSpeed(0, 20, 2) + 260.0f;
    // The engine relaxes toward the gear's speed plus 260 rev/min at a rate of 7 per second: k =
    // exp(-7/120) ≈ 0.943 of the old 3000 is kept after one tick.
    float k = std::exp(-7.0f * tick);
    EXPECT_NEAR(car.rpm, target * (1 - k) + k * 3000, 0.5f);
}

TEST(CarDynamics, ReverseFromRestIsLimitedToNineMetresASecond) {
    Vehicle car = ofType(1);
    // From rest, a negative pedal selects gear -1 at once, and after 20 s the speed holds at -9
    // m/s.
    stepCarDynamics(car, pedal(-1), false, WheelGrip{}, tick);
    EXPECT_EQ(car.gear, -1);
    EXPECT_LT(car.speed, 0.0f);
    for (int i = 0; i < 120 * 20; ++i) stepCarDynamics(car, pedal(-1), false, WheelGrip{}, tick);
    EXPECT_NEAR(car.speed, -9.0f, 1e-4f);
    EXPECT_EQ(car.gear, -1);

    // Forward pedal while rolling back faster than 0.65 m/s brakes, no drive.
    car = ofType(1, -5, -1);
    stepCarDynamics(car, pedal(1), false, WheelGrip{}, tick);
    EXPECT_EQ(car.gear, -1);
    // decel is the change in speed over one tick; it is negative because the speed moved up from
    // -5 toward zero.
    float decel = (-5.0f - car.speed) / tick;
    EXPECT_LT(car.speed, 0.0f);
    EXPECT_LT(decel, 0.0f);
    // 11000 N of brake (limited by the tyres) plus the rolling resistance on 1530 kg.
    EXPECT_GT(-decel, 5.0f);
    // The upper bound works out to 11000 / 1530 + 1 ≈ 8.19 m/s².
    EXPECT_LT(-decel, 11000.0f / 1530.0f + 1.0f);
}

TEST(CarDynamics, HandbrakeAloneBrakesTheRearAndLetsTheCarSlide) {
    Vehicle car = ofType(0, 10, 2);
    DriveInput in;
    in.handbrake = 1;
    stepCarDynamics(car, in, false, WheelGrip{}, tick);
    float decel = (10.0f - car.speed) / tick;
    // At 10 m/s this resistance is 0.92 × 100 + 145 = 237, so the expected deceleration is (5500 +
    // 237) / 1290 ≈ 4.45 m/s².
    float resistance = 0.92f * 100 + 145;
    EXPECT_NEAR(decel, (5500.0f + resistance) / 1290.0f, 0.05f);

    // Steering hard on the handbrake slides the tail out further than without.
    Vehicle slide = ofType(0, 20, 3), grip = ofType(0, 20, 3);
    DriveInput turn = pedal(0, 1);
    DriveInput turnHand = turn;
    turnHand.handbrake = 1;
    // Sixty ticks is half a second of full steering, with and without the handbrake, from the same
    // 20 m/s in third.
    for (int i = 0; i < 60; ++i) {
        stepCarDynamics(slide, turnHand, false, WheelGrip{}, tick);
        stepCarDynamics(grip, turn, false, WheelGrip{}, tick);
    }
    EXPECT_GT(std::abs(slide.lateralSpeed), 1.5f);
    EXPECT_LE(std::abs(grip.lateralSpeed), 0.9f + 1e-5f);
    EXPECT_LE(std::abs(slide.lateralSpeed), 6.0f);
}

TEST(CarDynamics, TwoFlatFrontTyresCutTheSteeringAngle) {
    auto angle = [](uint8_t flats) {
        Vehicle car = ofType(0);
        car.steer = 0.5f;
        car.flatTyres = flats;
        // A step of 1e-6 s leaves steer almost unchanged, so frontSteerAngle reflects only how the
        // flats scale the set steering.
        stepCarDynamics(car, pedal(0), false, WheelGrip{}, 1e-6f);
        return car.frontSteerAngle;
    };
    EXPECT_NEAR(angle(0b0101) / angle(0), 0.46f, 1e-3f);
    // A flat on a wheel that came off does not count.
    auto angleWheelGone = [] {
        Vehicle car = ofType(0);
        car.steer = 0.5f;
        car.flatTyres = 0b0101;
        car.detachedParts = WheelFrontLeft | WheelFrontRight;
        stepCarDynamics(car, pedal(0), false, WheelGrip{}, 1e-6f);
        return car.frontSteerAngle;
    };
    EXPECT_NEAR(angleWheelGone() / angle(0), 1.0f, 1e-3f);

    // A missing front-left wheel pulls the steering right.
    Vehicle car = ofType(0, 10, 2);
    car.detachedParts = WheelFrontLeft;
    for (int i = 0; i < 120; ++i) stepCarDynamics(car, pedal(0), false, WheelGrip{}, tick);
    EXPECT_NEAR(car.steer, 0.13f, 0.01f);
}

TEST(CarDynamics, TippingNeedsSpeedAndSustainedLoad) {
    // Below 8 m/s nothing tips, however hard it turns.
    Vehicle slow = ofType(2, 7.9f, 2);
    slow.lateralLoad = 1.8f;
    for (int i = 0; i < 240; ++i) {
        EXPECT_EQ(stepCarDynamics(slow, pedal(0.2f, 1), false, WheelGrip{}, tick), 0);
        // Speed is reset to 7.9 every tick, so the car never reaches the 8 m/s needed to tip, and
        // every step must return 0.
        slow.speed = 7.9f;
    }
    // Held past the limit for a quarter second at speed, a right turn tips the
    // truck to the left, a left turn to the right.
    for (float steer : {1.0f, -1.0f}) {
        Vehicle truck = ofType(2, 20, 3);
        int tip = 0, ticks = 0;
        for (; ticks < 240 && tip == 0; ++ticks) {
            // lateralLoad is forced each tick and the speed is held at 20, so only the tip timer
            // decides when the truck tips.
            truck.lateralLoad = 1.8f * steer;
            tip = stepCarDynamics(truck, pedal(0.3f, steer), false, WheelGrip{}, tick);
            truck.speed = 20;
        }
        EXPECT_EQ(tip, steer > 0 ? -1 : 1);
        // 0.24 s is 28.8 ticks: the 29th passes it.
        EXPECT_EQ(ticks, 29);
        // After the truck tips, the timer is cleared.
        EXPECT_EQ(truck.tipTimer, 0.0f);
    }
}

TEST(CarDynamics, AnOverturnedCarCoastsToAStop) {
    Vehicle car = ofType(0, 10, 3);
    car.lateralSpeed = 0;
    car.rpm = 4000;
    car.engineDamage = 0.525f;
    car.lateralLoad = 1;
    // With the overturned flag set, the step never reports a tip, and pedal and steering give no
    // drive: after one second 6.0822 m/s is lost and lateralLoad is zeroed.
    for (int i = 0; i < 120; ++i) EXPECT_EQ(stepCarDynamics(car, pedal(1, 1), true, WheelGrip{}, tick), 0);
    EXPECT_NEAR(car.speed, 10.0f - 6.0822f, 1e-3f);
    EXPECT_EQ(car.lateralLoad, 0.0f);
    for (int i = 0; i < 240; ++i) stepCarDynamics(car, pedal(1), true, WheelGrip{}, tick);
    EXPECT_EQ(car.speed, 0.0f);
    // After two more seconds the car is fully stopped and the engine settles near 425, half of
    // 850.
    EXPECT_NEAR(car.rpm, 850.0f * 0.5f, 1.0f);
    // At rest it stays finite.
    stepCarDynamics(car, pedal(0), true, WheelGrip{}, tick);
    EXPECT_TRUE(finite(car));
}

TEST(CarDynamics, AZeroStepOrAStillCarProducesNoNaN) {
    Vehicle car = ofType(0);
    // A zero time step must not divide anything into a NaN.
    stepCarDynamics(car, pedal(1, 1), false, WheelGrip{}, 0);
    EXPECT_TRUE(finite(car));
    for (int type = 0; type < vehicleTypeCount; ++type) {
        Vehicle still = ofType(type);
        // Every car type, standing still on this grip with no pedal, must stay finite and keep a
        // speed of exactly zero.
        WheelGrip none{0, 0, 1, 0.1f, 0};
        stepCarDynamics(still, pedal(0), false, none, tick);
        EXPECT_TRUE(finite(still)) << "type " << type;
        EXPECT_EQ(still.speed, 0.0f);
    }
}

TEST(CarDynamics, EveryTypeRespectsItsLimitsOverALongRandomDrive) {
    for (int type = 0; type < vehicleTypeCount; ++type) {
        // The speedboat is left out; boats are stepped by stepBoatDynamics in the tests below.
        if (type == speedboatType) continue;
        Vehicle car = ofType(type);
        // The seed is fixed per type, so a failing tick can be reproduced.
        Lcg rng{uint32_t(type) * 7919u + 1u};
        float top = vehicleType(type).topSpeed;
        DriveInput in;
        for (int i = 0; i < 120 * 120; ++i) {
            // Inputs are redrawn every 90 ticks (0.75 s), with a 40 % chance of being forced to
            // full throttle; grip is redrawn every tick.
            if (i % 90 == 0) {
                in.throttle = rng.next() * 2 - 1;
                in.steer = rng.next() * 2 - 1;
                in.brake = rng.next() < 0.1f;
                in.handbrake = rng.next() < 0.1f;
                if (rng.next() < 0.4f) in.throttle = 1;
            }
            WheelGrip grip{0.5f + 0.5f * rng.next(), 0.5f + 0.5f * rng.next(), rng.next() * 0.3f, 0.005f, 0};
            stepCarDynamics(car, in, false, grip, tick);
            ASSERT_TRUE(finite(car)) << "type " << type << " tick " << i;
            ASSERT_GE(car.gear, -1);
            ASSERT_LE(car.gear, 5);
            // The gear must lie in -1 to 5 and is never 0, reverse never passes -9 m/s, forward
            // speed never exceeds the type's topSpeed, and rpm never exceeds engineSpeedLimit.
            ASSERT_NE(car.gear, 0);
            ASSERT_LE(car.speed, top + 1e-3f) << "type " << type;
            ASSERT_GE(car.speed, -9.0f - 1e-3f);
            ASSERT_LE(car.rpm, engineSpeedLimit(type) + 1.0f);
        }
    }
}

TEST(CarDynamics, FullThrottleReachesAtMostTheTopSpeed) {
    for (int type : {2, 13, 15}) {
        Vehicle car = ofType(type);
        // After 90 s at full throttle, each of these types must sit within 0.5 m/s of its
        // topSpeed.
        for (int i = 0; i < 120 * 90; ++i) stepCarDynamics(car, pedal(1), false, WheelGrip{}, tick);
        EXPECT_NEAR(car.speed, vehicleType(type).topSpeed, 0.5f) << "type " << type;
    }
    Vehicle boosted = ofType(13);
    boosted.speedFactor = 3;
    for (int i = 0; i < 120 * 90; ++i) stepCarDynamics(boosted, pedal(1), false, WheelGrip{}, tick);
    // Even with speedFactor 3, the speed stays under 1.15 × 34 = 39.1 m/s.
    EXPECT_LE(boosted.speed, 1.15f * 34.0f + 1e-3f);
}

TEST(CarDynamics, TheOuterFrontWheelSteersLess) {
    Vehicle car = ofType(0);
    car.frontSteerAngle = 0.4f;
    // For a positive angle the left wheel steers less than the nominal 0.4 and the right wheel
    // more.
    float left = wheelSteerAngle(car, true), right = wheelSteerAngle(car, false);
    EXPECT_LT(left, 0.4f);
    EXPECT_GT(right, 0.4f);
    // An angle of 5 is well outside the usual range but must still give a finite result; an angle
    // of 0 gives exactly 0.
    car.frontSteerAngle = 5;
    EXPECT_TRUE(std::isfinite(wheelSteerAngle(car, false)));
    car.frontSteerAngle = 0;
    EXPECT_EQ(wheelSteerAngle(car, true), 0.0f);
}

TEST(BoatDynamics, StillBoatsStayFiniteAndStill) {
    // Four cases, afloat or grounded, dry or 0.3 submerged: one idle second must leave the boat
    // finite and fully still.
    for (bool grounded : {false, true}) {
        for (float submersion : {0.0f, 0.3f}) {
            Vehicle boat = ofType(speedboatType);
            boat.submersion = submersion;
            for (int i = 0; i < 120; ++i) stepBoatDynamics(boat, pedal(0), grounded, tick);
            EXPECT_TRUE(finite(boat));
            EXPECT_EQ(boat.speed, 0.0f);
            EXPECT_EQ(boat.lateralSpeed, 0.0f);
        }
    }
    Vehicle boat = ofType(speedboatType);
    stepBoatDynamics(boat, pedal(1, 1), false, 0);
    EXPECT_TRUE(finite(boat));
}

TEST(BoatDynamics, OnWaterOnLandAndInTheAir) {
    // Afloat: top speed 24 forward, 7 backward.
    Vehicle boat = ofType(speedboatType);
    boat.submersion = 0.3f;
    // Sixty seconds of full throttle, then sixty of full reverse, with submersion kept at 0.3 so
    // the boat stays afloat.
    for (int i = 0; i < 120 * 60; ++i) stepBoatDynamics(boat, pedal(1), false, tick);
    EXPECT_NEAR(boat.speed, 24.0f, 0.5f);
    EXPECT_LE(boat.speed, 24.0f);
    for (int i = 0; i < 120 * 60; ++i) stepBoatDynamics(boat, pedal(-1), false, tick);
    EXPECT_GE(boat.speed, -7.0f);
    EXPECT_LT(boat.speed, -3.0f);
    EXPECT_EQ(boat.gear, -1);

    // Beached: it stops at 7 m/s^2 and idles at 900.
    Vehicle beached = ofType(speedboatType, 7);
    for (int i = 0; i < 60; ++i) stepBoatDynamics(beached, pedal(0), true, tick);
    // Grounded at 7 m/s with no throttle, half a second at 7 m/s² leaves 3.5 m/s.
    EXPECT_NEAR(beached.speed, 3.5f, 1e-3f);
    for (int i = 0; i < 240; ++i) stepBoatDynamics(beached, pedal(0), true, tick);
    EXPECT_EQ(beached.speed, 0.0f);
    EXPECT_NEAR(beached.rpm, 900.0f, 1.0f);

    // Airborne: the turn goes on, its rate decaying at 0.6 per second.
    Vehicle flying = ofType(speedboatType, 15);
    flying.yawRate = 1;
    for (int i = 0; i < 120; ++i) stepBoatDynamics(flying, pedal(0, -1), false, tick);
    // Airborne for one second, the yaw rate decays to exp(-0.6) ≈ 0.549 regardless of the
    // steering, and speed stays exactly 15.
    EXPECT_NEAR(flying.yawRate, std::exp(-0.6f), 1e-3f);
    EXPECT_EQ(flying.speed, 15.0f);
}

TEST(DriveProbe, PrintsOneLinePerSecond) {
    auto r = dvtest::runProbe({"drive", "0", "1", "5"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::istringstream lines(r.out);
    std::string line;
    int count = 0;
    float lastSpeed = 0;
    while (std::getline(lines, line)) {
        int t = 0, gear = 0;
        float speed = 0, rpm = 0;
        // All four fields must parse, or the line fails with its text.
        ASSERT_EQ(std::sscanf(line.c_str(), "t=%d speed=%f gear=%d rpm=%f", &t, &speed, &gear, &rpm), 4) << line;
        ++count;
        EXPECT_EQ(t, count);
        // Speed must rise strictly each second, gear must stay between 1 and 5, and rpm must not
        // drop below 850.
        EXPECT_GT(speed, lastSpeed);
        EXPECT_GE(gear, 1);
        EXPECT_LE(gear, 5);
        EXPECT_GE(rpm, 850.0f);
        lastSpeed = speed;
    }
    EXPECT_EQ(count, 5);

    auto back = dvtest::runProbe({"drive", "3", "-1", "4"});
    ASSERT_EQ(back.exitCode, 0);
    EXPECT_NE(back.out.find("gear=-1"), std::string::npos);

    // Each of these argument lists must exit with code 2: the values 23 and 2, a missing argument,
    // a non-numeric value and "nan".
    for (auto args : {std::vector<std::string>{"drive", "23", "1", "5"}, {"drive", "0", "2", "5"},
                      {"drive", "0", "1"}, {"drive", "x", "1", "5"}, {"drive", "0", "nan", "5"}}) {
        EXPECT_EQ(dvtest::runProbe(args).exitCode, 2) << args[1] << " " << args[2];
    }
}
