// People, police and combat services not built yet: each gives the neutral
// result (no target, no block, no hit) and changes nothing.
#include "people/people.h"

namespace dv {

void setWantedLevel(Game&, int) {}
void spawnPoliceCar(Game&, bool) {}
void updatePoliceUnits(Game&, float) {}
void updateWantedLevel(Game&, float) {}
void updateFootPolice(Game&, const ControlInput&, float) {}
void reportCrime(Game&, CrimeKind, Vec3, int) {}
void addHeat(Game&, float, Vec3) {}
bool provokeRevenge(Game&, int, bool) { return false; }
int nearestPoliceUnit(const Game&, Vec3) { return -1; }
bool samTargetPosition(const Game&, SamTarget, Vec3&) { return false; }

void updateRevengeEncounters(Game&, float) {}
void carThiefDriveInput(Game&, DriveInput&, float) {}
void ejectCarThief(Game&) {}
int findShoveTarget(const Game&) { return -1; }
bool isHeldAtGunpoint(const Game&) { return false; }
int nearestPursuingOfficer(const Game&) { return -1; }
bool isBrawlNearby(const Game&) { return false; }
float downFadeAlpha(const Game&) { return 0.0f; }
void shovePedestrian(Game&, int) {}
int findPunchTarget(const Game&) { return -1; }
void punchPedestrian(Game&, int) {}
void tickCombatTimers(Game&, float) {}
void updateWeapons(Game&, const ControlInput&, float) {}
void updateSentinelBase(Game&, const ControlInput&, float) {}

void damagePlayer(Game&, float, Vec3, bool) {}
void killPlayer(Game&) {}
void applyFallDamage(Game&, float) {}
void updatePlayerStatus(Game&, float) {}

void applyRagdollImpactDamage(Game&, RagdollBody&, int, float) {}

}
