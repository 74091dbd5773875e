// Gameplay services not built yet: each gives the neutral result and changes
// nothing.
#include "core/game.h"
#include "gameplay/gameplay.h"
#include "gameplay/player_services.h"

namespace dv {

// Without the island operation only career mode keeps the hangar shut.
bool hangarAccessAllowed(const Game& game) { return !game.career.enabled; }

int32_t promptAtPlayer(const Game&) { return 0; }

}
