// The player's weapons and fists, and officers shooting at the player and at
// the player's tyres, on the whole game's world.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/control_input.h"
#include "core/ground.h"
#include "core/tick.h"
#include "people/combat_steps.h"
#include "people/people.h"
#include "props/destruction.h"
#include "support/placing.h"
#include "support/shared_game.h"

using namespace dv;

namespace {

// Open street in the start area of the default scene.
constexpr Vec3 street{0.0f, 0.0f, -25.0f};

class CombatTest : public dvtest::SharedGameTest<CombatTest> {
protected:
    void SetUp() override {
        dvtest::resetQuietCity(*game);
        // Parked cars would stop pellets meant for people.
        dvtest::parkTrafficFarAway(*game);
        standPlayer(street, 0.0f);
    }

    static Vec3 ground(Vec3 p) { return dvtest::onGround(p); }
    static Character& player() { return *game->entities.character(game->entities.playerCharacterId); }
    // The player at the wheel of his car, parked on the street.
    static Transform& seatInCar(float heading = 0.0f) {
        Transform& car = *game->entities.transform(game->entities.playerVehicleId);
        dvtest::putAt(car, ground(street), heading);
        player().inVehicle = 1;
        return car;
    }
    static Transform& body() { return *game->entities.transform(game->entities.playerCharacterId); }
    static void standPlayer(Vec3 p, float heading) {
        dvtest::putAt(body(), ground(p), heading);
        player() = Character{};
    }
    static int place(Vec3 p, float heading = 0.0f) {
        const int i = game->pedestrians.spawnAt(ground(p), heading, {}, 0.0f);
        EXPECT_LT(i, pedestrianSlotCount);
        return i;
    }
    static Pedestrian& ped(int i) { return game->pedestrians.slots[size_t(i)]; }
};

TEST_F(CombatTest, CyclingSkipsEmptySlotsAndWrapsBackFromTheFists) {
    const struct {
        int slot;
        std::array<int32_t, 4> ammo;
        int step;
        int expected;
    } cases[] = {
        {1, {0, 60, 0, 30}, 1, 3},  // the empty SMG is skipped
        {1, {0, 0, 0, 30}, 1, 3},
        {1, {0, 0, 0, 0}, 1, 0},    // nothing loaded: the fists
        {0, {0, 60, 0, 30}, -1, 3}, // back from the fists to the last loaded slot
        {0, {0, 60, 0, 0}, -1, 1},
        {3, {0, 60, 20, 30}, 1, 0},
        {2, {0, 60, 20, 0}, -1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "slot " << c.slot << " step " << c.step);
        game->weapons.slot = c.slot;
        game->weapons.ammo = c.ammo;
        ControlInput in = emptyInput(0.0f);
        in.weaponStep = c.step;
        updateWeapons(*game, in, tickSeconds);
        EXPECT_EQ(game->weapons.slot, c.expected);
        EXPECT_FLOAT_EQ(game->shopMessages.weaponDisplayTimer, 1.6f);
    }
    // A selected weapon that runs dry falls back to the fists.
    game->weapons.slot = 2;
    game->weapons.ammo = {0, 60, 0, 0};
    updateWeapons(*game, emptyInput(0.0f), tickSeconds);
    EXPECT_EQ(game->weapons.slot, 0);
}

TEST_F(CombatTest, SpreadFollowsTheShotSerial) {
    Game& g = *game;
    g.weapons.slot = 3;
    g.weapons.ammo = {0, 0, 0, 30};
    auto blast = [&g](int32_t serial) {
        g.lastShot.serial = serial;
        g.lastShot.combatEventCursor = 0;
        // Straight up: every pellet runs its whole range.
        fireWeapon(g, body().position + Vec3{0, 1.6f, 0}, {0, 1, 0});
        return g.combatEvents;
    };
    const auto first = blast(7), again = blast(7), next = blast(8);
    EXPECT_EQ(g.lastShot.serial, 9);
    EXPECT_EQ(g.weapons.ammo[3], 27);
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(std::memcmp(&first[size_t(k)].to, &again[size_t(k)].to, sizeof(Vec3)), 0);
        EXPECT_GT(distance(first[size_t(k)].to, next[size_t(k)].to), 0.01f);
        EXPECT_NEAR(distance(first[size_t(k)].to, body().position + Vec3{0, 1.6f, 0}), 32.0f, 1e-3f);
        // Within the cone: 0.085 each way across, 0.06 up and down.
        const Vec3 d = normalize(first[size_t(k)].to - (body().position + Vec3{0, 1.6f, 0}));
        EXPECT_LE(std::abs(d.x), 0.085f);
        EXPECT_LE(std::abs(d.z), 0.085f);
    }
    EXPECT_GT(distance(first[0].to, first[1].to), 0.01f);
}

TEST_F(CombatTest, HeadshotsKillAndHeavyRoundsKnockDown) {
    Game& g = *game;
    const struct {
        int slot;
        float height; // of the ray above the pedestrian's feet
        bool dead;
        float health;
        bool down;
    } cases[] = {
        {1, 1.64f, true, 0, true},      // a headshot takes all 135
        {2, 1.64f, true, 0, true},
        {1, 1.0f, false, 101, true},    // 34 in the body: knocked down
        {2, 1.0f, false, 118, false},   // 17 from the SMG: stays up
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "slot " << c.slot << " height " << c.height);
        SetUp();
        const int i = place(street + Vec3{0, 0, -6});
        g.weapons.slot = c.slot;
        g.weapons.ammo = {0, 60, 60, 0};
        const Vec3 from = ped(i).position + Vec3{0, c.height, 3};
        fireWeapon(g, from, {0, 0, -1});
        EXPECT_EQ(ped(i).dead != 0, c.dead);
        EXPECT_NEAR(ped(i).health, c.health, 1e-3f);
        EXPECT_EQ(g.pedRagdolls[size_t(i)].has_value(), c.down);
        EXPECT_EQ(g.combatEvents[0].hitPerson, 1);
        EXPECT_GT(g.pedStagger[size_t(i)], 0.0f);
    }
}

TEST_F(CombatTest, ShootingCarsHurtsThemAndPanicsDrivers) {
    Game& g = *game;
    PathVehicle& v = g.pathVehicles[0];
    v.active = 1;
    v.transform.position = ground(street + Vec3{0, 0, -8});
    v.vehicle.health = 5;
    g.weapons.slot = 1;
    g.weapons.ammo = {0, 60, 0, 0};
    fireWeapon(g, body().position + Vec3{0, 1.0f, 0}, {0, 0, -1});
    EXPECT_FLOAT_EQ(v.vehicle.health, 0.0f);
    EXPECT_NEAR(v.vehicle.damage, 0.012f, 1e-6f);
    EXPECT_FLOAT_EQ(v.panicTimer, 7.0f);
    EXPECT_FLOAT_EQ(v.holdTimer, 1.0f);
    EXPECT_EQ(g.combatEvents[0].hitPerson, 0);
}

// The shot that takes a car's last health blows it up on the car's next fire
// update; a car already burning keeps the fuse it has.
TEST_F(CombatTest, ACarShotToNothingExplodesOnItsNextUpdate) {
    struct Case {
        const char* name;
        float health;
        float fuse;  // s the car has burned
        bool explodes;
    } cases[] = {
        {"last health shot away", 5, 0, true},
        {"already burning", 0, 1, false},
    };
    for (const Case& c : cases) {
        SetUp();
        Game& g = *game;
        PathVehicle& v = g.pathVehicles[0];
        v.active = 1;
        v.transform.position = ground(street + Vec3{0, 0, -12});
        v.vehicle.health = c.health;
        v.vehicle.burnTime = c.fuse;
        v.vehicle.burning = c.health <= 0.0f ? 1 : 0;
        g.weapons.slot = 1;
        g.weapons.ammo = {0, 60, 0, 0};
        fireWeapon(g, body().position + Vec3{0, 1.0f, 0}, {0, 0, -1});
        EXPECT_EQ(v.vehicle.health, 0.0f) << c.name;
        EXPECT_EQ(v.vehicle.destroyed, 0) << c.name;
        updateFireAndSmoke(g, tickSeconds);
        EXPECT_EQ(v.vehicle.destroyed, c.explodes ? 1 : 0) << c.name;
        if (!c.explodes) { EXPECT_FLOAT_EQ(v.vehicle.burnTime, c.fuse + tickSeconds) << c.name; }
    }
}

TEST_F(CombatTest, CrimesOfShots) {
    Game& g = *game;
    const struct {
        const char* name;
        int target; // 0 the sky, 1 a civilian car, 2 the patrol car
        bool suppressed;
        float heat;
    } cases[] = {
        {"sky", 0, false, 0.35f},
        {"sky suppressed", 0, true, 0.0f},
        {"civilian car", 1, false, 0.0f},
        {"patrol car", 2, false, 1.15f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // A patrol car beside the player sees everything that happens here.
        PoliceUnit& unit = g.policeUnits[0];
        unit.active = true;
        unit.state = PoliceState::Respond;
        unit.transform.position = ground(street + Vec3{8, 0, c.target == 2 ? -8.0f : 0.0f});
        ASSERT_GT(g.world.castSegment(unit.transform.position + Vec3{0, 1.35f, 0}, body().position + Vec3{0, 1, 0}, 0.05f),
                  0.999f);
        PathVehicle& car = g.pathVehicles[0];
        car.active = c.target == 1;
        car.transform.position = ground(street + Vec3{0, 0, -8});
        g.weapons.slot = 1;
        g.weapons.ammo = {0, 60, 0, 0};
        g.lastShot.suppressorFitted = c.suppressed ? 1 : 0;
        const Vec3 eye = body().position + Vec3{0, 1.0f, 0};
        const Vec3 aim = c.target == 0 ? Vec3{0, 1, 0} : c.target == 1 ? Vec3{0, 0, -1} : normalize(Vec3{8, 0, -8});
        fireWeapon(g, eye, aim);
        EXPECT_NEAR(g.wanted.heat, c.heat, 1e-4f);
        EXPECT_EQ(g.lastShot.suppressed, c.suppressed ? 1 : 0);
    }
    g.lastShot.suppressorFitted = 0;
}

TEST_F(CombatTest, RayCylinder) {
    const struct {
        Vec3 origin, direction;
        float expected;
    } cases[] = {
        {{-5, 1, 0}, {1, 0, 0}, 4.0f},
        {{5, 1, 0}, {1, 0, 0}, -1.0f},           // behind the origin
        {{-5, 2.5f, 0}, {1, 0, 0}, -1.0f},       // above the top
        {{-5, -0.5f, 0}, {1, 0, 0}, -1.0f},      // below the base
        {{0, 5, 0}, {0, -1, 0}, -1.0f},          // straight down: no horizontal part
        {{-5, 1, 1.5f}, {1, 0, 0}, -1.0f},       // passes beside it
    };
    for (const auto& c : cases)
        EXPECT_NEAR(rayCylinder(c.origin, c.direction, {0, 0, 0}, 1.0f, 2.0f), c.expected, 1e-5f);
}

TEST_F(CombatTest, TheSixthPunchThrows) {
    Game& g = *game;
    const int i = place(street + Vec3{0, 0, -1.0f}, 0.0f);
    ASSERT_EQ(findPunchTarget(g), i);
    const float healthAfter[] = {118, 101, 84, 67, 50, 33};
    for (int n = 0; n < 6; ++n) {
        SCOPED_TRACE(n + 1);
        EXPECT_FALSE(g.pedRagdolls[size_t(i)].has_value());
        punchPedestrian(g, i);
        EXPECT_NEAR(ped(i).health, healthAfter[n], 1e-3f);
        EXPECT_EQ(g.pedRagdolls[size_t(i)].has_value(), n == 5);
    }
    EXPECT_EQ(ped(i).down, 1);
    EXPECT_EQ(g.counters[Counter::playerPunches], 6);
    EXPECT_EQ(g.counters[Counter::punchKnockDowns], 1);
    EXPECT_FLOAT_EQ(g.lastMeleeHit.strength, 0.42f);
    // Lying now: no longer a target.
    EXPECT_EQ(findPunchTarget(g), -1);
}

TEST_F(CombatTest, SuperPunchThrowsHard) {
    Game& g = *game;
    g.powerUps.superdimension = 10;
    // 85 of 135 leaves 50: thrown alive; the next one kills and throws the body.
    const int i = place(street + Vec3{0, 0, -1.0f});
    for (bool dies : {false, true}) {
        SCOPED_TRACE(dies);
        g.pedRagdolls[size_t(i)].reset();
        ped(i).down = 0;
        punchPedestrian(g, i);
        EXPECT_EQ(ped(i).dead != 0, dies);
        ASSERT_TRUE(g.pedRagdolls[size_t(i)].has_value());
        // 14 m/s of motion and a 29 m/s blow send the body off fast.
        EXPECT_GT(length(pelvisVelocity(g.pedRagdolls[size_t(i)]->ragdoll)), 20.0f);
        EXPECT_FLOAT_EQ(g.lastMeleeHit.strength, 1.0f);
    }
    g.powerUps.superdimension = 0;
}

TEST_F(CombatTest, PunchAndShoveReach) {
    Game& g = *game;
    const struct {
        Vec3 offset; // from the player, who faces -z
        bool punch, shove;
    } cases[] = {
        {{0, 0, -1.4f}, true, true},
        {{0, 0, -1.5f}, false, true},
        {{0, 0, -1.8f}, false, false},
        {{0, 0, -0.03f}, false, false}, // too close to tell a direction
        {{1.0f, 0, -0.5f}, true, true},  // cosine 0.447
        {{1.0f, 0, -0.4f}, false, true}, // cosine 0.371
        {{0, 0, 1.0f}, false, false},    // behind
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.offset.x << " " << c.offset.z);
        SetUp();
        const int i = place(street + c.offset);
        EXPECT_EQ(findPunchTarget(g), c.punch ? i : -1);
        EXPECT_EQ(findShoveTarget(g), c.shove ? i : -1);
    }
    // The nearer of two wins; nobody is a target from inside a car.
    SetUp();
    place(street + Vec3{0, 0, -1.3f});
    const int near = place(street + Vec3{0, 0, -0.8f});
    EXPECT_EQ(findPunchTarget(g), near);
    player().inVehicle = 1;
    EXPECT_EQ(findPunchTarget(g), -1);
}

TEST_F(CombatTest, ShoveEndsARunningRevenge) {
    Game& g = *game;
    const int i = place(street + Vec3{0, 0, -1.0f});
    g.pedestrians.setVengeful(i, true);
    g.encounters[size_t(i)] = RevengeEncounter{RevengeState::Brawling, ped(i).serial, 0, 10, 0, 0, 0};
    shovePedestrian(g, i);
    EXPECT_EQ(g.encounters[size_t(i)].state, RevengeState::None);
    EXPECT_NEAR(ped(i).health, 129.0f, 1e-3f);
    EXPECT_TRUE(g.pedRagdolls[size_t(i)].has_value());
    EXPECT_EQ(g.counters[Counter::playerShoves], 1);
    // Shoved again once up, it comes for the player.
    g.pedRagdolls[size_t(i)].reset();
    ped(i).down = 0;
    shovePedestrian(g, i);
    EXPECT_EQ(g.encounters[size_t(i)].state, RevengeState::Provoked);
    EXPECT_EQ(g.counters[Counter::revengesStarted], 1);
}

TEST_F(CombatTest, OfficersHitChanceAndBystanders) {
    Game& g = *game;
    const int officer = place(street + Vec3{0, 0, -10});
    g.pedestrians.setOfficer(officer, true);
    const Vec3 target = body().position + Vec3{0, 1.15f, 0};
    int hits = 0;
    const int shots = 400;
    for (int k = 0; k < shots; ++k) {
        player().health = 150;
        const int before = g.counters[Counter::policeHitsOnPlayer];
        ASSERT_TRUE(officerShootsAtPlayer(g, officer, target, 0.0f));
        hits += g.counters[Counter::policeHitsOnPlayer] - before;
    }
    // At 10 m standing still the chance is 1.05 - 0.22 = 0.83.
    EXPECT_NEAR(double(hits) / shots, 0.83, 0.06);
    EXPECT_EQ(g.counters[Counter::policeShots], shots);
    EXPECT_EQ(g.pursuits[size_t(officer)].shotsFired, shots);
    const float delay = g.pursuits[size_t(officer)].fireCooldown;
    EXPECT_GE(delay, 1.05f);
    EXPECT_LT(delay, 1.4f);

    // A bystander near the line, or just behind the player, holds the fire.
    for (Vec3 offset : {Vec3{0.5f, 0, -5}, Vec3{-0.6f, 0, 3}}) {
        const int by = place(street + offset);
        const int fired = g.counters[Counter::policeShots];
        EXPECT_FALSE(officerShootsAtPlayer(g, officer, target, 0.0f));
        EXPECT_EQ(g.counters[Counter::policeShots], fired);
        despawnPed(g.pedestrians, by);
    }
    EXPECT_TRUE(officerShootsAtPlayer(g, officer, target, 0.0f));
    player().inVehicle = 1;
    EXPECT_FALSE(officerShootsAtPlayer(g, officer, target, 0.0f));
}

TEST_F(CombatTest, TyreShotsReachTwentyFourMetres) {
    Game& g = *game;
    EntityStore& e = g.entities;
    Vehicle& v = *e.vehicle(e.playerVehicleId);
    // The car turned so that its right side faces an open stretch of street.
    float heading = -1;
    for (float h : {0.0f, 0.5f * pi, pi, 1.5f * pi}) {
        const Vec3 eye = street + Vec3{0, 1.4f, 0};
        if (g.world.castSegment(eye, eye + headingRight(h) * 24.5f, 0.05f) > 0.999f) {
            heading = h;
            break;
        }
    }
    ASSERT_GE(heading, 0.0f);
    const struct {
        float distance;
        bool fires;
    } cases[] = {{24.0f, true}, {24.1f, false}, {2.9f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        SetUp();
        const Transform& car = seatInCar(heading);
        v.speed = v.lateralSpeed = 0;
        v.flatTyres = 0;
        Vec3 spot = street + headingRight(heading) * c.distance;
        const int officer = place(spot);
        // Exactly that far, however the rotation rounds.
        Pedestrian& p = ped(officer);
        const float d = std::hypot(p.position.x - car.position.x, p.position.z - car.position.z);
        p.position.x = car.position.x + (p.position.x - car.position.x) * c.distance / d;
        p.position.z = car.position.z + (p.position.z - car.position.z) * c.distance / d;
        g.pedestrians.setOfficer(officer, true);
        const int shots = g.counters[Counter::policeShots];
        EXPECT_EQ(officerShootsTyre(g, officer), c.fires);
        EXPECT_EQ(g.counters[Counter::policeShots], shots + (c.fires ? 1 : 0));
        // Only the right-hand tyres face this officer.
        EXPECT_EQ(v.flatTyres & 0x3, 0);
    }
}

TEST_F(CombatTest, ATyreShotPastABystanderIsNotFired) {
    Game& g = *game;
    EntityStore& e = g.entities;
    seatInCar();
    const int officer = place(street + Vec3{8, 0, 0});
    g.pedestrians.setOfficer(officer, true);
    const int by = place(street + Vec3{4, 0, 0.0f});
    EXPECT_FALSE(officerShootsTyre(g, officer));
    EXPECT_EQ(g.counters[Counter::policeShots], 0);
    despawnPed(g.pedestrians, by);
    // Near and slow, the shot flattens the nearer right-hand tyre.
    int flattened = 0;
    for (int k = 0; k < 6 && !flattened; ++k) {
        ASSERT_TRUE(officerShootsTyre(g, officer));
        flattened = e.vehicle(e.playerVehicleId)->flatTyres;
    }
    EXPECT_NE(flattened & 0xC, 0);
    EXPECT_EQ(flattened & 0x3, 0);
    EXPECT_EQ(g.counters[Counter::tyresShot], 1);
}

TEST_F(CombatTest, PullOutThrowsThePlayerBesideTheDoor) {
    Game& g = *game;
    const Transform& car = seatInCar();
    const int serial = g.lastMeleeHit.serial;
    pullPlayerOutOfCar(g);
    EXPECT_FALSE(g.isPlayerInVehicle());
    ASSERT_TRUE(g.playerRagdoll.has_value());
    // The driver's door is on the left: -x for a car facing -z.
    EXPECT_LT(body().position.x, car.position.x - 0.9f);
    EXPECT_EQ(g.lastMeleeHit.serial, serial + 1);
    EXPECT_FLOAT_EQ(g.lastMeleeHit.strength, 0.42f);
}

TEST_F(CombatTest, CombatTimers) {
    Game& g = *game;
    g.combatEvents[0].age = 0;
    g.pedStagger[3] = 0.005f;
    g.combat.playerPose = 2;
    g.combat.playerPoseTimer = 0.005f;
    g.combat.surrendered = 1;
    player().punchPhase = 1;
    tickCombatTimers(g, tickSeconds);
    EXPECT_FLOAT_EQ(g.combatEvents[0].age, tickSeconds);
    EXPECT_EQ(g.pedStagger[3], 0.0f);
    EXPECT_EQ(g.combat.playerPose, 0);
    EXPECT_NEAR(player().handsUpBlend, 4.0f * tickSeconds, 1e-6f);
    EXPECT_NEAR(player().punchPhase, 1.0f - tickSeconds / 0.3f, 1e-6f);
    // Without the surrender the hands come down, unless they are up and held.
    g.combat.surrendered = 0;
    g.surrender.handsUp = 1;
    tickCombatTimers(g, tickSeconds);
    EXPECT_NEAR(player().handsUpBlend, 8.0f * tickSeconds, 1e-6f);
    g.surrender.handsUp = 0;
    tickCombatTimers(g, tickSeconds);
    EXPECT_NEAR(player().handsUpBlend, 5.0f * tickSeconds, 1e-6f);
}

}
