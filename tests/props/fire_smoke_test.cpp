/*
 * Tests updateFireAndSmoke on a fresh game: fallen trees far from the player come back only when a
 * step crosses a half-second mark, and smoke puffs rise, drift and age only while they are alive.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/game.h"
#include "props/destruction.h"
#include "world/trees.h"

using namespace dv;

namespace {

// The index of the tree farthest from the point along x or z.
int farTree(const Game& game, Vec3 from) {
    // Distance is the larger of the x and z gaps; a tie keeps the earlier tree, and -1 is returned
    // only when no tree is farther than 0.
    int best = -1;
    float bestDistance = 0;
    for (size_t i = 0; i < game.world.trees.size(); ++i) {
        Vec3 p = game.world.trees[i].position;
        float d = std::max(std::fabs(p.x - from.x), std::fabs(p.z - from.z));
        if (d > bestDistance) {
            bestDistance = d;
            best = int(i);
        }
    }
    return best;
}

}

TEST(FireAndSmoke, FallenTreesFarAwayComeBackOnTheHalfSecond) {
    auto game = std::make_unique<Game>();
    ASSERT_FALSE(game->world.trees.empty());
    Vec3 player = game->playerTransform()->position;
    int far = farTree(*game, player);
    ASSERT_GE(far, 0);
    hideTree(game->world, far);
    game->fallenTrees = {far};

    const float dt = 1.0f / 120;
    // No half-second boundary is crossed: nothing comes back.
    game->clock = 0.2f;
    updateFireAndSmoke(*game, dt);
    EXPECT_EQ(game->fallenTrees.size(), 1u);
    EXPECT_EQ(game->world.trees[size_t(far)].hidden, 1);

    // The clock is half a tick past 0.5, so this step counts as crossing the mark.
    game->clock = 0.5f + dt / 2;
    updateFireAndSmoke(*game, dt);
    EXPECT_TRUE(game->fallenTrees.empty());
    EXPECT_EQ(game->world.trees[size_t(far)].hidden, 0);
}

TEST(FireAndSmoke, PuffsRiseAndDriftWhileLive) {
    auto game = std::make_unique<Game>();
    SmokePuff& smoke = game->smokePuffs[0];
    smoke = {{0, 1, 0}, {0, 1, 0}, {0, 0, 0}, 0, 2, 1, 0};
    SmokePuff& dead = game->smokePuffs[1];
    // The dead puff differs in its fourth field, 3, which the checks read as its age; it must
    // neither move nor age.
    dead = {{5, 1, 5}, {5, 1, 5}, {1, 1, 1}, 3, 2, 1, 0};
    updateFireAndSmoke(*game, 0.1f);
    EXPECT_GT(smoke.position.y, 1.0f);
    EXPECT_GT(smoke.position.x, 0.0f);
    EXPECT_FLOAT_EQ(smoke.age, 0.1f);
    EXPECT_EQ(dead.position.x, 5.0f);
    EXPECT_EQ(dead.age, 3.0f);
}
