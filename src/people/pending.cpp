// Entry points whose systems are not built yet: each gives the neutral result.
#include "people/combat.h"

namespace dv {

void registerImpact(Game&, ImpactKind, Vec3, Vec3, float, float) {}
void spawnDebris(Game&, Vec3, Vec3, float, int) {}

}
