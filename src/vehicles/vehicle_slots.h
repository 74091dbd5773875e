#pragma once
// One integer names every drivable road and water vehicle of the world: 0 the
// player's car, 1..71 the traffic cars, 72..91 the path vehicles, 92..99 the
// police units. Each tick the other moving things see the vehicles through a
// snapshot list of their boxes.
#include <span>

#include "core/game.h"
#include "vehicles/vehicle.h"
#include "vehicles/vehicle_proxy.h"

namespace dv {

// Non-owning pointers into the Game; both null for an empty or unknown slot.
struct VehicleRef {
    Transform* transform = nullptr;
    Vehicle* vehicle = nullptr;
};

struct ConstVehicleRef {
    const Transform* transform = nullptr;
    const Vehicle* vehicle = nullptr;
};

// The records of a slot. Path vehicles and police units count only while
// active; out-of-range slots give two nulls.
VehicleRef vehicleBySlot(Game& game, int slot);
ConstVehicleRef vehicleBySlot(const Game& game, int slot);

// The box of one vehicle at its current roll, all three pool indices -1.
VehicleProxy makeVehicleProxy(const Transform& transform, const Vehicle& vehicle);

// Fills the list: entry 0 the player's car, entries 1..71 the traffic cars
// (entry index = slot), then the active police units and the active path
// vehicles, packed. Returns the count; entries from it on are left untouched.
int gatherVehicleProxies(const Game& game, std::span<VehicleProxy, maxVehicleProxies> proxies);

}
