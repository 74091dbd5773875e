// Vengeful pedestrians: provocation, blows on the player and the car thief.
#include <gtest/gtest.h>

#include <cmath>

#include "core/ground.h"
#include "core/tick.h"
#include "people/people.h"
#include "support/placing.h"
#include "support/shared_game.h"
#include "vehicles/car_dynamics.h"

using namespace dv;

namespace {

// The street point lies 25 m along -z from the origin, on open ground.
constexpr Vec3 street{0.0f, 0.0f, -25.0f};

class RevengeTest : public dvtest::SharedGameTest<RevengeTest> {
protected:
    void SetUp() override {
        // Each test starts in a quiet city with the player on foot at the street point and a
        // default Character.
        dvtest::resetQuietCity(*game);
        dvtest::putAt(body(), ground(street));
        player() = Character{};
    }
    static Vec3 ground(Vec3 p) { return dvtest::onGround(p); }
    static Character& player() { return *game->entities.character(game->entities.playerCharacterId); }
    static Transform& body() { return *game->entities.transform(game->entities.playerCharacterId); }
    static int vengeful(Vec3 p) {
        const int i = game->pedestrians.spawnAt(ground(p), 0.0f, {}, 0.0f);
        // A slot number below pedestrianSlotCount means spawnAt found room.
        EXPECT_LT(i, pedestrianSlotCount);
        game->pedestrians.setVengeful(i, true);
        return i;
    }
    static Pedestrian& ped(int i) { return game->pedestrians.slots[size_t(i)]; }
    // A thief driving off in the player's car, the player left on foot.
    static int thiefInCar() {
        // The car is parked 10 m along -z from the street point, heading 0 and at speed 0. The
        // thief spawns 3 m to -x of it and boards at the car position plus 0.75 m up.
        Game& g = *game;
        Transform& car = *g.entities.transform(g.entities.playerVehicleId);
        car.position = car.previousPosition = ground(street + Vec3{0, 0, -10});
        car.heading = car.previousHeading = 0;
        g.entities.vehicle(g.entities.playerVehicleId)->speed = 0;
        const int i = vengeful(street + Vec3{-3, 0, -10});
        EXPECT_TRUE(g.pedestrians.boardVehicle(i, car.position + Vec3{0, 0.75f, 0}));
        g.theft.thief = i;
        // The encounter carries the thief's current serial, which ties it to this occupant of the
        // slot. Every other field starts at zero.
        g.encounters[size_t(i)] = RevengeEncounter{RevengeState::Driving, ped(i).serial, 0, 0, 0, 0, 0};
        return i;
    }
};

TEST_F(RevengeTest, EachProvocationToggles) {
    Game& g = *game;
    const int i = vengeful(street + Vec3{0, 0, -5});
    // The first provocation starts an encounter, and a second one on the same pedestrian cancels
    // it. Only the start is counted in revengesStarted.
    EXPECT_TRUE(provokeRevenge(g, i, false));
    EXPECT_EQ(g.encounters[size_t(i)].state, RevengeState::Provoked);
    EXPECT_FALSE(provokeRevenge(g, i, false));
    EXPECT_EQ(g.encounters[size_t(i)].state, RevengeState::None);
    EXPECT_EQ(g.counters[Counter::revengesStarted], 1);
    // End only never starts one; a calm pedestrian never provoked.
    EXPECT_FALSE(provokeRevenge(g, i, true));
    EXPECT_EQ(g.encounters[size_t(i)].state, RevengeState::None);
    g.pedestrians.setVengeful(i, false);
    EXPECT_FALSE(provokeRevenge(g, i, false));
    EXPECT_FALSE(provokeRevenge(g, pedestrianSlotCount, false));
}

TEST_F(RevengeTest, AReusedSlotInheritsNoEncounter) {
    Game& g = *game;
    const int i = vengeful(street + Vec3{0, 0, -5});
    ASSERT_TRUE(provokeRevenge(g, i, false));
    // After despawning, the next spawn reuses the same slot under a new serial. The old
    // encounter's serial no longer matches, so one update resets it to None.
    despawnPed(g.pedestrians, i);
    const int j = vengeful(street + Vec3{0, 0, -6});
    ASSERT_EQ(j, i);
    updateRevengeEncounters(g, tickSeconds);
    EXPECT_EQ(g.encounters[size_t(i)].state, RevengeState::None);
}

TEST_F(RevengeTest, KnockDownPatternPerSerial) {
    // The third blow always throws; the first two one time in four.
    int knocks = 0, blows = 0;
    // 400 serials with blows 1 and 2 make 800 blows. About a quarter should knock down, and
    // repeated calls must agree, so the result depends only on hits and serial.
    for (int32_t serial = 1; serial <= 400; ++serial)
        for (int32_t hits = 1; hits <= 2; ++hits) {
            ++blows;
            if (revengeBlowKnocksDown(hits, serial)) ++knocks;
            EXPECT_EQ(revengeBlowKnocksDown(hits, serial), revengeBlowKnocksDown(hits, serial));
        }
    EXPECT_NEAR(double(knocks) / blows, 0.25, 0.05);
    // Large serials wrap instead of overflowing.
    revengeBlowKnocksDown(2, 0x7FFFFFFF);
}

TEST_F(RevengeTest, TheThirdLandedBlowThrowsThePlayer) {
    Game& g = *game;
    const int i = vengeful(street + Vec3{0, 0, -1.0f});
    for (int hits = 0; hits < 3; ++hits) {
        SCOPED_TRACE(hits);
        g.playerRagdoll.reset();
        RevengeEncounter& e = g.encounters[size_t(i)];
        // The swing timer of 0.001 s runs out within one tick, so the blow lands on this update as
        // blow number hits + 1.
        e = RevengeEncounter{RevengeState::Swinging, ped(i).serial, 0.001f, 10, 0, 0, hits};
        const int blows = g.counters[Counter::blowsOnPlayer];
        const float health = player().health;
        updateRevengeEncounters(g, tickSeconds);
        EXPECT_EQ(g.counters[Counter::blowsOnPlayer], blows + 1);
        EXPECT_EQ(e.state, RevengeState::Brawling);
        EXPECT_FLOAT_EQ(e.punchCooldown, 1.05f);
        // The third blow always knocks the player down and costs 22 health. Otherwise, the first
        // two blows knock down only when revengeBlowKnocksDown says so. A blow that does not knock
        // down costs 9 health and sets a 0.38 s stagger.
        const bool knocked = hits + 1 >= 3 || revengeBlowKnocksDown(hits + 1, ped(i).serial);
        EXPECT_EQ(g.playerRagdoll.has_value(), knocked);
        EXPECT_NEAR(player().health, health - (knocked ? 22.0f : 9.0f), 1e-3f);
        if (knocked) {
            EXPECT_LE(e.giveUpTimer, 1.4f);
        } else {
            EXPECT_FLOAT_EQ(player().hitStagger, 0.38f);
        }
    }
}

TEST_F(RevengeTest, AThiefGetsOutWhenTheCarStandsStill) {
    Game& g = *game;
    const int i = thiefInCar();
    // With the car standing still and the drive timer at 2.6 s, the thief is expected out after
    // about 1.2 s, within two ticks.
    g.theft.driveTimer = 2.6f;
    const Transform& car = *g.entities.transform(g.entities.playerVehicleId);
    float t = 0;
    while (g.theft.thief == i && t < 3.0f) {
        updateRevengeEncounters(g, tickSeconds);
        t += tickSeconds;
    }
    EXPECT_NEAR(t, 1.2f, 2 * tickSeconds);
    EXPECT_EQ(g.theft.thief, -1);
    EXPECT_FALSE(ped(i).riding);
    EXPECT_TRUE(ped(i).active);
    // He ends up 1.75 m from the car in the horizontal plane, on foot and still active.
    EXPECT_NEAR(std::hypot(ped(i).position.x - car.position.x, ped(i).position.z - car.position.z), 1.75f, 1e-3f);
}

TEST_F(RevengeTest, AThiefDrivesForSixteenSeconds) {
    Game& g = *game;
    const int i = thiefInCar();
    Vehicle& v = *g.entities.vehicle(g.entities.playerVehicleId);
    const struct {
        float timer, speed;
        bool staying;
    } cases[] = {{15.9f, 0.5f, true}, {16.1f, 1.5f, true}, {16.1f, 0.9f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timer);
        g.theft.thief = i;
        v.speed = c.speed;
        g.theft.driveTimer = c.timer;
        // stepTimer is cleared each case so every update gets its decision step.
        g.encounters[size_t(i)].stepTimer = 0;
        updateRevengeEncounters(g, tickSeconds);
        EXPECT_EQ(g.theft.thief == i, c.staying);
    }
    // The thief's driving: brakes after 16 s, drives between.
    DriveInput d;
    g.theft.thief = i;
    g.theft.driveTimer = 5;
    v.speed = 4;
    // At 5 s he drives at 0.85 throttle without braking. From 16 s he brakes.
    carThiefDriveInput(g, d, tickSeconds);
    EXPECT_FLOAT_EQ(d.throttle, 0.85f);
    EXPECT_EQ(d.brake, 0);
    g.theft.driveTimer = 16.0f;
    carThiefDriveInput(g, d, tickSeconds);
    EXPECT_EQ(d.brake, 1);
}

TEST_F(RevengeTest, WithBothSidesBlockedTheThiefVanishes) {
    Game& g = *game;
    const int i = thiefInCar();
    const Transform& car = *g.entities.transform(g.entities.playerVehicleId);
    // Pedestrians stand 1.75 m to each side of the car along headingRight(0), blocking both exit
    // points. The thief is despawned instead of placed, and his encounter is cleared.
    for (float side : {-1.0f, 1.0f}) g.pedestrians.spawnAt(ground(car.position + headingRight(0) * (1.75f * side)), 0, {}, 0);
    ejectCarThief(g);
    EXPECT_EQ(g.theft.thief, -1);
    EXPECT_FALSE(ped(i).active);
    EXPECT_EQ(g.encounters[size_t(i)].state, RevengeState::None);
}

}
