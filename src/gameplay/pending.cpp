// Gameplay services not built yet: each gives the neutral result and changes
// nothing.
#include "gameplay/gameplay.h"

namespace dv {

bool tickShopMenu(Game&, const ControlInput&, float) { return false; }
void useSelectedItem(Game&, const ControlInput&) {}
bool tickPlaceInteractions(Game&, const ControlInput&, float) { return false; }
void tickResprayGarage(Game&, const ControlInput&, float) {}
bool atBackAlleyShop(const Game&) { return false; }
void payAndRefuel(Game&) {}
void updateCareer(Career&, Game&, float, bool) {}
void updateGpsRoute(Game&, float) {}

}
