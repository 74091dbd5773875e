// Vehicles and bodies against pedestrians: the sweep of a moving vehicle box
// through the people walking during the same part of the tick, and the test
// whether a standing body would overlap someone.
#include <algorithm>
#include <cmath>

#include "people/pedestrian_body.h"
#include "vehicles/vehicle.h"

namespace dv {

namespace {

constexpr float bumperLow = 0.4f;  // m above the vehicle's base
constexpr float bumperHigh = 0.74f;
constexpr float underReach = 1.65f; // m a pedestrian may stand below the base and still be met

// The part of [lo, hi] where a + (b - a) t lies within [low, high]; false when
// it is empty.
bool clipLinear(float a, float b, float low, float high, float& lo, float& hi) {
    const float d = b - a;
    if (std::abs(d) < 1e-9f) return a >= low && a <= high && lo <= hi;
    float t0 = (low - a) / d;
    float t1 = (high - a) / d;
    if (t0 > t1) std::swap(t0, t1);
    lo = std::max(lo, t0);
    hi = std::min(hi, t1);
    return lo <= hi;
}

// Earliest t in [lo, hi] at which p + d t lies inside the rectangle |x| <= ex,
// |z| <= ez; negative when never.
float enterRectangle(Vec2 p, Vec2 d, float ex, float ez, float lo, float hi) {
    if (!clipLinear(p.x, p.x + d.x, -ex, ex, lo, hi)) return -1.0f;
    if (!clipLinear(p.y, p.y + d.y, -ez, ez, lo, hi)) return -1.0f;
    return lo;
}

// Earliest t in [lo, hi] at which p + d t lies within radius of the centre.
float enterCircle(Vec2 p, Vec2 d, Vec2 centre, float radius, float lo, float hi) {
    const Vec2 m = p - centre;
    const float a = dot(d, d);
    const float b = dot(m, d);
    const float c = dot(m, m) - radius * radius;
    const float inside = dot(m + d * lo, m + d * lo) - radius * radius;
    if (inside <= 0.0f) return lo;
    if (a < 1e-12f) return -1.0f;
    const float disc = b * b - a * c;
    if (disc < 0.0f) return -1.0f;
    const float t = (-b - std::sqrt(disc)) / a;
    return (t >= lo && t <= hi) ? t : -1.0f;
}

// Earliest t in [lo, hi] at which the point p + d t touches the rectangle
// of half extents (ex, ez) rounded by radius r; negative when never.
float enterRoundedBox(Vec2 p, Vec2 d, float ex, float ez, float r, float lo, float hi) {
    float best = -1.0f;
    auto keep = [&best](float t) {
        if (t >= 0.0f && (best < 0.0f || t < best)) best = t;
    };
    keep(enterRectangle(p, d, ex + r, ez, lo, hi));
    keep(enterRectangle(p, d, ex, ez + r, lo, hi));
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) keep(enterCircle(p, d, Vec2{sx * ex, sz * ez}, r, lo, hi));
    return best;
}

// The outward direction from the box to a local point: from the nearest box
// point, or the nearer face's axis when the point is inside.
Vec2 boxNormal(Vec2 q, float ex, float ez) {
    const Vec2 nearest{clamp(q.x, -ex, ex), clamp(q.y, -ez, ez)};
    const Vec2 out = q - nearest;
    const float l = length(out);
    if (l > 1e-6f) return out * (1.0f / l);
    if (ex - std::abs(q.x) <= ez - std::abs(q.y)) return {std::copysign(1.0f, q.x), 0.0f};
    return {0.0f, std::copysign(1.0f, q.y)};
}

}

int sweepVehicle(const PedestrianSystem& system, const VehicleSweep& sweep,
                 std::array<PedestrianHit, pedestrianSlotCount>& hits) {
    const Vec3 f = headingForward(sweep.heading);
    const Vec3 r = headingRight(sweep.heading);
    const float ex = sweep.halfWidth;
    const float ez = sweep.halfLength;
    const float reach = std::sqrt(ex * ex + ez * ez) + pedRadius;
    const float bumper = clamp((sweep.height - 1.4f) * 0.52f + 0.44f, bumperLow, bumperHigh);
    int count = 0;
    for (int i = 0; i < pedestrianSlotCount; ++i) {
        const Pedestrian& p = system.slots[size_t(i)];
        if (!p.active || p.down || p.riding) continue;
        const Vec3 p0 = mix(p.previousPosition, p.position, sweep.spanStart);
        const Vec3 p1 = mix(p.previousPosition, p.position, sweep.spanEnd);
        // The pedestrian's path seen from the moving vehicle.
        const Vec3 a = p0 - sweep.from;
        const Vec3 b = p1 - sweep.to;
        const Vec2 start{dot(a, r), dot(a, f)};
        const Vec2 end{dot(b, r), dot(b, f)};
        // Quick reject against the circle around the grown box.
        if (std::min(std::abs(start.x), std::abs(end.x)) > reach && start.x * end.x > 0.0f) continue;
        if (std::min(std::abs(start.y), std::abs(end.y)) > reach && start.y * end.y > 0.0f) continue;
        float lo = 0.0f, hi = 1.0f;
        if (!clipLinear(a.y, b.y, -underReach, sweep.height, lo, hi)) continue;
        const float t = enterRoundedBox(start, end - start, ex, ez, pedRadius, lo, hi);
        if (t < 0.0f) continue;
        const Vec2 local = mix(start, end, t);
        const Vec2 n = boxNormal(local, ex, ez);
        const Vec3 normal = r * n.x + f * n.y;
        const Vec3 at = mix(p0, p1, t);
        const Vec3 centre = mix(sweep.from, sweep.to, t);
        Vec3 point = at - normal * pedRadius;
        point.y = clamp(centre.y + bumper, at.y + 0.08f, at.y + 1.61f);
        const Vec3 arm = flat(point - centre);
        const Vec3 pointVelocity = sweep.velocity + Vec3{-arm.z, 0.0f, arm.x} * sweep.yawRate;
        const float impact = dot(pointVelocity - p.velocity, normal);
        if (!(impact > 0.001f)) continue;
        const float phase = mix(sweep.spanStart, sweep.spanEnd, t);
        hits[size_t(count++)] = {i, point, normal, impact, t, at, lerpAngle(p.previousHeading, p.heading, phase)};
    }
    std::stable_sort(hits.begin(), hits.begin() + count,
                     [](const PedestrianHit& x, const PedestrianHit& y) { return x.fraction < y.fraction; });
    return count;
}

bool overlapsPedestrian(const PedestrianSystem& system, Vec3 point, float radius, int skip, float height) {
    for (int i = 0; i < pedestrianSlotCount; ++i) {
        const Pedestrian& p = system.slots[size_t(i)];
        if (i == skip || !p.active || p.riding || !blocksOthers(p)) continue;
        if (!spansOverlap(point.y, height, p.position.y, bodyHeight(p))) continue;
        const float reach = radius + bodyRadius(p);
        if (flatDistanceSq(point, p.position) < reach * reach) return true;
    }
    return false;
}

}
