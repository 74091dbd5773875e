/*
 * Checks how crash impacts damage a car and tear parts off it. A shared game is reset to world 0
 * before each test, and the fixture's car is hit through applyCrashDamage with a fixed pose, a
 * contact normal, a contact point and an impact speed. The tests cover the damage threshold, the
 * cap and floors on health loss, which parts tear off for a given spot and force, and the glass
 * chips that shattered lamps write into the spark ring. They also cover torn parts entering the
 * car-part ring and the detached-part counter. Each table case assigns Vehicle{} first, so dents
 * and torn parts never carry over from an earlier case.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/shared_game.h"
#include "vehicles/vehicles.h"

using namespace dv;

namespace {

// Fixture holding one car and its pose. Its helpers aim hits at that car and read back the game's
// part ring and counters.
class CrashDamage : public dvtest::SharedGameTest<CrashDamage> {
protected:
    // Each test relies on the reset leaving the part counter at zero, since BoatLosesNoParts
    // expects counted() to be 0.
    void SetUp() override { game->resetWorld(0); }

    // A car at the origin facing -z (forward (0, 0, -1), right (1, 0, 0)).
    Transform pose;
    // Default-constructed car; tests that expect torn parts set type 1 first.
    Vehicle car;

    // Struck at the front centre, pushed back.
    void headOn(float speed) { hit({0, 0, 1}, {0, 0.5f, -2.2f}, speed); }
    // Passes {0, 0, -speed} as the car's velocity, which is forward along -z at the impact speed,
    // and passes the same speed again as the impact strength.
    void hit(Vec3 normal, Vec3 point, float speed) {
        applyCrashDamage(*game, car, pose, {0, 0, -speed}, normal, point, speed);
    }
    // Counts the occupied slots of the car-part ring by summing each slot's active flag.
    int partsInRing() const {
        int n = 0;
        for (const CarPart& p : game->carParts) n += p.active;
        return n;
    }
    // This counter goes up once for every part torn, lamps included, even when no ring slot is
    // filled.
    int counted() const { return game->counters[Counter::detachedParts]; }
};

// The threshold lies between 1.44 and 1.45. At 1.45 the shake is 0.038 * 1.45 + 0.14 = 0.1951 and
// the ride velocity is 0.023 * 1.45 = 0.03335. Only dents[0] moves, because the hit lands on the
// front.
TEST_F(CrashDamage, NothingBelowTheThresholdThenDamageHealthAndDentFromIt) {
    headOn(1.44f);
    EXPECT_EQ(car.damage, 0.0f);
    EXPECT_EQ(car.health, 100.0f);
    EXPECT_EQ(car.shake, 0.0f);
    headOn(1.45f);
    EXPECT_NEAR(car.damage, 0.0201f, 1e-4f);
    EXPECT_NEAR(100.0f - car.health, 0.685f, 2e-4f);
    EXPECT_NEAR(car.dents[0], 0.0315f, 1e-4f);
    EXPECT_EQ(car.dents[1] + car.dents[2] + car.dents[3], 0.0f);
    EXPECT_NEAR(car.shake, 0.038f * 1.45f + 0.14f, 1e-5f);
    EXPECT_NEAR(car.rideVelocity, 0.023f * 1.45f, 1e-6f);
    EXPECT_EQ(car.detachedParts, 0u);
}

// Table of health outcomes: a loss of at most 62 points, a 0.4 share of it with the shield, a
// floor of zero and a kept point for the boat.
TEST_F(CrashDamage, HealthLossCapsShieldsAndFloors) {
    struct Case {
        const char* what;
        float speed;
        int type;
        bool destroyed;
        bool playerCarWithIronSkin;
        float startHealth;
        float expectedHealth;
    };
    // At 31.5 the loss already reaches the cap of 62, the same as at 40. The iron-skin case loses
    // 0.4 * 62 = 24.8, leaving 75.2.
    const Case cases[] = {
        {"capped at 62", 40, 1, false, false, 100, 38},
        {"just over the cap speed", 31.5f, 1, false, false, 100, 38},
        {"iron skin takes 0.4 of it", 40, 1, false, true, 100, 100 - 0.4f * 62},
        {"never below zero", 40, 1, false, false, 30, 0},
        {"a destroyed car keeps its health", 20, 1, true, false, 0, 0},
        {"the boat keeps one point", 40, speedboatType, false, false, 30, 1},
    };
    for (const Case& c : cases) {
        // The shield case must hit the player's own vehicle entity, because the fixture's car is
        // not that vehicle and the shield does not cover it.
        Vehicle& target = c.playerCarWithIronSkin ? *game->entities.vehicle(game->entities.playerVehicleId) : car;
        target = Vehicle{};
        target.type = c.type;
        target.destroyed = c.destroyed;
        target.health = c.startHealth;
        game->powerUps.ironSkin = c.playerCarWithIronSkin ? 10.0f : 0.0f;
        // The velocity here is zero, so the health loss follows the speed argument alone.
        applyCrashDamage(*game, target, pose, {}, {0, 0, 1}, {0, 0.5f, -2.2f}, c.speed);
        EXPECT_NEAR(target.health, c.expectedHealth, 1e-3f) << c.what;
        // A dent is made even when health does not change, as in the destroyed-car case.
        EXPECT_GT(target.dents[0], 0.0f) << c.what;
    }
    // The iron skin protects only the player's own car.
    car = Vehicle{};
    // The shield is active here, but the fixture's car still drops to 38, the same as an
    // unshielded car.
    game->powerUps.ironSkin = 10.0f;
    headOn(40);
    EXPECT_NEAR(car.health, 38, 1e-3f);
    // Clears the shield so that nothing later in the shared game sees it.
    game->powerUps.ironSkin = 0;
}

// Even a 40 m/s head-on hit tears nothing from the boat and leaves the counter at zero.
TEST_F(CrashDamage, BoatLosesNoParts) {
    car.type = speedboatType;
    headOn(40);
    EXPECT_EQ(car.detachedParts, 0u);
    EXPECT_EQ(counted(), 0);
}

TEST_F(CrashDamage, PartsTornByWhereAndHowHardTheHitIs) {
    struct Case {
        const char* what;
        Vec3 normal;
        Vec3 point;
        float speed;
        uint32_t parts;
    };
    // The car's right is +x, so the front corner at x 0.8 loses only the right headlamp. Side hits
    // at z -0.4 take the mirror on that side, while z 1.8 is too far back to take anything. A
    // faster hit adds the bumper, and at 15 m/s from behind the boot lid goes too.
    const Case cases[] = {
        {"head-on centre, 5 m/s", {0, 0, 1}, {0, 0.5f, -2.2f}, 5, HeadlampLeft | HeadlampRight},
        {"head-on centre, 13 m/s", {0, 0, 1}, {0, 0.5f, -2.2f}, 13, HeadlampLeft | HeadlampRight | BumperFront},
        {"front corner, 5 m/s", {0, 0, 1}, {0.8f, 0.5f, -2.2f}, 5, HeadlampRight},
        {"left side just behind the front, 6 m/s", {1, 0, 0}, {-0.9f, 0.5f, -0.4f}, 6, MirrorLeft},
        {"right side just behind the front, 6 m/s", {-1, 0, 0}, {0.9f, 0.5f, -0.4f}, 6, MirrorRight},
        {"right side far back, 6 m/s", {-1, 0, 0}, {0.9f, 0.5f, 1.8f}, 6, 0},
        {"rear centre, 6 m/s", {0, 0, -1}, {0, 0.5f, 2.2f}, 6, TailLampLeft | TailLampRight},
        {"rear centre, 15 m/s", {0, 0, -1}, {0, 0.5f, 2.2f}, 15, TailLampLeft | TailLampRight | BumperRear | BootLid},
        {"left door at 14 m/s", {1, 0, 0}, {-0.9f, 0.5f, -1.0f}, 14, MirrorLeft | DoorLeft},
    };
    for (const Case& c : cases) {
        // A fresh car for each case, so no earlier dent brings a bumper closer to its limit.
        car = Vehicle{};
        car.type = 1;
        hit(c.normal, c.point, c.speed);
        EXPECT_EQ(car.detachedParts, c.parts) << c.what;
    }
}

TEST_F(CrashDamage, RepeatedKnocksTearTheBumperOnceTheDentPassesItsLimit) {
    car.type = 1;
    int knocks = 0;
    // The cap of 40 knocks ends the loop if the bumper never tears.
    while (!isPartDetached(car, BumperFront) && knocks < 40) {
        // At 4 m/s no lamp breaks, which is why the bumper ends up the only part torn.
        headOn(4);
        ++knocks;
        if (!isPartDetached(car, BumperFront)) {
            // While the bumper holds, the front dent stays within its 0.62 limit.
            EXPECT_LE(car.dents[0], 0.62f);
        }
    }
    // Each knock dents by 4 / 46; the eighth passes 0.62.
    EXPECT_EQ(knocks, 8);
    EXPECT_EQ(car.detachedParts, uint32_t(BumperFront));
}

// A 5 m/s head-on hit breaks both headlamps. They become 18 chips in the spark ring, nine for each
// lamp, and one glass sound each, but no entry in the part ring.
TEST_F(CrashDamage, LampsShatterIntoChipsInTheSparkRingAndLeaveNoPart) {
    car.type = 1;
    const int serial = game->glassSound.glass.serial;
    const uint64_t cursor = game->ringNext.sparks;
    headOn(5);
    EXPECT_EQ(game->ringNext.sparks - cursor, 18u);
    EXPECT_EQ(game->glassSound.glass.serial, serial + 2);
    EXPECT_EQ(partsInRing(), 0);
    EXPECT_EQ(counted(), 2);
    // The spark cursor only grows, so each chip's slot is its cursor value modulo sparkRingSize.
    for (uint64_t i = cursor; i < cursor + 18; ++i) {
        const Spark& s = game->sparks[size_t(i % sparkRingSize)];
        EXPECT_EQ(s.kind, sparkKindLampGlass);
        EXPECT_NEAR(s.colour.x, 0.8f, 1e-6f);
        EXPECT_GE(s.size.x, 0.05f);
        EXPECT_LE(s.size.x, 0.1f);
        EXPECT_EQ(s.size.y, 0.012f);
        EXPECT_GE(s.life, 0.8f);
        EXPECT_LE(s.life, 1.7f);
        EXPECT_GE(s.spin, 6.0f);
        EXPECT_LE(s.spin, 18.0f);
        // Thrown upward.
        EXPECT_GE(s.velocity.y, 1.6f);
        EXPECT_LE(s.velocity.y, 4.8f);
        EXPECT_EQ(s.position, s.previousPosition);
        // At the front of the car, in front of the body centre.
        EXPECT_LT(s.position.z, -1.8f);
    }
    // The same crash from the same ring cursor throws the same chips.
    const Spark first = game->sparks[size_t(cursor % sparkRingSize)];
    // Rewinds the cursor and rebuilds the car, so that the same crash writes into the same slot
    // again for comparison.
    game->ringNext.sparks = cursor;
    car = Vehicle{};
    car.type = 1;
    headOn(5);
    const Spark again = game->sparks[size_t(cursor % sparkRingSize)];
    EXPECT_EQ(again.velocity, first.velocity);
    EXPECT_EQ(again.size, first.size);
}

// Torn parts go into the car-part ring in the order they are detached: the wheel in slot 0, the
// right door in 1, the bonnet in 2 and the rear bumper in 3.
TEST_F(CrashDamage, TornPartsJoinTheRingOnceAndTheOldestMakesWay) {
    car.type = 1;
    car.paint = {0.5f, 0.25f, 0.1f};
    // Detaching the same wheel twice adds only one ring entry and one count.
    detachVehiclePart(*game, car, pose, WheelFrontLeft, {0, 0, -10}, {0, 0, 1}, 0.5f);
    detachVehiclePart(*game, car, pose, WheelFrontLeft, {0, 0, -10}, {0, 0, 1}, 0.5f);
    EXPECT_EQ(partsInRing(), 1);
    EXPECT_EQ(counted(), 1);
    const CarPart& wheel = game->carParts[0];
    // The wheel gets material 7 and mass 24, and its colour is 0.045 rather than the paint's 0.5.
    EXPECT_EQ(wheel.material, 7);
    EXPECT_EQ(wheel.mass, 24.0f);
    EXPECT_EQ(wheel.partBit, int32_t(WheelFrontLeft));
    EXPECT_NEAR(wheel.colour.x, 0.045f, 1e-6f);
    // At the front left of the body, flying on with the car and upward.
    EXPECT_LT(wheel.position.x, 0.0f);
    EXPECT_LT(wheel.position.z, 0.0f);
    EXPECT_LT(wheel.velocity.z, 0.0f);
    EXPECT_GT(wheel.velocity.y, 0.0f);
    // The part's orientation must be a unit quaternion.
    const Quat q = wheel.orientation;
    EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f);

    detachVehiclePart(*game, car, pose, DoorRight, {}, {-1, 0, 0}, 0.5f);
    detachVehiclePart(*game, car, pose, Bonnet, {}, {0, 0, 1}, 0.5f);
    detachVehiclePart(*game, car, pose, BumperRear, {}, {0, 0, -1}, 0.5f);
    // Losing the right door sets lostDoorSide to +1.
    EXPECT_EQ(car.doorLost, 1);
    EXPECT_EQ(car.lostDoorSide, 1.0f);
    EXPECT_EQ(car.bonnetLost, 1);
    // The door takes the car's paint, while the rear bumper, with material 4, gets colour 0.4
    // instead.
    EXPECT_EQ(game->carParts[1].material, 3);
    EXPECT_EQ(game->carParts[3].material, 4);
    EXPECT_NEAR(game->carParts[3].colour.x, 0.4f, 1e-6f);
    EXPECT_EQ(game->carParts[1].colour, car.paint);

    // Fill the ring with doors of fresh cars: the 49th part overwrites the first.
    for (int i = 4; i < 49; ++i) {
        // Each door comes from a fresh car, so DoorLeft is never already torn and every call adds
        // a part. After 49 parts, slot 0 has been overwritten while slot 1 still holds the right
        // door, so the ring holds 48.
        Vehicle other;
        detachVehiclePart(*game, other, pose, DoorLeft, {}, {1, 0, 0}, 0.5f);
    }
    EXPECT_EQ(partsInRing(), carPartRingSize);
    EXPECT_EQ(game->carParts[0].partBit, int32_t(DoorLeft));
    EXPECT_EQ(game->carParts[1].partBit, int32_t(DoorRight));
    // The counter keeps counting past the ring's size, so it reaches 49 even though only 48 parts
    // are held.
    EXPECT_EQ(counted(), 49);

    // A value that names no single part tears nothing.
    Vehicle other;
    // Neither an empty mask nor a mask of two parts tears anything, and neither is counted.
    detachVehiclePart(*game, other, pose, 0, {}, {1, 0, 0}, 0.5f);
    detachVehiclePart(*game, other, pose, DoorLeft | DoorRight, {}, {1, 0, 0}, 0.5f);
    EXPECT_EQ(other.detachedParts, 0u);
    EXPECT_EQ(counted(), 49);
}

}
