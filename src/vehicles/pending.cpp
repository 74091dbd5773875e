// Vehicle and traffic services not built yet: each gives the neutral result
// (no target, no driver placed, false) and changes nothing.
#include "core/game.h"
#include "vehicles/vehicles.h"

namespace dv {

int ejectDriver(Game&, PathVehicle&) { return pedestrianSlotCount; }

void updateRollover(Game&, const ControlInput&, float, ProxyList, int) {}
void applyCrashDamage(Game&, Vehicle&, Transform&, Vec3, Vec3, Vec3, float) {}
void detachVehiclePart(Game&, Vehicle&, const Transform&, uint32_t, Vec3, Vec3, float) {}

void streamPathVehicles(Game&) {}
void updateGridTraffic(Game&, float) {}
void updateCoastingTraffic(Game&, float) {}
void stepTrafficCars(Game&, float) {}

}
