// The short-lived effects at the end of the frame's list: muzzle flashes and
// tracers, debris sparks, glass shards and car parts that came off. Every
// ring slot is drawn on its own merits; nothing is culled by distance.
#include <cmath>

#include "core/game.h"
#include "scene/scene_drawing.h"

namespace dv {

namespace {

constexpr float flashTime = 0.07f;  // s
constexpr float tracerTime = 0.09f; // s
constexpr int glowMaterial = 6;
constexpr int shardMaterial = 12;
constexpr int metalMaterial = 4;
constexpr uint8_t lathedMesh = 4;
constexpr uint32_t wheelBits = WheelFrontLeft | WheelRearLeft | WheelFrontRight | WheelRearRight;
// Above this dot product the arc is too short for slerp's division.
constexpr float nearlyEqualDot = 0.99999988f;

Mat4 at(Vec3 position) { return translate(Mat4(1.0f), position); }

Vec3 blendPosition(Vec3 previous, Vec3 current, float alpha) { return current * alpha + previous * (1.0f - alpha); }

void combatEvent(InstanceList& list, const CombatEvent& e) {
    const float a = e.age;
    if (a < flashTime) {
        const float v = 1.0f - a / flashTime;
        const float s = 0.16f + 0.14f * v;
        // Young flashes are brighter than white; the bloom picks them up.
        emitPart(list, at(e.from), {}, {s, s, s}, {1.0f + 6.0f * v, 0.6f + 4.2f * v, 1.2f * v}, glowMaterial);
    }
    if (!(a < tracerTime)) return;
    const float length = distance(e.from, e.to);
    if (length < 0.1f) return;
    const Vec3 d = (e.to - e.from) / length;
    const Vec3 reference = std::abs(d.y) > 0.9f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
    const float w = 1.0f - a / tracerTime;
    emitPart(list, alongDirection(d, reference, (e.from + e.to) * 0.5f), {}, {0.022f, length, 0.022f},
             Vec3{4.5f, 3.6f, 1.6f} * w, glowMaterial);
}

void spark(InstanceList& list, const Spark& s, float alpha) {
    if (!(s.life > s.age)) return;
    static const Vec3 axis = normalize(Vec3{1, 2, 3});
    const Mat4 m = rotate(at(blendPosition(s.previousPosition, s.position, alpha)), s.spin * s.age, axis);
    // A spark shrinks to nothing in its last 0.2 s.
    const float fade = clamp(5.0f * (s.life - s.age), 0.0f, 1.0f);
    emitPart(list, m, {}, s.size * fade, s.colour, s.kind);
}

void glassShard(InstanceList& list, const GlassShard& g, float alpha) {
    if (!(g.lifetime > g.age)) return;
    const Mat4 m = rotate(at(blendPosition(g.previousPosition, g.position, alpha)), g.spinAngle, g.normal);
    const float f = clamp(8.0f * (g.lifetime - g.age), 0.0f, 1.0f) * g.size;
    // The pane's thickness stays while the shard shrinks.
    emitPart(list, m, {}, {f, 0.73f * f, 0.013f}, {0.44f, 0.76f, 0.86f}, shardMaterial);
}

// The shorter arc between two orientations; nearly equal ones blend linearly
// and are left unnormalised.
Quat blendOrientation(Quat q0, Quat q1, float alpha) {
    float d = q0.x * q1.x + q0.y * q1.y + q0.z * q1.z + q0.w * q1.w;
    if (d < 0.0f) {
        q1 = {-q1.x, -q1.y, -q1.z, -q1.w};
        d = -d;
    }
    float k0 = 1.0f - alpha, k1 = alpha;
    if (!(d > nearlyEqualDot)) {
        const float theta = std::acos(d);
        const float s = std::sin(theta);
        k0 = std::sin((1.0f - alpha) * theta) / s;
        k1 = std::sin(alpha * theta) / s;
    }
    return {k0 * q0.x + k1 * q1.x, k0 * q0.y + k1 * q1.y, k0 * q0.z + k1 * q1.z, k0 * q0.w + k1 * q1.w};
}

uint8_t carPartMesh(uint32_t bit) {
    if (bit & wheelBits) return lathedMesh;
    if (bit & (Bonnet | WingLeft | WingRight | BumperFront)) return 2;
    if (bit & (BootLid | BumperRear)) return 3;
    return 1;
}

void carPart(InstanceList& list, const CarPart& p, float alpha) {
    if (!p.active) return;
    const Quat q = blendOrientation(p.previousOrientation, p.orientation, alpha);
    const Mat4 m = at(blendPosition(p.previousPosition, p.position, alpha)) * toMat4(q);
    const uint32_t bit = uint32_t(p.partBit);
    emitPart(list, m, {}, p.size, p.colour, p.material, carPartMesh(bit));
    if (!(bit & wheelBits)) return;
    for (float s : {-1.0f, 1.0f})
        emitPart(list, m, {0.503f * s * p.size.x, 0, 0}, {0.026f, 0.62f * p.size.y, 0.62f * p.size.z},
                 {0.28f, 0.31f, 0.34f}, metalMaterial, lathedMesh);
}

}

void emitEffectInstances(const Game& game, InstanceList& list, float alpha) {
    for (const CombatEvent& e : game.combatEvents) combatEvent(list, e);
    for (const Spark& s : game.sparks) spark(list, s, alpha);
    for (const GlassShard& g : game.glassShards) glassShard(list, g, alpha);
    for (const CarPart& p : game.carParts) carPart(list, p, alpha);
}

}
