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
// candidate when one is given: an animated door entry when side entry is
// allowed and the door path is clear, a climb in through the upper door of
// an overturned car, else the defaults (an immediate entry).
int findEnterTarget(const Game& game, EnterCandidate* candidate, bool sideEntry);
void takeOverVehicle(Game& game, int slot, ProxyList proxies);
// True when nobody rode in the traffic car or the passenger got out.
bool letPassengerOut(Game& game, TrafficCar& car);
int findPatrolCar(const Game& game); // 0..7, -1 none
void stealPatrolCar(Game& game, int unit);
// True when an upright capsule of radius 0.24 m and the given height can move
// from one point to the other and stand there, clear of the world, people and
// every vehicle but the one in the skipped slot.
bool spotIsFree(const Game& game, int skipSlot, Vec3 from, Vec3 to, float height);

// Climbing and riding roofs.
// The roof can be climbed, stood on and ridden.
bool isBoardable(const Vehicle& vehicle);
// The point of the roof under p, with its body coordinates; invalid off the
// roof or on a body tilted too far.
RoofPoint projectOntoRoof(const Transform& pose, const Vehicle& vehicle, Vec3 p);
// Plans a climb onto the nearest roof in reach; also the dry run behind the
// climb prompt.
bool startClimb(const Game& game, EnterCandidate& candidate);
// The player's position t seconds into an entry or climb.
Vec3 climbKeyframe(const EnterCandidate& candidate, float t);
void updateClimb(Game& game, const ControlInput& input, float dt, ProxyList proxies);
void rideRoof(Game& game, float dt);
// Catches a falling player on a roof he passed in this fall step;
// previousHeight is his height before the step.
bool landOnRoof(Game& game, float previousHeight);
// How far the entry pose (door swing, body) of a climb is played at t seconds
// into it, 0..1.
float climbPoseWeight(const EnterCandidate& candidate, float t);
// The roof height of the ridden vehicle while riding (the rider's spot
// follows his walking; walking off ends the ride), else the ground under the
// player.
float heightUnderPlayer(Game& game);

// The player's car beyond its dynamics.
void updateRollover(Game& game, const ControlInput& input, float dt, ProxyList proxies, int count);
// An impact at speed (m/s) on the vehicle standing at pose: velocity is its
// own (handed to the torn parts), normal the unit direction pushing it away
// from what it hit, point the contact in the world. Callers pass the share of
// the closing speed this vehicle takes. Nothing below 1.45 m/s.
void applyCrashDamage(Game& game, Vehicle& vehicle, const Transform& pose, Vec3 velocity, Vec3 normal, Vec3 point,
                      float speed);
// Tears one VehiclePart off (nothing when it is already off or the value names
// no single part): a lamp shatters into glass chips, any other part joins the
// car-part ring. strength 0.06..1 scales how hard it flies.
void detachVehiclePart(Game& game, Vehicle& vehicle, const Transform& pose, uint32_t part, Vec3 velocity, Vec3 normal,
                       float strength);

// Tears one VehiclePart off (nothing when it is already off or the value names
// no single part): a lamp shatters into glass chips, any other part joins the
// car-part ring. strength 0.06..1 scales how hard it flies.
void detachVehiclePart(Game& game, Vehicle& vehicle, const Transform& pose, uint32_t part, Vec3 velocity, Vec3 normal,
                       float strength);

// Traffic and path vehicles.
void streamPathVehicles(Game& game);
void updateGridTraffic(Game& game, float dt);
void updateCoastingTraffic(Game& game, float dt);
void stepTrafficCars(Game& game, float dt);
// One free-rolling step of a pushed AI vehicle (traffic car, path vehicle or
// police unit) against the world, the other proxies of the list (self is its
// own entry), the player on foot and the pedestrians.
void stepAiVehicle(Game& game, Transform& pose, Vehicle& vehicle, float dt, ProxyList proxies, int count, int self);
// Puts the driver of a path vehicle out beside a free door: the pedestrian
// slot he now walks in, or 96 when none could be placed. The vehicle is left
// empty and standing either way.
int ejectDriver(Game& game, PathVehicle& vehicle);
// The car thief drives off with the player's car: it becomes panicking grid
// traffic in the slot of the grid vehicle farthest from the player (beyond
// 85 m), whose vehicle the player's car entity takes. False when that is not
// possible.
bool recycleFarPathVehicle(Game& game);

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
