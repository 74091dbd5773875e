// Props and destruction services not built yet: each gives the neutral result
// (nothing broken, no glass hit) and changes nothing.
#include "props/destruction.h"

namespace dv {

void setGlassPanelBroken(Game&, int, bool) {}
void updateCarParts(Game&, float, ConstProxyList, int) {}
void updateGlassShards(Game&, float) {}
void burnVehiclesAndApplyHeat(Game&, float) {}
bool breakGlassPanel(Game&, Vec3, Vec3, const ColliderBox*) { return false; }
WindscreenHit shatterWindscreen(Game&, Vehicle&, const Transform&, Vec3, float, float) { return {}; }
bool knockDownLampPost(Game&, Transform&, Vehicle&, const BoxContact&, Vec3, float) { return false; }
void spawnSmokePuff(Game&, Vec3, Vec3, float, float, bool) {}

}
