#include "core/player_on_foot.h"

#include "core/game.h"

namespace dv {

void stepPlayerOnFoot(Game&, const ControlInput&, float, Vec3, std::span<const VehicleProxy, maxVehicleProxies>, int) {}

}
