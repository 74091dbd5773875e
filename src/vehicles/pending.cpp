// Entry points whose systems are not built yet: each gives the neutral result.
#include "core/game.h"

namespace dv {

void spawnAircraftFleet(Game&) {}

}
