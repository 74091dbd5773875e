// Props and destruction services not built yet: each gives the neutral result
// (nothing broken, nothing in the way) and changes nothing.
#include "props/destruction.h"

namespace dv {

void streamProps(Game&) {}
int spawnProp(Game&, uint8_t, Vec3, float, int32_t, bool) { return propSlotCount; }
void setGlassPanelBroken(Game&, int, bool) {}
void updateProps(Game&, float, ConstProxyList, int) {}
void updateCarParts(Game&, float, ConstProxyList, int) {}
void updateGlassShards(Game&, float) {}
void burnVehiclesAndApplyHeat(Game&, float) {}
bool breakGlassPanel(Game&, Vec3, Vec3, const ColliderBox*) { return false; }
WindscreenHit shatterWindscreen(Game&, Vehicle&, const Transform&, Vec3, float, float) { return {}; }
bool knockDownLampPost(Game&, Transform&, Vehicle&, const BoxContact&, Vec3, float) { return false; }
void spawnSmokePuff(Game&, Vec3, Vec3, float, float, bool) {}
bool propTopAt(Game&, Vec3, float, float, Vec3) { return false; }
void emitPropInstances(InstanceList&, const Prop&, float) {}

}
