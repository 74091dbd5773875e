#include "core/player_vehicle.h"

#include "core/game.h"

namespace dv {

VehicleStepResult drivePlayerVehicle(Game&, const ControlInput&, float, std::span<VehicleProxy, maxVehicleProxies>,
                                     int) {
    return {};
}

void settlePlayerVehicle(Game&, const VehicleStepResult&, float) {}

void leavePlayerVehicle(Game&, std::span<const VehicleProxy, maxVehicleProxies>, int) {}

}
