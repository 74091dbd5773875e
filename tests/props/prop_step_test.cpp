/*
 * Checks updateProps, the per-tick prop step that takes an array of vehicle proxies and a count
 * that step passes through; tests that add a vehicle at index 1 pass 2. It covers waking by
 * vehicles, sleeping at rest, floating, bursting into chips, pushing back on the player's car,
 * frightening path vehicles and removal at the map's edge. The tests write the shared game's
 * player vehicle, path vehicle 0 and traffic car 0, so SetUp saves the player's pose and vehicle,
 * and TearDown restores them and resets the other two.
 */
#include "support/shared_game.h"
#include <gtest/gtest.h>

#include <cmath>

#include "core/ground.h"
#include "props/prop_support.h"
#include "vehicles/vehicle_slots.h"
#include "water/water.h"

namespace dv {
namespace {

using dvtest::clearProps;
using dvtest::openStreet;
using dvtest::placeProp;
using dvtest::Proxies;
using dvtest::tick;

class PropStep : public dvtest::SharedGameTest<PropStep> {
protected:
    void SetUp() override {
        clearProps(*game);
        savedPose = *game->entities.transform(game->entities.playerVehicleId);
        savedCar = *game->entities.vehicle(game->entities.playerVehicleId);
        // Every proxy is reset before entry 0 is set, so no vehicle from an earlier test lingers.
        proxies.fill(VehicleProxy{});
        // Entry 0 stands for the player's car; far away and still unless a test moves it.
        proxies[0] = dvtest::carProxy(openStreet + Vec3{200, 0, 0}, 0, 0);
    }
    void TearDown() override {
        *game->entities.transform(game->entities.playerVehicleId) = savedPose;
        *game->entities.vehicle(game->entities.playerVehicleId) = savedCar;
        // Tests link proxies to path vehicle 0 and traffic car 0, whose records would otherwise
        // carry shock and damage into later tests.
        game->pathVehicles[0] = PathVehicle{};
        game->trafficCars[0] = TrafficCar{};
    }
    static void TearDownTestSuite() {
        clearProps(*game);
        dvtest::SharedGameTest<PropStep>::TearDownTestSuite();
    }

    void step(int count, int ticks = 1) {
        // Runs ticks whole steps of length tick, each with the same proxies.
        for (int i = 0; i < ticks; ++i) updateProps(*game, tick, proxies, count);
    }

    Transform savedPose;
    Vehicle savedCar;
    Proxies proxies;
};

TEST_F(PropStep, WithoutPropsOnlyTheCounterOfActivePropsChanges) {
    // A stale count of 7 must be replaced by the real count of 0, and no crash sound may be
    // raised.
    game->counters[Counter::activeProps] = 7;
    int serial = game->crashSound.serial;
    step(1);
    EXPECT_EQ(game->counters[Counter::activeProps], 0);
    EXPECT_EQ(game->crashSound.serial, serial);
}

TEST_F(PropStep, AMovingVehicleWakesAPropWithinOneStepOfTravelAndAMargin) {
    const float r = length(propKind(PropCone).halfExtents);
    // A vehicle at 5 m/s travels 5 × tick per step, and the reach adds the cone's bounding radius
    // and 2.5 m of margin.
    const float reach = 5 * tick + r + 2.5f;
    struct Case {
        const char* name;
        float speed;
        Vec3 offset; // of the vehicle from the prop's foot
        bool wakes;
    };
    const Case cases[] = {
        {"5 m/s just within reach", 5, {reach - 0.01f, 0, 0}, true},
        {"5 m/s just beyond reach", 5, {reach + 0.01f, 0, 0}, false},
        {"5 m/s beside but 3 m below", 5, {2.8f, -3.5f, 0}, false},
        {"0.2 m/s close by", 0.2f, {2.8f, 0, 0}, false},
    };
    for (const Case& c : cases) {
        clearProps(*game);
        Prop& cone = placeProp(*game, PropCone, openStreet, 0, true);
        proxies[1] = dvtest::carProxy(openStreet + c.offset, 0, c.speed);
        // The height is measured from the cone's centre, so only the below case differs in height.
        proxies[1].position.y = cone.position.y + c.offset.y;
        step(2);
        EXPECT_EQ(cone.asleep == 0, c.wakes) << c.name;
        // The cone counts as active whether it woke or not.
        EXPECT_EQ(game->counters[Counter::activeProps], 1) << c.name;
    }
}

TEST_F(PropStep, ADroppedConeSleepsJustAfterItComesToRest) {
    const float ground = groundHeight(openStreet);
    // Dropped from 1 m above the height where the cone stands, ground + 0.33.
    Prop& cone = placeProp(*game, PropCone, {openStreet.x, ground + 0.33f + 1, openStreet.z});
    int ticks = 0;
    // At most 600 ticks, which the message below calls 5 s.
    while (!cone.asleep && ticks < 600) {
        step(0);
        ++ticks;
    }
    ASSERT_TRUE(cone.asleep) << "still awake after 5 s";
    // Asleep in the substep the rest timer passed 0.55 s, with nothing left moving.
    EXPECT_GT(cone.restTimer, 0.55f);
    // Sleep is decided per half-tick substep, so the timer passes 0.55 s by at most tick/2.
    EXPECT_LE(cone.restTimer, 0.55f + tick / 2 + 1e-5f);
    EXPECT_EQ(cone.velocity, Vec3{});
    EXPECT_EQ(cone.angularVelocity, Vec3{});
    // Upright, its base at most the allowed depth in the ground.
    EXPECT_NEAR(cone.position.y, ground + 0.33f, 0.015f);
    EXPECT_GT(std::fabs(cone.orientation.w), 0.999f);
    // Fell for about 0.45 s and bounced before lying still.
    EXPECT_GT(ticks, int((0.45f + 0.55f) / tick));
}

TEST_F(PropStep, AFloatingPropNeverSleeps) {
    const float sea = waterLevel(WaterKind::Sea);
    // A spot on the sea where waterAt reports valid water, checked before stepping.
    Prop& crate = placeProp(*game, PropCrate, {2.6f, sea, 597.0f});
    ASSERT_TRUE(waterAt(crate.position, game->clock).valid);
    // 8 × 120 ticks is 8 s at the rate that makes 600 ticks 5 s.
    for (int i = 0; i < 8 * 120; ++i) {
        step(0);
        ASSERT_EQ(crate.asleep, 0) << "tick " << i;
    }
    // It stays partly submerged and within 1.5 m of sea level.
    EXPECT_GE(crate.submersion, 0.02f);
    EXPECT_NEAR(crate.position.y, sea, 1.5f);
}

TEST_F(PropStep, ACrateHitHardBurstsIntoSixteenChips) {
    Prop& crate = placeProp(*game, PropCrate, openStreet);
    const Vec3 at = crate.position;
    // A traffic car at 25 m/s whose nose has just entered the crate's +z face.
    proxies[1] = dvtest::carProxy(at + Vec3{0, -0.42f, 0.42f + 2.15f - 0.05f}, 0, 25);
    // Links the proxy to traffic car 0.
    proxies[1].trafficIndex = 0;
    // The spark ring's cursor only grows, and the burst must advance it by exactly 16.
    const uint64_t cursor = game->ringNext.sparks;
    const int serial = game->crashSound.serial;
    step(2);
    EXPECT_EQ(crate.active, 0);
    EXPECT_EQ(game->counters[Counter::propsBroken], 1);
    ASSERT_EQ(game->ringNext.sparks, cursor + 16);
    EXPECT_EQ(game->crashSound.serial, serial + 1);
    EXPECT_FLOAT_EQ(game->crashSound.strength, 0.55f);
    EXPECT_LT(distance(game->crashSound.position, at), 0.75f);
    const PropKind& kind = propKind(PropCrate);
    // Ring entries are found by the cursor modulo sparkRingSize. Each chip must have the crate's
    // material, start at age 0, live 1.1 to 2.4 s and start within the crate's half width in x.
    // Its colour is the crate's times one shade from 0.75 to 1.15, the same on x and y.
    for (uint64_t n = cursor; n < cursor + 16; ++n) {
        const Spark& s = game->sparks[size_t(n % sparkRingSize)];
        EXPECT_EQ(s.kind, kind.material);
        EXPECT_EQ(s.age, 0.0f);
        EXPECT_GE(s.life, 1.1f);
        EXPECT_LT(s.life, 2.4f);
        EXPECT_LE(std::fabs(s.position.x - at.x), kind.halfExtents.x);
        float shade = s.colour.x / kind.colour.x;
        EXPECT_GE(shade, 0.75f);
        EXPECT_LT(shade, 1.15f);
        EXPECT_NEAR(s.colour.y / kind.colour.y, shade, 1e-4f);
    }
}

TEST_F(PropStep, ABarrierPushesBackOnThePlayersCar) {
    Prop& barrier = placeProp(*game, PropBarrier, openStreet);
    Transform& pose = *game->entities.transform(game->entities.playerVehicleId);
    Vehicle& car = *game->entities.vehicle(game->entities.playerVehicleId);
    car = Vehicle{};
    car.speed = 10;
    // Heading 0 faces -z: the nose 3 cm into the barrier's +z side.
    pose.heading = pose.previousHeading = 0;
    // 0.26 m plus the car's half length, less 3 cm, leaves the nose 3 cm into the barrier, with
    // the car 0.42 m below the barrier's centre.
    pose.position = pose.previousPosition = Vec3{openStreet.x, barrier.position.y - 0.42f, barrier.position.z} +
                                             Vec3{0, 0, 0.26f + halfLength(car.type) - 0.03f};
    // The proxy is built from the player's pose and vehicle, and the checks below read the
    // response from car.
    proxies[0] = makeVehicleProxy(pose, car);
    const int serial = game->crashSound.serial;
    step(1);
    const float dv = std::hypot(car.speed - 10, car.lateralSpeed);
    // Much heavier than the car: the car loses most of its speed at once.
    EXPECT_LT(car.speed, 10 - 4.0f);
    EXPECT_NEAR(car.lateralSpeed, 0, 0.05f);
    EXPECT_EQ(car.hitThisTick, 1);
    EXPECT_EQ(game->crashSound.serial, serial + 1);
    EXPECT_EQ(game->crashSound.position, pose.position);
    // The speed falls by more than 4 with almost no lateral speed, so dv > 4 and 0.22 × dv + 0.12
    // > 1; the expected strength is therefore clamped to 1.
    EXPECT_NEAR(game->crashSound.strength, clamp(0.22f * dv + 0.12f, 0.0f, 1.0f), 0.01f);
    // The barrier is pushed the way the car was going, toward −z.
    EXPECT_LT(barrier.velocity.z, -1.0f);
}

TEST_F(PropStep, OnlyPathVehiclesHitHardAreFrightened) {
    struct Case {
        const char* name;
        uint8_t kind;
        float speed;
        bool path;
        bool frightened;
    };
    const Case cases[] = {
        {"path vehicle into a skip", PropSkip, 10, true, true},
        {"path vehicle nudging a cone", PropCone, 1, true, false},
        {"traffic car into a skip", PropSkip, 10, false, false},
    };
    for (const Case& c : cases) {
        clearProps(*game);
        game->pathVehicles[0] = PathVehicle{};
        game->trafficCars[0] = TrafficCar{};
        Prop& p = placeProp(*game, c.kind, openStreet);
        const float h = propKind(c.kind).halfExtents.y;
        const float depth = propKind(c.kind).halfExtents.z;
        // Nose 3 cm into the prop's +z face and level with its base, using the same 2.15 m as the
        // crate test; the next line links the proxy to either path vehicle 0 or traffic car 0.
        proxies[1] = dvtest::carProxy(p.position + Vec3{0, -h, depth + 2.15f - 0.03f}, 0, c.speed);
        (c.path ? proxies[1].pathIndex : proxies[1].trafficIndex) = 0;
        step(2);
        const PathVehicle& v = game->pathVehicles[0];
        EXPECT_EQ(v.shock >= 0.7f, c.frightened) << c.name;
        // Frightening also adds damage of at least 900/60000 = 0.015, with damage capped at 1.
        EXPECT_EQ(v.vehicle.damage >= 900.0f / 60000, c.frightened) << c.name;
        EXPECT_LE(v.vehicle.damage, 1.0f) << c.name;
        // Vehicles other than the player's car are never slowed by props.
        EXPECT_EQ(game->trafficCars[0].vehicle.speed, 0.0f) << c.name;
        // In every case the prop is still pushed toward −z.
        EXPECT_GT(dot(p.velocity, Vec3{0, 0, -1}), 0.0f) << c.name;
    }
}

TEST_F(PropStep, APropLeavingTheMapIsRemoved) {
    struct Case {
        const char* name;
        Vec3 position;
        Vec3 velocity;
        bool stays;
    };
    const Case cases[] = {
        {"over x = 2229", {2229.99f, 30, 0}, {5, 0, 0}, false},
        {"over z = -2229", {0, 30, -2229.99f}, {0, 0, -5}, false},
        {"near the edge, inside", {2228, 30, 0}, {0.5f, 0, 0}, true},
    };
    for (const Case& c : cases) {
        clearProps(*game);
        Prop& p = placeProp(*game, PropTyre, c.position);
        // Sets the exact coordinates again after placing, 30 m up, so each case starts at its own
        // edge point.
        p.position = c.position;
        p.velocity = c.velocity;
        step(0);
        // Both outward cases start beyond 2229 on x or beyond −2229 on z and are removed; the slow
        // prop at 2228 stays.
        EXPECT_EQ(p.active == 1, c.stays) << c.name;
    }
}

TEST_F(PropStep, ASleepingPropIsMovedOnlyOnceAFastPropWakesIt) {
    struct Case {
        float speed;
        bool moves;
    };
    for (Case c : {Case{0.3f, false}, Case{3.0f, true}}) {
        clearProps(*game);
        Prop& drum = placeProp(*game, PropDrum, openStreet, 0, true);
        const Vec3 rest = drum.position;
        // A crate 10 cm up and 1.5 cm into the drum's +x side (shallow enough
        // that pushing it out does not make it fast), moving toward the drum.
        Prop& crate = placeProp(*game, PropCrate, rest + Vec3{0.3f + 0.42f - 0.015f, 0.1f, 0.05f});
        // At 0.3 m/s the contact leaves the drum asleep and in place, while at 3 m/s it wakes the
        // drum and moves it in the same step.
        crate.velocity = {-c.speed, 0, 0};
        step(0);
        EXPECT_EQ(drum.asleep == 0, c.moves) << c.speed;
        EXPECT_EQ(drum.position != rest, c.moves) << c.speed;
    }
}

}
}
