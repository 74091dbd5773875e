// Sentinel Island's ground security on the whole game's world: guard posts,
// sight, disguise, hearing, the searchlights, suspicion and the alarm.
#include <gtest/gtest.h>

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

class SentinelTest : public dvtest::SharedGameTest<SentinelTest> {
protected:
    void SetUp() override {
        Game& g = *game;
        g.resetWorld(0);
        dvtest::clearPeople(g);
        g.career = Career{};
        g.sequence = ScriptedSequence{};
        g.wanted = WantedState{};
        g.pilotedAircraft = -1;
        g.aiming = false;
        character() = Character{};
        standAt({0, 0, 0});
    }

    static Character& character() { return *game->entities.character(game->entities.playerCharacterId); }
    static Transform& body() { return *game->entities.transform(game->entities.playerCharacterId); }
    static SentinelBase& base() { return game->sentinelBase; }

    static void standAt(Vec3 p, float heading = 0) {
        dvtest::putAt(body(), {p.x, groundHeight({p.x, 50, p.z}), p.z}, heading);
        character().inVehicle = 0;
    }
    // One security scan now, with the clock standing still.
    static void scan() {
        base().scanTimer = 0;
        updateSentinelBase(*game, ControlInput{}, 0);
    }
    static Vec3 post(int j) {
        const GuardPost& p = guardPosts[size_t(j)];
        return {p.x, groundHeight({p.x, securityCeiling, p.z}), p.z};
    }
    static const Pedestrian* guardOf(int j) {
        const int32_t serial = base().guardSerials[size_t(j)];
        for (const Pedestrian& p : game->pedestrians.slots)
            if (serial != 0 && p.active && p.serial == serial) return &p;
        return nullptr;
    }
    // The player 10 m in front of the freshly posted guard of post j (even
    // posts face +x, odd ones -x).
    static void faceGuard(int j) {
        const float side = j % 2 == 0 ? 1.0f : -1.0f;
        standAt(post(j) + Vec3{10 * side, 0, 0});
    }
};

// Posts 4 and 5 stand out of every searchlight's reach and out of sight of
// other posts, so a sighting there is that one guard's.
constexpr int foolablePost = 4;   // 4 mod 4 = 0
constexpr int watchfulPost = 5;   // 5 mod 4 = 1

TEST_F(SentinelTest, DetectionRadiusShrinksOnlyForACrouchingPlayerOnFootWithoutAlarm) {
    const struct {
        float crouch;
        bool inVehicle;
        float alarm;
        float radius;
    } cases[] = {
        {0.0f, false, 0, 36},
        {0.6f, false, 0, 25.92f},
        {0.55f, false, 0, 36},
        {0.6f, false, 5, 36},
        {0.6f, true, 0, 36},
    };
    for (const auto& c : cases) {
        character().crouch = c.crouch;
        character().inVehicle = c.inVehicle;
        base().alarmTimer = c.alarm;
        EXPECT_FLOAT_EQ(guardDetectionRadius(*game), c.radius) << c.crouch << " " << c.inVehicle << " " << c.alarm;
    }
}

TEST_F(SentinelTest, FirstScanMansTheNearPostsAsGuardOfficersFacingAcross) {
    // Behind the guard, unseen: no alarm mans the alarm posts.
    standAt(post(foolablePost) + Vec3{-30, 0, 0});
    scan();
    for (int j = 0; j < guardPostCount; ++j) {
        const bool near = distance(post(j), body().position) <= guardPostRange && j < permanentGuardPosts;
        ASSERT_EQ(guardOf(j) != nullptr, near) << "post " << j;
        if (!near) continue;
        const Pedestrian& g = *guardOf(j);
        EXPECT_TRUE(g.guard && g.officer);
        EXPECT_NEAR(g.heading, j % 2 ? -0.5f * pi : 0.5f * pi, 1e-6f);
        EXPECT_NEAR(distance(g.position, post(j)), 0, 0.01f);
    }
}

TEST_F(SentinelTest, OutsideCareerAGuardFacingThePlayerRaisesAShortAlarm) {
    faceGuard(watchfulPost);
    scan();
    EXPECT_FLOAT_EQ(base().alarmTimer, 14);
    EXPECT_EQ(game->wanted.stars, 2);
    EXPECT_NEAR(distance(base().alarmPosition, body().position), 0, 1e-4f);
    // Only the start of an alarm calls for the police.
    setWantedLevel(*game, 1);
    scan();
    EXPECT_EQ(game->wanted.stars, 1);

    // Behind the guard he sees nothing.
    SetUp();
    standAt(post(watchfulPost) + Vec3{10, 0, 0});
    scan();
    EXPECT_FLOAT_EQ(base().alarmTimer, 0);
}

TEST_F(SentinelTest, TheUniformFoolsThePostZeroGuardButNotThePostOneGuard) {
    game->career.enabled = 1;
    game->sequence.uniformOn = 1;
    for (int j : {foolablePost, watchfulPost}) {
        SCOPED_TRACE(j);
        game->sequence.guardSuspicion = 0;
        base().guardSerials = {};
        faceGuard(j);
        scan();
        const Pedestrian* g = guardOf(j);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(disguiseAcceptedBy(*game, g->serial), j == foolablePost);
        EXPECT_NEAR(game->sequence.guardSuspicion, j == foolablePost ? 0.0f : 0.06f, 1e-6f);
        game->pedestrians.resetAll();
    }
    // What gives the uniform away: aiming, running, carrying cargo.
    faceGuard(foolablePost);
    scan();
    const int32_t serial = guardOf(foolablePost)->serial;
    game->aiming = true;
    EXPECT_FALSE(disguiseAcceptedBy(*game, serial));
    game->aiming = false;
    character().velocity = {4.2f, 0, 0};
    EXPECT_FALSE(disguiseAcceptedBy(*game, serial));
    character().velocity = {};
    game->sequence.carryingCargo = 1;
    EXPECT_FALSE(disguiseAcceptedBy(*game, serial));
    game->sequence.carryingCargo = 0;
    EXPECT_TRUE(disguiseAcceptedBy(*game, serial));
    EXPECT_FALSE(disguiseAcceptedBy(*game, 0));
}

TEST_F(SentinelTest, InCareerTenScansOfSightRaiseTheAlarmThroughSuspicion) {
    game->career.enabled = 1;
    faceGuard(watchfulPost);
    for (int i = 1; i <= 9; ++i) scan();
    EXPECT_NEAR(game->sequence.guardSuspicion, 9 * 0.102f, 1e-5f);
    EXPECT_FLOAT_EQ(base().alarmTimer, 0) << "a sighting alone raises no alarm in career mode";
    EXPECT_GT(base().chaseUntil, game->clock);
    scan();
    EXPECT_FLOAT_EQ(game->sequence.guardSuspicion, 1);
    EXPECT_FLOAT_EQ(base().alarmTimer, 36);
    EXPECT_EQ(game->wanted.stars, 3);

    // Out of sight the suspicion falls by 0.22 a scan.
    standAt(post(watchfulPost) + Vec3{300, 0, 0});
    scan();
    EXPECT_NEAR(game->sequence.guardSuspicion, 0.78f, 1e-6f);
}

TEST_F(SentinelTest, NoisesAreHeardByTheirRadius) {
    const struct {
        bool career;
        float radius;
        float alarm;        // expected alarm seconds
        bool investigates;
    } cases[] = {
        {true, 7, 0, true},     // a suppressed shot sends the guard to look
        {true, 85, 36, false},  // a loud one raises the alarm
        {false, 7, 14, false},  // outside career mode every noise does
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radius);
        SetUp();
        game->career.enabled = c.career;
        // Behind the guard, out of his sight.
        standAt(post(foolablePost) + Vec3{-30, 0, 0});
        scan();
        base().noisePoint = post(foolablePost) + Vec3{-3, 1.4f, 0};
        base().noiseRadius = c.radius;
        base().noiseTimer = 0.36f;
        scan();
        EXPECT_FLOAT_EQ(base().alarmTimer, c.alarm);
        const float until = base().investigations[size_t(foolablePost)].until;
        EXPECT_FLOAT_EQ(until, c.investigates ? game->clock + 6.5f : 0.0f);
        if (c.investigates) {
            EXPECT_FLOAT_EQ(base().investigateUntil, until);
            // An investigating guard is not fooled by the uniform.
            game->sequence.uniformOn = 1;
            EXPECT_FALSE(disguiseAcceptedBy(*game, guardOf(foolablePost)->serial));
        }
    }
}

TEST_F(SentinelTest, AKilledGuardsPostStaysEmptyUntilThePlayerHasBeenAway) {
    standAt(post(foolablePost) + Vec3{-30, 0, 0});
    scan();
    const Pedestrian* g = guardOf(foolablePost);
    ASSERT_NE(g, nullptr);
    const int32_t first = g->serial;
    despawnPed(game->pedestrians, int(g - game->pedestrians.slots.data()));
    for (int i = 0; i < 3; ++i) scan();
    EXPECT_EQ(guardOf(foolablePost), nullptr);
    EXPECT_EQ(base().guardSerials[size_t(foolablePost)], first);

    standAt(post(foolablePost) + Vec3{-150, 0, 0});
    scan();
    EXPECT_EQ(base().guardSerials[size_t(foolablePost)], 0);
    standAt(post(foolablePost) + Vec3{-30, 0, 0});
    scan();
    ASSERT_NE(guardOf(foolablePost), nullptr);
    EXPECT_NE(guardOf(foolablePost)->serial, first);
}

TEST_F(SentinelTest, AlarmPostsAreMannedOnlyWhileTheAlarmRunsAndLyingGuardsStay) {
    standAt(post(43));
    scan();
    EXPECT_EQ(guardOf(43), nullptr);
    base().alarmTimer = 10;
    scan();
    ASSERT_NE(guardOf(43), nullptr);
    ASSERT_NE(guardOf(44), nullptr);
    // A guard lying down keeps his post when it stands down.
    const int lying = int(guardOf(44) - game->pedestrians.slots.data());
    game->pedestrians.knockDown(lying);
    base().alarmTimer = 0;
    scan();
    EXPECT_EQ(guardOf(43), nullptr);
    EXPECT_EQ(base().guardSerials[43], 0);
    ASSERT_NE(guardOf(44), nullptr);
    EXPECT_EQ(guardOf(44), &game->pedestrians.slots[size_t(lying)]);
}

TEST_F(SentinelTest, NothingDetectsAPlayerHighAboveOrFlying) {
    game->career.enabled = 0;
    faceGuard(watchfulPost);
    scan();
    ASSERT_GT(base().alarmTimer, 0);
    // Above the island's ceiling the player is out of the region.
    SetUp();
    faceGuard(watchfulPost);
    body().position.y += securityCeiling;
    scan();
    EXPECT_EQ(base().inRegion, 0);
    EXPECT_FLOAT_EQ(base().alarmTimer, 0);
}

TEST_F(SentinelTest, ALitPlayerRaisesTheAlarmAfterFiveScansAndKeepsItGoing) {
    // Career mode: the guards' sightings only add suspicion.
    game->career.enabled = 1;
    const Searchlight& light = searchlights[7];
    auto inBeam = [&] {
        const Vec3 f = yawDirection(searchlightYaw(7, game->clock));
        standAt(Vec3{light.x, 0, light.z} + f * 15.0f);
    };
    for (int i = 1; i <= 4; ++i) {
        inBeam();
        scan();
        EXPECT_NEAR(base().searchlightAlert, 0.22f * float(i), 1e-5f);
    }
    EXPECT_FLOAT_EQ(base().alarmTimer, 0);
    inBeam();
    scan();
    EXPECT_FLOAT_EQ(base().alarmTimer, 36);
    base().alarmTimer = 30;
    inBeam();
    scan();
    EXPECT_FLOAT_EQ(base().alarmTimer, 36);
    // The cameras switched off leave the lights dark.
    game->career.camerasDisabled = 1;
    inBeam();
    scan();
    EXPECT_NEAR(base().searchlightAlert, 0.72f, 1e-5f);
}

TEST_F(SentinelTest, GuardsPatrolInvestigateAndChaseASeenPlayer) {
    standAt(post(foolablePost) + Vec3{-30, 0, 0});
    scan();
    const Pedestrian& g = *guardOf(foolablePost);
    const int slot = int(&g - game->pedestrians.slots.data());
    const PedestrianBrain& brain = game->pedestrians.brains[size_t(slot)];
    const OfficerPursuit& pursuit = game->pursuits[size_t(slot)];
    EXPECT_TRUE(brain.hasGoal);
    EXPECT_FLOAT_EQ(brain.goalSpeed, 1.8f);
    EXPECT_LT(distance(brain.goal, post(foolablePost)), 6.0f) << "the beat stays near the post";

    const Vec3 noise = post(foolablePost) + Vec3{-8, 0, 0};
    base().investigations[size_t(foolablePost)] = {noise, game->clock + 5};
    scan();
    EXPECT_EQ(brain.goal, noise);
    EXPECT_FLOAT_EQ(brain.goalSpeed, 2.15f);

    // Seen during an alarm at 10 m: he stands his ground (within 12 m), alert, and his gun comes up.
    faceGuard(foolablePost);
    const float cooldown = pursuit.fireCooldown;
    EXPECT_FLOAT_EQ(cooldown, 0.4f + 4 * 0.16f);
    scan();
    ASSERT_GT(base().alarmTimer, 0);
    EXPECT_FLOAT_EQ(pursuit.alert, 1);
    EXPECT_EQ(brain.goal, body().position);
    EXPECT_FLOAT_EQ(brain.goalSpeed, 0);
    EXPECT_NEAR(pursuit.fireCooldown, cooldown - 0.18f, 1e-6f);
}

TEST_F(SentinelTest, InCareerAGuardWhoFindsAFallenGuardRaisesTheAlarmOnce) {
    game->career.enabled = 1;
    standAt(post(foolablePost) + Vec3{-30, 0, 0});
    scan();
    // A knocked-out guard lying 8 m in front of the post's guard.
    const Vec3 at = post(foolablePost) + Vec3{8, 0, 0};
    const int fallen = game->pedestrians.spawnAt(at, 0, {}, 0);
    ASSERT_LT(fallen, pedestrianSlotCount);
    game->pedestrians.slots[size_t(fallen)].guard = 1;
    RagdollBody& b = game->pedRagdolls[size_t(fallen)].emplace();
    launchRagdoll(b.ragdoll, at, 0, {}, {}, at, 0.3f, 0);
    game->pedestrians.knockDown(fallen);
    scan();
    EXPECT_EQ(b.discovered, 1);
    EXPECT_FLOAT_EQ(base().alarmTimer, 30);
    EXPECT_EQ(base().alarmPosition, pelvisPosition(b.ragdoll));
    // Found once: the alarm is not raised again by the same body.
    base().alarmTimer = 0;
    scan();
    EXPECT_FLOAT_EQ(base().alarmTimer, 0);
}

}
