// World-build stages whose own work has not landed yet. Each is called at its
// place in the build's fixed order and adds nothing to the world.
#include "world/world_build.h"

namespace dv {

void buildSentinelCompound(WorldBuild&) {}
void buildSentinelHangar(WorldBuild&) {}
void buildSentinelGarrison(WorldBuild&) {}
void buildSentinelLandmarks(WorldBuild&) {}

}
