#pragma once
// What the game core asks of vehicles, aircraft and traffic beyond the records
// and the car dynamics: boarding and leaving, roofs, rollovers, crash damage,
// the traffic and path vehicles and the aircraft.
#include <span>

#include "core/math.h"
#include "core/transform.h"
#include "vehicles/aircraft.h"
#include "vehicles/boarding.h"
#include "vehicles/traffic.h"
#include "vehicles/vehicle.h"
#include "vehicles/vehicle_proxy.h"

namespace dv {

struct ControlInput;
struct Game;

using ProxyList = std::span<VehicleProxy, maxVehicleProxies>;

// Boarding and leaving.
// The vehicle slot the player on foot can enter now (-1 none); fills the
// candidate when one is given.
int findEnterTarget(Game& game, EnterCandidate* candidate, bool sideEntry);
void takeOverVehicle(Game& game, int slot, ProxyList proxies);
// True when nobody rode in the traffic car or the passenger got out.
bool letPassengerOut(Game& game, TrafficCar& car);
int findPatrolCar(const Game& game); // 0..7, -1 none
void stealPatrolCar(Game& game, int unit);

// Climbing and riding roofs.
bool startClimb(Game& game, EnterCandidate& candidate);
void updateClimb(Game& game, const ControlInput& input, float dt, ProxyList proxies);
void rideRoof(Game& game, float dt);
bool landOnRoof(Game& game);
// How far the entry pose (door swing, body) of a climb is played at t seconds
// into it, 0..1.
float climbPoseWeight(const EnterCandidate& candidate, float t);
// The roof height of the ridden vehicle while riding, else the ground under
// the player.
float heightUnderPlayer(const Game& game);

// The player's car beyond its dynamics.
void updateRollover(Game& game, const ControlInput& input, float dt, ProxyList proxies, int count);
void applyCrashDamage(Game& game, Vehicle& vehicle, Transform& pose, Vec3 velocity, Vec3 direction, Vec3 point,
                      float speed);

// Tears one VehiclePart off (nothing when it is already off or the value names
// no single part): a lamp shatters into glass chips, any other part joins the
// car-part ring. strength 0.06..1 scales how hard it flies.
void detachVehiclePart(Game& game, Vehicle& vehicle, const Transform& pose, uint32_t part, Vec3 velocity, Vec3 normal,
                       float strength);

// Traffic and path vehicles.
// Puts the driver of a path vehicle out beside a free door: the pedestrian
// slot he now walks in, or 96 when none could be placed. The vehicle is left
// empty and standing either way.
int ejectDriver(Game& game, PathVehicle& vehicle);
void streamPathVehicles(Game& game);
void updateGridTraffic(Game& game, float dt);
void updateCoastingTraffic(Game& game, float dt);
void stepTrafficCars(Game& game, float dt);

// Aircraft.
// The nearest enterable aircraft within radius, -1 none.
int findEnterableAircraft(const Game& game, Vec3 position, float radius, bool ignoreHangarLock);
bool isParkedAtHome(const Aircraft& aircraft);
Vec3 aircraftExitPoint(const Aircraft& aircraft, int side);
void stepAircraft(Game& game, int slot, const ControlInput& input, bool piloted, float dt);
// Wrecks the aircraft once (a wreck ignores further crashes): break-up
// pieces, smoke or a splash, and the pilot thrown out. contact is the surface
// normal struck, (0, 1, 0) for none in particular.
void crashAircraft(Game& game, Aircraft& aircraft, Vec3 contact);
// Puts the twelve aircraft back at their parking spots, frees the pilot's seat
// and gives the military base a fresh state.
void spawnAircraftFleet(Game& game);

}
