#pragma once
// What the game core asks of props and destruction: streaming and stepping the
// street props, car parts and glass shards, breaking glass and lamp posts,
// windscreens, smoke and fire, and props in the way of the player on foot.
#include <span>

#include "core/math.h"
#include "core/transform.h"
#include "core/world_grid.h"
#include "props/props.h"
#include "vehicles/vehicle.h"
#include "vehicles/vehicle_proxy.h"

namespace dv {

struct BoxContact;
struct ColliderBox;
struct Game;

using ConstProxyList = std::span<const VehicleProxy, maxVehicleProxies>;

// Frees the street props of cells far behind the player and fills the cells
// around him; only in the open city and the pursuit scene.
void streamProps(Game& game);
// Makes the first free prop slot an active prop of kind standing at position,
// turned by -yaw about the vertical; returns the slot, or propSlotCount when
// every slot is taken or the kind is not in the prop table (nothing is
// spawned then).
int spawnProp(Game& game, uint8_t kind, Vec3 position, float yaw, int32_t cell, bool asleep);
// Puts a glass panel back to its built state, then breaks it when asked.
void setGlassPanelBroken(Game& game, int panel, bool broken);
// One tick of the props against the tick's vehicles (entry 0 the player's
// car, the only one they push back).
void updateProps(Game& game, float dt, ConstProxyList proxies, int count);
// Bursts a prop into chips in the spark ring and frees its slot.
void spawnPropChips(Game& game, Prop& prop, Vec3 velocity);
// Appends a prop's boxes, placed between its last two ticks by alpha (0 the
// previous tick, 1 the current one).
void emitPropInstances(InstanceList& list, const Prop& prop, float alpha);
void updateCarParts(Game& game, float dt, ConstProxyList proxies, int count);
void updateGlassShards(Game& game, float dt);
// Moves the smoke and flame puffs, advances knocked trees, puts far fallen
// trees and knocked lamp posts back every half second, then burns vehicles.
void updateFireAndSmoke(Game& game, float dt);
// Burning vehicles and the heat that hurts the player and pedestrians.
void burnVehiclesAndApplyHeat(Game& game, float dt);
// The heat 0..1 that a fire of the given intensity gives a point: none beyond
// 3.35 m or behind a wall.
float heatAt(const StaticWorld& world, Vec3 fire, float intensity, Vec3 point);
// Sets the vehicle burning on a fuse that ends in an explosion after delay
// seconds (at most 5); nothing for a wreck or the boat.
void scheduleVehicleExplosion(Vehicle& vehicle, float delay);
// Blows the vehicle up once, leaving a burning wreck, and throws everything
// within 8.5 m of it; nothing for a wreck.
void explodeVehicle(Game& game, const Transform& pose, Vehicle& vehicle, bool isPlayerCar);
// The blast of the vehicle exploding at blast on another vehicle.
void applyExplosionToVehicle(const Vehicle& exploding, Vec3 blast, const Transform& pose, Vehicle& vehicle);

// Breaks the first unbroken glass panel within reach of the point, or the one
// whose collider is box; true when one broke.
bool breakGlassPanel(Game& game, Vec3 point, Vec3 push, const ColliderBox* box);
// The windscreen pane of a vehicle: its height, and its frame on the body
// matrix (the pane is centred on it, tilted back like the glass).
float windscreenHeight(const Vehicle& vehicle);
Mat4 windscreenTransform(const Mat4& body, const Vehicle& vehicle);
// A body thrown against the windscreen: the point, and hit when it goes through.
WindscreenHit shatterWindscreen(Game& game, Vehicle& vehicle, const Transform& pose, Vec3 direction, float strength,
                                float side);
// True when the contact was a lamp post that gave way (the car drives on).
bool knockDownLampPost(Game& game, Transform& pose, Vehicle& vehicle, const BoxContact& contact, Vec3 velocity,
                       float speed);
void spawnSmokePuff(Game& game, Vec3 position, Vec3 velocity, float size, float lifetime, bool fire);

// True when a heavy prop stands in the way of a walker's upright capsule with
// its feet at point; a light one in the way is shoved and woken instead.
bool bumpProps(Game& game, Vec3 feet, float radius, float height, Vec3 walkerVelocity);

}
