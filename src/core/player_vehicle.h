#pragma once
// The player's own car, truck or boat inside the world step: drive input,
// fuel, slope, collision sub-steps with their contact handling, crashes and
// ejection, the sunk boat; and leaving the vehicle.
#include <span>

#include "vehicles/vehicle_proxy.h"

namespace dv {

struct ControlInput;
struct Game;

// What the first half of the step hands to the second.
struct VehicleStepResult {
    float speedBefore = 0; // m/s, before the dynamics
    float yawChange = 0;   // rad turned in this step
};

// Drive input, fuel, dynamics, slope, rollover and the collision sub-steps.
// proxies[0] is the car itself and is rebuilt here.
VehicleStepResult drivePlayerVehicle(Game& game, const ControlInput& input, float dt,
                                     std::span<VehicleProxy, maxVehicleProxies> proxies, int count);

// Water, ground alignment, the sunk boat and the wheel contacts.
void settlePlayerVehicle(Game& game, const VehicleStepResult& step, float dt);

// The enter control pressed in the vehicle: a bail-out at speed, an ordinary
// exit on a free side, or nothing.
void leavePlayerVehicle(Game& game, std::span<const VehicleProxy, maxVehicleProxies> proxies, int count);

// Sub-steps for a travel of (|speed| + |lateral|) dt: one per quarter metre,
// at least 1 and at most the cap; a speed that is not finite counts as 0.
int collisionSubSteps(float speed, float lateralSpeed, float dt);

}
