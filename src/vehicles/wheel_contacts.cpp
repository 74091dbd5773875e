/*
 * Places a vehicle on the ground and on box tops and drives its springs for one tick.
 * alignVehicleToGround sets the body height and eases terrainPitch and terrainRoll toward the
 * slope from five ground samples. updateWheelContacts reads those angles and last tick's
 * rideHeight, bodyPitch and bodyRoll to place a probe over each wheel. wheelSupport and
 * queryBuildingTops find the highest ground or box top under each probe. The contact heights then
 * become targets for ride height, body pitch, body roll and each wheel's travel, and each of these
 * moves as a damped spring.
 */
#include "vehicles/wheel_contacts.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "core/geography.h"
#include "core/ground.h"
#include "vehicles/car_dynamics.h"

namespace dv {

namespace {

// Marks that no support was found; any real height beats it in the best-top comparison, and
// callers compare against it exactly.
constexpr float noSupport = -std::numeric_limits<float>::infinity();
constexpr float probeReach = 0.89f;     // m below the probe top a wheel still finds ground
// Half-width (m) of the square around a probe in which boxes are gathered.
constexpr float probeHalfSquare = 0.03f;
constexpr float hangingWheel = 0.2f;    // m below the ride height a free wheel hangs
constexpr float flatTyreDrop = 0.075f;  // m

// Offsets of wheel i from the body centre: forward F and lateral L.
void wheelOffsets(const Vehicle& v, int wheel, float& forward, float& lateral) {
    float halfBase = vehicleType(v.type).wheelbase * 0.5f;
    // Wheels 0 and 2 sit ahead of the centre and 1 and 3 behind it; wheels 0 and 1 take the
    // negative lateral side. With a wheelbase of 2.6, wheel 3 gets forward -1.3 and lateral
    // +halfTrack.
    forward = (wheel == 0 || wheel == 2) ? halfBase : -halfBase;
    lateral = (wheel < 2) ? -halfTrack(v.type) : halfTrack(v.type);
}

// Hills, wild land and bridge decks have relief; the rest of the city is flat at 0.
bool onTerrain(Vec3 p) {
    BlockKind kind = blockKindAt(p);
    // A bridge deck height above -999 counts as a deck under p.
    return kind == BlockKind::Hills || kind == BlockKind::Wild || bridgeDeckHeight(p) > -999.0f;
}

float terrainSample(Vec3 p) { return onTerrain(p) ? groundHeight(p) : 0.0f; }

// The support under one wheel's probe: ground or a box top within reach.
float wheelSupport(const StaticWorld& world, Vec3 point, float top) {
    Vec3 probe{point.x, top, point.z};
    float g = groundHeight(probe);
    // The ground seeds the search only inside the reach window [top - probeReach, top]. Otherwise
    // the search starts at noSupport, so a wheel high above the ground finds nothing unless a box
    // top lies in reach.
    BuildingTopQuery q{probe, top - probeReach, (g >= top - probeReach && g <= top) ? g : noSupport};
    queryBuildingTops(world, {point.x - probeHalfSquare, point.z - probeHalfSquare},
                      {point.x + probeHalfSquare, point.z + probeHalfSquare}, q);
    return q.best;
}


}

void queryBuildingTops(const StaticWorld& world, Vec2 min, Vec2 max, BuildingTopQuery& query) {
    const Vec3 p = query.point;
    world.visitBoxesInRect(min, max, [&](const ColliderBox& box) {
        if (p.x < box.min.x || p.x > box.max.x || p.z < box.min.z || p.z > box.max.z) return;
        float top = box.max.y;
        if (top >= query.minY && top <= p.y && top > query.best) query.best = top;
    });
}

float groundHeightWithRoofs(const StaticWorld& world, Vec3 point, float maxDrop) {
    // The window runs from point.y - maxDrop up to point.y. With point.y 10, maxDrop 3 and ground
    // at 0, the window is 7..10, so the ground is left out.
    float lowest = point.y - maxDrop;
    float g = groundHeight(point);
    BuildingTopQuery q{point, lowest, (g >= lowest && g <= point.y) ? g : noSupport};
    queryBuildingTops(world, {point.x - probeHalfSquare, point.z - probeHalfSquare},
                      {point.x + probeHalfSquare, point.z + probeHalfSquare}, q);
    return q.best;
}

void updateWheelContacts(const StaticWorld& world, const Transform& pose, Vehicle& v, float accel, float yawRate,
                         float dt) {
    // This is saved before rideHeight is integrated, so it holds the value from the start of the
    // tick.
    v.prevRideHeight = v.rideHeight;
    const bool boat = v.type == speedboatType;
    // The boat and an overturned vehicle never probe. All their wheels hang and contacts stays 0.
    const bool probe = !boat && !isOverturned(v);
    const Vec3 forward = headingForward(pose.heading);
    const Vec3 right = headingRight(pose.heading);
    const float wheelbase = vehicleType(v.type).wheelbase;
    const float track = halfTrack(v.type);

    float c[4];
    int contacts = 0;
    float contactSum = 0;
    for (int i = 0; i < 4; ++i) {
        float f, l;
        wheelOffsets(v, i, f, l);
        c[i] = v.rideHeight - hangingWheel;
        if (!probe || isPartDetached(v, wheelPartBit(i))) continue;
        // This is the height of the terrain plane at this wheel relative to the centre. A
        // terrainPitch of 0.1 rad with f = 1.3 adds about 0.13 m.
        float slope = std::tan(v.terrainRoll) * l + std::tan(v.terrainPitch) * f;
        // The probe top follows the current body pitch and roll, and support is found down to top
        // - probeReach.
        float top = pose.position.y + v.rideHeight + 0.59f + f * v.bodyPitch * 0.46f + l * v.bodyRoll * 0.44f + slope;
        float support = wheelSupport(world, pose.position + right * l + forward * f, top);
        if (support == noSupport) continue;
        // The contact is stored relative to the body centre with the slope removed, so it compares
        // directly with rideHeight.
        c[i] = support - pose.position.y - slope - (isTyreFlat(v, i) ? flatTyreDrop : 0.0f);
        contactSum += c[i];
        ++contacts;
    }

    float capacity = vehicleType(v.type).cargoCapacity;
    // A full load sags 0.075 m and half a load 0.0375 m; a capacity of zero or less gives no sag.
    float sag = capacity > 0.0f ? 0.075f * v.cargoKg / capacity : 0.0f;
    // The target is the mean contact height, or 0 with no contact. Contacts -0.1, -0.1, 0 and 0
    // with no cargo give -0.05.
    float rideTarget = contacts > 0 ? clamp(contactSum / float(contacts) - sag, -0.13f, 0.25f) : 0.0f;
    // Stiffness falls with the square root of mass: 6000 kg gives 108/2 = 54. The same k drives
    // ride, pitch and roll.
    float k = 108.0f / std::sqrt(vehicleMass(v) / 1500.0f);
    v.rideVelocity += ((rideTarget - v.rideHeight) * k - 15.0f * v.rideVelocity) * dt;
    // Velocity is updated first and the position then moves with the new velocity. The clamp
    // bounds the height only and leaves rideVelocity unchanged.
    v.rideHeight = clamp(v.rideHeight + v.rideVelocity * dt, -0.14f, 0.29f);

    float rollTerm = 0, pitchTerm = 0;
    // Contact-driven tilt needs all four wheels down; with fewer, only the accel, bow and turn
    // terms act.
    if (contacts == 4) {
        for (int i = 0; i < 4; ++i) {
            float f, l;
            wheelOffsets(v, i, f, l);
            // Right minus left contacts over the track gives the lateral slope. Right wheels at
            // 0.1 and left at 0 with half-track 0.8 give rollTerm 0.0625.
            rollTerm += c[i] * (l > 0 ? 1.0f : -1.0f) / (4.0f * track);
            pitchTerm += c[i] * (f > 0 ? 1.0f : -1.0f) / (4.0f * wheelbase * 0.5f);
        }
    }
    // A planing boat lifts its bow.
    float bowRise = boat ? 0.11f * smooth01((std::abs(v.speed) - 3.0f) / 10.0f) : 0.0f;
    // Acceleration moves the target pitch by 0.012 rad per m/s^2.
    float pitchTarget = clamp(0.012f * accel + pitchTerm + bowRise, -0.18f, 0.23f);
    v.bodyPitchRate += ((pitchTarget - v.bodyPitch) * k - 14.0f * v.bodyPitchRate) * dt;
    v.bodyPitch = clamp(v.bodyPitch + v.bodyPitchRate * dt, -0.39f, 0.39f);

    // Cars lean out of a turn; the boat banks into it.
    float lean = boat ? -0.9f : 1.0f;
    // Sway grows with yaw rate times speed. A full load (sag 0.075) multiplies it by 1.3.
    float rollTarget = clamp(lean * yawRate * v.speed * 0.018f * (4.0f * sag + 1.0f) + rollTerm, -0.24f, 0.24f);
    v.bodyRollRate += ((rollTarget - v.bodyRoll) * k - 13.0f * v.bodyRollRate) * dt;
    v.bodyRoll = clamp(v.bodyRoll + v.bodyRollRate * dt, -0.46f, 0.46f);

    for (int i = 0; i < 4; ++i) {
        float f, l;
        wheelOffsets(v, i, f, l);
        // A wheel's travel target is its contact height less the body's height and tilt at that
        // corner.
        float target = clamp(c[i] - v.rideHeight - f * v.bodyPitch * 0.42f - l * v.bodyRoll * 0.45f, -0.23f, 0.22f);
        // These springs are stiffer than the body's and do not depend on mass.
        v.suspensionVelocity[i] += ((target - v.suspension[i]) * 157.0f - 19.0f * v.suspensionVelocity[i]) * dt;
        v.suspension[i] = clamp(v.suspension[i] + v.suspensionVelocity[i] * dt, -0.24f, 0.23f);
    }

    // The value eases toward the share of wheels down, for example 0.75 with three.
    v.wheelContact = boat ? 1.0f : relax(v.wheelContact, float(contacts) / 4.0f, 15.0f, dt);

    int flats = std::popcount(unsigned(v.flatTyres & 0xFu));
    int wheelsOff = std::popcount(v.detachedParts & (WheelFrontLeft | WheelRearLeft | WheelFrontRight | WheelRearRight));
    // Spring speeds of wheels 0 and 3, at opposite corners, add to speed-scaled terms from flats,
    // lost wheels and damage.
    float shakeTarget = 0.095f * std::abs(v.suspensionVelocity[0] - v.suspensionVelocity[3]) +
                        (0.19f * float(flats) + 0.23f * float(wheelsOff) + 0.25f * v.damage) * std::abs(v.speed) * 0.085f;
    v.shake = relax(v.shake, std::min(shakeTarget, 1.15f), 2.8f, dt);
    v.shakePhase = std::fmod(v.shakePhase + (0.38f * std::abs(v.speed) + 13.0f) * dt, 1000.0f);

    // The angle advances by distance over radius, and remainder keeps it within -pi..pi.
    v.wheelAngle = std::remainder(v.wheelAngle + v.speed / wheelRadius(v.type) * dt, twoPi);
}

void alignVehicleToGround(Transform& pose, Vehicle& v, float dt) {
    Vec3& p = pose.position;
    const bool terrain = onTerrain(p);
    const bool inWater = v.submersion > 0.0f || v.waterVerticalSpeed != 0.0f;
    // Boats, vehicles in or moving in water, non-Land cells, and flat ground with y at or below 0
    // all skip this. Their angles decay to about 37% per 0.1 s.
    if (v.type == speedboatType || inWater || landCellAt(p) != LandClass::Land || !(terrain || p.y > 0.0f)) {
        v.fallSpeed = 0;
        float decay = std::exp(-10.0f * dt);
        v.terrainPitch *= decay;
        v.terrainRoll *= decay;
        return;
    }
    const float halfBase = vehicleType(v.type).wheelbase * 0.5f;
    const float track = halfTrack(v.type);
    const Vec3 forward = headingForward(pose.heading);
    const Vec3 right = headingRight(pose.heading);
    float front = terrainSample(p + forward * halfBase);
    float rear = terrainSample(p - forward * halfBase);
    float rightSide = terrainSample(p + right * track);
    float leftSide = terrainSample(p - right * track);
    float centre = terrainSample(p);

    // The target is the mean of the edge samples, but never more than 0.05 m below the centre, so
    // a crest under the middle holds the body up.
    float target = std::max(centre - 0.05f, (front + rear + rightSide + leftSide) * 0.25f);
    // Anything up to 0.02 m above the target counts as resting.
    if (target >= p.y - 0.02f) {
        // Rising ground lifts the vehicle at once.
        p.y = target;
        v.fallSpeed = 0;
    } else {
        v.fallSpeed += 9.81f * dt;
        // The vehicle falls under gravity and lands exactly on the target, which ends the fall.
        p.y = std::max(p.y - v.fallSpeed * dt, target);
        if (p.y <= target) v.fallSpeed = 0;
    }
    // On flat ground, any height below 0.002 snaps to exactly 0.
    if (!terrain && p.y < 0.002f) p.y = 0;

    // With the front 0.5 m above the rear on a 2.5 m wheelbase, pitch is atan(0.2), about 0.197
    // rad.
    float pitch = std::atan((front - rear) / (2.0f * halfBase));
    float roll = std::atan((rightSide - leftSide) / (2.0f * track));
    v.terrainPitch = relax(v.terrainPitch, clamp(pitch, -0.75f, 0.75f), 14.0f, dt);
    v.terrainRoll = relax(v.terrainRoll, clamp(roll, -0.6f, 0.6f), 14.0f, dt);
}

}
