// The island's air defence and the projectiles: the interceptors' scramble,
// the police helicopters, the player's missiles and lock, the tank's shells.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/control_input.h"
#include "core/game.h"
#include "core/ground.h"
#include "people/people.h"
#include "people/sentinel_steps.h"
#include "support/placing.h"
#include "support/shared_game.h"

using namespace dv;

namespace {

constexpr float dt = 1.0f / 120.0f;
constexpr int islandJet = 5;          // a military jet parked on the island
constexpr Vec3 openSea{0, 0, 900};    // nothing but water below, far from the island

class AirDefenceTest : public dvtest::SharedGameTest<AirDefenceTest> {
protected:
    void SetUp() override {
        Game& g = *game;
        g.resetWorld(0);
        dvtest::clearPeople(g);
        g.wanted = WantedState{};
        g.pilotedAircraft = -1;
    }

    static SentinelBase& base() { return game->sentinelBase; }
    static Transform& body() { return *game->entities.transform(game->entities.playerCharacterId); }
    static void step(const ControlInput& input = {}) { updateSentinelBase(*game, input, dt); }

    // The player flies aircraft slot level at p, heading north (-z) at speed.
    static Aircraft& fly(int slot, Vec3 p, float speed = 80) {
        Aircraft& a = game->aircraft[size_t(slot)];
        a.position = a.previousPosition = p;
        a.heading = a.pitch = a.roll = 0;
        a.velocity = {0, 0, -speed};
        a.landed = 0;
        a.active = 1;
        a.wrecked = 0;
        game->pilotedAircraft = slot;
        return a;
    }
    static int flying() {
        int n = 0;
        for (const Missile& m : base().missileSlots) n += m.life > 0;
        return n;
    }
};

TEST_F(AirDefenceTest, GeometryHelpersSurviveDegenerateInput) {
    EXPECT_EQ(normalizeOrForward({0, 0, 0}), (Vec3{0, 0, -1}));
    EXPECT_EQ(normalizeOrForward({0, 0.0005f, 0}), (Vec3{0, 0, -1}));
    EXPECT_NEAR(length(normalizeOrForward({3, 4, 0})), 1, 1e-6f);
    const struct {
        Vec3 a, b, p;
        float distance;
    } cases[] = {
        {{0, 0, 0}, {10, 0, 0}, {5, 2, 0}, 2},   // beside the middle
        {{0, 0, 0}, {10, 0, 0}, {-3, 4, 0}, 5},  // before the start
        {{0, 0, 0}, {10, 0, 0}, {13, 0, 4}, 5},  // beyond the end
        {{1, 1, 1}, {1, 1, 1}, {1, 4, 5}, 5},    // a segment of no length
    };
    for (const auto& c : cases) EXPECT_NEAR(segmentPointDistance(c.a, c.b, c.p), c.distance, 1e-5f);
}

TEST_F(AirDefenceTest, TheHuntWaitsOnTheGroundAndEndsAfterThirtyEightSecondsOfFlight) {
    Aircraft& jet = game->aircraft[islandJet];
    game->pilotedAircraft = islandJet;
    base().scrambleTimer = 38;
    base().scrambled = 0;
    for (int i = 0; i < 240; ++i) step();
    EXPECT_FLOAT_EQ(base().scrambleTimer, 38) << "the stolen jet still stands";
    EXPECT_FALSE(game->aircraft[8].active);

    fly(islandJet, openSea + Vec3{0, 300, 0}, 120);
    // Banked hard, the jet gives the interceptors no lock to fire on.
    jet.roll = 1.0f;
    step();
    EXPECT_EQ(base().scrambled, 1);
    EXPECT_TRUE(game->aircraft[8].active && game->aircraft[9].active);
    // The interceptors start behind the jet, on either side of it.
    EXPECT_GT(game->aircraft[8].position.z, jet.position.z + 200);
    EXPECT_LT(game->aircraft[8].position.x, jet.position.x);
    EXPECT_GT(game->aircraft[9].position.x, jet.position.x);

    // The jet keeps flying north; after 38 s the interceptors turn away.
    for (int i = 0; i < 38 * 120 + 5; ++i) {
        jet.position += jet.velocity * dt;
        step();
    }
    EXPECT_FLOAT_EQ(base().scrambleTimer, 0);
    // They turn away and are parked once beyond 750 m.
    for (int i = 0; i < 30 * 120 && (game->aircraft[8].active || game->aircraft[9].active); ++i) step();
    EXPECT_FALSE(game->aircraft[8].active || game->aircraft[9].active);
    EXPECT_EQ(flying(), 0) << "they fired nothing at the banking jet";
}

TEST_F(AirDefenceTest, InterceptorsBehindALevelJetLockOnAndFire) {
    Aircraft& jet = fly(islandJet, openSea + Vec3{0, 300, 0}, 120);
    base().scrambleTimer = 38;
    float peak = 0;
    for (int i = 0; i < 8 * 120 && flying() == 0; ++i) {
        jet.position += jet.velocity * dt;
        step();
        peak = std::max(peak, base().enemyLock);
    }
    ASSERT_EQ(flying(), 1);
    const Missile& m = base().missileSlots[0];
    EXPECT_EQ(m.hostile, 1);
    EXPECT_EQ(m.target.kind, SamTargetKind::PilotedAircraft);
    EXPECT_FLOAT_EQ(peak, 1);
    EXPECT_NEAR(base().enemyLock, 0.45f, 0.01f);
    EXPECT_NEAR(base().interceptorCooldown, 5.2f, 0.01f);
}

TEST_F(AirDefenceTest, HelicoptersComeAtThreeStarsBySlotAndRegion) {
    const Vec3 island{-100, 0, 1650};
    const struct {
        Vec3 where;
        float alarm;
        int stars;
        bool slot10, slot11;
    } cases[] = {
        {openSea, 0, 2, false, false},
        {openSea, 0, 3, true, false},
        {island, 0, 3, false, false},
        {island, 10, 3, true, true},
        {island, 10, 2, false, false},
    };
    for (const auto& c : cases) {
        SetUp();
        body().position = c.where;
        game->wanted.stars = c.stars;
        base().alarmTimer = c.alarm;
        step();
        EXPECT_EQ(bool(game->aircraft[10].active), c.slot10) << c.where.z << " " << c.alarm << " " << c.stars;
        EXPECT_EQ(bool(game->aircraft[11].active), c.slot11) << c.where.z << " " << c.alarm << " " << c.stars;
    }
    // Once the stars fall, they fly off and are parked beyond 530 m.
    game->wanted.stars = 3;
    body().position = openSea;
    base().alarmTimer = 0;
    step();
    ASSERT_TRUE(game->aircraft[10].active);
    game->wanted.stars = 0;
    for (int i = 0; i < 120 * 30 && game->aircraft[10].active; ++i) step();
    EXPECT_FALSE(game->aircraft[10].active);
}

TEST_F(AirDefenceTest, PlayerMissilesAlternateRailsAndHomeOnlyWithALock) {
    Aircraft& jet = fly(islandJet, openSea + Vec3{0, 300, 0});
    base().missilesLeft = 12;
    base().lockMode = 1;
    ControlInput fire;
    fire.fireHeld = 1;
    step(fire);
    const Missile& first = base().missileSlots[0];
    ASSERT_GT(first.life, 0);
    const Vec3 right{1, 0, 0};
    EXPECT_NEAR(dot(first.position - jet.position, right), 2, 0.01f) << "12 left: the right rail";
    EXPECT_EQ(first.target.kind, SamTargetKind::None) << "no lock, no homing";
    EXPECT_FLOAT_EQ(first.turnRate, 1.25f);
    EXPECT_EQ(base().missilesLeft, 11);
    EXPECT_NEAR(base().reloadTimer, 0.57f, 1e-6f);
    base().reloadTimer = 0;
    step(fire);
    const Missile& second = base().missileSlots[1];
    ASSERT_GT(second.life, 0);
    EXPECT_NEAR(dot(second.position - jet.position, right), -2, 0.01f) << "11 left: the left rail";

    // A police helicopter ahead is locked and the missile homes on it.
    SetUp();
    fly(islandJet, openSea + Vec3{0, 300, 0});
    Aircraft& heli = game->aircraft[10];
    placeAiAircraft(heli, openSea + Vec3{0, 300, -200}, {0, 0, -1}, 0);
    for (int i = 0; i < 120; ++i) step();
    EXPECT_EQ(base().lockTarget.kind, SamTargetKind::Aircraft);
    EXPECT_EQ(base().lockTarget.index, 10);
    EXPECT_NEAR(base().lockLevel, 0.96f, 1e-3f);
    step(fire);
    EXPECT_EQ(base().missileSlots[0].target.index, 10);
    EXPECT_FLOAT_EQ(base().missileSlots[0].turnRate, 2.8f);

    // With the automatic lock off nothing is locked and missiles fly straight.
    ControlInput toggle;
    toggle.weaponMode = 1;
    step(toggle);
    EXPECT_EQ(base().lockMode, 0);
    for (int i = 0; i < 120; ++i) step();
    EXPECT_FLOAT_EQ(base().lockLevel, 0);
    EXPECT_EQ(base().lockTarget.kind, SamTargetKind::None);
}

TEST_F(AirDefenceTest, AHostileMissileBehindItsTargetGivesUpForGood) {
    Aircraft& jet = fly(islandJet, openSea + Vec3{0, 300, 0});
    // Fired from behind, steering toward the jet: it homes.
    ASSERT_TRUE(launchMissile(*game, jet.position + Vec3{0, 0, 300}, {0, 0, -1},
                              {SamTargetKind::PilotedAircraft, 0}, true, 236, 1.04f, 0));
    step();
    EXPECT_EQ(base().missileSlots[0].target.kind, SamTargetKind::PilotedAircraft);
    EXPECT_EQ(base().missileSlots[0].hostile, 1);
    EXPECT_EQ(base().missileInbound, 1);
    // Now the jet is behind it: it stops homing and never takes the target again.
    Missile& m = base().missileSlots[0];
    m.position = jet.position + Vec3{0, 0, -100};
    step();
    EXPECT_EQ(m.target.kind, SamTargetKind::None);
    EXPECT_EQ(base().missileInbound, 0);
    EXPECT_NEAR(m.velocity.x, 0, 1e-4f);
}

TEST_F(AirDefenceTest, AShellPassingCloseToACarDetonatesOnIt) {
    const struct {
        float miss; // m from the car's centre, 1.15 m up
        bool explodes;
    } cases[] = {{1.6f, true}, {1.7f, false}};
    for (const auto& c : cases) {
        SetUp();
        TrafficCar& car = game->trafficCars[0];
        car.vehicle.destroyed = 0;
        const Vec3 centre = car.transform.position + Vec3{0, 1.15f, 0};
        // A shell flying east along a line beside the car, high enough to miss the ground.
        const Vec3 start = centre + Vec3{-6, 0, c.miss};
        ASSERT_TRUE(launchMissile(*game, start, {1, 0, 0}, {}, false, 1200, 0, 5.6f));
        base().missileSlots[0].position.y = base().missileSlots[0].previousPosition.y = centre.y;
        step();
        EXPECT_EQ(bool(car.vehicle.destroyed), c.explodes) << c.miss;
        if (c.explodes) { EXPECT_LE(base().missileSlots[0].life, 0); }
    }
}

TEST_F(AirDefenceTest, TheTankFiresSingleOrTwinShellsAndAFullPoolKeepsItsReload) {
    Vehicle& tank = *game->entities.vehicle(game->entities.playerVehicleId);
    game->entities.character(game->entities.playerCharacterId)->inVehicle = 1;
    tank.type = tankType;
    tank.speed = 0;
    ControlInput fire;
    fire.fireHeld = 1;
    step(fire);
    EXPECT_EQ(flying(), 1);
    EXPECT_FLOAT_EQ(base().missileSlots[0].blastRadius, 9.1f);
    EXPECT_NEAR(tank.speed, -0.48f, 1e-6f);
    EXPECT_NEAR(base().reloadTimer, 1.21f, 1e-6f);

    SetUp();
    game->entities.character(game->entities.playerCharacterId)->inVehicle = 1;
    tank.type = tankType;
    ControlInput toggle;
    toggle.weaponMode = 1;
    step(toggle);
    EXPECT_EQ(base().twinCannon, 1);
    step(fire);
    EXPECT_EQ(flying(), 2);
    EXPECT_FLOAT_EQ(base().missileSlots[1].blastRadius, 5.6f);
    EXPECT_NEAR(base().reloadTimer, 0.63f, 1e-6f);

    // Every slot busy: no shell, no reload spent.
    SetUp();
    game->entities.character(game->entities.playerCharacterId)->inVehicle = 1;
    tank.type = tankType;
    for (int i = 0; i < missileSlotCount; ++i)
        ASSERT_TRUE(launchMissile(*game, openSea + Vec3{0, 400, 0}, {0, 1, 0}, {}, false, 1, 0, 0));
    EXPECT_FALSE(launchMissile(*game, openSea, {0, 1, 0}, {}, false, 1, 0, 0));
    step(fire);
    EXPECT_FLOAT_EQ(base().reloadTimer, 0);
}

}
