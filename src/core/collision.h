#pragma once
// Read-only questions asked of the static world: is a capsule free, how far can
// a segment or a moving capsule go, how deep does a turned box sink into the
// world or into a vehicle. The StaticWorld queries themselves are declared with
// the world (world_grid.h); this header adds their contact record and the
// vehicle contact. Nothing here allocates or changes anything, so the job
// workers call these alongside the main thread.
#include <cstdint>

#include "core/math.h"
#include "core/world_grid.h"
#include "vehicles/vehicle_proxy.h"

namespace dv {

// Bodies are stopped here, 7 m inside the grid, when the world edge blocks.
constexpr float worldEdge = 2225.0f; // Metres on x and z

// The deepest penetration a box query found.
struct BoxContact {
    Vec3 normal;       // Horizontal: the way the tested box must move to get out
    Vec3 point;
    float depth = 0;   // Metres along the normal
    Vec3 otherVelocity; // The other vehicle's velocity; zero for the world
    int32_t pathIndex = -1;
    int32_t trafficIndex = -1;
    int32_t policeIndex = -1;
    int32_t reserved = 0;
    // The world box that gave the contact; null for the world edge and vehicles.
    const ColliderBox* box = nullptr;
    uint8_t hit = 0;
};

// A turned box (base at position, halfWidth across and halfLength along the
// heading yaw) against one vehicle proxy: none when the base heights differ by
// more than 1.35 m or the centres are too far apart; else the axis of least
// overlap, pointing toward the own box, with the proxy's velocity and indices.
BoxContact contactWithProxy(Vec3 position, float yaw, float halfWidth, const VehicleProxy& proxy, float halfLength);

}
