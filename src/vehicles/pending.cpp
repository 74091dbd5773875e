// Entry points whose systems are not built yet: each gives the neutral result.
#include "vehicles/boarding_queries.h"

namespace dv {

bool canClimbVehicle(const Game&) { return false; }
bool canEnterVehicle(const Game&) { return false; }
int32_t findEnterableAircraft(const Game&, float) { return -1; }

}
