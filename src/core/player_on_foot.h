#pragma once
// The player on foot, the last phase of the world step: shoving and punching,
// walking, running and crouching, swimming with breath and drowning, wading,
// jumping (also off a roof), falls, and being carried by moving ground.
#include <span>

#include "core/math.h"
#include "vehicles/vehicle_proxy.h"

namespace dv {

struct ControlInput;
struct Game;

// One on-foot step. stepStart is the player's position at the start of the
// world step (for the distance walked); proxies is the tick's proxy list.
void stepPlayerOnFoot(Game& game, const ControlInput& input, float dt, Vec3 stepStart,
                      std::span<const VehicleProxy, maxVehicleProxies> proxies, int count);

}
