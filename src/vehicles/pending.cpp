// Vehicle and traffic services not built yet: each gives the neutral result
// (no target, no driver placed, false) and changes nothing.
#include "core/game.h"
#include "vehicles/vehicles.h"

namespace dv {

int ejectDriver(Game&, PathVehicle&) { return pedestrianSlotCount; }

}
