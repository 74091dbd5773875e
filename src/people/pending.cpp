// People, police and combat services not built yet: each gives the neutral
// result (no target, no block, no hit) and changes nothing.
#include "people/people.h"

namespace dv {

void setWantedLevel(Game&, int) {}
void spawnPoliceCar(Game&, bool) {}
void resetPlayerAirborne(Game&) {}
void updatePoliceUnits(Game&, float) {}
void updateWantedLevel(Game&, float) {}
void updateFootPolice(Game&, const ControlInput&, float) {}
void reportCrime(Game&, CrimeKind, Vec3, int) {}
void addHeat(Game&, float, Vec3) {}
int nearestPoliceUnit(const Game&, Vec3) { return -1; }
bool samTargetPosition(const Game&, SamTarget, Vec3&) { return false; }

bool isHeldAtGunpoint(const Game&) { return false; }
int nearestPursuingOfficer(const Game&) { return -1; }
void updateSentinelBase(Game&, const ControlInput&, float) {}


void launchPlayerRagdoll(Game&, Vec3, Vec3, float, Vec3, bool) {}

void startPlayerFreefall(Game&, Vec3, Vec3, float) {}
void stepPlayerAirborne(Game&, const ControlInput&, float) {}

void emitAirborneVisuals(const Game&, InstanceList&, float) {}

}
