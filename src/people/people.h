#pragma once
// What the game core asks of people, police and combat: the pedestrian update
// of the tick's job, the police and wanted level, fights, the player's body
// as a ragdoll, damage and the events that others watch.
#include <array>

#include "core/math.h"
#include "core/world_grid.h"
#include "people/combat.h"
#include "people/pedestrians.h"
#include "people/player_status.h"
#include "people/ragdoll.h"
#include "people/sentinel.h"
#include "people/wanted.h"
#include "vehicles/vehicle_proxy.h"

namespace dv {

struct ControlInput;
struct DriveInput;
struct Game;
struct StaticWorld;

// Everything the pedestrian update of one tick reads besides the static
// world, copied when the job is queued so that the main thread may go on.
struct PedestrianUpdate {
    Vec3 playerPosition;    // of the pose that stands for the player
    Vec3 carPosition;
    Vec3 carVelocity;       // along the car's heading only
    float dt = 0;
    std::array<VehicleProxy, maxVehicleProxies> proxies{};
    int proxyCount = 0;
    bool playerFreeOnFoot = false;
    Vec3 playerStart;       // meaningful only while the player is free on foot
    float clock = -1;       // the world clock in the city start modes, else -1
};

// The per-tick pedestrian update; runs on a job worker, reads the static world
// and the update record and writes only the pedestrian system. Does nothing
// for dt <= 0.
void updatePedestrians(PedestrianSystem& system, const StaticWorld& world, const PedestrianUpdate& update);

// Sets the wanted level outright (clamped to 0..5) with its timers.
void setWantedLevel(Game& game, int stars);
// Activates the first free police unit, if any; behind the player's car when asked.
void spawnPoliceCar(Game& game, bool behindPlayer);
// Ends every airborne mode and power-up of the player.
void resetPlayerAirborne(Game& game);
void updatePoliceUnits(Game& game, float dt);
void updateWantedLevel(Game& game, float dt);
void updateFootPolice(Game& game, const ControlInput& input, float dt);
void reportCrime(Game& game, CrimeKind kind, Vec3 position, int witness);
// A crime reported later by a witness: heat of level at position.
void addHeat(Game& game, float level, Vec3 position);
// Parks up to two patrol cars across the road ahead of the player's car.
void setUpRoadblock(Game& game);
// Sends an officer on foot towards the player from a spot near the player.
void dispatchFootOfficer(Game& game);
// Some standing officer on foot within radius (horizontally) of point sees it.
bool isSeenByFootOfficer(const Game& game, Vec3 point, float radius);
// Marks a pedestrian as an officer on foot (or not); slots of 96 or more are ignored.
void setOfficer(Game& game, int slot, bool flag);
// An officer on foot fires at the player aiming at a point; a fast player is
// hit less often. True when a shot was fired.
bool officerShootsAtPlayer(Game& game, int officer, Vec3 aimPoint, float playerSpeed);
// An officer on foot fires at a tyre of the player's car; true when a shot was fired.
bool officerShootsTyre(Game& game, int officer);
// An officer pulls the player out of the car.
void pullPlayerOutOfCar(Game& game);
// A vengeful civilian provoked: ends its running revenge, or (unless endOnly)
// starts one; true when one started.
bool provokeRevenge(Game& game, int slot, bool endOnly);
// Makes one pedestrian a witness of the current crime, reporting at level.
void setPedAlarm(PedestrianSystem& system, int slot, float level);
// Alarms the pedestrians within sight of a crime; the number that saw it.
int alarmWitnesses(PedestrianSystem& system, const StaticWorld& world, Vec3 crime, float level);
// The nearest active police unit that is not leaving the scene, -1 when none.
int nearestPoliceUnit(const Game& game, Vec3 point);
// Where a missile target is while it still exists; false once it is gone.
bool samTargetPosition(const Game& game, SamTarget target, Vec3& position);

void applyPedestrianHitEvents(Game& game);
// A pedestrian struck by a moving vehicle; true when the pedestrian stops the
// vehicle (a slow push), false when the vehicle goes on.
bool hitPedestrianWithVehicle(Game& game, const PedestrianHit& hit, Vec3 velocity, bool playerDriving);
void updateRevengeEncounters(Game& game, float dt);
void carThiefDriveInput(Game& game, DriveInput& out, float dt);
void ejectCarThief(Game& game);
int findShoveTarget(const Game& game);  // -1 none
// Some officer on foot aims at the player with an alert above 0.6.
bool isHeldAtGunpoint(const Game& game);
// The pedestrian slot of the nearest officer pursuing the player, -1 none.
int nearestPursuingOfficer(const Game& game);
// A revenge encounter is fighting within 28 m of the player.
bool isBrawlNearby(const Game& game);
// The opacity 0..1 of the overlay of the died or arrested sequence.
float downFadeAlpha(const Game& game);
void shovePedestrian(Game& game, int slot);
int findPunchTarget(const Game& game);  // -1 none
void punchPedestrian(Game& game, int slot);
void tickCombatTimers(Game& game, float dt);
void updateWeapons(Game& game, const ControlInput& input, float dt);
// One shot of the selected weapon along a unit ray.
void fireWeapon(Game& game, Vec3 origin, Vec3 direction);
// Where a ray first meets the side of an upright cylinder standing on base
// (horizontal parts only), -1 when it misses or the meeting lies outside the
// height.
float rayCylinder(Vec3 origin, Vec3 direction, Vec3 base, float radius, float height);
// A vengeful pedestrian's blow lands on the player.
void pedestrianHitsPlayer(Game& game, int slot, bool knockDown);
// Whether a landed revenge blow (hits so far, this one included) throws the
// player: one time in four, the same pattern for the same pedestrian.
bool revengeBlowKnocksDown(int32_t hits, int32_t serial);
void updateWitnessRemarks(Game& game, const ControlInput& input, float dt);
// The island's security scan, its air defence and the player's vehicle
// weapons with the projectiles in flight; once per tick.
void updateSentinelBase(Game& game, const ControlInput& input, float dt);
// Starts the base alarm (raising the stars when it was off) or extends it.
void raiseBaseAlarm(Game& game, Vec3 position, float duration);
// The worn uniform fools the guard with this pedestrian serial right now.
bool disguiseAcceptedBy(const Game& game, int32_t serial);
// How far a guard sees the player: less while crouching unseen.
float guardDetectionRadius(const Game& game);
// A projectile from the first free slot; false when all of them fly.
bool launchMissile(Game& game, Vec3 origin, Vec3 direction, SamTarget target, bool hostile, float speed,
                   float turnRate, float blastRadius);

// The player's health cap: 450 while SUPERDIMENSION runs, else 150.
float playerMaxHealth(const Game& game);
void damagePlayer(Game& game, float amount, Vec3 source, bool light);
// The player dies where he is: the down sequence starts and the death counts.
void killPlayer(Game& game);
// Puts the player back on foot at position facing heading, with every
// pursuit, revenge and the wanted level cleared.
void respawnPlayer(Game& game, Vec3 position, float heading);
void updateDownSequence(Game& game, float dt);
// Whether a down sequence of kind puts the player back on foot in the tick
// that takes its time from before to after.
bool respawnDue(DownKind kind, float before, float after);
void applyFallDamage(Game& game, float impactSpeed);
void updatePlayerStatus(Game& game, float dt);
void triggerTestBlast(Game& game);
void registerImpact(Game& game, ImpactKind kind, Vec3 position, Vec3 direction, float value, float strength);
// Records a blow (a punch, a shove, a takedown) for the sound and the witnesses.
void registerMeleeHit(Game& game, Vec3 position, float strength);
void spawnDebris(Game& game, Vec3 position, Vec3 direction, float strength, int kind);
// Damage to pedestrian slot; true when it died of it (thrown as a dead body
// unless already lying).
bool damagePedestrian(Game& game, int slot, float amount);
// The stagger timer of slot: 1.3 s when killed, else 4.5 s.
void staggerPedestrian(Game& game, int slot, bool killed);

// A fresh body in the player's slot, lying, facing heading; the caller
// launches it. Every throw of the player takes the short get-up waits.
RagdollBody& emplacePlayerRagdoll(Game& game, float heading);
// The player on foot thrown as a ragdoll; the pelvis position. isFall marks a
// body whose landing is checked for fall damage; any other throw counts as an
// ejection.
Vec3 launchPlayerRagdoll(Game& game, Vec3 position, Vec3 velocity, float heading, Vec3 impulse, bool isFall);
// The ragdoll steps of the tick.
void stepRagdolls(Game& game, float dt);
// A vehicle striking pedestrian index at point, moving along direction.
void applyPedHit(Game& game, int index, Vec3 point, Vec3 direction, float speed, bool byPlayer);
// Fall and deceleration damage of a lying body of person index (96 the player) after its step.
void applyRagdollImpactDamage(Game& game, RagdollBody& body, int index, float dt);

// Free fall, parachute and power flight, and the power-up timers.
// The player leaves an aircraft (or runs off a height) falling free.
void startPlayerFreefall(Game& game, Vec3 position, Vec3 velocity, float heading);
void stepPlayerAirborne(Game& game, const ControlInput& input, float dt);

// Drawing. The canopy under the parachute and the trail of a power flight.
void emitAirborneVisuals(const Game& game, InstanceList& list, float alpha);
// A ragdoll's parts, blended by getUpBlend (0 lying .. 1 standing) into the
// standing figure at basePosition facing heading; game is null for a body
// outside the world's pools; player draws the player's head.
void emitRagdollInstances(const Ragdoll& ragdoll, InstanceList& list, float alpha, Vec3 shirt, Vec3 trousers,
                          float getUpBlend, Vec3 basePosition, float heading, const Game* game, bool player);

}
