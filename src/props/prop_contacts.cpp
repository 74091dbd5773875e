#include "props/prop_contacts.h"

#include <algorithm>

#include "core/game.h"
#include "core/ground.h"

namespace dv {

namespace {

// Vehicles farther than the prop's radius plus this (m) cannot touch it.
constexpr float vehicleReach = 2.6f;
// A vehicle's own points are tested at half its height, at most this high (m).
constexpr float vehiclePointHeight = 0.45f;
// A moving prop (speed² above this, m²/s²) wakes a sleeping one it touches.
constexpr float wakeSpeedSquared = 0.25f;

// The footprint corners of a vehicle, then the middles of its four sides,
// as (across, along) in half widths and half lengths.
constexpr Vec2 vehiclePoints[8] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}, {0, -1}, {0, 1}, {-1, 0}, {1, 0}};

const Vec3 up{0, 1, 0};

OrientedBox vehicleBox(const VehicleProxy& v) {
    OrientedBox box;
    Vec3 right{std::cos(v.heading), 0, std::sin(v.heading)};
    Vec3 forward{std::sin(v.heading), 0, -std::cos(v.heading)};
    box.centre = v.position + Vec3{0, v.height / 2, 0};
    box.axes = {right.x, right.y, right.z, up.x, up.y, up.z, forward.x, forward.y, forward.z};
    box.halfExtents = {v.halfWidth, v.height / 2, v.halfLength};
    return box;
}

void addGroundContacts(int e, const OrientedBox& box, std::vector<PropContact>& out) {
    for (int k = 0; k < 8; ++k) {
        Vec3 c = box.corner(k);
        float g = groundHeight(c);
        if (g > c.y) out.push_back({e, -1, -1, c, up, g - c.y});
    }
}

void addVehicleContacts(const Game& game, int e, const OrientedBox& box, int k, const PropVehicles& vehicles,
                        std::vector<PropContact>& out) {
    const Prop& prop = game.props[size_t(e)];
    const VehicleProxy& v = vehicles.proxies[size_t(k)];
    const Vec3 vehicleVelocity = (*vehicles.bodies)[size_t(k)].velocity;
    const float r = propRadius(prop.kind);
    float dx = prop.position.x - v.position.x, dz = prop.position.z - v.position.z;
    float dy = prop.position.y - v.position.y;
    if (dx * dx + dz * dz > (r + vehicleReach) * (r + vehicleReach) || dy > r + v.height || dy < -r - 0.2f) return;
    const OrientedBox car = vehicleBox(v);
    // Prop corners inside the vehicle; the vehicle never pushes them down.
    for (int n = 0; n < 8; ++n) {
        Vec3 c = box.corner(n);
        Vec3 local = car.toLocal(c);
        if (!strictlyInside(local, car.halfExtents)) continue;
        Vec3 relative = car.localDirection(propPointVelocity(prop, c) - vehicleVelocity);
        ContactFace f = pickContactFace(local, car.halfExtents, relative, false);
        out.push_back({e, -1, k, c, car.worldDirection(f.normal), f.depth});
    }
    // The vehicle's own points inside the prop.
    const Vec3 right = car.worldDirection({1, 0, 0});
    const Vec3 forward = car.worldDirection({0, 0, 1});
    const Vec3 base = v.position + Vec3{0, std::min(v.height * 0.5f, vehiclePointHeight), 0};
    for (Vec2 s : vehiclePoints) {
        Vec3 p = base + right * (s.x * v.halfWidth) + forward * (s.y * v.halfLength);
        Vec3 local = box.toLocal(p);
        if (!strictlyInside(local, box.halfExtents)) continue;
        Vec3 relative = box.localDirection(vehicleVelocity - propPointVelocity(prop, p));
        ContactFace f = pickContactFace(local, box.halfExtents, relative, true);
        out.push_back({e, -1, k, p, -box.worldDirection(f.normal), f.depth});
    }
}

// The corners of box a inside box b, as contacts pushing prop e: along the
// face normal of b when e owns a, against it when e owns b.
void addCornersInside(const Prop& ownerA, const OrientedBox& a, const Prop& ownerB, const OrientedBox& b, int e,
                      int other, float sign, std::vector<PropContact>& out) {
    for (int n = 0; n < 8; ++n) {
        Vec3 c = a.corner(n);
        Vec3 local = b.toLocal(c);
        if (!strictlyInside(local, b.halfExtents)) continue;
        Vec3 relative = b.localDirection(propPointVelocity(ownerA, c) - propPointVelocity(ownerB, c));
        ContactFace f = pickContactFace(local, b.halfExtents, relative, true);
        out.push_back({e, other, -1, c, b.worldDirection(f.normal) * sign, f.depth});
    }
}

void addPropPairContacts(Game& game, int e, const OrientedBox& box, std::vector<PropContact>& out) {
    Prop& prop = game.props[size_t(e)];
    const float r = propRadius(prop.kind);
    for (int k = 0; k < propSlotCount; ++k) {
        Prop& other = game.props[size_t(k)];
        // Two awake props meet once, from the lower index; a sleeping one is
        // met from the awake one whatever the indices.
        if (k == e || !other.active || !(other.asleep || k > e)) continue;
        Vec3 d = other.position - prop.position;
        float reach = r + propRadius(other.kind);
        if (dot(d, d) > reach * reach) continue;
        const size_t before = out.size();
        const OrientedBox otherBox = propBox(other);
        addCornersInside(prop, box, other, otherBox, e, k, 1.0f, out);
        addCornersInside(other, otherBox, prop, box, e, k, -1.0f, out);
        if (out.size() > before && other.asleep && dot(prop.velocity, prop.velocity) > wakeSpeedSquared) {
            other.asleep = 0;
            other.restTimer = 0;
        }
    }
}

}

std::vector<PropContact>& propContactList() {
    thread_local std::vector<PropContact> list;
    return list;
}

OrientedBox propBox(const Prop& prop) {
    return {prop.position, toMat3(prop.orientation), propKind(prop.kind).halfExtents};
}

float propRadius(uint8_t kind) { return length(propKind(kind).halfExtents); }

Vec3 propInverseInertia(uint8_t kind, const Mat3& rotation, Vec3 v) {
    const PropKind& k = propKind(kind);
    Vec3 h2 = k.halfExtents * k.halfExtents;
    Vec3 local = transposeTimes(rotation, v);
    Vec3 inverseDiagonal{3 / (k.mass * (h2.y + h2.z)), 3 / (k.mass * (h2.x + h2.z)), 3 / (k.mass * (h2.x + h2.y))};
    return rotation * (local * inverseDiagonal);
}

Vec3 propContactVelocity(const Game& game, const PropContact& c, const PropVehicles& vehicles) {
    Vec3 v = propPointVelocity(game.props[size_t(c.prop)], c.point);
    if (c.otherProp >= 0) return v - propPointVelocity(game.props[size_t(c.otherProp)], c.point);
    if (c.proxy >= 0) {
        const ProxyBody& body = (*vehicles.bodies)[size_t(c.proxy)];
        Vec3 arm = c.point - vehicles.proxies[size_t(c.proxy)].position;
        return v - (body.velocity + cross(Vec3{0, body.yawRate, 0}, arm));
    }
    return v;
}

void addPropBoxContacts(const Game& game, int e, const ColliderBox& box, std::vector<PropContact>& out) {
    const Prop& prop = game.props[size_t(e)];
    const float r = propRadius(prop.kind);
    if (box.max.y < prop.position.y - r || box.min.y > prop.position.y + r) return;
    // Beside the prop's sphere no corner or edge of either box can reach the other.
    if (box.max.x < prop.position.x - r || box.min.x > prop.position.x + r || box.max.z < prop.position.z - r ||
        box.min.z > prop.position.z + r)
        return;
    const OrientedBox own = propBox(prop);
    const Vec3 centre = (box.min + box.max) * 0.5f;
    const Vec3 half = (box.max - box.min) * 0.5f;
    // The prop's corners inside the world box; the world box's axes are the world's.
    for (int n = 0; n < 8; ++n) {
        Vec3 c = own.corner(n);
        Vec3 local = c - centre;
        if (!strictlyInside(local, half)) continue;
        ContactFace f = pickContactFace(local, half, propPointVelocity(prop, c), false);
        out.push_back({e, -1, -1, c, f.normal, f.depth});
    }
    // The world box's vertical edges at the prop's height inside the prop.
    const float y0 = std::min(box.max.y, std::max(box.min.y, prop.position.y));
    const Vec3 edges[4] = {{box.min.x, y0, box.min.z}, {box.min.x, y0, box.max.z}, {box.max.x, y0, box.min.z},
                           {box.max.x, y0, box.max.z}};
    for (Vec3 p : edges) {
        Vec3 local = own.toLocal(p);
        if (!strictlyInside(local, own.halfExtents)) continue;
        Vec3 relative = own.localDirection(-propPointVelocity(prop, p));
        ContactFace f = pickContactFace(local, own.halfExtents, relative, true);
        out.push_back({e, -1, -1, p, -own.worldDirection(f.normal), f.depth});
    }
}

void generatePropContacts(Game& game, int e, const PropVehicles& vehicles, std::vector<PropContact>& out) {
    const Prop& prop = game.props[size_t(e)];
    const OrientedBox box = propBox(prop);
    const float r = propRadius(prop.kind);
    addGroundContacts(e, box, out);
    game.world.visitBoxesInRect({prop.position.x - r, prop.position.z - r}, {prop.position.x + r, prop.position.z + r},
                                [&](const ColliderBox& b) { addPropBoxContacts(game, e, b, out); });
    for (int k = 0; k < int(vehicles.proxies.size()); ++k) addVehicleContacts(game, e, box, k, vehicles, out);
    addPropPairContacts(game, e, box, out);
}

}
