// People, police and combat services not built yet: each gives the neutral
// result (no target, no block, no hit) and changes nothing.
#include "people/people.h"

namespace dv {

bool provokeRevenge(Game&, int, bool) { return false; }
bool samTargetPosition(const Game&, SamTarget, Vec3&) { return false; }

void updateRevengeEncounters(Game&, float) {}
void carThiefDriveInput(Game&, DriveInput&, float) {}
void ejectCarThief(Game&) {}
int findShoveTarget(const Game&) { return -1; }
bool isBrawlNearby(const Game&) { return false; }
float downFadeAlpha(const Game&) { return 0.0f; }
void shovePedestrian(Game&, int) {}
int findPunchTarget(const Game&) { return -1; }
void punchPedestrian(Game&, int) {}
void tickCombatTimers(Game&, float) {}
bool officerShootsAtPlayer(Game&, int, Vec3, float) { return false; }
bool officerShootsTyre(Game&, int) { return false; }
void pullPlayerOutOfCar(Game&) {}
void updateWeapons(Game&, const ControlInput&, float) {}
void updateSentinelBase(Game&, const ControlInput&, float) {}

void damagePlayer(Game&, float, Vec3, bool) {}
void killPlayer(Game&) {}
void applyFallDamage(Game&, float) {}
void updatePlayerStatus(Game&, float) {}

void applyRagdollImpactDamage(Game&, RagdollBody&, int, float) {}

}
