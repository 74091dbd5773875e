// Entry points whose systems are not built yet: each gives the neutral result.
#include "props/props.h"

namespace dv {

int spawnProp(Game&, uint8_t, Vec3, float, int, bool) { return propSlotCount; }

}
