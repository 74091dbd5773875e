/*
 * Tests the flight model on a shared game whose colliders and gates are cleared once for the whole
 * suite, so only the terrain can stop an aircraft. SetUp respawns the fleet, clears pedestrians,
 * puts the player at the origin and zeroes the clock. airborne places a slot in level flight above
 * the apron, and run steps one slot at 120 ticks a second while advancing the clock. The tests
 * cover the clamping of the type table, the attitude basis, the segment-box test, take-off and top
 * speed, touchdown, gear-box hits, wing loss, the ceiling, tail-first flight, helicopter hover and
 * wreck respawn.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/control_input.h"
#include "core/game.h"
#include "core/ground.h"
#include "core/tick.h"
#include "support/shared_game.h"
#include "vehicles/aircraft.h"
#include "vehicles/vehicles.h"

using namespace dv;

namespace {

// Open ground on the main airport's apron.
constexpr Vec3 apron{-660.0f, 0.0f, -1698.0f};

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A game whose static world holds nothing but the terrain, so the flight
// model alone decides where an aircraft goes.
class AircraftFlight : public dvtest::SharedGameTest<AircraftFlight> {
protected:
    // The world is cleared once, after the shared setup. The one test that adds a collider removes
    // it again after its step.
    static void SetUpTestSuite() {
        SharedGameTest::SetUpTestSuite();
        for (WorldCell& cell : game->world.cells) cell.colliders.clear();
        for (auto& gate : game->world.gates) gate.clear();
    }
    void SetUp() override {
        spawnAircraftFleet(*game);
        for (Pedestrian& p : game->pedestrians.slots) p.active = 0;
        placePlayer({0.0f, 0.0f, 0.0f});
        game->clock = 0.0f;
    }
    // Position and previous position are set alike, so the player does not appear to move on the
    // next tick.
    static void placePlayer(Vec3 p) {
        Transform* t = game->entities.transform(game->entities.playerCharacterId);
        t->position = t->previousPosition = p;
    }
    static Aircraft& slot(int i) { return game->aircraft[size_t(i)]; }
    // An aircraft of slot i in level flight at height h above the apron.
    static Aircraft& airborne(int i, float speed, float h) {
        Aircraft& a = slot(i);
        a.position = a.previousPosition = apron + Vec3{0.0f, groundHeight(apron) + h, 0.0f};
        a.heading = a.pitch = a.roll = 0.0f;
        a.velocity = {0.0f, 0.0f, -speed};
        a.landed = 0;
        return a;
    }
    static void run(int i, const ControlInput& in, bool piloted, float seconds) {
        // The tick count is seconds × 120 rounded, so 3 s gives 360 ticks.
        for (int k = 0; k < int(std::lround(seconds * 120.0f)); ++k) {
            stepAircraft(*game, i, in, piloted, tickSeconds);
            game->clock += tickSeconds;
        }
    }
};

// lift 1 is full throttle. A pull is given as a negative moveForward, so a pull of 1 sets
// moveForward to -1.
ControlInput fullThrottle(float pull = 0.0f) {
    ControlInput in = emptyInput(0.0f);
    in.lift = 1.0f;
    in.moveForward = -pull;
    return in;
}

}

TEST(AircraftTypes, RowsClampAndBasisIsUpright) {
    // Types clamp to the table: -3 gives row 0 and 9 gives row 4, the helicopter.
    EXPECT_STREQ(aircraftType(-3).name, aircraftType(0).name);
    EXPECT_STREQ(aircraftType(9).name, aircraftType(4).name);
    EXPECT_TRUE(isHelicopter(4));
    EXPECT_FALSE(isHelicopter(3));
    // Level: right along +x for heading 0, up along +y, back along +z.
    Mat3 level = basisFromYawPitchRoll(0, 0, 0);
    EXPECT_NEAR(column(level, 0).x, 1, 1e-6f);
    EXPECT_NEAR(column(level, 1).y, 1, 1e-6f);
    EXPECT_NEAR(column(level, 2).z, 1, 1e-6f);
    // Rolled right wing down: the right axis points below the horizon.
    EXPECT_LT(column(basisFromYawPitchRoll(0.7f, 0.2f, 0.5f), 0).y, 0);
}

TEST(SegmentHitsBox, EntryExitAndStartsInside) {
    // Box half-sizes, centred on the origin: 1 along x, 2 along y, 3 along z.
    const Vec3 h{1, 2, 3};
    struct Case {
        Vec3 from, to;
        bool hit;
        float fraction;
        Vec3 normal;
    } cases[] = {
        {{-3, 0, 0}, {3, 0, 0}, true, 1.0f / 3.0f, {-1, 0, 0}}, // through, entering the -x face
        {{0, 5, 0}, {0, 1, 0}, true, 0.75f, {0, 1, 0}},          // down onto the top
        {{-3, 0, 0}, {-2, 0, 0}, false, 0, {}},                  // stops short
        {{0, 2.5f, 0}, {0, 2.5f, 1}, false, 0, {}},              // parallel, outside
        {{-3, 0, 5}, {3, 0, 5}, false, 0, {}},                   // passes beside
        // From inside: fraction 0, the nearest face on from's side.
        {{0.8f, 0, 0}, {0, 0, 0}, true, 0, {1, 0, 0}},
        {{0, -1.9f, 0.5f}, {0, 0, 0}, true, 0, {0, -1, 0}},
        // Equal depths go to the later axis.
        {{0, 0, 2}, {0, 0, 0}, true, 0, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        // f starts at -1, so a hit that left it unwritten shows.
        float f = -1;
        Vec3 n;
        EXPECT_EQ(segmentHitsBox(c.from, c.to, h, f, n), c.hit) << c.from.x << " " << c.from.y << " " << c.from.z;
        if (!c.hit) continue;
        EXPECT_NEAR(f, c.fraction, 1e-5f);
        EXPECT_EQ(n, c.normal);
    }
}

// Three seconds with no input move no parked aircraft at all. Each rests at the ground height,
// probed from 40 m above, plus its gear height.
TEST_F(AircraftFlight, ParkedAircraftNeverMoves) {
    for (int i = 0; i < 8; ++i) {
        const Vec3 before = slot(i).position;
        run(i, emptyInput(0.0f), false, 3.0f);
        EXPECT_EQ(slot(i).position, before) << i;
        EXPECT_NEAR(slot(i).position.y, groundHeight(before + Vec3{0, 40, 0}) + aircraftType(slot(i).type).gearHeight,
                    1e-4f);
        EXPECT_EQ(slot(i).landed, 1);
    }
}

// Steps for up to 20 s until the trainer leaves the ground, checking both thresholds at the tick
// they are crossed. The pitch first rises above 0 once the speed passes 31 m/s. Lift-off comes
// only once the pitch passes 0.08, at more than 1.05 × 27 = 28.35 m/s.
TEST_F(AircraftFlight, TrainerRotatesAboveRotateSpeedAndLiftsOffPastPitch) {
    Aircraft& a = slot(0);
    const ControlInput in = fullThrottle(1.0f);
    bool rotated = false;
    for (int k = 0; k < 120 * 20 && a.landed; ++k) {
        const float speedBefore = length(a.velocity);
        const float pitchBefore = a.pitch;
        stepAircraft(*game, 0, in, true, tickSeconds);
        if (!rotated && a.pitch > 0.0f) {
            rotated = true;
            // The ground speed of this tick already passed the rotation speed.
            EXPECT_GT(length(a.velocity), 31.0f);
            EXPECT_LE(speedBefore, 31.1f);
        }
        if (!a.landed) {
            EXPECT_LE(pitchBefore, 0.08f + 1e-6f);
            EXPECT_GT(a.pitch, 0.08f);
            EXPECT_GT(length(a.velocity), 1.05f * 27.0f);
        }
    }
    EXPECT_TRUE(rotated);
    EXPECT_EQ(a.landed, 0);
    EXPECT_EQ(a.wrecked, 0);
}

// Full throttle for 14 s with z pinned to home: past 45 m/s, yet still landed with the pitch
// exactly 0.
TEST_F(AircraftFlight, WithoutAPullTheTrainerStaysOnTheGround) {
    Aircraft& a = slot(0);
    for (int k = 0; k < 120 * 14; ++k) {
        stepAircraft(*game, 0, fullThrottle(), true, tickSeconds);
        // Keep rolling on the apron, whatever lies beyond it.
        a.position.z = a.homePosition.z;
    }
    EXPECT_EQ(slot(0).landed, 1);
    EXPECT_GT(length(slot(0).velocity), 45.0f);
    EXPECT_EQ(slot(0).pitch, 0.0f);
}

// Eighty seconds at 600 m with x and z pinned; the airspeed ends within 0.3 m/s of the type's top
// speed.
TEST_F(AircraftFlight, LevelFullThrottleSettlesAtTopSpeed) {
    Aircraft& a = airborne(0, 50.0f, 600.0f);
    a.throttle = 1.0f;
    for (int k = 0; k < 120 * 80; ++k) {
        stepAircraft(*game, 0, fullThrottle(), true, tickSeconds);
        // Stay over the island: only the airspeed matters here.
        a.position.x = apron.x;
        a.position.z = apron.z;
    }
    EXPECT_NEAR(length(a.velocity), aircraftType(0).topSpeed, 0.3f);
    EXPECT_EQ(a.wrecked, 0);
}

// Starting 1 mm above gear height makes the first tick a touchdown. Sinking at 2 m/s lands, 8 m/s
// crashes; a roll of 0.6, a pitch of -0.3 or 0.6, or a missing wing also crash. A landing zeroes
// the vertical speed and sets the height to ground plus gear.
TEST_F(AircraftFlight, TouchdownLandsOrCrashes) {
    struct Case {
        const char* what;
        float verticalSpeed, roll, pitch;
        bool leftWing;
        bool crashes;
    } cases[] = {
        {"gentle", -2.0f, 0.0f, 0.05f, true, false},
        {"sinking too fast", -8.0f, 0.0f, 0.05f, true, true},
        {"banked", -2.0f, 0.6f, 0.05f, true, true},
        {"nose down", -2.0f, 0.0f, -0.3f, true, true},
        {"nose high", -2.0f, 0.0f, 0.6f, true, true},
        {"a wing missing", -2.0f, 0.0f, 0.05f, false, true},
    };
    for (const Case& c : cases) {
        SetUp();
        Aircraft& a = airborne(0, 40.0f, aircraftType(0).gearHeight + 0.001f);
        a.velocity.y = c.verticalSpeed;
        a.roll = c.roll;
        a.pitch = c.pitch;
        a.leftWing = c.leftWing;
        stepAircraft(*game, 0, emptyInput(0.0f), false, tickSeconds);
        EXPECT_EQ(a.wrecked, c.crashes ? 1 : 0) << c.what;
        if (c.crashes) continue;
        EXPECT_EQ(a.landed, 1) << c.what;
        EXPECT_EQ(a.velocity.y, 0.0f);
        EXPECT_NEAR(a.position.y, groundHeight(a.position + Vec3{0, 40, 0}) + aircraftType(0).gearHeight, 1e-4f);
    }
}

// The wall is 1 m tall and 1 m thick, 2 to 3 m to the right of the wheels and 4 m long along z. It
// is cleared after the step, so the next case and the later tests fly over bare terrain.
TEST_F(AircraftFlight, GearBoxHitsOnlyWhileLanded) {
    // The trainer rolls at 33 m/s past a low wall beside its wheels, clear of
    // its hull; with the nose up it lifts off in this tick.
    struct Case {
        const char* what;
        float pitch;
        bool liftsOff;
    } cases[] = {
        {"lifting off", 0.1f, true},
        {"rolling on", 0.0f, false},
    };
    for (const Case& c : cases) {
        SetUp();
        Aircraft& a = airborne(0, 33.0f, aircraftType(0).gearHeight);
        a.landed = 1;
        a.pitch = c.pitch;
        const Vec3 ground{a.position.x, groundHeight(apron), a.position.z};
        game->world.addCollider({ground + Vec3{2.0f, 0.0f, -2.0f}, ground + Vec3{3.0f, 1.0f, 2.0f}});
        stepAircraft(*game, 0, emptyInput(0.0f), false, tickSeconds);
        for (WorldCell& cell : game->world.cells) cell.colliders.clear();
        EXPECT_EQ(a.landed, c.liftsOff ? 0 : 1) << c.what;
        // A fast gear-box hit wrecks an aircraft on its wheels only.
        EXPECT_EQ(a.wrecked, c.liftsOff ? 0 : 1) << c.what;
    }
}

// After 1 s the vertical speed is about g × 1 s, while the forward speed stays near the starting
// 50 m/s.
TEST_F(AircraftFlight, BothWingsOffFallsFreely) {
    Aircraft& a = airborne(0, 50.0f, 400.0f);
    a.leftWing = a.rightWing = 0;
    run(0, emptyInput(0.0f), false, 1.0f);
    // Gravity alone, less the share of the drag on the idle engine.
    EXPECT_NEAR(a.velocity.y, -9.81f, 0.5f);
    EXPECT_NEAR(a.velocity.z, -50.0f, 4.0f);
    EXPECT_EQ(a.wrecked, 0);
}

// Losing the right wing gives, after 2 s, a roll near 0.9 and a heading past 0.2.
TEST_F(AircraftFlight, OneWingOffRollsAndYawsTowardIt) {
    Aircraft& a = airborne(0, 50.0f, 400.0f);
    a.rightWing = 0;
    run(0, emptyInput(0.0f), false, 2.0f);
    EXPECT_NEAR(a.roll, 0.9f, 0.05f);
    EXPECT_GT(a.heading, 0.2f);
}

// From 1599.99 at 5 m/s the height clamps at 1600, while the vertical speed stays above 4.5.
TEST_F(AircraftFlight, CeilingStopsTheClimbButKeepsTheVerticalSpeed) {
    Aircraft& a = airborne(0, 60.0f, 0.0f);
    a.position.y = 1599.99f;
    a.velocity.y = 5.0f;
    stepAircraft(*game, 0, emptyInput(0.0f), false, tickSeconds);
    EXPECT_EQ(a.position.y, 1600.0f);
    EXPECT_GT(a.velocity.y, 4.5f);
}

TEST_F(AircraftFlight, FlyingTailFirstStaysFinite) {
    // The nose straight against the motion: the flight-path blend can
    // vanish, and must not turn into a NaN.
    Aircraft& a = airborne(1, 60.0f, 300.0f);
    // Heading 0 points the nose along -z, and this velocity runs along +z.
    a.velocity = {0.0f, 0.0f, 60.0f};
    run(1, fullThrottle(1.0f), true, 2.0f);
    EXPECT_TRUE(finite(a.velocity));
    EXPECT_TRUE(finite(a.position));
}

// At throttle 0.36 the helicopter on the ground holds still for 3 s, even with forward input. At
// 100 m it holds its height within 1 mm over 5 s.
TEST_F(AircraftFlight, HelicopterHoversAtTheHoverThrustAndStaysPutOnTheGround) {
    Aircraft& heli = slot(7);
    ControlInput in = emptyInput(0.0f);
    in.moveForward = 1.0f;
    heli.throttle = 0.36f;
    const Vec3 parked = heli.position;
    run(7, in, true, 3.0f);
    EXPECT_EQ(heli.position, parked);
    EXPECT_EQ(heli.pitch, 0.0f);
    EXPECT_EQ(heli.landed, 1);

    Aircraft& a = airborne(7, 0.0f, 100.0f);
    a.throttle = 0.36f;
    const float start = a.position.y;
    run(7, emptyInput(0.0f), true, 5.0f);
    EXPECT_NEAR(a.position.y, start, 1e-3f);
    EXPECT_NEAR(a.velocity.y, 0.0f, 1e-4f);
    EXPECT_EQ(a.wrecked, 0);
}

// The timer has run out, yet with the player 119 m from home the wreck stays for half a second. At
// 121 m it respawns within one tick, landed at home with its fleet colour and no pieces out.
TEST_F(AircraftFlight, WreckRespawnsOnlyOnceThePlayerIsAway) {
    Aircraft& a = airborne(0, 40.0f, 30.0f);
    crashAircraft(*game, a, {0, 1, 0});
    ASSERT_EQ(a.wrecked, 1);
    a.respawnTimer = 0.01f;
    placePlayer(a.homePosition + Vec3{119.0f, 0.0f, 0.0f});
    run(0, emptyInput(0.0f), false, 0.5f);
    EXPECT_EQ(a.wrecked, 1);
    placePlayer(a.homePosition + Vec3{121.0f, 0.0f, 0.0f});
    stepAircraft(*game, 0, emptyInput(0.0f), false, tickSeconds);
    EXPECT_EQ(a.wrecked, 0);
    EXPECT_EQ(a.landed, 1);
    EXPECT_EQ(a.active, 1);
    EXPECT_EQ(a.colour, fleetTable[0].colour);
    EXPECT_EQ(a.position, (a.homePosition + Vec3{0.0f, aircraftType(0).gearHeight, 0.0f}));
    for (const AircraftPiece& p : a.pieces) EXPECT_EQ(p.active, 0);

    // The air defence's reserve comes back inactive.
    Aircraft& reserve = slot(9);
    reserve.active = 1;
    crashAircraft(*game, reserve, {0, 1, 0});
    reserve.respawnTimer = 0.0f;
    stepAircraft(*game, 9, emptyInput(0.0f), false, tickSeconds);
    EXPECT_EQ(reserve.wrecked, 0);
    EXPECT_EQ(reserve.active, 0);
}
