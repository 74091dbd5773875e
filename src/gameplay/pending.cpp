// Gameplay services not built yet: each gives the neutral result and changes
// nothing.
#include "core/game.h"
#include "gameplay/gameplay.h"
#include "gameplay/player_services.h"

namespace dv {

}
