// Entry points whose systems are not built yet: each gives the neutral result.
#include "gameplay/player_services.h"

namespace dv {

bool taxiNearby(const Game&) { return false; }
bool canUseInventory(const Game&) { return false; }
int32_t promptAtPlayer(const Game&) { return 0; }
int32_t shopAtPlayer(const Game&) { return 0; }
int32_t garageAtPlayer(const Game&) { return -1; }
void buyPotion(Game&, int32_t) {}
void rideTaxi(Game&, int32_t, int32_t) {}

}
