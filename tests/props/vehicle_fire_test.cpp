/*
 * Tests vehicle burning, explosions and fire heat on one shared game. Each case resets the world,
 * clears props, puts a freshly initialised player car on the open street and the player on foot 6
 * m behind it. Time only moves through burn, which advances the clock and calls
 * burnVehiclesAndApplyHeat one 1/120 s tick at a time. Results are read from the counters, props,
 * pedestrians, traffic cars, the player's heat and smokeNext, whose growth counts puffs written
 * into the smoke ring. The last test checks heatAt alone on an empty StaticWorld.
 */
#include "support/shared_game.h"
#include <gtest/gtest.h>

#include <cmath>

#include "core/ground.h"
#include "props/prop_support.h"
#include "water/water.h"

namespace dv {
namespace {

using dvtest::openStreet;
using dvtest::tick;

// The player's car stands on the open street facing -z; the player stands on
// foot 6 m behind it unless a test moves him.
class VehicleFire : public dvtest::SharedGameTest<VehicleFire> {
protected:
    // Tests call SetUp again inside their case loops, so every case starts from the same car,
    // player and empty props.
    void SetUp() override {
        game->resetWorld(0);
        game->wetness = 0;
        dvtest::clearProps(*game);
        Vehicle fresh;
        initVehicle(fresh);
        // Copying a whole new Vehicle drops any health, burn time, fuse hold or wreck state left
        // by an earlier case.
        car() = fresh;
        carPose() = Transform{};
        // Setting previousPosition too keeps interpolation from seeing a jump from the old spot.
        carPose().position = carPose().previousPosition = openStreet;
        person().inVehicle = 0;
        standPlayer(openStreet + Vec3{0, 0, 6});
    }
    // The world is reset once more so the shared game leaves this suite without burning cars or
    // placed props.
    static void TearDownTestSuite() {
        game->resetWorld(0);
        dvtest::SharedGameTest<VehicleFire>::TearDownTestSuite();
    }

    Vehicle& car() { return *game->entities.vehicle(game->entities.playerVehicleId); }
    Transform& carPose() { return *game->entities.transform(game->entities.playerVehicleId); }
    Character& person() { return *game->entities.character(game->entities.playerCharacterId); }
    void standPlayer(Vec3 at) {
        Transform& t = *game->entities.transform(game->entities.playerCharacterId);
        t.position = t.previousPosition = at;
    }
    // The clock moves before each call, so anything the fire code reads from the clock sees the
    // new tick.
    void burn(int ticks) {
        for (int i = 0; i < ticks; ++i) {
            game->clock += tick;
            burnVehiclesAndApplyHeat(*game, tick);
        }
    }
    // A traffic car moved to a point beside the blast.
    Vehicle& trafficAt(int i, Vec3 at) {
        // initVehicle clears damage from earlier cases, so an untouched traffic car stays at full
        // health (the far car is expected at exactly 100).
        TrafficCar& t = game->trafficCars[size_t(i)];
        initVehicle(t.vehicle);
        t.transform.position = t.transform.previousPosition = at;
        return t.vehicle;
    }
    // A walking pedestrian written straight into a slot.
    void placePedestrian(int i, Vec3 at) {
        Pedestrian& p = game->pedestrians.slots[size_t(i)];
        p = Pedestrian{};
        p.active = 1;
        p.position = p.previousPosition = at;
    }
};

TEST_F(VehicleFire, DamagedEnginesSmokeFasterTheLowerTheirHealth) {
    struct Case {
        float health;
        int puffsIn10s; // 1.77 puffs/s at 29, 9.23 at 1, none at 30
    };
    // The counts follow from the rates over 1200 ticks, which is 10 s: 1.77 × 10 = 17.7 gives 17
    // puffs and 9.23 × 10 = 92.3 gives 92. At health 30 no puffs come, and the car never catches
    // fire at any of these healths.
    for (Case c : {Case{29, 17}, Case{1, 92}, Case{30, 0}}) {
        car().health = c.health;
        // Zeroing the accumulator keeps a fraction carried over from the previous case from adding
        // one more puff.
        car().puffAccumulator = 0;
        const uint64_t before = game->smokeNext;
        burn(1200);
        EXPECT_EQ(game->smokeNext - before, uint64_t(c.puffsIn10s)) << c.health;
        EXPECT_EQ(car().burning, 0) << c.health;
    }
}

TEST_F(VehicleFire, AScheduledExplosionComesAfterItsDelayAtMostFiveSeconds) {
    struct Case {
        float delay;
        int ticks; // until the explosion
    };
    // Both cases fit a burn time that starts at 5 minus the delay, not below 0, and climbs to 5 s.
    // Delay 0 therefore explodes on the first tick, and delay 7 is cut to the full 5 s, 600 ticks
    // at 120 per second.
    for (Case c : {Case{0, 1}, Case{7, 600}}) {
        SetUp();
        scheduleVehicleExplosion(car(), c.delay);
        EXPECT_EQ(car().health, 0.0f);
        EXPECT_EQ(car().burnTime, std::max(5 - c.delay, 0.0f));
        const int fires = game->counters[Counter::carFires];
        int ticks = 0;
        // The cap of 700 ticks ends the loop if the car never explodes.
        while (!car().destroyed && ticks < 700) {
            burn(1);
            ++ticks;
            EXPECT_EQ(car().burning, 1);
        }
        EXPECT_NEAR(ticks, c.ticks, 1) << c.delay;
        EXPECT_EQ(game->counters[Counter::carFires], fires + 1);
        EXPECT_EQ(game->counters[Counter::explosions], 1);
    }
}

TEST_F(VehicleFire, AHeldFuseBurnsForeverAndTheBoatNeverBurns) {
    // A delay of 3 starts the burn time at 2. With the fuse held it stops at 4.5 and the car never
    // explodes.
    scheduleVehicleExplosion(car(), 3);
    car().fuseHold = 1;
    burn(1200);
    EXPECT_EQ(car().burning, 1);
    EXPECT_EQ(car().burnTime, 4.5f);
    EXPECT_EQ(car().destroyed, 0);

    SetUp();
    // A speedboat ignores the schedule and keeps its health of 20. Even at health 0 it neither
    // burns, explodes nor smokes over 900 ticks.
    car().type = speedboatType;
    car().health = 20;
    scheduleVehicleExplosion(car(), 0);
    EXPECT_EQ(car().health, 20.0f);
    car().health = 0;
    const uint64_t puffs = game->smokeNext;
    burn(900);
    EXPECT_EQ(car().burning, 0);
    EXPECT_EQ(car().destroyed, 0);
    EXPECT_EQ(game->smokeNext, puffs);
}

// Each kind of victim is placed just inside and just outside the 8.5 m edge, measured from a
// centre 0.85 m above the car's base.
TEST_F(VehicleFire, TheBlastReachesEightAndAHalfMetresFromItsCentre) {
    const Vec3 base = openStreet;
    const Vec3 centre = base + Vec3{0, 0.85f, 0};
    // Props: asleep on either side of the edge.
    Prop& inside = dvtest::placeProp(*game, PropDrum, base, 0, true);
    inside.position = centre + Vec3{8.5f, 0, 0};
    Prop& outside = dvtest::placeProp(*game, PropDrum, base + Vec3{0, 0, 20}, 0, true);
    outside.position = centre + Vec3{0, 0, 8.6f};
    // People: the body's centre 0.9 m above the feet.
    placePedestrian(0, centre + Vec3{-8.5f, -0.9f, 0});
    placePedestrian(1, centre + Vec3{0, -0.9f, -8.6f});
    // Vehicles: the blast takes 55 health at its centre, falling to 0 at 8.5 m.
    Vehicle& halfway = trafficAt(0, base + Vec3{4.25f, 0, 0});
    Vehicle& far = trafficAt(1, base + Vec3{0, 0, 8.6f});
    Vehicle& boat = trafficAt(2, base + Vec3{0.5f, 0, 0});
    boat.type = speedboatType;
    // The boat starts at 20 and is expected to drop only to 1.
    boat.health = 20;
    const uint64_t puffs = game->smokeNext;

    explodeVehicle(*game, carPose(), car(), false);
    EXPECT_EQ(car().destroyed, 1);
    EXPECT_EQ(car().windscreenBroken, 1);
    EXPECT_EQ(car().detachedParts & 0x7b00u, 0x7b00u);
    EXPECT_EQ(game->counters[Counter::explosions], 1);
    // One explosion throws 44 puffs. The next test compares two such sets of puffs.
    EXPECT_EQ(game->smokeNext - puffs, 44u);

    EXPECT_EQ(inside.asleep, 0);
    EXPECT_EQ(outside.asleep, 1);
    EXPECT_EQ(game->pedestrians.slots[0].down, 1);
    EXPECT_TRUE(game->pedRagdolls[0].has_value());
    EXPECT_EQ(game->pedestrians.slots[1].down, 0);
    EXPECT_FALSE(game->pedRagdolls[1].has_value());
    EXPECT_NEAR(halfway.health, 72.5f, 1e-4f);
    EXPECT_GT(halfway.dents[0], 0.0f);
    EXPECT_EQ(far.health, 100.0f);
    EXPECT_EQ(boat.health, 1.0f);

    // A wreck does not explode again.
    explodeVehicle(*game, carPose(), car(), false);
    // The second call on the wreck leaves the explosions count at one.
    EXPECT_EQ(game->counters[Counter::explosions], 1);
}

TEST_F(VehicleFire, TwoExplosionsInOneTickThrowDifferentFireballs) {
    Vehicle& other = trafficAt(3, openStreet + Vec3{40, 0, 0});
    const uint64_t first = game->smokeNext;
    explodeVehicle(*game, carPose(), car(), false);
    explodeVehicle(*game, game->trafficCars[3].transform, other, false);
    int same = 0;
    // Each fireball's puffs are taken relative to their own centre, the two centres 40 m apart.
    // Fewer than three matching offsets out of 44 means the second fireball does not repeat the
    // first.
    for (uint64_t i = 0; i < 44; ++i) {
        const SmokePuff& a = game->smokePuffs[size_t((first + i) % smokePuffRingSize)];
        const SmokePuff& b = game->smokePuffs[size_t((first + 44 + i) % smokePuffRingSize)];
        if (a.position - openStreet == b.position - (openStreet + Vec3{40, 0, 0})) ++same;
    }
    EXPECT_LT(same, 3);
}

TEST_F(VehicleFire, AWreckBurnsTenSecondsAndSmokesUntilThirtyTwo) {
    explodeVehicle(*game, carPose(), car(), false);
    int flames = 0, smoke = 0;
    uint64_t last = game->smokeNext;
    auto count = [&] {
        for (; last < game->smokeNext; ++last)
            (game->smokePuffs[size_t(last % smokePuffRingSize)].isFire ? flames : smoke) += 1;
    };
    // 1190 ticks is just under 10 s, so all of this is within the ten-second fire.
    burn(1190);
    count();
    EXPECT_GT(flames, 20);
    EXPECT_GT(smoke, 100);
    // These 20 ticks carry the run past the 10 s mark. The next 2640 ticks (22 s) reach about 32.1
    // s, and only smoke may appear in them.
    burn(20);
    flames = 0;
    last = game->smokeNext;
    burn(2640);
    count();
    EXPECT_EQ(flames, 0);
    EXPECT_GT(smoke, 0);
    const uint64_t after = game->smokeNext;
    // Two more seconds past 32 s must add no puff at all.
    burn(240);
    EXPECT_EQ(game->smokeNext, after);
}

// The player stands 1 m from the engine of a burning car: the dry heat there
// is (1 - 0.45 / 2.8)^2.
TEST_F(VehicleFire, HeatFallsWithRainAndStopsUnderWater) {
    // 0.45 / 2.8 ≈ 0.161, so the dry heat is about 0.839² ≈ 0.704. Full rain (wetness 1) is
    // expected to give 0.76 of that.
    const float dry = std::pow(1 - 0.45f / 2.8f, 2.0f);
    struct Case {
        float wetness;
        bool underWater;
        float heat;
    };
    // A point of open sea well below the surface.
    Vec3 sea;
    // The scan walks z = −2100 in 150 m steps and takes the first valid water sample whose ground
    // lies more than 10 m below the surface. The car then goes 6 m under that surface.
    for (float x = -2100; x < 2100 && sea == Vec3{}; x += 150) {
        const WaterSample w = waterAt({x, 0, -2100}, 0);
        if (w.valid && groundHeight({x, 0, -2100}) < w.height - 10) sea = {x, w.height - 6, -2100};
    }
    ASSERT_FALSE(sea == Vec3{});
    for (Case c : {Case{0, false, dry}, Case{1, false, 0.76f * dry}, Case{0, true, 0}}) {
        SetUp();
        const Vec3 at = c.underWater ? sea : openStreet;
        carPose().position = at;
        game->wetness = c.wetness;
        car().health = 0;
        // Health 0 with a burn time of 1 makes the car burn for this one tick without exploding.
        car().burnTime = 1;
        // The engine is 1.45 m ahead and 0.95 m up; the heat point 0.95 m up.
        standPlayer(at + Vec3{0, 0, -2.45f});
        burn(1);
        EXPECT_NEAR(person().heat, c.heat, 1e-4f) << c.wetness << " " << c.underWater;
    }
}

TEST(Heat, FadesWithDistanceAndAWallStopsIt) {
    auto world = std::make_unique<StaticWorld>();
    const Vec3 fire{10, 1, 10};
    EXPECT_FLOAT_EQ(heatAt(*world, fire, 1, fire + Vec3{0.5f, 0, 0}), 1.0f);
    // The expectations fit a squared falloff that is full out to 0.55 m and ends at 3.35 m. At
    // 1.95 m that gives 1 − 1.4 / 2.8 = 0.5, squared 0.25. At 0.5 m it is capped at 1, and at 3.36
    // m it is 0.
    EXPECT_FLOAT_EQ(heatAt(*world, fire, 1, fire + Vec3{1.95f, 0, 0}), 0.25f);
    EXPECT_EQ(heatAt(*world, fire, 1, fire + Vec3{3.36f, 0, 0}), 0.0f);
    // A 0.1 m slab 1 m out on +x blocks the heat on that side, while the same distance on −x still
    // gets 0.25.
    world->addCollider({fire + Vec3{1, -1, -1}, fire + Vec3{1.1f, 2, 1}});
    EXPECT_EQ(heatAt(*world, fire, 1, fire + Vec3{1.95f, 0, 0}), 0.0f);
    EXPECT_FLOAT_EQ(heatAt(*world, fire, 1, fire + Vec3{-1.95f, 0, 0}), 0.25f);
}

}
}
