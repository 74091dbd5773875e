#pragma once
// The room a lying car has to roll: its body box turned by a trial roll angle,
// tested against the world and the other vehicles.
#include <span>

#include "core/transform.h"
#include "core/world_grid.h"
#include "vehicles/vehicle.h"
#include "vehicles/vehicle_proxy.h"

namespace dv {

struct RollContext {
    const StaticWorld& world;
    const Vehicle& car;
    const Transform& pose;
    float halfLength = 0; // m, the car's own
    // The tick's proxies; the first is the car itself and is skipped.
    std::span<const VehicleProxy> proxies;
};

// True when the car's body box rolled to angle has room: it may touch the
// world or another vehicle, but not dig in more than 0.024 m deeper than the
// box at the car's rest angle does, so a car already leaning on something can
// still settle.
bool rolledBoxClear(const RollContext& context, float angle);
// True when the box has room at each of 24 even steps from one angle to the other.
bool rollSweepClear(const RollContext& context, float from, float to);

}
