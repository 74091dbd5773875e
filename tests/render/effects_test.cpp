/*
 * Checks the effect builders against fixed inputs: impact bursts written into a fixed spark ring
 * through a running counter, the spark lines moveSparks emits, the explosion ring's vertices, rain
 * streaks by level and place, and the first-person arm instances by game state. Each list is empty
 * before any call whose size is checked.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/game.h"
#include "render/effects.h"
#include "render/render_passes.h"

namespace {

using namespace dv;

// Only the eye, the target and the first-person flag are set; every other CameraView field keeps
// its default.
CameraView viewAt(Vec3 eye, Vec3 target, uint8_t firstPerson) {
    CameraView v;
    v.eye = eye;
    v.target = target;
    v.firstPerson = firstPerson;
    return v;
}

}

TEST(ImpactSparks, BurstSizesRingAndFreezing) {
    std::array<ImpactParticle, impactParticleCount> ring{};
    uint64_t counter = 0;
    ImpactEvent impact;
    impact.serial = 3;
    impact.strength = 1.0f;
    struct Case {
        ImpactKind kind;
        uint64_t count;
    };
    // The counter grows by each burst's size, so the three bursts add 86, 58 and 20, 164 in all.
    for (Case c : {Case{ImpactKind::Explosion, 86}, Case{ImpactKind::Vehicle, 58}, Case{ImpactKind::Body, 20}}) {
        uint64_t before = counter;
        impact.kind = int32_t(c.kind);
        spawnImpactBurst(ring, counter, impact);
        EXPECT_EQ(counter - before, c.count);
    }
    // 164 sparks went into 96 slots: every slot holds a live spark.
    for (const ImpactParticle& p : ring) EXPECT_GT(p.life, 0.0f);

    // A frame of 0 s moves nothing but still draws every spark.
    std::array<ImpactParticle, impactParticleCount> frozen = ring;
    std::vector<FxVertex> lines;
    // With a step of 0 s each spark gives one line of two vertices and keeps its position, which
    // is checked against the untouched ring.
    moveSparks(frozen, 0.0f, lines);
    EXPECT_EQ(lines.size(), 2u * impactParticleCount);
    for (size_t i = 0; i < ring.size(); ++i) EXPECT_EQ(frozen[i].position, ring[i].position);
}

TEST(ImpactSparks, ExplosionRingOnlyEarlyAndOnlyForExplosions) {
    ImpactEvent impact;
    impact.kind = int32_t(ImpactKind::Explosion);
    std::vector<FxVertex> out;
    // At 2.0 the ring gives 64 vertices and at 1.9 none, and a vehicle impact gives none even at
    // 2.4, so both the third argument and the kind decide it.
    addExplosionRing(out, impact, 2.0f);
    EXPECT_EQ(out.size(), 64u);
    out.clear();
    addExplosionRing(out, impact, 1.9f);
    EXPECT_TRUE(out.empty());
    impact.kind = int32_t(ImpactKind::Vehicle);
    addExplosionRing(out, impact, 2.4f);
    EXPECT_TRUE(out.empty());
}

TEST(Rain, StreakCountsByLevelAndPlace) {
    CameraView open = viewAt({0.0f, 2.0f, 0.0f}, {0.0f, 2.0f, -10.0f}, 0);
    std::vector<FxVertex> out;
    int full = addRainStreaks(out, open, 1.0f, 3.0f);
    EXPECT_GT(full, 0);
    EXPECT_LE(full, maxRainStreaks);
    EXPECT_EQ(out.size(), size_t(2 * full));
    // Level 0.01 yields no streaks; out still starts with the full call's vertices, which are
    // compared below.
    EXPECT_EQ(addRainStreaks(out, open, 0.01f, 3.0f), 0);
    // The same time gives the same streaks: the set animates by time only.
    std::vector<FxVertex> again;
    addRainStreaks(again, open, 1.0f, 3.0f);
    EXPECT_EQ(again[0].position, out[0].position);
    // Under the hangar roof it does not rain.
    CameraView hangar = viewAt({-201.0f, 1.7f, 1707.0f}, {-201.0f, 1.7f, 1697.0f}, 0);
    // Only the returned count is checked: at the same level and time, the hangar view must give
    // under a quarter of the open count.
    EXPECT_LT(addRainStreaks(out, hangar, 1.0f, 3.0f), full / 4);
}

TEST(FirstPersonArms, ShownOnFootOnlyWithWeaponWhileAiming) {
    auto game = std::make_unique<Game>();
    CameraView first = viewAt({0.0f, 1.63f, 0.0f}, {0.0f, 1.63f, -12.0f}, 1);
    InstanceList list;
    // The same eye and target without the first-person flag add nothing.
    addFirstPersonArms(list, *game, viewAt(first.eye, first.target, 0));
    EXPECT_TRUE(list.empty());
    addFirstPersonArms(list, *game, first);
    ASSERT_EQ(list.size(), 4u);
    // The arms sit below and in front of the eye.
    for (const Instance& i : list) {
        EXPECT_LT(i.model[13], first.eye.y);
        EXPECT_LT(i.model[14], first.eye.z);
    }
    // Slot 2 while aiming adds two instances to the four.
    game->weapons.slot = 2;
    game->aiming = true;
    list.clear();
    addFirstPersonArms(list, *game, first);
    EXPECT_EQ(list.size(), 6u);
    // With the player character in a vehicle nothing is added, even while aiming in first person.
    game->entities.character(game->entities.playerCharacterId)->inVehicle = 1;
    list.clear();
    addFirstPersonArms(list, *game, first);
    EXPECT_TRUE(list.empty());
}
