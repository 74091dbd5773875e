// The ticket desks, the scripted flight and the party shuttle.
#include <gtest/gtest.h>

#include <cmath>

#include "core/control_input.h"
#include "core/game.h"
#include "core/ground.h"
#include "core/tick.h"
#include "gameplay/gameplay.h"
#include "gameplay/sequence_paths.h"
#include "support/shared_game.h"

namespace {

using dv::Game;
using dv::SequenceState;
using dv::Vec3;

// Each test starts from SetUp's reset: the world reloaded, the career enabled with 500 money, no
// supplies or cargo and the dirty flag clear, an empty sequence, no wanted stars, and the player
// at the city flight desk.
class AirportTravelTest : public dvtest::SharedGameTest<AirportTravelTest> {
protected:
    void SetUp() override {
        game->resetWorld(0);
        dv::Career& c = game->career;
        c.enabled = 1;
        c.money = 500;
        c.supplies = 0;
        c.cargo.fill(0);
        c.dirty = 0;
        game->sequence = dv::ScriptedSequence{};
        game->wanted.stars = 0;
        standAt(dv::flightDeskSites[0]);
    }

    static void standAt(Vec3 p) {
        dv::Transform& body = *game->entities.transform(game->entities.playerCharacterId);
        // A positive y is used as given, which keeps a player on the airliner stairs. Otherwise
        // the ground height is sampled from 50 m above the point. Setting previousPosition too
        // leaves no movement between the two poses.
        body.position = body.previousPosition = {p.x, p.y > 0 ? p.y : dv::groundHeight({p.x, 50, p.z}), p.z};
    }
    static Vec3 player() { return game->entities.transform(game->entities.playerCharacterId)->position; }

    // Runs only tickPlaceInteractions, not a full tick, with an input holding just confirm and
    // cancel, and returns its result unchanged.
    static bool step(bool confirm = false, float dt = dv::tickSeconds, bool cancel = false) {
        dv::ControlInput in;
        in.confirm = confirm;
        in.cancel = cancel;
        return dv::tickPlaceInteractions(*game, in, dt);
    }

    // Ticks until the state changes; the seconds it lasted.
    static float lasts(SequenceState state) {
        const float start = game->clock;
        // The loop stops after 2400 steps, 20 s at 120 ticks per second, so a state that never
        // ends fails the checks rather than hanging. The clock difference gives how long the state
        // lasted.
        for (int i = 0; i < 120 * 20 && game->sequence.state == state; ++i) step();
        return game->clock - start;
    }
};

TEST_F(AirportTravelTest, TicketCostsExactly150AndTheReturnIsFree) {
    struct Case {
        int32_t money;
        bool returnFlight;
        SequenceState after;
        int32_t moneyAfter;
        uint8_t dirty;
        int32_t message;
    };
    // Exactly 150 buys the outbound ticket, leaving 0 and setting dirty. 149 is refused with
    // message 1 and no charge. The return desk boards with no money at all and leaves dirty clear.
    const Case cases[] = {
        {150, false, SequenceState::Boarding, 0, 1, 0},
        {149, false, SequenceState::None, 149, 0, 1},
        {0, true, SequenceState::Boarding, 0, 0, 0},
    };
    for (const Case& c : cases) {
        game->sequence = dv::ScriptedSequence{};
        game->sequence.islandAccess = 1;
        game->career.money = c.money;
        game->career.dirty = 0;
        standAt(dv::flightDeskSites[c.returnFlight ? 1 : 0]);
        // The first press only opens the desk; the second press, two steps later, answers it.
        EXPECT_TRUE(step(true));
        ASSERT_EQ(game->sequence.state, SequenceState::TicketDesk);
        EXPECT_EQ(game->sequence.returnFlight, c.returnFlight ? 1 : 0);
        const float clock = game->clock;
        EXPECT_TRUE(step()) << "the desk waits for an answer";
        EXPECT_EQ(game->clock, clock) << "and the clock stands still meanwhile";
        EXPECT_TRUE(step(true));
        EXPECT_EQ(game->sequence.state, c.after) << c.money;
        EXPECT_EQ(game->career.money, c.moneyAfter);
        EXPECT_EQ(game->career.dirty, c.dirty);
        EXPECT_EQ(game->sequence.messageId, c.message);
    }
    // Cancel closes the desk.
    game->sequence = dv::ScriptedSequence{};
    standAt(dv::flightDeskSites[0]);
    step(true);
    step(false, dv::tickSeconds, true);
    EXPECT_EQ(game->sequence.state, SequenceState::None);
}

TEST_F(AirportTravelTest, DesksAndStairsOpenOnlyWhereTheyStand) {
    struct Case {
        const char* what;
        Vec3 at;
        bool access;
        bool opens;
        uint8_t returnFlight;
    };
    const Vec3 city = dv::airports[0], island = dv::airports[1];
    // Each case places the player and presses once. The second case sits 5.6 m across the city
    // desk, just out of reach, and the stairs count only high enough up: 2.3 m and 1.7 m open,
    // while 0.9 m and the foot of the stairs do not.
    const Case cases[] = {
        {"city desk", dv::flightDeskSites[0] + Vec3{5.4f, 0, 0}, false, true, 0},
        {"beside the city desk", dv::flightDeskSites[0] + Vec3{0, 0, 5.6f}, false, false, 0},
        {"city stairs, 2.3 m up", {city.x + 6, 2.3f, city.z - 15}, false, true, 0},
        {"city stairs, 0.9 m up", {city.x + 9, 0.9f, city.z - 15}, false, false, 0},
        {"foot of the city stairs", {city.x + 10.65f, 0, city.z - 15}, false, false, 0},
        // Standing on the public airstrip clears the player in the same tick.
        {"island desk, cleared on arrival", dv::flightDeskSites[1], false, true, 1},
        {"island desk", dv::flightDeskSites[1] + Vec3{0, 0, 6.2f}, true, true, 1},
        {"island stairs, 1.7 m up", {island.x + 7, 1.7f, island.z - 15}, true, true, 1},
    };
    for (const Case& c : cases) {
        game->sequence = dv::ScriptedSequence{};
        game->sequence.islandAccess = c.access;
        // Cases with a height are placed directly, so the player is not snapped down to the ground
        // below the stairs.
        if (c.at.y > 0) {
            dv::Transform& body = *game->entities.transform(game->entities.playerCharacterId);
            body.position = body.previousPosition = c.at;
        } else {
            standAt(c.at);
        }
        EXPECT_EQ(step(true), c.opens) << c.what;
        EXPECT_EQ(game->sequence.state == SequenceState::TicketDesk, c.opens) << c.what;
        EXPECT_EQ(game->sequence.returnFlight, c.returnFlight) << c.what;
    }
    // Nothing without the press, and nothing outside a career.
    game->sequence = dv::ScriptedSequence{};
    standAt(dv::flightDeskSites[0]);
    EXPECT_FALSE(step());
    game->career.enabled = 0;
    EXPECT_FALSE(step(true));
}

TEST_F(AirportTravelTest, OutboundFlightRunsItsTimedStatesAndClearsThePlayerForTheIsland) {
    game->career.supplies = dv::SoldierUniform;
    game->career.cargo[1] = 825;
    // Two presses open the desk and then buy the ticket out of the 500 money.
    step(true);
    step(true);
    ASSERT_EQ(game->sequence.state, SequenceState::Boarding);
    struct Leg {
        SequenceState state;
        float seconds;
    };
    const Leg legs[] = {{SequenceState::Boarding, 5.5f},
                        {SequenceState::Takeoff, 5.4f},
                        {SequenceState::Cruise, 8.4f},
                        {SequenceState::Landing, 4.1f}};
    for (const Leg& l : legs) {
        ASSERT_EQ(game->sequence.state, l.state);
        const float took = lasts(l.state);
        EXPECT_GE(took, l.seconds - 1e-3f) << int(l.state);
        // A state ends on the first step at or past its length, so it may last up to one tick
        // longer.
        EXPECT_LE(took, l.seconds + dv::tickSeconds + 1e-3f) << int(l.state);
    }
    // The player was moved to the island gate when the aircraft took off.
    const Vec3 gate = dv::airportGatePoint(false);
    EXPECT_FLOAT_EQ(player().x, 849);
    EXPECT_FLOAT_EQ(player().z, 1696);
    ASSERT_EQ(game->sequence.state, SequenceState::WaitToLeave);
    // 600 steps are 5 s without a press.
    for (int i = 0; i < 600; ++i) step();
    EXPECT_EQ(game->sequence.state, SequenceState::WaitToLeave) << "waits for the press for ever";
    step(true);
    EXPECT_EQ(game->sequence.state, SequenceState::Disembarking);
    const float took = lasts(SequenceState::Disembarking);
    // After about 2.25 s the player stands on the ground at the island gate, facing half pi. The
    // access, uniform and cargo flags come out set, matching the uniform supply and cargo given at
    // the start.
    EXPECT_NEAR(took, 2.25f, dv::tickSeconds + 1e-3f);
    EXPECT_EQ(game->sequence.state, SequenceState::None);
    EXPECT_FLOAT_EQ(player().x, gate.x);
    EXPECT_FLOAT_EQ(player().y, dv::groundHeight({gate.x, 50, gate.z}));
    EXPECT_FLOAT_EQ(game->entities.transform(game->entities.playerCharacterId)->heading, 1.5707964f);
    EXPECT_EQ(game->sequence.islandAccess, 1);
    EXPECT_EQ(game->sequence.uniformOn, 1);
    EXPECT_EQ(game->sequence.carryingCargo, 1);

    // Dying clears the island flags, and so does the return flight.
    game->sequence.compoundEntered = 1;
    // A cruise is forced while the player is dead, to check that death drops the sequence and
    // clears the island flags.
    game->sequence.state = SequenceState::Cruise;
    game->down.kind = dv::DownKind::Died;
    step();
    EXPECT_EQ(game->sequence.state, SequenceState::None);
    EXPECT_EQ(game->sequence.islandAccess + game->sequence.uniformOn + game->sequence.compoundEntered, 0);
    game->down.kind = dv::DownKind::NotDown;
}

TEST_F(AirportTravelTest, AirlinerPoses) {
    dv::ScriptedSequence s;
    const Vec3 city = dv::airports[0], island = dv::airports[1];
    struct Case {
        SequenceState state;
        bool returnFlight;
        float t;
        Vec3 position;
        float heading;
    };
    // The float nearest to pi / 2.
    const float halfPi = 1.5707964f;
    const Case cases[] = {
        {SequenceState::Boarding, false, 1, {city.x, 3.4f, city.z}, 0},
        {SequenceState::Takeoff, false, 0, {city.x, 3.4f, city.z}, 0},
        {SequenceState::Takeoff, false, 5.4f, {city.x + 346, 3.4f + 72, -1765}, halfPi},
        {SequenceState::Takeoff, true, 1.3f, {island.x + 0, 3.4f, 1668}, halfPi},
        {SequenceState::Cruise, false, 2.79f, {420 + 370 * 2.79f / 2.8f, 130 + 42 * 2.79f / 2.8f, -1690 + 270 * 2.79f / 2.8f}, 0},
        {SequenceState::Cruise, false, 2.8f, {1335, 235, -780}, 0},
        {SequenceState::Cruise, false, 5.6f, {1585, 152, 1180}, 0},
        {SequenceState::Landing, false, 0, {island.x + 236, 3.4f + 43, 1668}, -halfPi},
        {SequenceState::Landing, true, 4.1f, {city.x, 3.4f, city.z}, 0},
        {SequenceState::WaitToLeave, false, 0, {island.x, 3.4f, island.z}, 0},
    };
    for (const Case& c : cases) {
        s.state = c.state;
        s.returnFlight = c.returnFlight;
        s.stateTime = c.t;
        const dv::AirlinerPose p = dv::airlinerPathPoint(s);
        EXPECT_NEAR(p.position.x, c.position.x, 0.01f) << int(c.state) << " " << c.t;
        EXPECT_NEAR(p.position.y, c.position.y, 0.01f) << int(c.state) << " " << c.t;
        EXPECT_NEAR(p.position.z, c.position.z, 0.01f) << int(c.state) << " " << c.t;
        // Cruise headings are not checked; every other case checks the heading too.
        if (c.state != SequenceState::Cruise) {
            EXPECT_NEAR(p.heading, c.heading, 1e-4f) << int(c.state) << " " << c.t;
        }
    }
    // Passengers queue in rows of five and end at the door.
    s = dv::ScriptedSequence{};
    s.state = SequenceState::Boarding;
    // At the start of boarding, passenger 6 stands 17.3 m along x from the door. After 10 s the
    // passenger reaches the door at the airliner's 3.4 m height.
    const Vec3 first = dv::boardingPassengerPoint(s, 6);
    EXPECT_NEAR(first.x, city.x + 3.1f + 14 + 3.3f, 1e-3f);
    EXPECT_NEAR(first.z, city.z - 15 - 2.4f + 1.18f, 1e-3f);
    s.stateTime = 10;
    const Vec3 door = dv::boardingPassengerPoint(s, 6);
    EXPECT_NEAR(door.x, city.x + 3.1f, 1e-3f);
    EXPECT_NEAR(door.y, 3.4f, 1e-3f);
}

TEST_F(AirportTravelTest, PartyShuttleNeedsNoWantedStars) {
    game->sequence.islandAccess = 1;
    standAt({872, 0, 1707 + 5.3f});
    game->wanted.stars = 1;
    // One wanted star refuses the shuttle and shows message 2 for 3.4 s.
    EXPECT_FALSE(step(true));
    EXPECT_EQ(game->sequence.messageId, 2);
    EXPECT_FLOAT_EQ(game->sequence.messageTimer, 3.4f);
    game->wanted.stars = 0;
    EXPECT_TRUE(step(true));
    ASSERT_EQ(game->sequence.state, SequenceState::PartyShuttle);
    // The ride lasts about 7 s. The player is then left at (958, 1745.6), with traffic car 42
    // beside at (956, 1744).
    const float took = lasts(SequenceState::PartyShuttle);
    EXPECT_NEAR(took, 7, dv::tickSeconds + 1e-3f);
    EXPECT_FLOAT_EQ(player().x, 958);
    EXPECT_FLOAT_EQ(player().z, 1745.6f);
    const dv::Transform& car = game->trafficCars[42].transform;
    EXPECT_NEAR(car.position.x, 956, 0.01f);
    EXPECT_NEAR(car.position.z, 1744, 0.01f);
}

}
