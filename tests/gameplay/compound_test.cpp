// The compound's rules: the outline, the gates and their credentials, island
// clearance and trespass, the place prompts, and guard takedowns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>

#include "core/control_input.h"
#include "core/game.h"
#include "core/ground.h"
#include "core/tick.h"
#include "gameplay/compound.h"
#include "gameplay/gameplay.h"
#include "gameplay/missions.h"
#include "gameplay/place_steps.h"
#include "gameplay/player_services.h"
#include "gameplay/sequence_paths.h"
#include "support/shared_game.h"

namespace {

using dv::Game;
using dv::SequenceState;
using dv::Vec3;

// Gate centres are read from the gate table, so the cases below follow it if a gate moves.
constexpr Vec3 serviceGate = dv::gateTable[dv::ServiceGate].position;
constexpr Vec3 truckGate = dv::gateTable[dv::TruckGate].position;
constexpr Vec3 checkpoint = dv::gateTable[dv::CheckpointGate].position;
constexpr Vec3 hangarGate = dv::gateTable[dv::HangarGate].position;
constexpr Vec3 keycardDoor = dv::gateTable[dv::KeycardDoor].position;
// A point on the wall where the climb prompt shows; pressing without the grappling hook gives the
// no-hook message.
constexpr Vec3 breach{32, 0, 1750};

// Fixture over the shared game, with helpers that place the player, seat them in a car, and run
// one tick of the place interactions.
class CompoundTest : public dvtest::SharedGameTest<CompoundTest> {
protected:
    // The game is shared, so this puts back every piece of state these tests change: world, career
    // (switched on), sequence, wanted stars, alarm, aircraft, aiming, pedestrians, ragdolls and
    // the character. Tests with several cases call it again themselves between cases.
    void SetUp() override {
        game->resetWorld(0);
        dv::resetCareer(game->career);
        game->career.enabled = 1;
        game->sequence = dv::ScriptedSequence{};
        // Cleared by default, so a player inside the compound is sent back only when a test takes
        // the clearance away.
        game->sequence.islandAccess = 1;
        game->wanted.stars = 0;
        game->sentinelBase.alarmTimer = 0;
        game->pilotedAircraft = -1;
        game->aiming = false;
        for (dv::Pedestrian& p : game->pedestrians.slots) p = dv::Pedestrian{};
        for (auto& body : std::span(game->pedRagdolls.get(), dv::pedestrianSlotCount)) body.reset();
        character() = dv::Character{};
        standAt({0, 0, 1700});
    }

    static dv::Character& character() { return *game->entities.character(game->entities.playerCharacterId); }
    static dv::Transform& body() { return *game->entities.transform(game->entities.playerCharacterId); }
    static dv::Vehicle& car() { return *game->entities.vehicle(game->entities.playerVehicleId); }

    static void standAt(Vec3 p, float heading = 0) {
        // The ground height is sampled from 50 m up at the point, so the player stands on whatever
        // surface lies there.
        dv::standPlayerAt(*game, {p.x, dv::groundHeight({p.x, 50, p.z}), p.z}, heading);
    }
    // In the player's car of a type at a point, at a speed.
    static void driveAt(Vec3 p, int type, float speed = 0) {
        standAt(p);
        character().inVehicle = 1;
        dv::Transform& t = *game->entities.transform(game->entities.playerVehicleId);
        // Both positions are set, so the car is placed outright rather than carried over from
        // where it was.
        t.position = t.previousPosition = body().position;
        car().type = type;
        car().speed = speed;
    }
    // Runs tickPlaceInteractions once with only confirm and crouch set. Its result is what the
    // trespass test reads as the player being sent back.
    static bool step(bool confirm = false, bool crouch = false, float dt = dv::tickSeconds) {
        dv::ControlInput in;
        in.confirm = confirm ? 1 : 0;
        in.crouch = crouch ? 1 : 0;
        return dv::tickPlaceInteractions(*game, in, dt);
    }
    static const dv::ScriptedSequence& seq() { return game->sequence; }
};

TEST_F(CompoundTest, InsideCountsOnlyEdgesStrictlyEastOfThePoint) {
    struct Case {
        float x, z;
        bool inside;
    };
    // Pairs a hair apart, such as 492.9 and 493, pin each edge down exactly.
    const Case cases[] = {
        {100, 1700, true},
        {-305, 1700, true},  // on the west edge: only the edge at x 493 counts
        {493, 1700, false},  // on the checkpoint edge: nothing lies east of it at this z
        {492.9f, 1700, true},
        {700, 1700, false},
        {0, 1500, false},
        {-200, 1900, false}, // the notch cut out of the north-west corner
        {0, 1900, true},
        {600, 1800, true},
        {600, 1700, false},
    };
    for (const Case& c : cases) EXPECT_EQ(dv::insideCompound({c.x, 0, c.z}), c.inside) << c.x << " " << c.z;
}

TEST_F(CompoundTest, AGateStaysOpenWhileThePlayerStandsInIt) {
    struct Case {
        int gate;
        float distance; // m east of the gate's centre
        bool held;
    };
    const Case cases[] = {
        {dv::ServiceGate, 4.2f, true},
        {dv::ServiceGate, 4.4f, false},
        {dv::CheckpointGate, 7.9f, true},
        {dv::CheckpointGate, 8.1f, false},
    };
    // Each case holds the timer at 1 and runs a 0.5 s step. Within 4.2 m of the service gate or
    // 7.9 m of the checkpoint, the timer stays at 1. Just beyond, at 4.4 or 8.1 m, it runs down by
    // the step to 0.5.
    for (const Case& c : cases) {
        game->sequence.gateTimers[size_t(c.gate)] = 1;
        game->world.setGateOpen(c.gate, true);
        standAt(dv::gateTable[size_t(c.gate)].position + Vec3{c.distance, 0, 0});
        step(false, false, 0.5f);
        EXPECT_FLOAT_EQ(seq().gateTimers[size_t(c.gate)], c.held ? 1.0f : 0.5f) << c.gate << " " << c.distance;
        // The timer is cleared and the gate shut before the next case.
        game->sequence.gateTimers[size_t(c.gate)] = 0;
        game->world.setGateOpen(c.gate, false);
    }
    // Run out away from the player, the gate's leaf comes down again.
    const Vec3 centre = serviceGate + Vec3{0, 0.1f, 0};
    // A 0.01 s timer runs out within the 0.5 s step and stops at 0 rather than going negative.
    // Once closed, the leaf blocks a capsule at the gate's centre, which it did not do while open.
    game->sequence.gateTimers[dv::ServiceGate] = 0.01f;
    game->world.setGateOpen(dv::ServiceGate, true);
    EXPECT_FALSE(game->world.overlapsCapsule(centre, 0.3f, 1.7f, false));
    standAt(serviceGate + Vec3{-30, 0, 0});
    step(false, false, 0.5f);
    EXPECT_EQ(seq().gateTimers[dv::ServiceGate], 0);
    EXPECT_TRUE(game->world.overlapsCapsule(centre, 0.3f, 1.7f, false));
}

TEST_F(CompoundTest, KeycardReachesTheNearestClosedGate) {
    struct Case {
        const char* what;
        Vec3 at;
        bool driving;
        int open; // a gate held open, -1 none
        int gate;
    };
    // The door takes the card from 6.2 m on foot but not from 6.4 m, and from 11.7 m when driving.
    // The hangar gate reaches 16.4 m on foot and the checkpoint 19.4 m driving. A gate already
    // open, or a point 4 m up, gets no gate, which is reported as -1.
    const Case cases[] = {
        {"door on foot, 6.2 m", keycardDoor + Vec3{0, 0, -6.2f}, false, -1, dv::KeycardDoor},
        {"door on foot, 6.4 m", keycardDoor + Vec3{0, 0, -6.4f}, false, -1, -1},
        {"door driving, 11.7 m", keycardDoor + Vec3{0, 0, -11.7f}, true, -1, dv::KeycardDoor},
        {"hangar on foot, 16.4 m", hangarGate + Vec3{16.4f, 0, 0}, false, -1, dv::HangarGate},
        {"checkpoint driving, 19.4 m", checkpoint + Vec3{-19.4f, 0, 0}, true, -1, dv::CheckpointGate},
        {"an open gate is out of reach", keycardDoor + Vec3{0, 0, -2}, false, dv::KeycardDoor, -1},
        {"4 m up", keycardDoor + Vec3{0, 4, -2}, false, -1, -1},
    };
    for (const Case& c : cases) {
        // All timers are cleared first, so only the case's held-open gate counts as open.
        game->sequence.gateTimers = {};
        if (c.open >= 0) game->sequence.gateTimers[size_t(c.open)] = 5;
        // Only the vehicle flag is set; the point tested is the case's own, not the player's.
        character().inVehicle = c.driving ? 1 : 0;
        EXPECT_EQ(dv::nearestKeycardDoor(*game, c.at), c.gate) << c.what;
    }
}

TEST_F(CompoundTest, TheKeycardOpensTheGateAndClearsThePlayer) {
    struct Case {
        Vec3 at;
        int gate;
        float seconds;
    };
    const Case cases[] = {
        {keycardDoor + Vec3{0, 0, -2}, dv::KeycardDoor, 15},
        {hangarGate + Vec3{3, 0, 0}, dv::HangarGate, 160},
    };
    // The card opens the door for 15 s and the hangar gate for 160 s and counts the compound as
    // entered. The press returns false because the player is not sent back.
    for (const Case& c : cases) {
        SetUp();
        // supplies is a set of bits, and here only the keycard is held.
        game->career.supplies = dv::MysteriousKeycard;
        standAt(c.at);
        EXPECT_EQ(dv::promptAtPlayer(*game), dv::PromptKeycard);
        EXPECT_FALSE(step(true));
        EXPECT_FLOAT_EQ(seq().gateTimers[size_t(c.gate)], c.seconds);
        EXPECT_EQ(seq().compoundEntered, 1);
        EXPECT_EQ(seq().messageId, dv::MessageKeycardAccepted);
        // The gate is shut again, so it does not stay open into the next case.
        game->world.setGateOpen(c.gate, false);
    }
    // Used without clearance, it clears the player quietly (the uniform worn
    // when owned) and still says the card was accepted.
    SetUp();
    game->sequence.islandAccess = 0;
    game->career.supplies = dv::MysteriousKeycard | dv::SoldierUniform;
    standAt(keycardDoor + Vec3{0, 0, -2});
    // Called directly at the player's position rather than through a press.
    dv::useKeycard(*game, body().position);
    EXPECT_EQ(seq().islandAccess, 1);
    EXPECT_EQ(seq().uniformOn, 1);
    EXPECT_EQ(seq().messageId, dv::MessageKeycardAccepted);
    game->world.setGateOpen(dv::KeycardDoor, false);
    // Without the keycard the door only says what it wants.
    SetUp();
    standAt(keycardDoor + Vec3{0, 0, -2});
    // The keycard prompt shows even without the card, and the press leaves the door's timer at 0.
    EXPECT_EQ(dv::promptAtPlayer(*game), dv::PromptKeycard);
    step(true);
    EXPECT_EQ(seq().messageId, dv::MessageNeedsKeycard);
    EXPECT_EQ(seq().gateTimers[dv::KeycardDoor], 0);
}

TEST_F(CompoundTest, TrespassersAreSentBackToTheCityAirport) {
    struct Case {
        const char* what;
        bool driving;
        bool access;
        float height; // above the ground
        bool sentBack;
    };
    const Case cases[] = {
        {"on foot", false, false, 0, true},
        {"in a car", true, false, 0, true},
        {"cleared", false, true, 0, false},
        {"2.6 m up", false, false, 2.6f, false},
    };
    // Each case stands or drives at (100, 1700), which is inside the compound, going 12 m/s when
    // in a car.
    for (const Case& c : cases) {
        SetUp();
        game->sequence.islandAccess = c.access;
        if (c.driving) driveAt({100, 0, 1700}, 0, 12);
        else standAt({100, 0, 1700});
        dv::Transform& pose = *game->playerTransform();
        pose.position.y += c.height;
        EXPECT_EQ(step(), c.sentBack) << c.what;
        if (!c.sentBack) {
            EXPECT_NE(seq().messageId, dv::MessageSentBack) << c.what;
            continue;
        }
        // A player sent back is out of any car and on the ground at (-282.8, -1699), with the
        // previous position moved too.
        EXPECT_EQ(seq().messageId, dv::MessageSentBack);
        EXPECT_EQ(character().inVehicle, 0);
        EXPECT_FLOAT_EQ(body().position.x, -282.8f);
        EXPECT_FLOAT_EQ(body().position.z, -1699);
        EXPECT_FLOAT_EQ(body().position.y, dv::groundHeight({-282.8f, 50, -1699}));
        EXPECT_EQ(body().previousPosition.x, body().position.x);
        // The car goes with the player, to x -272 at the same z, and stops.
        if (c.driving) {
            const dv::Transform& t = *game->entities.transform(game->entities.playerVehicleId);
            EXPECT_FLOAT_EQ(t.position.x, -272);
            EXPECT_FLOAT_EQ(t.position.z, -1699);
            EXPECT_EQ(car().speed, 0);
        }
    }
}

TEST_F(CompoundTest, ArrivingOnThePublicAirstripClearsThePlayer) {
    struct Case {
        float x, z;
        bool cleared;
    };
    // Zone A counts both bounds, zone B only its lower ones.
    const Case cases[] = {{501, 1643, true}, {1122, 1693, true}, {1119, 1700, false}, {748, 1628, true},
                          {900, 1802, false}, {900, 1801.9f, true}, {400, 1600, false}};
    // (1119, 1700) and (900, 1802) fall outside, while (900, 1801.9) falls inside. Arriving
    // cleared also puts the owned uniform on, and a player not cleared gets no message.
    for (const Case& c : cases) {
        SetUp();
        game->sequence.islandAccess = 0;
        // The uniform is owned so that the test can see it put on when the player is cleared.
        game->career.supplies = dv::SoldierUniform;
        standAt({c.x, 0, c.z});
        step();
        EXPECT_EQ(seq().islandAccess, c.cleared) << c.x << " " << c.z;
        EXPECT_EQ(seq().messageId, c.cleared ? dv::MessageArrivalCleared : 0) << c.x << " " << c.z;
        EXPECT_EQ(seq().uniformOn, c.cleared ? 1 : 0);
    }
}

TEST_F(CompoundTest, CredentialGatesOpenOrSayWhy) {
    struct Case {
        const char* what;
        Vec3 at;
        int vehicle; // -1 on foot
        float speed;
        bool uniform;
        bool crouch;
        int32_t prompt;
        int gate;    // opened, -1 none
        int32_t message;
    };
    // The service gate opens only to a crouched player. The truck gate opens only to vehicle type
    // 13, in uniform, at no more than 2.7 m/s either way, so -2.7 passes and 2.8 fails. The
    // checkpoint opens only to a uniform. The hangar stays locked until the compound is entered,
    // and the breach needs the hook.
    const Case cases[] = {
        {"service gate standing", serviceGate + Vec3{2, 0, 0}, -1, 0, false, false, dv::PromptServiceGate, -1,
         dv::MessageServiceStanding},
        {"service gate crouched", serviceGate + Vec3{2, 0, 0}, -1, 0, false, true, dv::PromptServiceGate,
         dv::ServiceGate, dv::MessageAccessGranted},
        {"truck gate in a car", truckGate + Vec3{0, 0, 4}, 0, 0, true, false, dv::PromptTruckGate, -1,
         dv::MessageTruckRefused},
        {"box truck at 2.8 m/s", truckGate + Vec3{0, 0, 4}, 13, 2.8f, true, false, dv::PromptTruckGate, -1,
         dv::MessageTruckRefused},
        {"box truck, no uniform", truckGate + Vec3{0, 0, 4}, 13, 0, false, false, dv::PromptTruckGate, -1,
         dv::MessageTruckRefused},
        {"box truck at 2.7 m/s", truckGate + Vec3{0, 0, 4}, 13, -2.7f, true, false, dv::PromptTruckGate,
         dv::TruckGate, dv::MessageAccessGranted},
        {"checkpoint without uniform", checkpoint + Vec3{12, 0, 0}, 0, 0, false, false, dv::PromptCheckpoint, -1,
         dv::MessageCheckpointRefused},
        {"checkpoint in uniform", checkpoint + Vec3{12, 0, 0}, 0, 0, true, false, dv::PromptCheckpoint,
         dv::CheckpointGate, dv::MessageAccessGranted},
        {"hangar before the compound", hangarGate + Vec3{4, 0, 0}, -1, 0, false, false, dv::PromptHangarGate, -1,
         dv::MessageHangarLocked},
        {"breach without the hook", breach + Vec3{0, 0, -1.5f}, -1, 0, false, false, dv::PromptClimb, -1,
         dv::MessageNoHook},
    };
    // Each gate's open time, by its index. Any gate a case does not open must keep a timer of 0.
    const float openFor[] = {15, 15, 160, 15, 6};
    for (const Case& c : cases) {
        SetUp();
        game->sequence.uniformOn = c.uniform;
        if (c.vehicle >= 0) driveAt(c.at, c.vehicle, c.speed);
        else standAt(c.at);
        // Crouch is set on the character here and is also sent as input with the press.
        if (c.crouch) character().crouch = 1;
        EXPECT_EQ(dv::promptAtPlayer(*game), c.prompt) << c.what;
        EXPECT_FALSE(step(true, c.crouch)) << c.what;
        EXPECT_EQ(seq().messageId, c.message) << c.what;
        for (int g = 0; g < dv::compoundGateCount; ++g)
            EXPECT_FLOAT_EQ(seq().gateTimers[size_t(g)], g == c.gate ? openFor[g] : 0.0f) << c.what << " gate " << g;
        // The compound counts as entered exactly when a gate opened.
        EXPECT_EQ(seq().compoundEntered, c.gate >= 0) << c.what;
        if (c.gate >= 0) game->world.setGateOpen(c.gate, false);
    }
    // The alarm shuts the checkpoint to a uniform.
    SetUp();
    game->sequence.uniformOn = 1;
    game->sentinelBase.alarmTimer = 5;
    driveAt(checkpoint + Vec3{12, 0, 0}, 0);
    step(true);
    EXPECT_EQ(seq().messageId, dv::MessageCheckpointRefused);
}

TEST_F(CompoundTest, TheMilitaryBusOpensTheCheckpointWithoutAPress) {
    game->sequence.uniformOn = 1;
    // Vehicle type 16, 23 m from the checkpoint at 5 m/s, in uniform, with no press at all.
    driveAt(checkpoint + Vec3{23, 0, 0}, 16, 5);
    EXPECT_FALSE(step());
    EXPECT_FLOAT_EQ(seq().gateTimers[dv::CheckpointGate], 6);
    EXPECT_EQ(seq().messageId, dv::MessageBusIdentified);
    EXPECT_EQ(seq().compoundEntered, 1);
    // Held open on every tick, announced only once.
    game->sequence.messageId = 0;
    step();
    EXPECT_FLOAT_EQ(seq().gateTimers[dv::CheckpointGate], 6);
    EXPECT_EQ(seq().messageId, 0);
    game->world.setGateOpen(dv::CheckpointGate, false);
    // Not without the uniform.
    SetUp();
    driveAt(checkpoint + Vec3{23, 0, 0}, 16, 5);
    step();
    EXPECT_EQ(seq().gateTimers[dv::CheckpointGate], 0);
}

TEST_F(CompoundTest, HangarAccessNeedsClearanceAndTheCompoundOrTheOperation) {
    const auto& table = dv::missionTable();
    // Takes the index of the last Operation mission in the table; the test needs at least one to
    // exist.
    int operation = -1;
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].kind == dv::MissionKind::Operation) operation = int(i);
    ASSERT_GE(operation, 0);
    struct Case {
        bool career, access, entered;
        int stage; // of the operation, -1 not running
        bool allowed;
    };
    // Outside a career the hangar is always allowed. In a career, clearance comes first, and then
    // either the compound entered or the operation running at stage 3 (stage 2 is not enough).
    const Case cases[] = {
        {false, false, false, -1, true}, {true, false, true, 3, false}, {true, true, false, -1, false},
        {true, true, true, -1, true},    {true, true, false, 2, false}, {true, true, false, 3, true},
    };
    for (const Case& c : cases) {
        game->career.enabled = c.career;
        game->sequence.islandAccess = c.access;
        game->sequence.compoundEntered = c.entered;
        game->career.activeMission = c.stage >= 0 ? operation : -1;
        // Stage is set to 0 when no operation runs, so it is never negative.
        game->career.stage = std::max(c.stage, 0);
        EXPECT_EQ(dv::hangarAccessAllowed(*game), c.allowed) << c.career << c.access << c.entered << c.stage;
    }
    // Put back so that a running operation does not carry into later tests.
    game->career.activeMission = -1;
}

TEST_F(CompoundTest, PromptsFollowThePlaceList) {
    struct Case {
        const char* what;
        Vec3 at;
        bool access;
        uint32_t supplies;
        int32_t prompt;
    };
    // The island flight desk needs clearance. By the hangar gate, holding the card turns the
    // prompt from the hangar's into the keycard's. The hook gives the climb prompt near the wall
    // at z 1546, and open ground shows nothing even with both items.
    const Case cases[] = {
        {"city desk", dv::flightDeskSites[0], false, 0, dv::PromptCityFlight},
        {"island desk", dv::flightDeskSites[1] + Vec3{0, 0, 6}, true, 0, dv::PromptReturnFlight},
        {"island desk uncleared", dv::flightDeskSites[1] + Vec3{0, 0, 6}, false, 0, dv::PromptNone},
        {"shuttle", {872, 0, 1707}, true, 0, dv::PromptShuttle},
        {"locker", {885, 0, 1727}, true, 0, dv::PromptLocker},
        {"keycard before the hangar", hangarGate + Vec3{4, 0, 0}, true, dv::MysteriousKeycard, dv::PromptKeycard},
        {"hook where the wall is near", {0, 0, 1546}, false, dv::GrapplingHook, dv::PromptClimb},
        {"keycard door", keycardDoor + Vec3{0, 0, -2}, true, 0, dv::PromptKeycard},
        {"open ground", {0, 0, 1700}, true, dv::MysteriousKeycard | dv::GrapplingHook, dv::PromptNone},
    };
    for (const Case& c : cases) {
        game->sequence.islandAccess = c.access;
        game->career.supplies = c.supplies;
        standAt(c.at);
        EXPECT_EQ(dv::promptAtPlayer(*game), c.prompt) << c.what;
    }
    // In any vehicle at the truck gate; at the checkpoint only when cleared.
    game->career.supplies = 0;
    // Vehicle type 3 is not the box truck, yet the truck gate prompt still shows.
    driveAt(truckGate + Vec3{0, 0, 9}, 3);
    EXPECT_EQ(dv::promptAtPlayer(*game), dv::PromptTruckGate);
    driveAt(checkpoint + Vec3{15, 0, 0}, 3);
    EXPECT_EQ(dv::promptAtPlayer(*game), dv::PromptCheckpoint);
    game->sequence.islandAccess = 0;
    EXPECT_EQ(dv::promptAtPlayer(*game), dv::PromptNone);
    // Nothing during a sequence, nor outside a career.
    game->sequence.islandAccess = 1;
    standAt(dv::flightDeskSites[0]);
    game->sequence.state = SequenceState::Cruise;
    EXPECT_EQ(dv::promptAtPlayer(*game), dv::PromptNone);
    game->sequence.state = SequenceState::None;
    game->career.enabled = 0;
    EXPECT_EQ(dv::promptAtPlayer(*game), dv::PromptNone);
}

// Guards on open ground by the airstrip, the player facing north (-z).
class TakedownTest : public CompoundTest {
protected:
    // A spot by the airstrip. SetUp leaves the player cleared, which a takedown needs.
    static constexpr Vec3 spot{600, 0, 1660};

    // Resets the slot, then places an active guard at an offset from the player's body, with the
    // previous position matched, and returns the slot.
    static int placeGuard(int slot, Vec3 offset, float heading) {
        dv::Pedestrian& g = game->pedestrians.slots[size_t(slot)];
        g = dv::Pedestrian{};
        const Vec3 p = body().position + offset;
        g.position = g.previousPosition = p;
        g.heading = heading;
        g.active = 1;
        g.guard = 1;
        return slot;
    }
};

TEST_F(TakedownTest, ReachDependsOnCrouchAndSide) {
    constexpr float facingAway = 0;   // the guard faces -z, away from a player south of him
    constexpr float facingPlayer = dv::pi;
    struct Case {
        const char* what;
        Vec3 offset; // guard from the player
        float guardHeading;
        float playerHeading;
        bool crouch;
        bool found;
    };
    // From behind, reach runs to 1.89 m but not 2.0 m standing, and to 2.0 m but not 2.15 m
    // crouched. From the front it shrinks to between 1.35 and 1.37 m, and the player must face the
    // guard. There is no target closer than 0.28 m or 0.66 m up, while 0.6 m up still counts.
    const Case cases[] = {
        {"behind at 1.89 m", {0, 0, -1.89f}, facingAway, 0, false, true},
        {"behind at 2.0 m standing", {0, 0, -2.0f}, facingAway, 0, false, false},
        {"behind at 2.0 m crouched", {0, 0, -2.0f}, facingAway, 0, true, true},
        {"behind at 2.15 m crouched", {0, 0, -2.15f}, facingAway, 0, true, false},
        {"front at 1.35 m facing him", {0, 0, -1.35f}, facingPlayer, 0, false, true},
        {"front at 1.37 m facing him", {0, 0, -1.37f}, facingPlayer, 0, false, false},
        {"front at 1 m looking away", {0, 0, -1}, facingPlayer, dv::pi, false, false},
        {"closer than 0.28 m", {0, 0, -0.27f}, facingAway, 0, false, false},
        {"0.29 m", {0, 0, -0.29f}, facingAway, 0, false, true},
        {"0.66 m above", {0, 0.66f, -1}, facingAway, 0, false, false},
        {"0.6 m above", {0, 0.6f, -1}, facingAway, 0, false, true},
    };
    for (const Case& c : cases) {
        SetUp();
        standAt(spot, c.playerHeading);
        character().crouch = c.crouch ? 1.0f : 0.0f;
        placeGuard(7, c.offset, c.guardHeading);
        // No target is reported as pedestrianSlotCount, one past the last slot.
        EXPECT_EQ(dv::findTakedownTarget(*game), c.found ? 7 : dv::pedestrianSlotCount) << c.what;
    }
}

TEST_F(TakedownTest, NearestVisibleGuardWinsAndAWallHides) {
    standAt(spot);
    // Guard 9 is about 1.24 m away (0.3 m across, 1.2 m ahead), nearer than guard 3 at 1.8 m.
    // Guard 12 is nearest at 0.9 m but is down, so guard 9 wins.
    placeGuard(3, {0, 0, -1.8f}, 0);
    placeGuard(9, {0.3f, 0, -1.2f}, 0);
    placeGuard(12, {0, 0, -0.9f}, 0);
    game->pedestrians.slots[12].down = 1;
    EXPECT_EQ(dv::findTakedownTarget(*game), 9);
    // Across the inner yard's wall at z 1750 (1.48 m thick) nobody is in reach.
    SetUp();
    standAt({60, 0, 1749.1f});
    character().crouch = 1;
    placeGuard(4, {0, 0, 2.0f}, dv::pi);
    EXPECT_EQ(dv::findTakedownTarget(*game), dv::pedestrianSlotCount);
}

TEST_F(TakedownTest, NoTakedownWhileUnableOrUncleared) {
    struct Case {
        const char* what;
        void (*spoil)();
    };
    const Case cases[] = {
        {"no clearance", [] { game->sequence.islandAccess = 0; }},
        {"swimming", [] { character().swimming = 1; }},
        {"aiming", [] { game->aiming = true; }},
        {"still punching", [] { character().punchCooldown = 0.03f; }},
        {"in the car", [] { character().inVehicle = 1; }},
    };
    for (const Case& c : cases) {
        SetUp();
        standAt(spot);
        placeGuard(5, {0, 0, -1.5f}, 0);
        // Each case first confirms guard 5 is a target, so the empty result afterwards comes from
        // that one spoiled condition alone.
        ASSERT_EQ(dv::findTakedownTarget(*game), 5) << c.what;
        c.spoil();
        EXPECT_EQ(dv::findTakedownTarget(*game), dv::pedestrianSlotCount) << c.what;
    }
}

TEST_F(TakedownTest, ThePressKnocksTheGuardOut) {
    struct Case {
        const char* what;
        float guardHeading;
        float minDown;
        bool heard;
    };
    // From behind, the guard stays down at least 26 s and no one hears it. From the front, the
    // guard stays down at least 15 s and the noise carries.
    const Case cases[] = {{"from behind", 0, 26, false}, {"from the front", dv::pi, 15, true}};
    for (const Case& c : cases) {
        SetUp();
        // A starting heading of 0.3 lets the test see the player turn to heading 0, facing the
        // guard straight ahead.
        standAt(spot, 0.3f);
        placeGuard(6, {0, 0, -1.2f}, c.guardHeading);
        const Vec3 guard = game->pedestrians.slots[6].position;
        const int punches = game->counters[dv::Counter::playerPunches];
        const int knockDowns = game->counters[dv::Counter::punchKnockDowns];
        EXPECT_EQ(dv::promptAtPlayer(*game), dv::PromptTakedown) << c.what;
        EXPECT_FALSE(step(true)) << c.what;
        EXPECT_EQ(game->pedestrians.slots[6].down, 1) << c.what;
        ASSERT_TRUE(game->pedRagdolls[6].has_value()) << c.what;
        EXPECT_EQ(game->pedRagdolls[6]->minLyingTime, c.minDown) << c.what;
        EXPECT_EQ(game->counters[dv::Counter::playerPunches], punches + 1);
        EXPECT_EQ(game->counters[dv::Counter::punchKnockDowns], knockDowns + 1);
        EXPECT_EQ(seq().messageId, dv::MessageKnockedOut);
        // A takedown counts as a punch and a knock-down and starts a 0.68 s punch cooldown.
        EXPECT_FLOAT_EQ(character().punchCooldown, 0.68f);
        // The player turns to the guard.
        EXPECT_NEAR(body().heading, 0, 1e-4f) << c.what;
        EXPECT_EQ(game->sentinelBase.noiseTimer > 0, c.heard) << c.what;
        if (c.heard) {
            // A heard takedown makes noise of radius 14 at the guard's position.
            EXPECT_FLOAT_EQ(game->sentinelBase.noiseRadius, 14);
            EXPECT_EQ(game->sentinelBase.noisePoint.z, guard.z);
        }
        // SetUp does not clear the noise timer, so it is cleared here before the next case.
        game->sentinelBase.noiseTimer = 0;
        // A guard who is down is no target.
        EXPECT_EQ(dv::findTakedownTarget(*game), dv::pedestrianSlotCount);
    }
}

}
