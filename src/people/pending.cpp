// Entry points whose systems are not built yet: each gives the neutral result.
#include "core/game.h"

namespace dv {

int PedestrianSystem::spawnAt(Vec3, float, Vec3, float) { return pedestrianSlotCount; }
int PedestrianSystem::spawnScripted(Vec3, float) { return pedestrianSlotCount; }
void resetPlayerAirborne(Game&) {}
void setWantedLevel(Game&, int) {}
void spawnPoliceCar(Game&, bool) {}

}
