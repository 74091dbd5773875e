// Entry points whose systems are not built yet: each gives the neutral result.
#include "core/game.h"

namespace dv {

int spawnProp(Game&, uint8_t, Vec3, float, int32_t, bool) { return propSlotCount; }
void setGlassPanelBroken(Game&, int, bool) {}

}
