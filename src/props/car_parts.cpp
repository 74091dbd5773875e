// Parts torn off vehicles as free boxes: a lighter scheme than the props.
// Each contact is answered at once with one impulse and a direct push-out;
// corners are swept against walls so that fast parts cannot pass through
// them; vehicles push parts but parts never push back, and parts ignore each
// other and the props. Parts never expire: the ring reuses the oldest slot.
#include <algorithm>
#include <cmath>

#include "core/game.h"
#include "core/geography.h"
#include "core/ground.h"
#include "props/debris_steps.h"
#include "props/destruction.h"
#include "props/oriented_box.h"
#include "water/splashes.h"
#include "water/water.h"

namespace dv {

namespace {

constexpr float gravity = 9.81f;          // m/s²
constexpr int substeps = 2;
constexpr float sweepRadius = 0.018f;     // m
constexpr float sweepMinStep = 0.0081f;   // m², squared step below which no sweep runs
constexpr float sweepBackOff = 0.002f;    // share of the step kept back from a wall
constexpr float maxSpin = 40.0f;          // rad/s
constexpr float touchTolerance = 0.008f;  // m above the ground that still counts as touching
constexpr float bounceSpeed = 1.25f;      // m/s of approach before anything bounces
constexpr float vehicleGrace = 0.12f;     // s after coming off before vehicles push a part
constexpr float vehicleReach = 2.5f;      // m around a proxy
constexpr float wakeSpeedSquared = 0.64f; // vehicles slower than 0.8 m/s wake nothing
constexpr float restEnergy = 0.085f;
constexpr float sleepDelay = 0.4f;        // s
constexpr float splashStrength = 0.23f;
constexpr float worldLimit = 2232.0f;     // m on x and z
constexpr float floorLimit = -45.0f;      // m
constexpr int wheelMaterial = 7;

struct Material {
    float wallBounce;
    float groundBounce;
    float groundFriction;
    float boxBounce;
    float touchingSpin; // spin damping per second while touching
};
constexpr Material wheel{0.32f, 0.42f, 0.78f, 0.26f, 1.6f};
constexpr Material panel{0.16f, 0.17f, 0.53f, 0.13f, 5.4f};

using Corners = std::array<Vec3, 8>;

OrientedBox partBox(const CarPart& part) { return {part.position, toMat3(part.orientation), part.size * 0.5f}; }

Corners cornersOf(const CarPart& part) {
    const OrientedBox box = partBox(part);
    Corners c;
    for (int k = 0; k < 8; ++k) c[size_t(k)] = box.corner(k);
    return c;
}

Vec3 pointVelocity(const CarPart& part, Vec3 r) { return part.velocity + cross(part.angularVelocity, r); }

// Per part and tick: whether it is a wheel and whether a corner touched the ground.
struct PartTick {
    const Material& material;
    bool isWheel;
    bool touching = false;
};

void sweepAndMove(Game& game, CarPart& part, const PartTick& t, const Corners& corners, float h) {
    const Vec3 before = part.velocity;
    float best = 1;
    if (dot(before, before) * h * h > sweepMinStep) {
        Vec3 normal, r;
        for (const Vec3& c : corners) {
            Vec3 n;
            const Vec3 arm = c - part.position;
            const float f = game.world.castSegmentWithNormal(c, c + pointVelocity(part, arm) * h, sweepRadius, n);
            if (f < best) {
                best = f;
                normal = n;
                r = arm;
            }
        }
        if (best < 1) applyCarPartImpulse(part, r, normal, {}, t.material.wallBounce, 0.4f);
    }
    // Short of the wall by a hair, then on with what the wall left of the velocity.
    part.position += before * (std::max(best - sweepBackOff, 0.0f) * h) + part.velocity * ((1 - best) * h);
}

void spin(CarPart& part, float h) {
    const float w = length(part.angularVelocity);
    if (w > maxSpin) part.angularVelocity *= maxSpin / w;
    part.orientation = integrateOrientation(part.orientation, part.angularVelocity, h);
}

void touchGround(CarPart& part, PartTick& t, const Corners& corners) {
    float deepest = 0;
    for (const Vec3& c : corners) {
        const float depth = groundHeight(c) - c.y;
        if (depth < -touchTolerance) continue;
        t.touching = true;
        deepest = std::max(deepest, depth);
        applyCarPartImpulse(part, c - part.position, {0, 1, 0}, {}, t.material.groundBounce, t.material.groundFriction);
    }
    part.position.y += deepest;
}

void meetVehicles(CarPart& part, const Corners& corners, ConstProxyList proxies, int count, float reach,
                  float lead) {
    for (int i = 0; i < count; ++i) {
        const VehicleProxy& p = proxies[size_t(i)];
        const float dy = part.position.y - p.position.y;
        if (std::fabs(part.position.x - p.position.x) > reach + vehicleReach ||
            std::fabs(part.position.z - p.position.z) > reach + vehicleReach || dy > reach + p.height || dy < -reach)
            continue;
        const float c = std::cos(p.heading), s = std::sin(p.heading);
        OrientedBox box;
        box.centre = p.position + p.velocity * lead + Vec3{0, p.height / 2 + 0.1f, 0};
        box.axes = Mat3{{c, 0, s, 0, 1, 0, -s, 0, c}};
        box.halfExtents = {p.halfWidth, p.height / 2, p.halfLength};
        collideCarPartWithBox(part, corners, box, p.velocity);
    }
}

// The world boxes whose bounds meet the part's bounding cube (centre x, half
// side reach), each as an unturned box at rest.
template <class Visit>
void visitCarPartBoxes(const StaticWorld& world, Vec2 min, Vec2 max, Vec3 x, float reach, Visit&& visit) {
    world.visitBoxesInRect(min, max, [&](const ColliderBox& b) {
        if (b.max.x < x.x - reach || b.min.x > x.x + reach || b.max.y < x.y - reach || b.min.y > x.y + reach ||
            b.max.z < x.z - reach || b.min.z > x.z + reach)
            return;
        visit(OrientedBox{(b.min + b.max) * 0.5f, Mat3{}, (b.max - b.min) * 0.5f});
    });
}

void damp(CarPart& part, const PartTick& t, float h) {
    const float c = t.touching ? t.material.touchingSpin : 0.2f;
    part.angularVelocity *= std::exp(-c * h);
    if (t.touching && !t.isWheel) part.velocity *= std::exp(-1.5f * h);
}

bool wakeNearVehicle(CarPart& part, ConstProxyList proxies, int count, float dt, float reach) {
    for (int i = 0; i < count; ++i) {
        const VehicleProxy& p = proxies[size_t(i)];
        const float speed2 = dot(p.velocity, p.velocity);
        if (!(speed2 > wakeSpeedSquared)) continue;
        const float dx = part.position.x - p.position.x, dz = part.position.z - p.position.z;
        const float near = std::sqrt(speed2) * dt + reach + vehicleReach;
        const float dy = part.position.y - p.position.y;
        if (dx * dx + dz * dz < near * near && dy < reach + p.height && dy > -reach) {
            part.asleep = 0;
            part.restTimer = 0;
            return true;
        }
    }
    return false;
}

// Gravity, and in water a drag toward part of the surface current: no
// buoyancy, so a part sinks slowly. True when the part was in water.
bool applyGravityAndWater(Game& game, CarPart& part, float dt, float reach) {
    part.velocity.y -= gravity * dt;
    if (!isWaterArea(part.position)) return false;
    const WaterSample w = waterAt(part.position, game.clock);
    if (!w.valid || !(w.height > part.position.y)) return false;
    const float f = clamp((w.height - part.position.y) / std::max(reach, 0.1f), 0.0f, 1.0f);
    const Vec3 s = part.size;
    const float area = std::max({s.x * s.y, s.x * s.z, s.y * s.z});
    const float k = std::min(90 * area / part.mass, 12.0f);
    const float e = std::exp(-k * f * dt);
    part.velocity = w.velocity * (0.55f * (1 - e)) + part.velocity * e;
    part.angularVelocity *= std::exp(-3 * f * dt);
    return true;
}

void stepPart(Game& game, CarPart& part, float dt, ConstProxyList proxies, int count) {
    part.previousPosition = part.position;
    part.previousOrientation = part.orientation;
    part.age += dt;
    const float reach = length(part.size * 0.5f);
    if (part.asleep && !wakeNearVehicle(part, proxies, count, dt, reach)) return;
    const bool startedInWaterArea = isWaterArea(part.position);
    const bool inWater = applyGravityAndWater(game, part, dt, reach);
    const bool isWheel = part.material == wheelMaterial;
    PartTick t{isWheel ? wheel : panel, isWheel};
    const float h = dt / substeps;
    for (int s = 0; s < substeps; ++s) {
        sweepAndMove(game, part, t, cornersOf(part), h);
        spin(part, h);
        const Corners corners = cornersOf(part);
        touchGround(part, t, corners);
        const Vec3 x = part.position;
        visitCarPartBoxes(game.world, {x.x - reach, x.z - reach}, {x.x + reach, x.z + reach}, x, reach,
                          [&](const OrientedBox& box) { collideCarPartWithBox(part, corners, box, {}); });
        if (part.age > vehicleGrace) meetVehicles(part, corners, proxies, count, reach, float(s + 1) * h);
        damp(part, t, h);
    }
    if (!inWater && startedInWaterArea) {
        const WaterSample w = waterAt(part.position, game.clock);
        if (w.valid && part.previousPosition.y >= w.height && w.height > part.position.y)
            spawnSplash(game, part.position, part.velocity, splashStrength);
    }
    const float w2 = dot(part.angularVelocity, part.angularVelocity);
    if (t.touching && 0.2f * reach * reach * w2 + dot(part.velocity, part.velocity) < restEnergy) {
        part.restTimer += dt;
    } else {
        part.restTimer = 0;
    }
    if (part.restTimer > sleepDelay) {
        part.asleep = 1;
        part.velocity = {};
        part.angularVelocity = {};
    }
    if (part.position.y < floorLimit || std::fabs(part.position.x) > worldLimit ||
        std::fabs(part.position.z) > worldLimit)
        part.active = 0;
}

}

Vec3 carPartInverseInertia(const CarPart& part, const Mat3& rotation, Vec3 v) {
    const Vec3 q = part.size * 0.5f;
    const float k = 3.0f / part.mass;
    const Vec3 local = transposeTimes(rotation, v);
    const Vec3 scaled{local.x * k / (q.y * q.y + q.z * q.z), local.y * k / (q.x * q.x + q.z * q.z),
                      local.z * k / (q.x * q.x + q.y * q.y)};
    return rotation * scaled;
}

void pushCarPart(CarPart& part, Vec3 r, Vec3 impulse) {
    part.velocity += impulse / part.mass;
    part.angularVelocity += carPartInverseInertia(part, toMat3(part.orientation), cross(r, impulse));
}

void applyCarPartImpulse(CarPart& part, Vec3 r, Vec3 n, Vec3 other, float restitution, float friction) {
    const float vn = dot(pointVelocity(part, r) - other, n);
    if (vn >= 0) return;
    // Slow contacts do not bounce, so a resting part settles.
    const float bounce = vn < -bounceSpeed ? 1 + restitution : 1;
    const Mat3 rotation = toMat3(part.orientation);
    const Vec3 rn = cross(r, n);
    const float j = -vn * bounce / (1 / part.mass + dot(rn, carPartInverseInertia(part, rotation, rn)));
    pushCarPart(part, r, n * j);
    const Vec3 rel = pointVelocity(part, r) - other;
    const Vec3 vt = rel - n * dot(rel, n);
    const float slide = length(vt);
    if (!(slide > 0.001f)) return;
    const Vec3 t = vt / slide;
    const Vec3 rt = cross(r, t);
    const float jt = std::min(slide / (1 / part.mass + dot(rt, carPartInverseInertia(part, rotation, rt))),
                              friction * j);
    pushCarPart(part, r, t * -jt);
}

void collideCarPartWithBox(CarPart& part, const Corners& corners, const OrientedBox& box, Vec3 boxVelocity) {
    float deepest = 0;
    Vec3 normal, arm;
    for (const Vec3& c : corners) {
        const Vec3 local = box.toLocal(c);
        if (!strictlyInside(local, box.halfExtents)) continue;
        const Vec3 r = c - part.position;
        const Vec3 rel = box.localDirection(pointVelocity(part, r) - boxVelocity);
        const ContactFace face = pickContactFace(local, box.halfExtents, rel, false);
        if (face.depth > deepest) {
            deepest = face.depth;
            normal = face.normal;
            arm = r;
        }
    }
    if (!(deepest > 0)) return;
    const Vec3 n = box.worldDirection(normal);
    const bool isWheel = part.material == wheelMaterial;
    applyCarPartImpulse(part, arm, n, boxVelocity, isWheel ? wheel.boxBounce : panel.boxBounce, 0.42f);
    part.position += n * std::min(deepest + 0.003f, 0.16f);
}

void updateCarParts(Game& game, float dt, ConstProxyList proxies, int count) {
    for (CarPart& part : game.carParts)
        if (part.active) stepPart(game, part, dt, proxies, count);
}

}
