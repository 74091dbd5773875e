// Patrol cars, roadblocks and officers on foot on the whole game's world.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/control_input.h"
#include "core/game.h"
#include "core/tick.h"
#include "people/people.h"
#include "people/police_local.h"
#include "support/placing.h"
#include "support/shared_game.h"
#include "water/water.h"

using namespace dv;

namespace {

// One tick at 120 Hz; also used to work out the speed a unit gains in one tick.
constexpr float dt = 1.0f / 120.0f;

class PoliceTest : public dvtest::SharedGameTest<PoliceTest> {
protected:
    // Rows that need a clean scene call SetUp again themselves.
    void SetUp() override { dvtest::resetQuietCity(*game); }

    static Transform& carPose() { return *game->entities.transform(game->entities.playerVehicleId); }
    static Vehicle& car() { return *game->entities.vehicle(game->entities.playerVehicleId); }
    static Transform& body() { return *game->entities.transform(game->entities.playerCharacterId); }
    static Character& character() { return *game->entities.character(game->entities.playerCharacterId); }

    // Matches the body to the car's pose as well as seating it, so checks on the player's position
    // see the car.
    static void seatPlayer() {
        character().inVehicle = 1;
        body().position = carPose().position;
        body().heading = carPose().heading;
    }
    static void standPlayerAt(Vec3 p) {
        dvtest::standPlayerAt(*game, p);
        character().velocity = {};
    }
    // spawnAt returns an index at or beyond pedestrianSlotCount when it places nobody; the EXPECT
    // flags that before setOfficer uses the slot.
    static int officerAt(Vec3 p) {
        const int slot = game->pedestrians.spawnAt(p, 0, p, 0);
        EXPECT_LT(slot, pedestrianSlotCount);
        setOfficer(*game, slot, true);
        return slot;
    }
    static int countPursuits(PursuitState s) {
        return int(std::count_if(game->pursuits.begin(), game->pursuits.end(),
                                 [s](const OfficerPursuit& p) { return p.state == s; }));
    }
    // A patrol car on the player's car's tail, its box 2 cm into the car's.
    static PoliceUnit& tailingUnit(float side, float speed, int role) {
        // Always uses unit 0.
        PoliceUnit& u = game->policeUnits[0];
        const Vec3 c = carPose().position;
        // Offset along z by the car's half length plus 2.15 m, less 0.02 m, so the two boxes
        // already overlap.
        initPoliceUnit(u, {c.x + side, 0, c.z + halfLength(car().type) + 2.15f - 0.02f}, 0, role);
        u.vehicle.speed = speed;
        return u;
    }
};

// Closing speed decides the outcome: 1.1 m/s is no contact, 1.3 is contact only, 1.5 also damages
// the player's car, and 3.0 damages both.
TEST_F(PoliceTest, ContactsWithThePlayersCarByClosingSpeed) {
    struct Row {
        float closing; // m/s
        bool contact;
        bool carDamaged;
        bool unitDamaged;
    };
    constexpr Row rows[] = {{1.1f, false, false, false},
                            {1.3f, true, false, false},
                            {1.5f, true, true, false},
                            {3.0f, true, true, true}};
    // Accelerating towards a player far ahead (one star, chasing at 13 m/s).
    const float rise = 6.8f * dt;
    for (const Row& r : rows) {
        SetUp();
        Game& g = *game;
        setWantedLevel(g, 1);
        standPlayerAt({4.6f, 0, -70});
        // Unit 0 always tails the player's car, which stays in place while the player stands about
        // 70 m along z.
        PoliceUnit& u = tailingUnit(0, r.closing - rise, 1);
        const Vec3 start = u.transform.position;
        updatePoliceUnits(g, dt);
        EXPECT_EQ(g.counters[Counter::policeContacts], r.contact ? 1 : 0) << r.closing;
        EXPECT_EQ(car().damage > 0, r.carDamaged) << r.closing;
        EXPECT_EQ(u.vehicle.damage > 0, r.unitDamaged) << r.closing;
        if (r.contact) {
            // A contact starts a 1.8 s cooldown and pushes the car without stunning it.
            EXPECT_FLOAT_EQ(u.contactCooldown, 1.8f);
            EXPECT_NE(car().speed, 0) << "pushed";
            EXPECT_EQ(car().stunTimer, 0);
        } else {
            // Below the contact threshold the overlap only holds the unit: same position, speed
            // zeroed.
            EXPECT_EQ(u.transform.position, start);
            EXPECT_EQ(u.vehicle.speed, 0);
        }
    }
}

// Touching the player's car does not end the search for what blocks the
// unit: a parked car at its side still holds it where it stood.
TEST_F(PoliceTest, AParkedCarStillBlocksAUnitThatTouchesThePlayersCar) {
    for (bool parkedBeside : {false, true}) {
        SetUp();
        Game& g = *game;
        setWantedLevel(g, 1);
        standPlayerAt({4.6f, 0, -70});
        PoliceUnit& u = tailingUnit(0, 3.0f - 6.8f * dt, 1);
        const Vec3 start = u.transform.position;
        if (parkedBeside) {
            TrafficCar& parked = g.trafficCars[0];
            // Puts the parked car's centre 0.96 m plus its own half width, less 5 cm, to the side
            // of the unit.
            const float across = 0.96f + halfWidth(parked.vehicle.type) - 0.05f;
            dvtest::putAt(parked.transform, {start.x + across, start.y, start.z});
        }
        updatePoliceUnits(g, dt);
        EXPECT_EQ(g.counters[Counter::policeContacts], 1) << parkedBeside;
        // The unit moves only when nothing stands beside it, even though the contact is counted
        // both times.
        EXPECT_EQ(u.transform.position == start, parkedBeside) << parkedBeside;
    }
}

TEST_F(PoliceTest, PitNeedsRoleZeroTwoStarsASpeedingPlayerAndAContactBehind) {
    struct Row {
        const char* name;
        int stars;
        int role;
        float playerSpeed;
        bool pit;
    };
    constexpr Row rows[] = {{"pit", 2, 0, 12, true},
                            {"overtaking role", 2, 1, 12, false},
                            {"one star", 1, 0, 12, false},
                            {"player at 10 m/s", 2, 0, 10, false}};
    for (const Row& r : rows) {
        SetUp();
        Game& g = *game;
        setWantedLevel(g, r.stars);
        seatPlayer();
        car().speed = r.playerSpeed;
        // Clears the radio so the check below sees only this tick's message.
        g.radio = {};
        // The unit sits 0.8 m to the side and runs 2 m/s faster than the player's car. That is
        // well above the 1.3 m/s needed for contact, so every row makes contact and only the PIT
        // rules differ.
        tailingUnit(0.8f, r.playerSpeed + 2, r.role);
        const float yawBefore = car().yawRate;
        updatePoliceUnits(g, dt);
        EXPECT_EQ(g.counters[Counter::policeContacts], 1) << r.name;
        EXPECT_EQ(g.counters[Counter::pitManoeuvres], r.pit ? 1 : 0) << r.name;
        if (r.pit) {
            // From the right: the tail is pushed left, the nose turns right.
            EXPECT_NEAR(car().yawRate - yawBefore, 0.9f, 1e-4f);
            EXPECT_STREQ(g.radio.text, "UNIDADE: MANOBRA PIT!");
        } else {
            EXPECT_EQ(car().yawRate, yawBefore) << r.name;
        }
    }
}

TEST_F(PoliceTest, RoadblocksStayOutOfReachAndOutOfTheWater) {
    struct Row {
        Vec3 car;
        float heading;
    };
    // Some rows may get no roadblock, for example where a spot would be too close or in water.
    // Those rows are skipped, and at least three of the eight must place one.
    constexpr Row rows[] = {{{4.6f, 0, -13.5f}, 0},        {{4.6f, 0, -13.5f}, pi / 2}, {{4.6f, 0, -13.5f}, pi},
                            {{4.6f, 0, 561}, pi},           {{4.6f, 0, 520}, pi},        {{154, 0, 216}, pi / 2},
                            {{-4.6f, 0, 400}, pi},          {{300, 0, -300}, -pi / 2}};
    int placed = 0;
    for (const Row& r : rows) {
        SetUp();
        Game& g = *game;
        setWantedLevel(g, 3);
        dvtest::putAt(carPose(), r.car, r.heading);
        seatPlayer();
        setUpRoadblock(g);
        const PoliceUnit& first = g.policeUnits[0];
        const PoliceUnit& second = g.policeUnits[1];
        if (!first.active) {
            EXPECT_EQ(g.counters[Counter::roadblocks], 0);
            continue;
        }
        ++placed;
        EXPECT_EQ(g.counters[Counter::roadblocks], 1);
        EXPECT_STREQ(g.radio.text, "CENTRAL: BLOQUEIO MONTADO A FRENTE");
        EXPECT_GE(flatDistance(first.roadblockPoint, r.car), 70.0f) << r.car.x << " " << r.car.z;
        EXPECT_FALSE(waterAt(first.roadblockPoint, g.clock).valid);
        EXPECT_EQ(first.state, PoliceState::Roadblock);
        // Ahead means a positive dot product with the car's heading direction.
        EXPECT_GT(dot(first.roadblockPoint - r.car, yawDirection(r.heading)), 0.0f) << "ahead";
        ASSERT_TRUE(second.active);
        EXPECT_EQ(first.vehicle.type, 1);
        EXPECT_EQ(second.vehicle.type, 5);
        // remainder wraps the heading difference into [-π, π]. An absolute value of π means the
        // two units face opposite ways.
        EXPECT_NEAR(std::abs(std::remainder(second.transform.heading - first.transform.heading, twoPi)), pi, 1e-4f);
        EXPECT_NEAR(distance(first.transform.position, second.transform.position), 5.4f, 1e-3f);
    }
    EXPECT_GE(placed, 3);
}

TEST_F(PoliceTest, TheUnitCountIsZeroOnATickWithoutUnits) {
    Game& g = *game;
    // A stale 5 shows the counter is rewritten every tick, even when there are no units.
    g.counters[Counter::policeUnitsUpdated] = 5;
    updatePoliceUnits(g, dt);
    EXPECT_EQ(g.counters[Counter::policeUnitsUpdated], 0);
    setWantedLevel(g, 2);
    spawnPoliceCar(g, true);
    updatePoliceUnits(g, dt);
    EXPECT_EQ(g.counters[Counter::policeUnitsUpdated], 1);
}

TEST_F(PoliceTest, ACarHeldUpBacksUpFor1point3Seconds) {
    Game& g = *game;
    setWantedLevel(g, 2);
    PoliceUnit& u = g.policeUnits[0];
    // Nose to the tail of a parked car, wanting 24 m/s straight ahead.
    initPoliceUnit(u, {4.6f, 0, -40}, 0, 1);
    TrafficCar& parked = g.trafficCars[0];
    dvtest::putAt(parked.transform, {4.6f, 0, -44.35f});
    g.wanted.lastKnownPosition = {4.6f, 0, -400};
    standPlayerAt({4.6f, 0, 300});
    bool reversed = false;
    float reverseTime = 0;
    float slowest = 0;
    // At most 360 ticks, 3 s; the loop stops at the first tick after reversing ends.
    for (int i = 0; i < 360; ++i) {
        updatePoliceUnits(g, dt);
        if (u.state == PoliceState::Reverse) {
            reversed = true;
            reverseTime += dt;
            slowest = std::min(slowest, u.vehicle.speed);
            EXPECT_LE(u.vehicle.speed, 0.0f);
        } else if (reversed) {
            break;
        }
    }
    ASSERT_TRUE(reversed);
    // Reversing lasts 1.3 s, give or take two ticks, and reaches -5.5 m/s at its slowest.
    EXPECT_NEAR(reverseTime, 1.3f, 2 * dt);
    EXPECT_NEAR(slowest, -5.5f, 0.01f);
    // Ends behind its start, away from the parked car.
    EXPECT_GT(u.transform.position.z, -40.0f);
}

TEST_F(PoliceTest, OfficersTakeUpAPursuitOnlyWhenAllowed) {
    struct Row {
        const char* name;
        int stars;
        bool inCar;
        float carSpeed;
        bool boat;
        bool assaulted;
        bool takes;
    };
    // Rows: no stars never starts a pursuit. A car at 1 m/s does. A car at 3 m/s needs 3 stars or
    // a running officer-assault timer. A boat is never pursued, even standing still at 3 stars.
    constexpr Row rows[] = {
        {"on foot", 1, false, 0, false, false, true},     {"no stars", 0, false, 0, false, false, false},
        {"slow car", 2, true, 1, false, false, true},     {"fast car below 3 stars", 2, true, 3, false, false, false},
        {"fast car at 3 stars", 3, true, 3, false, false, true},
        {"fast car, officer assaulted", 2, true, 3, false, true, true},
        {"boat", 3, true, 0, true, false, false},
    };
    for (const Row& r : rows) {
        SetUp();
        Game& g = *game;
        setWantedLevel(g, r.stars);
        if (r.inCar) {
            seatPlayer();
            car().speed = r.carSpeed;
            if (r.boat) car().type = speedboatType;
        }
        if (r.assaulted) g.combat.officerAssaultTimer = 40;
        // The officer stands 12 m along -z from the player.
        const int officer = officerAt(game->playerTransform()->position + Vec3{0, 0, -12});
        updateFootPolice(g, emptyInput(0), dt);
        EXPECT_EQ(g.pursuits[size_t(officer)].state != PursuitState::None, r.takes) << r.name;
    }
}

TEST_F(PoliceTest, OneHandcuffingAtATime) {
    Game& g = *game;
    setWantedLevel(g, 1);
    const Vec3 p = body().position;
    // Two officers 0.7 m either side of the player. Both pursue, but only the first started, a,
    // may be handcuffing, on every one of 30 ticks.
    const int a = officerAt(p + Vec3{0.7f, 0, 0});
    const int b = officerAt(p + Vec3{-0.7f, 0, 0});
    startOfficerPursuit(g, a);
    startOfficerPursuit(g, b);
    for (int i = 0; i < 30; ++i) {
        updateFootPolice(g, emptyInput(0), dt);
        EXPECT_EQ(countPursuits(PursuitState::Arrest), 1);
    }
    EXPECT_EQ(g.pursuits[size_t(a)].state, PursuitState::Arrest);
    EXPECT_TRUE(g.surrender.handsUp);
}

TEST_F(PoliceTest, AnOfficerSidestepsTheOtherWayNextTime) {
    Game& g = *game;
    setWantedLevel(g, 1);
    standPlayerAt({4.6f, 0, -11});
    const Vec3 me{4.6f, 0, -40};
    const int officer = officerAt(me);
    startOfficerPursuit(g, officer);
    // A parked car on the officer's first side (-x, as the officer faces +z).
    TrafficCar& parked = g.trafficCars[0];
    // The parked car sits 2.6 m to the officer's -x side, 0.5 m ahead.
    dvtest::putAt(parked.transform, me + Vec3{-2.6f, 0, 0.5f});
    OfficerPursuit& p = g.pursuits[size_t(officer)];
    // The officer never moves here, so it soon counts as stuck.
    for (int i = 0; i < 60 && p.detourTimer == 0; ++i) updateFootPolice(g, emptyInput(0), dt);
    ASSERT_GT(p.detourTimer, 0);
    EXPECT_FLOAT_EQ(p.detourTimer, 0.9f);
    const float first = p.detourPoint.x - me.x;
    // The first detour lands 2.2 m or 3.4 m to +x, away from the parked car.
    EXPECT_TRUE(std::abs(first - 2.2f) < 1e-3f || std::abs(first - 3.4f) < 1e-3f) << first;
    EXPECT_EQ(p.sidestepSide, 1);
    // Clear way now: the next sidestep tries the +x side first and takes it.
    dvtest::putAt(parked.transform, me + Vec3{0, 0, 300});
    // Up to 300 ticks for a detour to the -x side. It lands 2.2 m out and sidestepSide has flipped
    // from 1 to -1.
    for (int i = 0; i < 300 && !(p.detourTimer > 0 && p.detourPoint.x < me.x); ++i)
        updateFootPolice(g, emptyInput(0), dt);
    EXPECT_NEAR(p.detourPoint.x - me.x, -2.2f, 1e-3f);
    EXPECT_EQ(p.sidestepSide, -1);
}

// Through the real tick: the scene's officer holds the player at gunpoint.
class SurrenderTest : public dvtest::SharedGameTest<SurrenderTest> {
protected:
    void SetUp() override {
        // Reloads the scene, which already holds a pursuing officer. Population 0 stops anyone
        // else spawning.
        game->resetWorld(17);
        game->pedestrians.population = 0;
        for (int i = 0; i < pedestrianSlotCount; ++i)
            if (game->pursuits[size_t(i)].state != PursuitState::None) officer = i;
        // An ASSERT in SetUp ends the test when no pursuing officer was found.
        ASSERT_GE(officer, 0);
    }
    // Ticks with the hands off the controls until the pursuit reaches state s.
    float tickUntil(PursuitState s, float limit) {
        while (game->pursuits[size_t(officer)].state != s && game->clock < limit) tick(*game, emptyInput(0), dt);
        // Returns the clock so the caller can tell success from reaching the limit.
        return game->clock;
    }
    // Starts at -1 so the assertion in SetUp fails if no officer is found.
    int officer = -1;
};

TEST_F(SurrenderTest, AimedAtFromFiveMetresTheIdlePlayerSurrendersAndIsHandcuffed) {
    Game& g = *game;
    const Vec3 p = g.playerTransform()->position;
    // The officer is put 5 m along -z from the player.
    g.pedestrians.teleport(officer, p + Vec3{0, 0, -5}, 0);
    float surrendered = -1;
    while (g.clock < 3 && surrendered < 0) {
        tick(g, emptyInput(0), dt);
        if (g.combat.surrendered) surrendered = g.clock;
    }
    // An idle player surrenders between 1.2 s and 1.6 s on the clock.
    EXPECT_GT(surrendered, 1.2f);
    EXPECT_LT(surrendered, 1.6f);
    EXPECT_EQ(g.counters[Counter::surrenders], 1);
    const float cuffed = tickUntil(PursuitState::Arrest, 15);
    ASSERT_LT(cuffed, 15);
    while (g.down.kind == DownKind::NotDown && g.clock < cuffed + 4) tick(g, emptyInput(0), dt);
    EXPECT_EQ(g.down.kind, DownKind::Arrested);
    // Without any presses the arrest takes hold 2.45 s after the handcuffing starts, give or take
    // 1.5 ticks.
    EXPECT_NEAR(g.clock - cuffed, 2.45f, 1.5f * dt);
}

TEST_F(SurrenderTest, EnterExitJumpEnterExitBreaksFree) {
    Game& g = *game;
    const float cuffed = tickUntil(PursuitState::Arrest, 15);
    ASSERT_LT(cuffed, 15);
    ControlInput press = emptyInput(0);
    // Three presses, each after 36 idle ticks (0.3 s): enter/exit, jump, then enter/exit again.
    for (int k = 0; k < 3; ++k) {
        for (int i = 0; i < 36; ++i) tick(g, emptyInput(0), dt);
        press = emptyInput(0);
        (k == 1 ? press.jump : press.enterExit) = 1;
        tick(g, press, dt);
    }
    EXPECT_EQ(g.pursuits[size_t(officer)].state, PursuitState::Pursue);
    EXPECT_EQ(g.down.kind, DownKind::NotDown);
    // Breaking free starts a 2.4 s timer. The 250 ticks below, about 2.08 s, must show no new
    // handcuffing.
    EXPECT_FLOAT_EQ(g.surrender.breakFreeTimer, 2.4f);
    EXPECT_FALSE(g.combat.surrendered);
    // No new handcuffing while the break-free time runs.
    for (int i = 0; i < 250; ++i) {
        tick(g, emptyInput(0), dt);
        EXPECT_NE(g.pursuits[size_t(officer)].state, PursuitState::Arrest);
    }
}

TEST_F(SurrenderTest, AWrongPressResetsTheStruggleAndCostsTime) {
    Game& g = *game;
    const float cuffed = tickUntil(PursuitState::Arrest, 15);
    ASSERT_LT(cuffed, 15);
    ControlInput press = emptyInput(0);
    press.jump = 1;
    tick(g, press, dt);
    EXPECT_EQ(g.surrender.struggleCount, 0);
    while (g.down.kind == DownKind::NotDown && g.clock < cuffed + 4) tick(g, emptyInput(0), dt);
    // A wrong press brings the arrest 2.25 s after handcuffing, 0.2 s sooner than the 2.45 s with
    // no presses at all.
    EXPECT_NEAR(g.clock - cuffed, 2.25f, 1.5f * dt);
}

}
