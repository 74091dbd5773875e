// Vehicle and traffic services not built yet: each gives the neutral
// result (no target, false) and changes nothing.
#include "core/game.h"
#include "core/ground.h"
#include "vehicles/boarding_queries.h"
#include "vehicles/body_pose.h"
#include "vehicles/vehicles.h"

namespace dv {

int findEnterTarget(Game&, EnterCandidate*, bool) { return -1; }
void takeOverVehicle(Game&, int, ProxyList) {}
bool letPassengerOut(Game&, TrafficCar&) { return false; }
int findPatrolCar(const Game&) { return -1; }
void stealPatrolCar(Game&, int) {}

bool startClimb(Game&, EnterCandidate&) { return false; }
void updateClimb(Game&, const ControlInput&, float, ProxyList) {}
void rideRoof(Game&, float) {}
bool landOnRoof(Game&) { return false; }
float climbPoseWeight(const EnterCandidate&, float) { return 0.0f; }
// No roof can be ridden yet, so only the ground is under the player.
float heightUnderPlayer(const Game& game) {
    const Transform* pose = game.entities.transform(game.entities.playerCharacterId);
    return pose ? groundHeight(pose->position) : 0.0f;
}

void updateRollover(Game&, const ControlInput&, float, ProxyList, int) {}
void applyCrashDamage(Game&, Vehicle&, Transform&, Vec3, Vec3, Vec3, float) {}
void detachVehiclePart(Game&, Vehicle&, const Transform&, uint32_t, Vec3, Vec3, float) {}
int ejectDriver(Game&, PathVehicle&) { return pedestrianSlotCount; }

void streamPathVehicles(Game&) {}
void updateGridTraffic(Game&, float) {}
void updateCoastingTraffic(Game&, float) {}
void stepTrafficCars(Game&, float) {}

}

namespace dv {

bool canClimbVehicle(const Game&) { return false; }

}
