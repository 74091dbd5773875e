// The glass panels of the city and the shards that every break throws: a
// panel is hidden in place (its instance zeroed, its collider dropped far
// below the world) so that the cell's lists keep their indices, and comes
// back from its saved copies when the world is reset.
#include <algorithm>
#include <cmath>

#include "core/game.h"
#include "core/ground.h"
#include "props/destruction.h"

namespace dv {

namespace {

constexpr float panelReach = 0.085f; // m from a panel's box that still breaks it
constexpr int panelShards = 26;      // on a 7 x 4 grid, the last two cells empty
constexpr float shardRadius = 0.018f;
constexpr float shardLift = 0.023f;  // m a resting shard lies above the ground
constexpr float wallBounce = 0.24f;  // share of the normal speed a shard keeps, reversed
constexpr float shardKeep = 0.65f;   // share of its speed a shard keeps at a wall
constexpr float groundBounce = 0.24f;
constexpr float groundGrip = 0.62f;  // share of its sliding speed kept on the ground
constexpr float fadeTime = 0.16f;    // s a shard at rest still shows

// Distance from a point to a box, 0 inside.
float distanceToBox(Vec3 p, const ColliderBox& b) {
    const Vec3 outside = max(max(b.min - p, p - b.max), Vec3{});
    return length(outside);
}

// Writes the panel's saved records back, hidden when it is broken.
void showPanel(StaticWorld& world, const GlassPanel& panel) {
    WorldCell& cell = world.cells[size_t(panel.cell)];
    Instance& instance = cell.staticInstances[size_t(panel.instanceIndex)];
    ColliderBox& collider = cell.colliders[size_t(panel.colliderIndex)];
    instance = panel.savedInstance;
    collider = panel.savedCollider;
    if (panel.broken) {
        // A zero matrix draws nothing; far below the world nothing meets the box.
        instance.model = Mat4();
        collider = {{0, -2100, 0}, {0, -2099, 0}};
    }
    ++cell.changeCounter;
}

int findPanel(const StaticWorld& world, Vec3 point, const ColliderBox* box) {
    for (size_t i = 0; i < world.glassPanels.size(); ++i) {
        const GlassPanel& p = world.glassPanels[i];
        if (p.broken) continue;
        if (box) {
            if (&world.cells[size_t(p.cell)].colliders[size_t(p.colliderIndex)] == box) return int(i);
        } else if (distanceToBox(point, p.savedCollider) <= panelReach) {
            return int(i);
        }
    }
    return -1;
}

void throwPanelShards(Game& game, const ColliderBox& box, Vec3 point, Vec3 push) {
    for (int i = 0; i < panelShards; ++i) {
        GlassShard& s = game.glassShards[size_t(game.ringNext.glassShards++ % glassShardRingSize)];
        s = GlassShard{};
        const float u = (float(i % 7) + 0.5f) / 7;
        const float w = (float(i / 7) + 0.5f) / 4;
        s.position = s.previousPosition = {mix(box.min.x, box.max.x, u), mix(box.min.y, box.max.y, w), point.z};
        s.normal = normalize(Vec3{u - 0.5f, 0.67f, w - 0.5f});
        s.lifetime = 0.8f + 0.65f * u;
        s.size = 0.075f + 0.16f * w;
        s.spinRate = 32 * (u - 0.4f);
        s.velocity = push * (2 + 2.6f * u) + Vec3{2.6f * (u - 0.5f), 1 + 2 * w, 0};
    }
}

void stepShard(const StaticWorld& world, GlassShard& s, float dt) {
    s.previousPosition = s.position;
    s.age += dt;
    s.spinAngle += dt * s.spinRate;
    s.velocity.y -= 9.81f * dt;
    const Vec3 target = s.position + s.velocity * dt;
    Vec3 n;
    const float f = world.castSegmentWithNormal(s.position, target, shardRadius, n);
    Vec3 next = target;
    if (f < 1) {
        next = mix(s.position, target, std::max(f - 0.016f, 0.0f));
        const float vn = std::min(dot(s.velocity, n), 0.0f) * (1 + wallBounce);
        s.velocity = (s.velocity - n * vn) * shardKeep;
    }
    const float floor = groundHeight(next) + shardLift;
    if (next.y < floor) {
        s.velocity.x *= groundGrip;
        s.velocity.z *= groundGrip;
        s.velocity.y = std::max(-groundBounce * s.velocity.y, 0.0f);
        s.spinRate *= 0.76f;
        // A shard come to rest vanishes soon.
        if (dot(s.velocity, s.velocity) < 0.04f) s.age = std::max(s.age, s.lifetime - fadeTime);
        next.y = floor;
    }
    s.position = next;
}

}

bool breakGlassPanel(Game& game, Vec3 point, Vec3 push, const ColliderBox* box) {
    const int i = findPanel(game.world, point, box);
    if (i < 0) return false;
    GlassPanel& panel = game.world.glassPanels[size_t(i)];
    panel.broken = 1;
    showPanel(game.world, panel);
    ++game.glassSound.glass.serial;
    game.counters.add(Counter::glassBreaks);
    game.glassSound.glass.position = point;
    throwPanelShards(game, panel.savedCollider, point, push);
    return true;
}

void setGlassPanelBroken(Game& game, int index, bool broken) {
    if (index < 0 || size_t(index) >= game.world.glassPanels.size()) return;
    GlassPanel& panel = game.world.glassPanels[size_t(index)];
    if ((panel.broken != 0) == broken) return;
    panel.broken = broken ? 1 : 0;
    showPanel(game.world, panel);
}

void updateGlassShards(Game& game, float dt) {
    for (GlassShard& s : game.glassShards)
        if (s.age < s.lifetime) stepShard(game.world, s, dt);
}

}
