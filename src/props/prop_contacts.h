#pragma once
// The contacts of one substep of the prop step: every awake prop against the
// ground, the world's boxes, the vehicles and the other props, as a list of
// points that the impulse solver then resolves. Used only inside the props
// subsystem.
#include <array>
#include <span>
#include <vector>

#include "core/math.h"
#include "core/world_grid.h"
#include "props/oriented_box.h"
#include "props/props.h"
#include "vehicles/vehicle_proxy.h"

namespace dv {

struct Game;

// The solver's view of one vehicle of the tick. Only the player's car (entry
// 0) has mass; every other vehicle is an immovable moving box.
struct ProxyBody {
    Vec3 velocity;
    float yawRate = 0;        // rad/s about +y
    float inverseMass = 0;    // 1/kg
    float inverseInertia = 0; // about +y
    Vec3 impulseSum;          // N s the vehicle received from props
    float peakImpulse = 0;    // largest accumulated normal impulse of one contact
};

using ProxyBodies = std::array<ProxyBody, maxVehicleProxies>;

// The vehicles of one tick as the contacts see them.
struct PropVehicles {
    std::span<const VehicleProxy> proxies;
    const ProxyBodies* bodies = nullptr;
};

struct PropContact {
    int prop = -1;      // the prop the normal pushes
    int otherProp = -1; // the second prop, pushed the other way; -1 none
    int proxy = -1;     // the vehicle, pushed the other way; -1 none
    Vec3 point;
    Vec3 normal;        // unit
    float depth = 0;    // m
    // Solver state, 0 from the generators.
    float normalMass = 0;
    float normalImpulse = 0;
    float frictionImpulse = 0;
    float bounceSpeed = 0;
    float biasSpeed = 0;
};

// The contact list of the calling thread: created on first use, cleared by
// each substep keeping its capacity, so a steady scene allocates nothing.
std::vector<PropContact>& propContactList();

OrientedBox propBox(const Prop& prop);
// Radius of the sphere around a kind's box.
float propRadius(uint8_t kind);
// The world-space inverse inertia of a solid box of the kind, turned by
// rotation, applied to v.
Vec3 propInverseInertia(uint8_t kind, const Mat3& rotation, Vec3 v);
// The velocity of a point fixed to the prop.
inline Vec3 propPointVelocity(const Prop& prop, Vec3 point) {
    return prop.velocity + cross(prop.angularVelocity, point - prop.position);
}
// The velocity of the contact point on its prop minus that on the other body.
Vec3 propContactVelocity(const Game& game, const PropContact& contact, const PropVehicles& vehicles);

// The contacts of prop e with one axis-aligned world box, appended to out.
void addPropBoxContacts(const Game& game, int e, const ColliderBox& box, std::vector<PropContact>& out);
// All contacts of the awake prop e, appended to out; wakes a sleeping prop
// that e touches while moving faster than 0.5 m/s.
void generatePropContacts(Game& game, int e, const PropVehicles& vehicles, std::vector<PropContact>& out);

}
