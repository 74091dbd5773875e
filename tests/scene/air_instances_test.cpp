/*
 * Checks the instance lists that the aircraft model, Ferris wheel, boat routes and airport scene
 * emit, by counting instances and reading their tints, mesh slots and matrix entries. The free
 * tests call emitAircraftModel through the model helper with an identity parent matrix and only
 * the fields a case sets. The AirInstances fixture works on a game shared across its tests: SetUp
 * spawns the fleet, resets clock, career, sequence and sentinel base, deactivates every aircraft
 * but slot 0 and stands the player beside it. Each test then changes one thing and rebuilds with
 * emitAirAndPropInstances.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "core/game.h"
#include "gameplay/compound.h"
#include "scene/air_steps.h"
#include "scene/ferris_wheel.h"
#include "scene/scene_drawing.h"
#include "support/shared_game.h"
#include "vehicles/aircraft.h"
#include "vehicles/vehicles.h"

using namespace dv;

namespace {

const Mat4 identity(1.0f);
constexpr Vec3 white{0.88f, 0.88f, 0.86f};

// Elements 12 to 14 of the model matrix are its translation, so this is where the instance is
// placed.
Vec3 centre(const Instance& i) { return {i.model[12], i.model[13], i.model[14]}; }
// Drops tint.w, which the tests compare on its own as a material or brightness marker.
Vec3 tint(const Instance& i) { return {i.tint.x, i.tint.y, i.tint.z}; }

// Defaults give the near trainer (type 0) with both wings and gear down, so each case names only
// what differs.
struct Model {
    int type = 0;
    bool leftWing = true, rightWing = true, gearDown = true, nearDetail = true;
    float throttle = 0, clock = 0, pitchCommand = 0, noseWheel = 0;
    int slot = 0;
};

// The colour argument is fixed and the argument after throttle is always 0 here, so counts depend
// only on Model.
InstanceList model(const Model& m) {
    InstanceList list;
    emitAircraftModel(list, identity, m.type, {0.2f, 0.4f, 0.6f}, m.leftWing, m.rightWing, m.throttle, 0.0f,
                      m.gearDown, m.clock, m.slot, m.nearDetail, m.pitchCommand, m.noseWheel);
    return list;
}

}

// Differences between cases isolate parts: gear up and a lost wing each remove 6 of the trainer's
// 33, far detail leaves 19, and the lit police light adds one instance to the helicopter's 16.
TEST(AircraftModel, PartCountsByDetailWingsAndGear) {
    struct Case {
        const char* what;
        Model m;
        size_t parts;
    } cases[] = {
        {"trainer", {}, 33},
        {"trainer, gear up", {.gearDown = false}, 27},
        {"trainer, left wing gone", {.leftWing = false}, 27},
        {"trainer far", {.nearDetail = false}, 19},
        {"airliner near, beacons lit", {.type = 2, .clock = 9.95f}, 129},
        {"airliner far, beacons lit", {.type = 2, .nearDetail = false, .clock = 9.95f}, 29},
        {"helicopter, no wings or gear", {.type = 4, .leftWing = false, .rightWing = false, .gearDown = false,
                                          .nearDetail = false, .clock = 0.3f}, 16},
        {"helicopter, police light lit", {.type = 4, .leftWing = false, .rightWing = false, .gearDown = false,
                                          .nearDetail = false, .clock = 0.1f}, 17},
        {"type 7 is the helicopter", {.type = 7, .clock = 0.3f}, 16},
    };
    for (const Case& c : cases) EXPECT_EQ(model(c.m).size(), c.parts) << c.what;
}

TEST(AircraftModel, BlinkingAndGlowingLights) {
    auto beacons = [](float clock, int slot) {
        size_t n = 0;
        for (const Instance& i : model({.type = 2, .clock = clock, .slot = slot})) n += tint(i).x == 6.0f;
        return n;
    };
    EXPECT_EQ(beacons(9.95f, 0), 2u);
    EXPECT_EQ(beacons(10.3f, 0), 0u);
    // Another slot flashes out of step: 0.37 s later.
    EXPECT_EQ(beacons(9.95f - 0.37f, 1), 2u);

    // The glow instance behind the trainer is the one with tint.w 6 centred at z 6.05; a zero
    // vector means none was emitted, as at throttle 0.05.
    auto glow = [](float throttle) {
        Vec3 found{};
        for (const Instance& i : model({.type = 1, .throttle = throttle}))
            if (i.tint.w == 6.0f && std::fabs(centre(i).z - 6.05f) < 1e-3f) found = tint(i);
        return found;
    };
    EXPECT_EQ(glow(0.05f), Vec3{});
    const Vec3 tenth = glow(0.1f);
    EXPECT_NEAR(tenth.x, 0.2f, 1e-6f);
    EXPECT_NEAR(tenth.y, 0.11f, 1e-6f);
    EXPECT_NEAR(tenth.z, 0.05f, 1e-6f);

    // Afterburners are the instances with red tint 3; they appear only above throttle 0.2, so 0.2
    // gives none and 0.21 gives two.
    auto afterburners = [](float throttle) {
        size_t n = 0;
        for (const Instance& i : model({.type = 3, .throttle = throttle})) n += tint(i).x == 3.0f;
        return n;
    };
    EXPECT_EQ(afterburners(0.2f), 0u);
    EXPECT_EQ(afterburners(0.21f), 2u);
}

TEST(AircraftModel, StickMovesTheFlapsAndTheNoseWheelSteers) {
    // Pulling raises the trailing edge: the flap's centre, behind its hinge,
    // goes up.
    auto flapHeight = [](float command) {
        // The flap is picked by mesh slot 1 and an x scale of 3.85; -100 is returned when it is
        // missing so the near check fails.
        for (const Instance& i : model({.pitchCommand = command}))
            if (i.meshSlot == 1 && std::fabs(i.model[0] - 3.85f) < 1e-3f) return centre(i).y;
        return -100.0f;
    };
    EXPECT_NEAR(flapHeight(0.0f), 0.746f, 1e-4f);
    EXPECT_GT(flapHeight(1.0f), flapHeight(0.0f));
    EXPECT_LT(flapHeight(-1.0f), flapHeight(0.0f));

    // A positive angle swings the front of the nose wheel to the right, so
    // its axle (local x) turns its right end toward the tail (+z).
    int wheels = 0;
    // The nose wheel is mesh slot 4 centred at z -2.706; model[2] is the z part of its local x
    // axis, which for a 0.3 scale turned 0.3 rad is 0.3 * sin(0.3), about 0.089.
    for (const Instance& i : model({.noseWheel = 0.3f})) {
        if (i.meshSlot != 4 || std::fabs(centre(i).z + 2.706f) > 1e-3f) continue;
        ++wheels;
        EXPECT_NEAR(i.model[2], 0.3f * std::sin(0.3f), 1e-5f);
    }
    EXPECT_EQ(wheels, 1);
}

// The viewer position is the third argument: at 1499 m from the hub all 145 instances come out, at
// 1500 m none.
TEST(FerrisWheelAndBoats, WheelTurnsWithTheClockWithinRange) {
    const Vec3 hub = ferrisWheelSite();
    InstanceList list;
    emitFerrisWheel(list, 0.0f, hub + Vec3{0, 0, 1499.0f});
    EXPECT_EQ(list.size(), 145u);
    InstanceList far;
    emitFerrisWheel(far, 0.0f, hub + Vec3{0, 0, 1500.0f});
    EXPECT_TRUE(far.empty());
    // The cabins hang upright on the turning rim: cabin 0 starts on the
    // rim at the top, 21 m above the hub.
    EXPECT_NEAR(centre(list[6]).y, hub.y + 21.0f - 2.2f, 1e-3f);
    InstanceList later;
    emitFerrisWheel(later, 10.0f, hub);
    // Ten seconds later cabin 0 has moved more than a metre along z, so the clock turns the rim.
    EXPECT_GT(std::fabs(centre(later[6]).z - centre(list[6]).z), 1.0f);
}

TEST(FerrisWheelAndBoats, RoutesRepeatEverySixBoatsAndTurnAtTheFarEnd) {
    for (unsigned k = 0; k < 6; ++k) {
        // Boat k + 6 at time 50 equals boat k at 872, so the second six run the same routes 822 s
        // ahead.
        const BoatRoutePoint a = airRoutePoint(k + 6, 50.0f);
        const BoatRoutePoint b = airRoutePoint(k, 50.0f + 822.0f);
        EXPECT_NEAR(distance(a.position, b.position), 0.0f, 0.05f) << k;
        EXPECT_NEAR(a.heading, b.heading, 1e-3f);
        EXPECT_EQ(a.model, b.model);
        EXPECT_EQ(a.position.y, 0.0f);
    }
    // The sailboat (route 2): 1800.5 m out and back at 4.5 m/s; index 0 has
    // an offset of 274 s. Just before halfway it nears the far end, still
    // sailing out (toward +z, heading about pi).
    const float period = 2.0f * (std::hypot(10.0f, 1250.0f) + std::hypot(20.0f, 550.0f)) / 4.5f;
    const BoatRoutePoint start = airRoutePoint(2, -2.0f * 137.0f);
    EXPECT_NEAR(distance(start.position, Vec3{1925, 0, -1550}), 0.0f, 0.05f);
    // Half a second before halfway the boat is 4.5 * 0.5 = 2.25 m short of the far end.
    const BoatRoutePoint turn = airRoutePoint(2, 0.5f * period - 274.0f - 0.5f);
    EXPECT_NEAR(distance(turn.position, Vec3{1915, 0, 250}), 2.25f, 0.05f);
    EXPECT_GT(std::fabs(turn.heading), 3.0f);
    const BoatRoutePoint back = airRoutePoint(2, 0.5f * period - 274.0f + 0.5f);
    EXPECT_LT(std::fabs(back.heading), 0.2f);
    EXPECT_EQ(turn.speed, 4.5f);
}

namespace {

// The main airport with every aircraft parked, the player standing at the
// trainer of slot 0, and nothing else of the air or the sea in range.
class AirInstances : public dvtest::SharedGameTest<AirInstances> {
protected:
    // The game is shared, so every field a test may disturb is reset here before each test.
    void SetUp() override {
        spawnAircraftFleet(*game);
        game->clock = 0.0f;
        game->career = Career{};
        game->sequence = ScriptedSequence{};
        game->sentinelBase = SentinelBase{};
        for (int i = 1; i < aircraftCount; ++i) game->aircraft[size_t(i)].active = 0;
        // Six metres beside the trainer's home, so only slot 0 and props near the airport are in
        // range.
        placePlayer(game->aircraft[0].homePosition + Vec3{6.0f, 0.0f, 0.0f});
    }
    static void placePlayer(Vec3 p) {
        Transform* t = game->entities.transform(game->entities.playerCharacterId);
        t->position = t->previousPosition = p;
    }
    // firstPerson selects the cockpit view when the player pilots an aircraft.
    static InstanceList build(bool firstPerson = false) {
        InstanceList list;
        emitAirAndPropInstances(*game, list, 1.0f, firstPerson);
        return list;
    }
};

}

TEST_F(AirInstances, ParkedTrainerCockpitAndWreck) {
    // 33 matches the near trainer with gear down from the part-count table.
    EXPECT_EQ(build().size(), 33u);
    game->pilotedAircraft = 0;
    EXPECT_EQ(build(true).size(), 5u);
    EXPECT_EQ(build(false).size(), 33u);
    // SetUp does not reset pilotedAircraft, so the test restores it for the shared game.
    game->pilotedAircraft = -1;

    // A wreck draws only its pieces: shapes 0 and above 4 use mesh 1, and
    // the heavy halves add an end plate each.
    Aircraft& a = game->aircraft[0];
    a.velocity = {0, 0, -30.0f};
    crashAircraft(*game, a, {0, 1, 0});
    a.pieces[20].active = 1;
    a.pieces[20].shape = 9;
    a.pieces[20].position = a.pieces[20].previousPosition = a.position;
    const InstanceList wreck = build();
    // The crash leaves 18 instances, the forced piece 20 adds one and the two heavy halves add
    // their end plates.
    EXPECT_EQ(wreck.size(), 18u + 1u + 2u);
    std::multiset<int> meshes;
    for (const Instance& i : wreck) meshes.insert(i.meshSlot);
    EXPECT_EQ(meshes.count(4), 3u); // the three wheels
    EXPECT_EQ(meshes.count(2), 1u); // nose cone
    EXPECT_EQ(meshes.count(3), 1u); // tail cone
    EXPECT_EQ(meshes.count(0), 2u); // the end plates
    // Everything but the 3 wheels, 2 cones and 2 plates, 7 in all, uses mesh 1.
    EXPECT_EQ(meshes.count(1), 21u - 7u);

    a.active = 0;
    // With the trainer inactive nothing else is in range, confirming the fixture isolates it.
    EXPECT_TRUE(build().empty());
}

TEST_F(AirInstances, HangarJetLadderOnlyWhileParkedNearby) {
    game->aircraft[0].active = 0;
    Aircraft& jet = game->aircraft[5];
    // The jet's own parts with the searchlights and gates around the hangar.
    auto drawn = [&](Vec3 player) {
        placePlayer(player);
        jet.active = 0;
        const size_t around = build().size();
        jet.active = 1;
        return build().size() - around;
    };
    const size_t jetParts = 17; // near, gear down, both wings, no afterburner
    const Vec3 home = jet.homePosition;
    // The 6 extra instances are the ladder, drawn only when the player is closer than 30 m along
    // -z, the jet is not piloted and it stands still.
    EXPECT_EQ(drawn(home + Vec3{0, 0, -29.9f}), jetParts + 6u);
    EXPECT_EQ(drawn(home + Vec3{0, 0, -30.0f}), jetParts);
    game->pilotedAircraft = 5;
    EXPECT_EQ(drawn(home + Vec3{0, 0, -29.9f}), jetParts);
    game->pilotedAircraft = -1;
    jet.velocity = {2.0f, 0, 0};
    EXPECT_EQ(drawn(home + Vec3{0, 0, -29.9f}), jetParts);
}

TEST_F(AirInstances, GatesLiftWhileTheirTimerRuns) {
    game->aircraft[0].active = 0;
    const GateSpec& g = gateTable[2];
    placePlayer(g.position + Vec3{0, 0, 1000.0f});
    // The leaf is found by sharing the gate's x and z and having a y scale (model[5]) equal to the
    // gate's height.
    auto leafHeight = [&] {
        for (const Instance& i : build())
            if (std::fabs(centre(i).x - g.position.x) < 1e-3f && std::fabs(centre(i).z - g.position.z) < 1e-3f &&
                i.model[5] == g.height)
                return centre(i).y;
        return -1.0f;
    };
    EXPECT_NEAR(leafHeight(), g.height / 2, 1e-4f);
    game->sequence.gateTimers[2] = 0.01f;
    // A running timer lifts the leaf 8.65 m; at zero it drops back to rest with its centre at half
    // height.
    EXPECT_NEAR(leafHeight(), g.height / 2 + 8.65f, 1e-4f);
    game->sequence.gateTimers[2] = 0.0f;
    EXPECT_NEAR(leafHeight(), g.height / 2, 1e-4f);
}

// A missile with no life left draws nothing; a live one draws a body and a light tinted (2, 2.2,
// 3).
TEST_F(AirInstances, MissilesAlongTheirFlightAndAtRest) {
    game->aircraft[0].active = 0;
    const Vec3 player = game->aircraft[0].homePosition;
    Missile& m = game->sentinelBase.missileSlots[0];
    m.position = m.previousPosition = player + Vec3{0, 20, 0};
    m.life = 0.0f;
    EXPECT_TRUE(build().empty());
    m.life = 1.0f;
    for (Vec3 v : {Vec3{30, 0, 0}, Vec3{}}) {
        m.velocity = v;
        const InstanceList list = build();
        ASSERT_EQ(list.size(), 2u);
        // The body's long axis (local z, scaled by 1.21) lies against the flight.
        const Vec3 axis{list[0].model[8], list[0].model[9], list[0].model[10]};
        // Flying along +x puts the scaled local z axis along -x; at rest it stays along +z.
        const Vec3 expected = v == Vec3{} ? Vec3{0, 0, 1.21f} : Vec3{-1.21f, 0, 0};
        // Compares the three components through pointers to the first member.
        for (int k = 0; k < 3; ++k) EXPECT_NEAR((&axis.x)[k], (&expected.x)[k], 1e-4f);
        EXPECT_EQ(tint(list[1]), (Vec3{2.0f, 2.2f, 3.0f}));
    }
}
