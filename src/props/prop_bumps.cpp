// People walking into props: light props are shoved out of the way, heavy ones
// stop the walker.
#include "core/game.h"
#include "props/destruction.h"

namespace dv {

namespace {

// Props farther than the root of this (m²) horizontally are never considered.
constexpr float bumpReachSquared = 4.6f;
// Props heavier than this (kg) block a walker instead of giving way.
constexpr float blockingMass = 70.0f;
// A walker shoves a prop of mass m with 160 / (m + 80) of his speed toward it, times this.
constexpr float shoveShare = 0.62f;
// The shove also tips the prop away from the walker (rad/s per m/s).
constexpr float tipRate = 0.9f;

}

bool bumpProps(Game& game, Vec3 feet, float radius, float height, Vec3 walkerVelocity) {
    bool blocked = false;
    for (Prop& p : game.props) {
        if (!p.active) continue;
        const float dx = p.position.x - feet.x, dz = p.position.z - feet.z;
        if (dx * dx + dz * dz > bumpReachSquared) continue;
        // The point of the capsule's axis nearest in height to the prop's centre.
        const float y = feet.y + clamp(p.position.y - feet.y, radius, std::max(height - radius, radius));
        const PropKind& kind = propKind(p.kind);
        const Quat q = p.orientation;
        const Vec3 local = inverse(q) * (Vec3{feet.x, y, feet.z} - p.position);
        const Vec3 h = kind.halfExtents;
        const Vec3 nearest{clamp(local.x, -h.x, h.x), clamp(local.y, -h.y, h.y), clamp(local.z, -h.z, h.z)};
        const Vec3 gap = local - nearest;
        if (dot(gap, gap) >= radius * radius) continue;
        if (kind.mass > blockingMass) {
            blocked = true;
            continue;
        }
        const float l = std::sqrt(dx * dx + dz * dz);
        if (l < 0.001f) continue;
        const Vec3 n{dx / l, 0, dz / l};
        const float toward = dot(n, walkerVelocity);
        if (toward <= 0) continue;
        const float push = 160 / (kind.mass + 80) * toward * shoveShare - dot(n, p.velocity);
        if (push <= 0) continue;
        p.velocity += n * push;
        p.asleep = 0;
        p.restTimer = 0;
        p.angularVelocity += Vec3{n.z, 0, -n.x} * (tipRate * push);
    }
    return blocked;
}

}
