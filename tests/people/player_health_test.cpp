// The player's health, falls, and the died or arrested sequence.
#include <gtest/gtest.h>

#include <cmath>

#include "core/geography.h"
#include "core/ground.h"
#include "core/tick.h"
#include "people/people.h"
#include "support/placing.h"
#include "support/shared_game.h"

using namespace dv;

namespace {

constexpr Vec3 street{0.0f, 0.0f, -25.0f};

// Each test works on the one game reached through game, which the static helpers below also use,
// so SetUp restores it before every test: quiet city, player on the ground at street, default
// Character.
class PlayerHealthTest : public dvtest::SharedGameTest<PlayerHealthTest> {
protected:
    void SetUp() override {
        dvtest::resetQuietCity(*game);
        dvtest::putAt(body(), dvtest::onGround(street));
        // Replaces the whole Character, so health, hurt flash and anything a previous test left
        // start fresh; the rows below rely on the default health being 150.
        player() = Character{};
    }
    // Both lookups dereference without a check, so the player entity must exist.
    static Character& player() { return *game->entities.character(game->entities.playerCharacterId); }
    static Transform& body() { return *game->entities.transform(game->entities.playerCharacterId); }
    // The player thrown as a fall, as a landing from the sky would.
    static RagdollBody& fallingBody() {
        // Creates the body in the game's player ragdoll slot, at the body's current position, with
        // no velocity or impulse.
        RagdollBody& b = emplaceRagdollBody(game->playerRagdoll);
        launchRagdoll(b.ragdoll, body().position, 0.0f, {}, {}, body().position, 0.4f, 0.0f);
        // Marks the body as a fall; FallDamage calls applyFallDamage only after this.
        b.fromFreefall = 1;
        return b;
    }
    // Runs the down sequence until the respawn has happened.
    static void runDownSequence(float seconds) {
        // Assumes 120 ticks per second; lround turns 4.2 s into exactly 504 steps, where
        // truncating 4.2 × 120 could give 503.
        for (int k = 0; k < int(std::lround(seconds * 120.0f)); ++k) updateDownSequence(*game, tickSeconds);
    }
};

// Rows: a light hit at flash 0.5 leaves the flash at 0.5 because it is already above 0.18. A
// 60-point hit takes 150 to 90. An amount of 0 changes nothing.
TEST_F(PlayerHealthTest, DamageAndTheHurtFlash) {
    Game& g = *game;
    const struct {
        float flash, amount;
        bool light, ironSkin;
        float health, flashAfter;
    } cases[] = {
        {0.1f, 10, true, false, 140, 0.18f},  // a light hit only lifts the flash to 0.18
        {0.5f, 10, true, false, 140, 0.5f},
        {0.0f, 60, false, false, 90, 1.0f},   // +1.35, capped
        {0.0f, 100, false, true, 120, 0.85f}, // IRON SKIN: 100 becomes 30
        {0.2f, 0, false, false, 150, 0.2f},   // nothing at all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        player() = Character{};
        player().hurtFlash = c.flash;
        // Any non-zero ironSkin counts as active here; 30 is only a running time.
        g.powerUps.ironSkin = c.ironSkin ? 30.0f : 0.0f;
        damagePlayer(g, c.amount, street, c.light);
        EXPECT_NEAR(player().health, c.health, 1e-4f);
        EXPECT_NEAR(player().hurtFlash, c.flashAfter, 1e-5f);
    }
    // Clears the power-up so the kill below takes the full 500.
    g.powerUps.ironSkin = 0;
    // Health 0 kills once; the dead take no more damage.
    damagePlayer(g, 500, street, false);
    EXPECT_EQ(g.down.kind, DownKind::Died);
    EXPECT_EQ(g.counters[Counter::playerDeaths], 1);
    // ASSERT because the next line dereferences the optional.
    ASSERT_TRUE(g.playerRagdoll.has_value());
    EXPECT_TRUE(g.playerRagdoll->dead);
    // A second lethal hit and a direct killPlayer must both leave the death counter at 1.
    damagePlayer(g, 500, street, false);
    killPlayer(g);
    EXPECT_EQ(g.counters[Counter::playerDeaths], 1);
}

// 8.4 m/s does no harm. 10 m/s costs (10 - 8) × 4.4 = 8.8. 21 m/s kills unless superdimension is
// active, which leaves a 72.8 loss. Rainbow takes nothing even at 30 m/s.
TEST_F(PlayerHealthTest, FallDamage) {
    Game& g = *game;
    const struct {
        float speed;
        bool rainbow, superdimension;
        float health;
        bool dies;
    } cases[] = {
        {8.4f, false, false, 150, false},
        {10.0f, false, false, 141.2f, false},
        {21.0f, false, false, 0, true},
        {21.0f, false, true, 150 - 72.8f, false},
        {30.0f, true, false, 150, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        // gtest calls SetUp once per test, so each row calls it again to restore the player and
        // position.
        SetUp();
        g.powerUps.rainbow = c.rainbow ? 10.0f : 0.0f;
        g.powerUps.superdimension = c.superdimension ? 10.0f : 0.0f;
        // A fresh fall per row, since the previous row's fall may already be closed.
        fallingBody();
        applyFallDamage(g, c.speed);
        EXPECT_NEAR(player().health, c.health, 1e-3f);
        EXPECT_EQ(g.down.kind == DownKind::Died, c.dies);
        // Once per fall; a landing too soft to count leaves the fall open.
        const float after = player().health;
        applyFallDamage(g, 12.0f);
        // Rows at or above 8.5 m/s have already closed the fall, so nothing changes. The 8.4 row
        // is still open and loses (12 - 8) × 4.4 = 17.6.
        EXPECT_NEAR(player().health, c.speed >= 8.5f ? after : after - 17.6f, 1e-3f);
    }
    g.powerUps.rainbow = g.powerUps.superdimension = 0;
}

TEST_F(PlayerHealthTest, LandingOfATrackedFall) {
    Game& g = *game;
    RagdollBody& b = fallingBody();
    b.highestPoint = pelvisPosition(b.ragdoll).y + 10.0f;
    // An impact speed of 2 m/s is below the 8.5 threshold, so the loss checked below comes from
    // the height drop.
    b.ragdoll.groundImpactSpeed = 2.0f;
    // pedestrianSlotCount, one past the last pedestrian slot, is the index under which the damage
    // lands on the player.
    applyRagdollImpactDamage(g, b, pedestrianSlotCount, tickSeconds);
    // A 10 m drop lands at 14 m/s: (14 - 8) x 4.4.
    EXPECT_NEAR(player().health, 150.0f - (std::sqrt(196.2f) - 8.0f) * 4.4f, 1e-2f);
    EXPECT_TRUE(b.fallDamageDone);
}

TEST_F(PlayerHealthTest, DecelerationHurtsPedestrians) {
    Game& g = *game;
    // Spawns the pedestrian 3 m from the player along -z.
    const int i = g.pedestrians.spawnAt(body().position + Vec3{0, 0, -3}, 0.0f, {}, 0.0f);
    RagdollBody& b = emplaceRagdollBody(g.pedRagdolls[size_t(i)]);
    launchRagdoll(b.ragdoll, g.pedestrians.slots[size_t(i)].position, 0.0f, {}, {}, {}, 0.4f, 0.0f);
    b.ragdoll.clock = 1.0f;
    b.lastSpeed = 12.0f; // stopped dead from 12 m/s: (12 - 9) x 6 + 4
    applyRagdollImpactDamage(g, b, i, tickSeconds);
    // Pedestrians start at 135 here and lose 22.
    EXPECT_NEAR(g.pedestrians.slots[size_t(i)].health, 135.0f - 22.0f, 1e-3f);
    // The blow starts a 0.45 s cooldown. During it the 40 m/s case below does no damage.
    EXPECT_FLOAT_EQ(b.hitCooldown, 0.45f);
    b.lastSpeed = 40.0f; // the landing timer holds off a second blow
    applyRagdollImpactDamage(g, b, i, tickSeconds);
    EXPECT_NEAR(g.pedestrians.slots[size_t(i)].health, 113.0f, 1e-3f);
    g.pedRagdolls[size_t(i)].reset();
}

TEST_F(PlayerHealthTest, Regeneration) {
    Game& g = *game;
    player().health = 50;
    float seconds = 0;
    // The 60 s guard ends the loop if health never reaches 90.
    while (player().health < 90.0f && seconds < 60.0f) {
        updatePlayerStatus(g, tickSeconds);
        seconds += tickSeconds;
    }
    // 40 points in about 33.3 s is roughly 1.2 health per second.
    EXPECT_NEAR(seconds, 33.3f, 0.1f);
    // Exactly 90: regeneration clamps at the cap rather than stepping past it.
    EXPECT_FLOAT_EQ(player().health, 90.0f);
    // Above the regeneration cap, hurt or thrown: nothing comes back.
    player().health = 95;
    updatePlayerStatus(g, 1.0f);
    EXPECT_FLOAT_EQ(player().health, 95.0f);
    player().health = 50;
    // A non-zero hurt flash alone is enough to hold regeneration.
    player().hurtFlash = 0.5f;
    updatePlayerStatus(g, tickSeconds);
    EXPECT_FLOAT_EQ(player().health, 50.0f);
}

// A point on the line z = 1430 east of the Amber Port town whose distance from
// the district is the given one.
Vec3 amberPortEdge(float wanted) {
    // Bisection over x in [-1150, -400]. It assumes the district distance grows with x along this
    // line. Sixty halvings of 750 m go far below float precision.
    float lo = -1150, hi = -400;
    for (int k = 0; k < 60; ++k) {
        const float mid = 0.5f * (lo + hi);
        (amberPortDistance(mid, 1430) < wanted ? lo : hi) = mid;
    }
    // y is left 0; the caller sets it from the ground.
    return {0.5f * (lo + hi), 0, 1430};
}

// Rows straddle a cut-off between 219 and 221 m from the district. Just inside respawns at (-999,
// 1332) facing -π/2; just outside at (-10.05, 36) facing π/2.
TEST_F(PlayerHealthTest, DeathRespawnsAtTheClinicOrTheHospital) {
    Game& g = *game;
    const struct {
        float distance;
        Vec3 respawn;
        float heading;
    } cases[] = {
        {219, {-999, 0, 1332}, -0.5f * pi},
        {221, {-10.05f, 0, 36}, 0.5f * pi},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        SetUp();
        const Vec3 at = amberPortEdge(c.distance);
        body().position = {at.x, groundHeight(at), at.z};
        // A wanted level is set so the test can check that death clears both stars and heat.
        g.wanted.stars = 2;
        g.wanted.heat = 2.6f;
        killPlayer(g);
        // By 4.2 s the respawn has happened but the sequence is still Died. By 5.4 s it has ended.
        runDownSequence(4.2f);
        EXPECT_NEAR(body().position.x, c.respawn.x, 1e-3f);
        EXPECT_NEAR(body().position.z, c.respawn.z, 1e-3f);
        EXPECT_NEAR(body().heading, c.heading, 1e-5f);
        EXPECT_FALSE(g.playerRagdoll.has_value());
        EXPECT_FLOAT_EQ(player().health, 150.0f);
        EXPECT_EQ(g.wanted.stars, 0);
        EXPECT_EQ(g.wanted.heat, 0.0f);
        EXPECT_EQ(g.down.kind, DownKind::Died);
        runDownSequence(1.2f);
        EXPECT_EQ(g.down.kind, DownKind::NotDown);
        // On ending, afterTimer starts at 2.6 and lastKind remembers the death.
        EXPECT_FLOAT_EQ(g.down.afterTimer, 2.6f);
        EXPECT_EQ(g.down.lastKind, DownKind::Died);
    }
}

TEST_F(PlayerHealthTest, ArrestRespawnsAtTheStationAndCountsOnce) {
    Game& g = *game;
    g.wanted.stars = 3;
    // Starts an arrest sequence directly, with no officer involved.
    g.down = DownState{DownKind::Arrested, 0, 0, DownKind::Arrested};
    const struct {
        float time, alpha;
    } fades[] = {{0.7f, 0.5f}, {1.4f, 1.0f}, {2.6f, 0.5f}};
    float t = 0;
    for (const auto& f : fades) {
        runDownSequence(f.time - t);
        t = f.time;
        EXPECT_NEAR(downFadeAlpha(g), f.alpha, 1e-3f) << f.time;
    }
    EXPECT_NEAR(body().position.x, -10.05f, 1e-3f);
    EXPECT_NEAR(body().position.z, -27.0f, 1e-3f);
    EXPECT_EQ(g.wanted.stars, 0);
    EXPECT_TRUE(g.wanted.arrested);
    EXPECT_FLOAT_EQ(g.wanted.bannerTimer, 4.0f);
    // The general arrests counter rises once; policeArrests stays 0 for an arrest started this
    // way.
    EXPECT_EQ(g.counters[Counter::arrests], 1);
    EXPECT_EQ(g.counters[Counter::policeArrests], 0);
    runDownSequence(1.0f);
    EXPECT_EQ(g.down.kind, DownKind::NotDown);
    EXPECT_EQ(downFadeAlpha(g), 0.0f);
}

TEST_F(PlayerHealthTest, TheDeathFade) {
    Game& g = *game;
    killPlayer(g);
    const struct {
        float time, alpha;
    } fades[] = {{1.8f, 0.5f}, {3.6f, 1.0f}, {4.8f, 0.5f}};
    float t = 0;
    for (const auto& f : fades) {
        // Runs only the time since the last checkpoint, so t tracks the total elapsed.
        runDownSequence(f.time - t);
        t = f.time;
        EXPECT_NEAR(downFadeAlpha(g), f.alpha, 1e-3f) << f.time;
    }
}

}
