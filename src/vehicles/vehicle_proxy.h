#pragma once
// The box through which every road and water vehicle is seen by the other
// moving things during one tick: people, ragdolls, police, props, traffic and
// the player's own car collide against a snapshot list of these.
#include <cstdint>

#include "core/math.h"

namespace dv {

// A caller-owned proxy list holds this many entries: the player's car, the 71
// traffic cars, then the active police units and path vehicles.
constexpr int maxVehicleProxies = 100;

// An upright box standing on position, halfWidth across and halfLength along
// the heading (forward is (sin h, 0, -cos h)), height tall. The defaults are
// those of an entry not yet filled. At most one of the three indices is set.
struct VehicleProxy {
    Vec3 position;           // Base centre, metres
    float heading = 0;       // Radians
    float halfWidth = 0.96f; // Metres, at the current roll
    float height = 1.35f;    // Metres, never below 1.35
    Vec3 velocity;           // World velocity, m/s
    int32_t pathIndex = -1;
    int32_t trafficIndex = -1;
    int32_t policeIndex = -1;
    float halfLength = 2.15f; // Metres, along the heading

    // True when a standing cylinder (feet at point) touches this box: the
    // vertical spans overlap, the centres lie within sqrt(11) m horizontally,
    // and the point is closer to the box than the radius.
    bool overlapsCylinder(Vec3 point, float radius, float cylinderHeight) const {
        if (point.y > position.y + height || position.y > point.y + cylinderHeight) return false;
        float dx = point.x - position.x;
        float dz = point.z - position.z;
        if (dx * dx + dz * dz > 11.0f) return false;
        float s = std::sin(heading), c = std::cos(heading);
        float along = dx * s - dz * c;
        float across = dx * c + dz * s;
        float outAlong = std::fmax(0.0f, std::fabs(along) - halfLength);
        float outAcross = std::fmax(0.0f, std::fabs(across) - halfWidth);
        return outAlong * outAlong + outAcross * outAcross < radius * radius;
    }
};

}
