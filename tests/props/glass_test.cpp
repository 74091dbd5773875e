/*
 * Tests glass breaking on a shared game, using two panels built in SetUp and removed again in
 * TearDown. breakGlassPanel and setGlassPanelBroken switch a panel between whole and broken; a
 * broken panel has its instance model zeroed and its collider moved far below the world, and
 * mending copies savedCollider and savedInstance back. Each break raises the glass sound serial,
 * the glassBreaks counter and the cell's changeCounter by one, while setting a panel to the state
 * it already has changes nothing. Shards go into a fixed ring at ringNext.glassShards, so later
 * breaks overwrite the oldest; the windscreen tests break the player car's glass the same way.
 */
#include "support/shared_game.h"
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "props/debris_steps.h"
#include "props/prop_support.h"
#include "world/world_pieces.h"

namespace dv {
namespace {

using dvtest::openStreet;
using dvtest::tick;

// Two hand-made panels side by side, 12 cm thick, their faces at x = 0:
// A spans z -301.5..-298.5 and B, after it in the list, -304.5..-301.5.
class Glass : public dvtest::SharedGameTest<Glass> {
protected:
    void SetUp() override {
        StaticWorld& w = game->world;
        // The fixture's panels start at index firstPanel, so panel(k) and TearDown find them after
        // any panels the world already had.
        firstPanel = int(w.glassPanels.size());
        addBreakablePanel(w, {-0.06f, 1.5f, -300}, {0.12f, 2, 3});
        addBreakablePanel(w, {-0.06f, 1.5f, -303}, {0.12f, 2, 3});
        // Shards and the ring cursor are reset, so ringNext.glassShards counts from 0 in each
        // test.
        game->glassShards.fill(GlassShard{});
        game->ringNext.glassShards = 0;
    }
    void TearDown() override {
        StaticWorld& w = game->world;
        // Panels are removed newest first so that each one's stored instance and collider indices
        // still point at its own records while earlier ones are erased.
        while (int(w.glassPanels.size()) > firstPanel) {
            const GlassPanel& p = w.glassPanels.back();
            WorldCell& cell = w.cells[size_t(p.cell)];
            cell.staticInstances.erase(cell.staticInstances.begin() + int64_t(p.instanceIndex));
            cell.colliders.erase(cell.colliders.begin() + int64_t(p.colliderIndex));
            w.glassPanels.pop_back();
        }
        // The windscreen tests break the shared player car's glass, so it is mended here.
        Vehicle& car = *game->entities.vehicle(game->entities.playerVehicleId);
        car.windscreenBroken = 0;
    }

    // k counts from the first panel this fixture added: 0 is A and 1 is B.
    GlassPanel& panel(int k) { return game->world.glassPanels[size_t(firstPanel + k)]; }
    WorldCell& cellOf(int k) { return game->world.cells[size_t(panel(k).cell)]; }
    ColliderBox& colliderOf(int k) { return cellOf(k).colliders[size_t(panel(k).colliderIndex)]; }
    Instance& instanceOf(int k) { return cellOf(k).staticInstances[size_t(panel(k).instanceIndex)]; }

    int firstPanel = 0;
};

// True only when every entry is zero, which is how a broken panel's instance is hidden.
bool isZero(const Mat4& m) {
    for (float v : m.m)
        if (v != 0) return false;
    return true;
}

TEST_F(Glass, APanelBreaksWithinItsReachAndHidesInPlace) {
    struct Case {
        Vec3 point;
        bool breaks;
    };
    // Panel A's face is at x = 0, so a break reaches out to somewhere between 8.5 and 9 cm from
    // the face.
    for (Case c : {Case{{0.09f, 1.5f, -300}, false}, Case{{0.085f, 1.5f, -300}, true}}) {
        // Values are captured before each case so each case's increase is checked on its own.
        const int serial = game->glassSound.glass.serial;
        const int breaks = game->counters[Counter::glassBreaks];
        const int changes = cellOf(0).changeCounter;
        EXPECT_EQ(breakGlassPanel(*game, c.point, {1, 0, 0}, nullptr), c.breaks) << c.point.x;
        EXPECT_EQ(panel(0).broken, c.breaks ? 1 : 0);
        EXPECT_EQ(panel(1).broken, 0);
        EXPECT_EQ(game->glassSound.glass.serial - serial, c.breaks ? 1 : 0);
        EXPECT_EQ(game->counters[Counter::glassBreaks] - breaks, c.breaks ? 1 : 0);
        EXPECT_EQ(cellOf(0).changeCounter - changes, c.breaks ? 1 : 0);
        // The ring cursor counts from 0 since SetUp, and the miss throws nothing, so it reads 26
        // after the hit.
        EXPECT_EQ(game->ringNext.glassShards, c.breaks ? 26u : 0u);
    }
    // After both cases panel A is hidden in place: a zero model, and a collider moved down to y
    // -2100..-2099.
    EXPECT_TRUE(isZero(instanceOf(0).model));
    EXPECT_EQ(colliderOf(0).min.y, -2100.0f);
    EXPECT_EQ(colliderOf(0).max.y, -2099.0f);
    // Shards start over the panel, thrown along the push.
    for (int i = 0; i < 26; ++i) {
        const GlassShard& s = game->glassShards[size_t(i)];
        EXPECT_GE(s.position.y, 0.5f);
        EXPECT_LE(s.position.y, 2.5f);
        EXPECT_GT(s.velocity.x, 0.0f);
        EXPECT_GT(s.lifetime, 0.0f);
    }
}

TEST_F(Glass, OnlyTheFirstPanelInReachBreaksAndBrokenOnesAreSkipped) {
    // At z -301.5 the point is on the edge between A and B and within reach of both.
    const Vec3 between{0.05f, 1.5f, -301.5f};
    EXPECT_TRUE(breakGlassPanel(*game, between, {}, nullptr));
    EXPECT_EQ(panel(0).broken, 1);
    EXPECT_EQ(panel(1).broken, 0);
    // The second call skips broken A and breaks B; the third finds nothing left to break.
    EXPECT_TRUE(breakGlassPanel(*game, between, {}, nullptr));
    EXPECT_EQ(panel(1).broken, 1);
    EXPECT_FALSE(breakGlassPanel(*game, between, {}, nullptr));
}

TEST_F(Glass, TheColliderStruckChoosesThePanelWhereverThePointLies) {
    // A point far from both panels still breaks B once B's collider is passed.
    EXPECT_TRUE(breakGlassPanel(*game, {500, 0, 500}, {}, &colliderOf(1)));
    EXPECT_EQ(panel(0).broken, 0);
    EXPECT_EQ(panel(1).broken, 1);
}

TEST_F(Glass, AMendedPanelGetsItsSavedRecordsBackAndTheSameStateChangesNothing) {
    setGlassPanelBroken(*game, firstPanel, true);
    EXPECT_TRUE(isZero(instanceOf(0).model));
    // Breaking an already broken panel again leaves changeCounter alone; mending raises it once
    // and brings the saved collider and instance back.
    const int changes = cellOf(0).changeCounter;
    setGlassPanelBroken(*game, firstPanel, true);
    EXPECT_EQ(cellOf(0).changeCounter, changes);
    setGlassPanelBroken(*game, firstPanel, false);
    EXPECT_EQ(cellOf(0).changeCounter, changes + 1);
    EXPECT_EQ(panel(0).broken, 0);
    EXPECT_EQ(colliderOf(0).min, panel(0).savedCollider.min);
    EXPECT_EQ(colliderOf(0).max, panel(0).savedCollider.max);
    EXPECT_EQ(instanceOf(0).model.m[12], panel(0).savedInstance.model.m[12]);
    setGlassPanelBroken(*game, firstPanel, false);
    EXPECT_EQ(cellOf(0).changeCounter, changes + 1);
}

TEST_F(Glass, ShardsBounceOffBoxesAndGroundAndVanishSoonAtRest) {
    // Onto the top of panel A (y 2.5), moving 1 m/s along x.
    GlassShard& onBox = game->glassShards[0];
    // Shard 0 starts 3 cm above A's top at y 2.5, falling at 5 m/s and moving at 1 m/s along x.
    onBox = GlassShard{{-0.06f, 2.53f, -300}, {}, {1, -5, 0}, {0, 1, 0}, 0, 5, 0.1f, 0, 0};
    // Onto the open street.
    GlassShard& onGround = game->glassShards[1];
    onGround = GlassShard{openStreet + Vec3{0, 0.03f, 0}, {}, {1, -3, 0}, {0, 1, 0}, 0, 5, 0.1f, 0, 0};
    // Lying still.
    GlassShard& resting = game->glassShards[2];
    resting = GlassShard{openStreet + Vec3{2, 0.023f, 0}, {}, {}, {0, 1, 0}, 0, 5, 0.1f, 0, 0};
    // The speed gravity adds in one tick before the bounce.
    const float fall = 9.81f * tick;
    updateGlassShards(*game, tick);
    // On a box the rebound is 0.24 x 0.65 of the downward speed and 0.65 of the sideways speed is
    // kept; on the ground the rebound is 0.24 and 0.62 of the sideways speed is kept.
    EXPECT_NEAR(onBox.velocity.y, 0.24f * 0.65f * (5 + fall), 1e-4f);
    EXPECT_NEAR(onBox.velocity.x, 0.65f, 1e-5f);
    EXPECT_GT(onBox.position.y, 2.5f);
    EXPECT_NEAR(onGround.velocity.y, 0.24f * (3 + fall), 1e-4f);
    EXPECT_NEAR(onGround.velocity.x, 0.62f, 1e-5f);
    // Still showing, then gone 0.16 s later, to the tick.
    EXPECT_LT(resting.age, resting.lifetime);
    int ticks = 0;
    // Capped at 100 ticks so a shard that never expires fails instead of looping forever.
    while (resting.age < resting.lifetime && ticks < 100) {
        updateGlassShards(*game, tick);
        ++ticks;
    }
    EXPECT_EQ(ticks, 20);
}

class Windscreens : public Glass {
protected:
    Vehicle& car() { return *game->entities.vehicle(game->entities.playerVehicleId); }
    Transform pose() {
        Transform t;
        // The pose is on the open street at heading 0.
        t.position = t.previousPosition = openStreet;
        return t;
    }
    // Forward is -z at heading 0: a throw with that much forward, a little up
    // and the rest sideways.
    static Vec3 throwAlong(float forward) {
        // Up is fixed at 0.2 and the sideways part makes the throw unit length, so forward must
        // stay below about 0.98.
        const float up = 0.2f;
        return {std::sqrt(1 - forward * forward - up * up), up, -forward};
    }
};

TEST_F(Windscreens, AThrowSixtyFiveHundredthsForwardStillBreaksTheGlassOnce) {
    // At 0.6499 forward the throw misses and the glass stays whole; at 0.65 it breaks.
    EXPECT_EQ(shatterWindscreen(*game, car(), pose(), throwAlong(0.6499f), 0.5f, 0).hit, 0);
    EXPECT_EQ(car().windscreenBroken, 0);
    const int serial = game->glassSound.glass.serial;
    WindscreenHit hit = shatterWindscreen(*game, car(), pose(), throwAlong(0.65f), 0.5f, 0);
    ASSERT_EQ(hit.hit, 1);
    EXPECT_EQ(car().windscreenBroken, 1);
    EXPECT_EQ(game->glassSound.glass.serial, serial + 1);
    EXPECT_EQ(game->glassSound.glass.position, hit.point);
    EXPECT_LT(distance(hit.point, openStreet), 3.0f);
    // One windscreen break throws 54 shards.
    EXPECT_EQ(game->ringNext.glassShards, 54u);
    // Broken glass stops nothing a second time.
    EXPECT_EQ(shatterWindscreen(*game, car(), pose(), {0, 0, -1}, 0.5f, 0).hit, 0);
    EXPECT_EQ(game->ringNext.glassShards, 54u);
    EXPECT_EQ(game->glassSound.glass.serial, serial + 1);
}

TEST_F(Windscreens, TwoBreaksOverwriteTheOldestShardsAndASerialAlwaysGivesTheSameShards) {
    ASSERT_EQ(shatterWindscreen(*game, car(), pose(), {0, 0, -1}, 0.5f, 0.28f).hit, 1);
    // A copy of the ring after the first break.
    const std::array<GlassShard, glassShardRingSize> first = game->glassShards;
    car().windscreenBroken = 0;
    ASSERT_EQ(shatterWindscreen(*game, car(), pose(), {0, 0, -1}, 0.5f, 0.28f).hit, 1);
    EXPECT_EQ(game->ringNext.glassShards, 108u);
    // Shards 54..95 went to the free end of the ring, 96..107 over the first 12.
    EXPECT_FALSE(game->glassShards[0].position == first[0].position);
    // Shards 12 to 53 from the first break are untouched.
    EXPECT_TRUE(game->glassShards[12].position == first[12].position);
    EXPECT_TRUE(game->glassShards[53].velocity == first[53].velocity);

    // The same crash again with the same serial: the same shards.
    const std::array<GlassShard, glassShardRingSize> second = game->glassShards;
    car().windscreenBroken = 0;
    // Stepping the serial back one and the cursor back to 54 repeats the second break's inputs, so
    // each shard must match it exactly.
    --game->glassSound.glass.serial;
    game->ringNext.glassShards = 54;
    ASSERT_EQ(shatterWindscreen(*game, car(), pose(), {0, 0, -1}, 0.5f, 0.28f).hit, 1);
    for (size_t i = 0; i < glassShardRingSize; ++i) {
        EXPECT_TRUE(game->glassShards[i].position == second[i].position) << i;
        EXPECT_TRUE(game->glassShards[i].velocity == second[i].velocity) << i;
        EXPECT_EQ(game->glassShards[i].spinRate, second[i].spinRate) << i;
    }
}

}
}
