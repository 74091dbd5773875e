#include "core/collision.h"

#include <algorithm>
#include <cmath>

namespace dv {

namespace {

// The longest capsule move sampled in full: the grid's diagonal at the
// smallest step (6313 m / 0.03 m). Longer or non-finite moves are capped, so
// no input can hang a query.
constexpr int maxCapsuleSteps = 1 << 18;
constexpr int bisections = 8;
constexpr float minCapsuleStep = 0.03f; // Metres
// Contact point height above a box's base, metres.
constexpr float worldContactHeight = 0.57f;
constexpr float proxyContactHeight = 0.56f;
// Vehicles whose bases differ more than this never touch, metres.
constexpr float proxyHeightReach = 1.35f;

float signOf(float v) { return v < 0 ? -1.0f : 1.0f; }

Vec2 groundXZ(Vec3 v) { return {v.x, v.z}; }

bool isFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}

bool StaticWorld::overlapsCapsule(Vec3 p, float r, float h, bool edgeBlocks) const {
    if (edgeBlocks && (std::fabs(p.x) + r > worldEdge || std::fabs(p.z) + r > worldEdge)) return true;
    // The capsule's axis runs from p.y + r to p.y + h - r; touching is not
    // overlapping.
    float axisLow = p.y + r, axisHigh = p.y + h - r;
    bool hit = false;
    visitBoxesInRect({p.x - r, p.z - r}, {p.x + r, p.z + r}, [&](const ColliderBox& box) {
        float dx = std::max({0.0f, box.min.x - p.x, p.x - box.max.x});
        float dz = std::max({0.0f, box.min.z - p.z, p.z - box.max.z});
        float dy = std::max({0.0f, box.min.y - axisHigh, axisLow - box.max.y});
        hit = r * r > dx * dx + dy * dy + dz * dz;
        return hit;
    });
    return hit;
}

float StaticWorld::firstBlockedFraction(Vec3 from, Vec3 to, float r, float h, bool edgeBlocks) const {
    // A move from or toward a point that is not finite cannot be made at all.
    if (!isFinite(from) || !isFinite(to)) return 0.0f;
    // The length of a huge move may overflow; stepCount caps it then.
    float length = distance(from, to);
    float step = std::fmax(0.35f * r, minCapsuleStep);
    int n = stepCount(length, step, maxCapsuleSteps);
    for (int k = 1; k <= n; ++k) {
        if (!overlapsCapsule(mix(from, to, float(k) / float(n)), r, h, edgeBlocks)) continue;
        float lo = float(k - 1) / float(n), hi = float(k) / float(n);
        for (int b = 0; b < bisections; ++b) {
            float mid = (lo + hi) / 2;
            if (overlapsCapsule(mix(from, to, mid), r, h, edgeBlocks))
                hi = mid;
            else
                lo = mid;
        }
        return lo;
    }
    return 1.0f;
}

namespace {

// One slab test of a segment against a box grown by r. Returns false on a
// miss; tnear and the entered face follow the axes that raised tnear.
bool slabTest(const ColliderBox& box, Vec3 from, Vec3 d, float r, float parallel, float& tnear, float tfar,
              Vec3& face) {
    const float lo[3] = {box.min.x - r, box.min.y - r, box.min.z - r};
    const float hi[3] = {box.max.x + r, box.max.y + r, box.max.z + r};
    const float o[3] = {from.x, from.y, from.z};
    const float dir[3] = {d.x, d.y, d.z};
    for (int a = 0; a < 3; ++a) {
        if (std::fabs(dir[a]) < parallel) {
            if (o[a] < lo[a] || o[a] > hi[a]) return false;
            continue;
        }
        float t1 = (lo[a] - o[a]) / dir[a], t2 = (hi[a] - o[a]) / dir[a];
        float enter = std::min(t1, t2);
        if (enter > tnear) {
            tnear = enter;
            face = {};
            (a == 0 ? face.x : a == 1 ? face.y : face.z) = -signOf(dir[a]);
        }
        tfar = std::min(tfar, std::max(t1, t2));
        if (tnear > tfar) return false;
    }
    return true;
}

void segmentRect(Vec3 from, Vec3 to, float r, Vec2& lo, Vec2& hi) {
    lo = {std::min(from.x, to.x) - r, std::min(from.z, to.z) - r};
    hi = {std::max(from.x, to.x) + r, std::max(from.z, to.z) + r};
}

}

float StaticWorld::castSegment(Vec3 from, Vec3 to, float r) const {
    Vec3 d = to - from;
    Vec2 lo, hi;
    segmentRect(from, to, r, lo, hi);
    float best = 1.0f;
    visitBoxesInRect(lo, hi, [&](const ColliderBox& box) {
        float tnear = 0.0f;
        Vec3 face;
        if (slabTest(box, from, d, r, 1e-6f, tnear, best, face)) best = tnear;
        // Nothing can come closer than a start inside a box.
        return best <= 0.0f;
    });
    return best;
}

float StaticWorld::castSegmentWithNormal(Vec3 from, Vec3 to, float r, Vec3& normal) const {
    Vec3 d = to - from;
    Vec2 lo, hi;
    segmentRect(from, to, r, lo, hi);
    float best = 1.0f;
    visitBoxesInRect(lo, hi, [&](const ColliderBox& box) {
        float tnear = 0.0f;
        Vec3 face;
        // Boxes that hold the start are passed through, so debris and bodies
        // already touching a wall can leave it.
        if (slabTest(box, from, d, r, 1e-7f, tnear, best, face) && tnear > 0.0f && tnear < best) {
            best = tnear;
            normal = face;
        }
    });
    return best;
}

BoxContact StaticWorld::collideBox(Vec3 b, float hx, float hz, float yaw, float height, const BoxContact* previous,
                                   bool edgeBlocks) const {
    float c = std::cos(yaw), s = std::sin(yaw);
    float ex = std::fabs(c) * hx + std::fabs(s) * hz;
    float ez = std::fabs(s) * hx + std::fabs(c) * hz;
    if (edgeBlocks) {
        const float reach[2] = {std::fabs(b.x) + ex, std::fabs(b.z) + ez};
        const Vec3 normals[2] = {{-signOf(b.x), 0.0f, 0.0f}, {0.0f, 0.0f, -signOf(b.z)}};
        for (int a = 0; a < 2; ++a) {
            if (!(reach[a] > worldEdge)) continue;
            float depth = reach[a] - worldEdge;
            // A deeper edge contact of the previous sub-step on the same side
            // is not reported again as a shallower one.
            if (previous && !previous->box && previous->normal == normals[a] && previous->depth - depth > 1e-4f)
                continue;
            BoxContact edge;
            edge.normal = normals[a];
            edge.point = b;
            edge.depth = depth;
            edge.hit = 1;
            return edge;
        }
    }
    const Vec2 a1{c, s}, a2{-s, c};
    const Vec2 axes[4] = {{1.0f, 0.0f}, {0.0f, 1.0f}, a1, a2};
    BoxContact best;
    visitBoxesInRect({b.x - ex, b.z - ez}, {b.x + ex, b.z + ez}, [&](const ColliderBox& box) {
        if (box.min.y >= b.y + height || b.y >= box.max.y) return;
        Vec2 centre{(box.min.x + box.max.x) / 2, (box.min.z + box.max.z) / 2};
        float bx = (box.max.x - box.min.x) / 2, bz = (box.max.z - box.min.z) / 2;
        Vec2 offset = groundXZ(b) - centre;
        float least = 0.0f;
        Vec2 n;
        for (int k = 0; k < 4; ++k) {
            Vec2 u = axes[k];
            float sd = dot(offset, u);
            float overlap = hx * std::fabs(dot(a1, u)) + hz * std::fabs(dot(a2, u)) + bx * std::fabs(u.x) +
                            bz * std::fabs(u.y) - std::fabs(sd);
            if (overlap < 0.0f) return;
            if (k == 0 || overlap < least) {
                least = overlap;
                n = u * signOf(sd);
            }
        }
        // The box the previous sub-step pushed out of stays reported unless it
        // has clearly let go.
        if (previous && previous->box == &box && least < previous->depth - 1e-4f) return;
        if (best.hit && !(least > best.depth)) return;
        float w = std::fabs(n.y) * ez + std::fabs(n.x) * ex;
        best.normal = {n.x, 0.0f, n.y};
        best.point = {clamp(b.x - w * n.x, box.min.x, box.max.x),
                      clamp(b.y + worldContactHeight, box.min.y, box.max.y),
                      clamp(b.z - w * n.y, box.min.z, box.max.z)};
        best.depth = least;
        best.box = &box;
        best.hit = 1;
    });
    return best;
}

bool StaticWorld::boxBlocked(Vec3 base, float halfX, float halfZ, float yaw, float height) const {
    return collideBox(base, halfX, halfZ, yaw, height, nullptr, true).hit != 0;
}

BoxContact contactWithProxy(Vec3 p, float yaw, float halfWidth, const VehicleProxy& proxy, float halfLength) {
    BoxContact contact;
    if (std::fabs(p.y - proxy.position.y) > proxyHeightReach) return contact;
    if (distance(p, proxy.position) > proxy.halfLength + halfLength + 1.0f) return contact;
    const Vec3 forward = yawDirection(yaw);
    const Vec3 right{std::cos(yaw), 0.0f, std::sin(yaw)};
    const Vec3 otherForward = yawDirection(proxy.heading);
    const Vec3 otherRight{std::cos(proxy.heading), 0.0f, std::sin(proxy.heading)};
    auto ownExtent = [&](Vec3 u) { return std::fabs(dot(forward, u)) * halfLength + std::fabs(dot(right, u)) * halfWidth; };
    auto otherExtent = [&](Vec3 u) {
        return std::fabs(dot(otherForward, u)) * proxy.halfLength + std::fabs(dot(otherRight, u)) * proxy.halfWidth;
    };
    const Vec3 axes[4] = {forward, right, otherForward, otherRight};
    float least = 100.0f;
    Vec3 normal, point;
    for (const Vec3& u : axes) {
        float s = dot(p - proxy.position, u);
        float overlap = otherExtent(u) + ownExtent(u) - std::fabs(s);
        if (overlap < 0.0f) return contact;
        if (overlap < least) {
            least = overlap;
            normal = u * signOf(s);
            point = p - u * (signOf(s) * ownExtent(u));
            point.y += proxyContactHeight;
        }
    }
    // Slide the point along the touching faces to the middle of their overlap.
    Vec3 t{-normal.z, 0.0f, normal.x};
    float c = dot(proxy.position - p, t);
    float own = ownExtent(t), other = otherExtent(t);
    point += t * ((std::max(c - other, -own) + std::min(c + other, own)) / 2);
    contact.normal = normal;
    contact.point = point;
    contact.depth = least;
    contact.otherVelocity = proxy.velocity;
    contact.pathIndex = proxy.pathIndex;
    contact.trafficIndex = proxy.trafficIndex;
    contact.policeIndex = proxy.policeIndex;
    contact.hit = 1;
    return contact;
}

}
