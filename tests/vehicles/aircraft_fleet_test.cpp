/*
 * Tests the aircraft fleet on one shared game: the new-game layout from fleetTable, who may board
 * which aircraft, the break-up of a crash into pieces, the loss of a wing, the damage a pilot
 * takes and the sweep of a hull box through pedestrians. SetUp respawns the fleet, switches career
 * mode off, zeroes the clock and clears every pedestrian, and some tests call it again between
 * cases. TearDownTestSuite respawns the fleet once more before the shared teardown, so the suites
 * that follow start from a parked fleet.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/game.h"
#include "core/ground.h"
#include "core/tick.h"
#include "support/shared_game.h"
#include "vehicles/aircraft.h"
#include "vehicles/aircraft_steps.h"
#include "vehicles/vehicles.h"

using namespace dv;

namespace {


// Sums the active flags, which hold 0 or 1.
int activePieces(const Aircraft& a) {
    int n = 0;
    for (const AircraftPiece& p : a.pieces) n += p.active;
    return n;
}

class AircraftFleet : public dvtest::SharedGameTest<AircraftFleet> {
protected:
    void SetUp() override {
        spawnAircraftFleet(*game);
        game->career.enabled = 0;
        game->clock = 0.0f;
        for (Pedestrian& p : game->pedestrians.slots) p.active = 0;
    }
    static void TearDownTestSuite() {
        spawnAircraftFleet(*game);
        SharedGameTest::TearDownTestSuite();
    }
    static Aircraft& slot(int i) { return game->aircraft[size_t(i)]; }
    // Slot 0 over the apron, h metres up, flying level along -z.
    static Aircraft& trainerAt(float speed, float h) {
        Aircraft& a = slot(0);
        // Position and previous position are set alike, so the aircraft has not moved before its
        // first step.
        a.position = a.previousPosition = a.homePosition + Vec3{0.0f, groundHeight(a.homePosition) + h, 0.0f};
        a.velocity = {0.0f, 0.0f, -speed};
        a.landed = 0;
        return a;
    }
};

}

// Slots 0 to 7 are parked and active, and the rest are reserve. Every slot is landed and fully
// fuelled, at its home position raised by its type's gear height.
TEST_F(AircraftFleet, NewGameParksEightAndHoldsFourInReserve) {
    for (int i = 0; i < aircraftCount; ++i) {
        const Aircraft& a = slot(i);
        const FleetSlot& f = fleetTable[size_t(i)];
        EXPECT_EQ(a.active, i < 8 ? 1 : 0) << i;
        EXPECT_EQ(a.landed, 1);
        EXPECT_EQ(a.fuel, 1.0f);
        EXPECT_EQ(a.type, f.type);
        EXPECT_EQ(a.position, (f.home + Vec3{0.0f, aircraftType(f.type).gearHeight, 0.0f}));
        EXPECT_EQ(a.heading, f.heading);
    }
    // -1 means no aircraft is being flown.
    EXPECT_EQ(game->pilotedAircraft, -1);
}

TEST_F(AircraftFleet, BoardsWithinSevenMetresOfTheFuselageLine) {
    const Aircraft& a = slot(0);
    // Beside the fuselage (heading 0: right is +x) and beyond its tail.
    const Vec3 beside = a.homePosition + Vec3{0.0f, 0.0f, 1.0f};
    const Vec3 behind = a.position + Vec3{0.0f, 0.0f, 0.4f * aircraftType(0).length};
    struct Case {
        Vec3 point;
        int slot;
    } cases[] = {
        {beside + Vec3{-6.9f, 0, 0}, 0},
        {beside + Vec3{-7.1f, 0, 0}, -1},
        {behind + Vec3{0, 0, 6.9f}, 0},
        {behind + Vec3{0, 0, 7.1f}, -1},
        {beside + Vec3{-3.0f, 5.5f, 0}, -1}, // too far above
    };
    // The radius is 7 m. 6.9 m from the fuselage line lies inside it and 7.1 m outside, both
    // beside the fuselage and past the tail; 5.5 m above is refused even though it is only 3 m
    // across.
    for (const Case& c : cases) EXPECT_EQ(findEnterableAircraft(*game, c.point, 7.0f, false), c.slot) << c.point.x;

    // Neither a wreck nor a rolling aircraft is offered.
    slot(0).velocity = {0, 0, -2.5f};
    EXPECT_EQ(findEnterableAircraft(*game, beside + Vec3{-3.0f, 0, 0}, 7.0f, false), -1);
    slot(0).velocity = {};
    crashAircraft(*game, slot(0), {0, 1, 0});
    EXPECT_EQ(findEnterableAircraft(*game, beside + Vec3{-3.0f, 0, 0}, 7.0f, false), -1);
}

TEST_F(AircraftFleet, HangarJetsAreLockedInCareerModeWhileAtHome) {
    Aircraft& jet = slot(5);
    // At ground level, 1.55 m to the left of the seat (heading pi/2: left is -z).
    const Vec3 seat = jet.homePosition + Vec3{0.17f * aircraftType(3).length, 0.0f, 0.0f};
    EXPECT_NEAR(distance(aircraftExitPoint(jet, -1), seat + Vec3{0, 0, -1.55f}), 0.0f, 1e-3f);
    const Vec3 door = aircraftExitPoint(jet, -1) + Vec3{0.0f, 0.0f, -1.0f};
    // A point 1 m further out from the exit point still finds slot 5.
    EXPECT_EQ(findEnterableAircraft(*game, door, 7.0f, false), 5);
    game->career.enabled = 1;
    // In career mode the jet at home is refused, unless the last argument is true.
    EXPECT_EQ(findEnterableAircraft(*game, door, 7.0f, false), -1);
    EXPECT_EQ(findEnterableAircraft(*game, door, 7.0f, true), 5);
    EXPECT_TRUE(isParkedAtHome(jet));

    // Away from its parking spot it can always be boarded.
    jet.homePosition.x += 100.0f;
    EXPECT_FALSE(isParkedAtHome(jet));
    EXPECT_EQ(findEnterableAircraft(*game, door, 7.0f, false), 5);
}

TEST_F(AircraftFleet, BreakUpPiecesFollowSpeedAndWings) {
    struct Case {
        float speed;
        bool leftWing;
        int pieces;
    } cases[] = {
        {30.0f, true, 18},  // severity 0.47: the always pieces and both wings
        {46.0f, true, 27},  // 0.72 itself still leaves the last one out
        {47.0f, true, 28},
        {47.0f, false, 25}, // the left wing's three go with it
    };
    for (const Case& c : cases) {
        // Resetting first means every case crashes an intact trainer with no pieces out yet.
        SetUp();
        Aircraft& a = trainerAt(c.speed, 40.0f);
        a.leftWing = c.leftWing;
        crashAircraft(*game, a, {0, 1, 0});
        EXPECT_EQ(a.wrecked, 1);
        EXPECT_EQ(activePieces(a), c.pieces) << c.speed << " " << c.leftWing;
        // The wreck waits 40 s before it may respawn.
        EXPECT_EQ(a.respawnTimer, 40.0f);
        // Exactly two of the first three pieces are heavy.
        EXPECT_EQ(a.pieces[0].heavy + a.pieces[1].heavy + a.pieces[2].heavy, 2);
        // A wreck does not crash twice.
        crashAircraft(*game, a, {0, 1, 0});
        EXPECT_EQ(activePieces(a), c.pieces);
    }
}

// A crash from 3 m clears the piloted slot and starts the message and fire timers. Then 20 s of
// steps at 120 ticks a second let every flying piece come to rest.
TEST_F(AircraftFleet, CrashFreesThePilotAndPiecesComeToRest) {
    Aircraft& a = trainerAt(40.0f, 3.0f);
    game->pilotedAircraft = 0;
    crashAircraft(*game, a, {0, 1, 0});
    EXPECT_EQ(game->pilotedAircraft, -1);
    EXPECT_EQ(game->powerUps.airCrashMessageTimer, 6.0f);
    EXPECT_EQ(a.wreckFireTimer, 9.0f);
    for (int k = 0; k < 120 * 20; ++k) {
        stepAircraft(*game, 0, emptyInput(0.0f), false, tickSeconds);
        game->clock += tickSeconds;
    }
    for (const AircraftPiece& p : a.pieces) {
        if (!p.active) continue;
        EXPECT_EQ(p.resting, 1);
        EXPECT_TRUE(std::isfinite(p.position.y));
        // Resting pieces lie on the ground or above it, within 1 cm.
        EXPECT_GE(p.position.y, groundHeight(p.position) - 0.01f);
    }
    // After those 20 s the fire timer stands at 4, not 9 − 20.
    EXPECT_NEAR(a.wreckFireTimer, 4.0f, 1e-3f);
}

TEST_F(AircraftFleet, TornWingBecomesAPieceOnce) {
    Aircraft& a = trainerAt(40.0f, 200.0f);
    detachWing(*game, a, true);
    // Tearing the same wing a second time changes nothing.
    detachWing(*game, a, true);
    EXPECT_EQ(a.leftWing, 0);
    EXPECT_EQ(a.rightWing, 1);
    EXPECT_EQ(activePieces(a), 1);
    // The wing flies off to the left, and the aircraft trails smoke.
    EXPECT_LT(a.pieces[0].position.x, a.position.x);
    // The torn wing sets the smoke timer to 6 s.
    EXPECT_EQ(a.wreckFireTimer, 6.0f);
}

// Damage never takes health below 6, as in 40 − 34 = 6 at 100 m/s. A pilot already at 5 takes
// nothing. At 10 m/s water cuts the damage from 33 to 18.
TEST(PilotCrashDamage, NeverLeavesLessThanSixHealth) {
    struct Case {
        float speed;
        bool water;
        float health, damage;
    } cases[] = {
        {10.0f, false, 150.0f, 33.0f},
        {10.0f, true, 150.0f, 18.0f},
        {100.0f, false, 40.0f, 34.0f},
        {50.0f, false, 5.0f, 0.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(pilotCrashDamage(c.speed, c.water, c.health), c.damage);
}

TEST(HullSweep, BoxRunningIntoAStandingPersonHitsAtTheEntry) {
    // A box 1 m deep moving 2 m forward (-z) into a person standing 2 m
    // ahead of its centre.
    static std::array<Pedestrian, pedestrianSlotCount> people{};
    // Person 3 is the only candidate; every other slot stays zeroed.
    Pedestrian& p = people[3];
    p.position = p.previousPosition = {0.0f, 0.0f, -2.0f};
    p.heading = p.previousHeading = 0.4f;
    std::array<PedestrianHit, pedestrianSlotCount> hits{};
    std::array<Vec3, pedestrianSlotCount> velocities{};
    const int32_t candidates[] = {3};
    const Mat3 level = basisFromYawPitchRoll(0, 0, 0);
    HullSweep sweep{level, level, {0, 0.85f, 0}, {0, 0.85f, -2.0f}, candidates, people, hits, velocities, 0.5f};
    sweepHullBox(sweep, {}, {1.0f, 1.0f, 0.5f}, 0.0f);
    const PedestrianHit& hit = hits[3];
    EXPECT_EQ(hit.pedestrian, 3);
    // The grown front face (0.5 + 0.3) meets the person at 1.2 m of 2.
    EXPECT_NEAR(hit.fraction, 0.6f, 1e-5f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-5f);
    EXPECT_NEAR(hit.impactSpeed, 4.0f, 1e-4f);
    // The person is given 4 m/s along the box's direction of travel, -z.
    EXPECT_NEAR(velocities[3].z, -4.0f, 1e-4f);
    EXPECT_EQ(hit.position, p.position);
    EXPECT_NEAR(hit.heading, 0.4f, 1e-6f);

    // Moving away from the person strikes nothing.
    std::array<PedestrianHit, pedestrianSlotCount> none{};
    HullSweep away{level, level, {0, 0.85f, -1.0f}, {0, 0.85f, 1.0f}, candidates, people, none, velocities, 0.5f};
    sweepHullBox(away, {}, {1.0f, 1.0f, 0.5f}, 0.0f);
    // With no hit, the hit record keeps its zero impact speed.
    EXPECT_EQ(none[3].impactSpeed, 0.0f);
}
