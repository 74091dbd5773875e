#include <cmath>
#include <vector>

#include "core/game.h"
#include "props/destruction.h"
#include "world/tree_hits.h"
#include "world/trees.h"

namespace dv {

namespace {

// Things knocked over further than this from the player along x or z are put
// back, out of sight (m).
constexpr float restoreDistance = 266.4f;

void stepPuffs(Game& game, float dt) {
    for (SmokePuff& p : game.smokePuffs) {
        if (!(p.lifetime > p.age)) continue;
        p.previousPosition = p.position;
        p.age += dt;
        // Flames rise faster and slow down sooner than smoke; both drift toward +x.
        p.velocity.y += (p.isFire ? 2.2f : 1.05f) * dt;
        float k = std::exp((p.isFire ? -2.4f : -1.1f) * dt);
        p.velocity.x = k * p.velocity.x + 0.35f * dt;
        p.velocity.y *= k;
        p.velocity.z *= k;
        p.position += p.velocity * dt;
    }
}

bool farFromPlayer(Vec3 p, Vec3 reference) {
    return std::fabs(p.x - reference.x) > restoreDistance || std::fabs(p.z - reference.z) > restoreDistance;
}

// Removes by moving the last entry into the slot, examining that slot again.
template <typename Restore, typename PositionOf>
void restoreFarEntries(std::vector<int32_t>& list, Vec3 reference, PositionOf positionOf, Restore restore) {
    for (size_t i = 0; i < list.size();) {
        if (!farFromPlayer(positionOf(list[i]), reference)) {
            ++i;
            continue;
        }
        restore(list[i]);
        list[i] = list.back();
        list.pop_back();
    }
}

}

void updateFireAndSmoke(Game& game, float dt) {
    stepPuffs(game, dt);
    updateKnockedTrees(game, dt);
    const Transform* player = game.playerTransform();
    Vec3 reference = player ? player->position : Vec3{};
    if (std::trunc(2.0f * game.clock) != std::trunc(2.0f * (game.clock - dt))) {
        StaticWorld& world = game.world;
        restoreFarEntries(
            game.knockedLamps, reference, [&](int32_t i) { return world.lampPosts[size_t(i)].position; },
            [&](int32_t i) { world.restoreLampPost(i); });
        restoreFarEntries(
            game.fallenTrees, reference, [&](int32_t i) { return world.trees[size_t(i)].position; },
            [&](int32_t i) { restoreTree(world, i); });
    }
    burnVehiclesAndApplyHeat(game, dt);
}

}
