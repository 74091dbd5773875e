// The trip start of a career benchmark: the player on foot at the city
// airport and the flight sequence at boarding.
#include <gtest/gtest.h>

#include "app/app_run.h"
#include "core/game.h"
#include "core/ground.h"
#include "support/shared_game.h"

namespace {

// Fixture on the shared game whose SetUp puts the player in the car at a known pose and fills
// every sequence field with a nonzero leftover, so a test can tell a reset field from one left
// alone.
class TripStartTest : public dvtest::SharedGameTest<TripStartTest> {
protected:
    // A player in the car and a sequence with leftovers in every field.
    void SetUp() override {
        // Setting inVehicle to 1 is what isPlayerInVehicle reports back as true in the second
        // test.
        game->entities.character(game->entities.playerCharacterId)->inVehicle = 1;
        dv::Transform* body = game->entities.transform(game->entities.playerCharacterId);
        body->position = {10, 0, 20};
        // The previous position differs from the current one, so a start that moved only the
        // current one would fail the check below.
        body->previousPosition = {11, 0, 21};
        dv::ScriptedSequence& s = game->sequence;
        // Cleared first, so only the fields set below are nonzero.
        s = dv::ScriptedSequence{};
        s.state = dv::SequenceState::WaitToLeave;
        s.stateTime = 3;
        s.messageTimer = 1;
        s.returnFlight = s.islandAccess = s.uniformOn = s.carryingCargo = s.compoundEntered = 1;
        s.guardSuspicion = 0.5f;
        s.gateTimers[2] = 4;
        s.climbPath[1] = {1, 2, 3};
        s.climbTime = s.dropTime = 2;
        s.messageId = 7;
    }

    // The one combination of options under which startTrip acts; the second test removes one
    // condition at a time from it.
    static dv::Options tripOptions() {
        dv::Options o;
        o.trip = true;
        o.career = true;
        o.benchmarkFrames = 400;
        return o;
    }
};

TEST_F(TripStartTest, PlayerOnFootAtTheAirportAndTheSequenceBoarding) {
    ASSERT_TRUE(dv::startTrip(*game, tripOptions(), true));
    const dv::Transform* body = game->entities.transform(game->entities.playerCharacterId);
    // The height is read from groundHeight at the same x and z, so the player is expected to stand
    // on the ground there.
    const dv::Vec3 expected{-282.8f, dv::groundHeight({-282.8f, 0.0f, -1699.0f}), -1699.0f};
    // Both are checked, since previousPosition would otherwise keep (11, 0, 21) from SetUp.
    for (dv::Vec3 p : {body->position, body->previousPosition}) {
        EXPECT_FLOAT_EQ(p.x, expected.x);
        EXPECT_FLOAT_EQ(p.y, expected.y);
        EXPECT_FLOAT_EQ(p.z, expected.z);
    }
    EXPECT_FALSE(game->isPlayerInVehicle());

    const dv::ScriptedSequence& s = game->sequence;
    EXPECT_EQ(s.state, dv::SequenceState::Boarding);
    // Every other field as a fresh sequence has it: zero.
    EXPECT_EQ(s.stateTime, 0);
    EXPECT_EQ(s.messageTimer, 0);
    EXPECT_EQ(s.returnFlight + s.islandAccess + s.uniformOn + s.carryingCargo + s.compoundEntered, 0);
    EXPECT_EQ(s.guardSuspicion, 0);
    for (float t : s.gateTimers) EXPECT_EQ(t, 0);
    for (dv::Vec3 p : s.climbPath) EXPECT_EQ(p.x + p.y + p.z, 0);
    EXPECT_EQ(s.climbTime + s.dropTime, 0);
    EXPECT_EQ(s.messageId, 0);
}

// Only a career benchmark with --trip starts the trip.
TEST_F(TripStartTest, NothingChangesOutsideACareerBenchmark) {
    struct Case {
        bool trip;
        int32_t frames;
        bool career;
    };
    // Each case removes one condition: no career, no benchmark frames (0), or no --trip.
    const Case cases[] = {{true, 400, false}, {true, 0, true}, {false, 400, true}};
    for (const Case& c : cases) {
        // Called again because the loop reuses one game, and each case must start from the same
        // dirty state.
        SetUp();
        dv::Options o = tripOptions();
        o.trip = c.trip;
        o.benchmarkFrames = c.frames;
        EXPECT_FALSE(dv::startTrip(*game, o, c.career));
        const dv::Transform* body = game->entities.transform(game->entities.playerCharacterId);
        // Every value checked here is one that SetUp wrote: a refused start leaves them all as
        // they were.
        EXPECT_EQ(body->position.x, 10);
        EXPECT_EQ(body->previousPosition.x, 11);
        EXPECT_TRUE(game->isPlayerInVehicle());
        EXPECT_EQ(game->sequence.state, dv::SequenceState::WaitToLeave);
        EXPECT_EQ(game->sequence.messageId, 7);
    }
}

}
