// A moving aircraft against the people on the ground: every box of its hull,
// wings, engines, rotor and gear swept from the pose at the start of the tick
// to the pose at its end through the nearby standing pedestrians. A person
// that only blocks stops an aircraft rolling on the ground.
#include <algorithm>
#include <array>
#include <cmath>

#include "core/game.h"
#include "core/ground.h"
#include "people/people.h"
#include "vehicles/aircraft_steps.h"

namespace dv {

namespace {

constexpr float gearOutHeight = 18.0f; // m; lower, the wheels are down

// Half extents (across, up) of the fuselage box per type.
constexpr std::array<Vec2, aircraftTypeCount> fuselageHalves{{{0.65f, 0.68f}, {0.86f, 0.91f}, {2.06f, 2.15f},
                                                              {0.82f, 0.72f}, {1.03f, 1.08f}}};

// A right-handed turn about the vertical axis.
Mat3 yawTurn(float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    Mat3 m;
    m[0] = c;
    m[2] = -s;
    m[6] = s;
    m[8] = c;
    return m;
}

// Every box that applies to this aircraft, in a fixed order.
void sweepHull(HullSweep& sweep, const Aircraft& a, bool gearOut) {
    const int type = clamp(a.type, 0, aircraftTypeCount - 1);
    const AircraftType& row = aircraftType(type);
    const float L = row.length, W = row.wingspan, g = row.gearHeight;
    const Vec2 body = fuselageHalves[size_t(type)];
    sweepHullBox(sweep, {}, {body.x, body.y, (type == 0 ? 0.44f : 0.49f) * L}, 0.0f);
    const float sides[2] = {-1.0f, 1.0f};
    auto attached = [&](float s) { return s < 0.0f ? a.leftWing != 0 : a.rightWing != 0; };
    for (float s : sides) {
        if (!attached(s)) continue;
        switch (type) {
        case 0: sweepHullBox(sweep, {0.25f * W * s, 0.78f, -0.06f * L}, {0.25f * W, 0.08f, 0.73f}, 0.0f); break;
        case 1:
        case 3: sweepHullBox(sweep, {0.27f * W * s, -0.45f, 0.02f * L}, {0.24f * W, 0.16f, 1.5f}, 0.42f * s); break;
        case 2: sweepHullBox(sweep, {0.26f * W * s, -1.25f, 0.04f * L}, {0.25f * W, 0.23f, 3.1f}, 0.5f * s); break;
        default:
            // The rotor blades turn with the rotor.
            sweepHullBox(sweep, {0.26f * W * s, 1.35f, -0.3f}, {0.25f * W, 0.07f, 0.19f}, a.propellerPhase);
            break;
        }
    }
    if (type == 2) {
        // The airliner's engines hang under its wings.
        for (float s : sides) {
            if (!attached(s)) continue;
            const Vec3 wing{0.26f * W * s, -1.25f, 0.04f * L};
            const Vec3 engine = wing + yawTurn(0.5f * s) * Vec3{-0.08f * W * s, -1.35f, -1.8f};
            sweepHullBox(sweep, engine, {1.15f, 1.15f, 2.4f}, 0.5f * s);
        }
    }
    if (!gearOut) return;
    sweepHullBox(sweep, {0.0f, 0.4f - g, -0.33f * L}, {0.16f, 0.4f, 0.4f}, 0.0f);
    const float e = type == 2 ? 0.1f : 0.13f, z0 = type == 2 ? 0.48f : 0.0f;
    for (float s : sides)
        sweepHullBox(sweep, {e * W * s, 0.45f - g, z0 + 0.05f * L}, {0.23f, 0.45f, type == 2 ? 0.94f : 0.45f}, 0.0f);
}

}

void sweepHullBox(HullSweep& sweep, Vec3 centre, Vec3 halfExtents, float yaw) {
    const Mat3 turn = yawTurn(yaw);
    const Mat3 before = sweep.previousBasis * turn, after = sweep.currentBasis * turn;
    const Vec3 c0 = sweep.previousBasis * centre + sweep.previousPosition;
    const Vec3 c1 = sweep.currentBasis * centre + sweep.position;
    // A person is a vertical segment of half height 0.55 m and radius 0.3 m:
    // each axis of the box grows by the radius and by as much of the segment
    // as it leans upright.
    float grow[3];
    for (int k = 0; k < 3; ++k)
        grow[k] = 0.3f + 0.55f * std::max(std::fabs(column(before, k).y), std::fabs(column(after, k).y));
    const Vec3 grown = halfExtents + Vec3{grow[0], grow[1], grow[2]};
    for (int32_t index : sweep.candidates) {
        const Pedestrian& p = sweep.pedestrians[size_t(index)];
        const Vec3 l0 = transposeTimes(before, p.previousPosition + personCentre - c0);
        const Vec3 l1 = transposeTimes(after, p.position + personCentre - c1);
        float t = 0.0f;
        Vec3 n;
        if (!segmentHitsBox(l0, l1, grown, t, n)) continue;
        PedestrianHit& hit = sweep.hits[size_t(index)];
        if (hit.impactSpeed > 0.0f && !(t < hit.fraction)) continue;
        Vec3 normal = mix(before * n, after * n, t);
        const float n2 = length(normal);
        normal = n2 > 1e-6f ? normal / n2 : after * n;
        const Vec3 q = max(min(mix(l0, l1, t), halfExtents), -halfExtents);
        const Vec3 q0 = before * q + c0, q1 = after * q + c1;
        const Vec3 hullVelocity = (q1 - q0) / sweep.dt;
        const float speed = dot(hullVelocity - p.velocity, normal);
        if (!(speed > 0.01f)) continue;
        const Vec3 at = mix(p.previousPosition, p.position, t);
        Vec3 point = at - normal * 0.3f;
        point.y = clamp(mix(q0, q1, t).y, at.y + 0.12f, at.y + 1.65f) - 0.3f * normal.y;
        hit.pedestrian = index;
        hit.point = point;
        hit.normal = normal;
        hit.impactSpeed = speed;
        hit.fraction = t;
        hit.position = at;
        hit.heading = lerpAngle(p.previousHeading, p.heading, t);
        sweep.hullVelocities[size_t(index)] = hullVelocity;
    }
}

void sweepAircraftCollisions(Game& game, Aircraft& a, bool piloted, float dt) {
    if (!(dt > 0.0f)) return;
    const Vec3 move = a.position - a.previousPosition;
    if (dot(move, move) < 1e-8f && a.heading == a.previousHeading && a.pitch == a.previousPitch &&
        a.roll == a.previousRoll)
        return;
    const AircraftType& row = aircraftType(a.type);
    const float reach = length(move) + 0.72f * std::max(row.length, row.wingspan) + 2.0f;
    std::array<int32_t, pedestrianSlotCount> candidates{};
    size_t count = 0;
    for (int i = 0; i < pedestrianSlotCount; ++i) {
        const Pedestrian& p = game.pedestrians.slots[size_t(i)];
        if (p.active && !p.down && !p.riding && distance(p.position, a.previousPosition) <= reach)
            candidates[count++] = i;
    }
    if (count == 0) return;

    // A new hit record holds none: impact speed 0 at the end of the move.
    std::array<PedestrianHit, pedestrianSlotCount> hits{};
    std::array<Vec3, pedestrianSlotCount> hullVelocities{};
    HullSweep sweep{basisFromYawPitchRoll(a.previousHeading, a.previousPitch, a.previousRoll),
                    basisFromYawPitchRoll(a.heading, a.pitch, a.roll),
                    a.previousPosition,
                    a.position,
                    std::span<const int32_t>(candidates.data(), count),
                    game.pedestrians.slots,
                    hits,
                    hullVelocities,
                    dt};
    const bool gearOut = a.landed || a.position.y - groundHeight(a.position + Vec3{0.0f, 40.0f, 0.0f}) < gearOutHeight;
    sweepHull(sweep, a, gearOut);

    // The people struck, earliest first.
    std::array<int32_t, pedestrianSlotCount> order{};
    size_t struck = 0;
    for (size_t k = 0; k < count; ++k)
        if (hits[size_t(candidates[k])].impactSpeed > 0.0f) order[struck++] = candidates[k];
    std::sort(order.begin(), order.begin() + std::ptrdiff_t(struck), [&](int32_t x, int32_t y) {
        const float tx = hits[size_t(x)].fraction, ty = hits[size_t(y)].fraction;
        return tx < ty || (tx == ty && x < y);
    });
    for (size_t k = 0; k < struck; ++k) {
        const int32_t i = order[k];
        const PedestrianHit& hit = hits[size_t(i)];
        if (!hitPedestrianWithVehicle(game, hit, hullVelocities[size_t(i)], piloted) || !a.landed) continue;
        // Rolling slowly into someone who only blocks: stop just short.
        const float u = std::max(hit.fraction - 0.01f, 0.0f);
        a.position = mix(a.previousPosition, a.position, u);
        a.velocity = {};
        a.heading = lerpAngle(a.previousHeading, a.heading, u);
        break;
    }
}

}
