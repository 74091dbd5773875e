#pragma once
// Collision questions that need more than the static world: the player's car
// box against the world and the other vehicles, and whether the player on
// foot can stand at a point.
#include <span>

#include "core/collision.h"
#include "vehicles/vehicle_proxy.h"

namespace dv {

struct Game;

// The player's car box and what it is tested against in one step.
struct VehicleBoxQuery {
    const StaticWorld* world = nullptr;
    float halfWidth = 0;  // m, the car's proxy
    float halfLength = 0; // m, the car's proxy
    float height = 0;     // m, the box's height
    // The contact the car was pushed out of in this sub-step, or null.
    const BoxContact* previous = nullptr;
    // The other vehicles: the tick's proxies from the second on.
    std::span<const VehicleProxy> others;
};

// The box at base and yaw against the world (edge included), else the first
// other vehicle it touches; hit 0 when free.
BoxContact collideBoxWithWorldAndVehicles(const VehicleBoxQuery& query, Vec3 base, float yaw);

// The player on foot moving from his position by one axis of a step.
struct PlayerStepQuery {
    Game* game = nullptr;
    Vec3 from;            // the player's position
    float height = 1.77f; // m, standing or crouching
    Vec3 velocity;        // the walker's motion, for pushing light props
    // The tick's proxy list, the player's car first.
    std::span<const VehicleProxy> proxies;
};

// True when the player cannot stand at point: the static world on the way,
// a pedestrian, a vehicle other than the one that carries him, or a heavy prop.
bool isPlayerStepBlocked(const PlayerStepQuery& query, Vec3 point);

// The vehicle slot of a proxy from its pool indices; -1 when it names none.
int proxySlot(const VehicleProxy& proxy);

}
