// Gameplay services not built yet: each gives the neutral result and changes
// nothing.
#include "core/game.h"
#include "gameplay/gameplay.h"
#include "gameplay/player_services.h"

namespace dv {

// Without the island operation only career mode keeps the hangar shut.
bool hangarAccessAllowed(const Game& game) { return !game.career.enabled; }
void buildMissionMarkers(const Game&, InstanceList&) {}

bool taxiNearby(const Game&) { return false; }
int32_t promptAtPlayer(const Game&) { return 0; }
void rideTaxi(Game&, int32_t, int32_t) {}

}
