// World-build stages whose own work has not landed yet. Each is called at its
// place in the build's fixed order and adds nothing to the world.
#include "world/trees.h"
#include "world/world_build.h"

namespace dv {

void buildPiers(WorldBuild&) {}
void buildHarbourBasinStreets(WorldBuild&) {}
void buildBridges(WorldBuild&) {}
void buildMarina(WorldBuild&) {}
void buildLighthouseShipsAndBuoys(WorldBuild&) {}
void buildShoreDressing(WorldBuild&) {}
void buildShopBuildings(WorldBuild&) {}
void buildLandingStages(WorldBuild&) {}
void buildSentinelCompound(WorldBuild&) {}
void buildSentinelHangar(WorldBuild&) {}
void buildSentinelGarrison(WorldBuild&) {}
void buildSentinelLandmarks(WorldBuild&) {}
void buildCityLandmarks(WorldBuild&) {}
void buildAirportField(WorldBuild&) {}
void buildBridgePylons(WorldBuild&) {}
void buildBeachLetterSign(WorldBuild&) {}
void buildFerrisWheelAndCivicPlots(WorldBuild&) {}
void buildEvergladesMarkers(WorldBuild&) {}
void generateCellVegetation(StaticWorld&, int, int, int) {}
void scatterCellDecor(StaticWorld&, int32_t) {}
bool hitTreeWithVehicle(Game&, Transform&, Vehicle&, const BoxContact&, Vec3, float) { return false; }

}
