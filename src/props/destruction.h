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

void streamProps(Game& game);
// Makes the first free prop slot an active prop of kind standing at position,
// turned by -yaw about the vertical; returns the slot, or propSlotCount when
// every slot is taken (nothing is spawned then).
int spawnProp(Game& game, uint8_t kind, Vec3 position, float yaw, int32_t cell, bool asleep);
// Puts a glass panel back to its built state, then breaks it when asked.
void setGlassPanelBroken(Game& game, int panel, bool broken);
void updateProps(Game& game, float dt, ConstProxyList proxies, int count);
void updateCarParts(Game& game, float dt, ConstProxyList proxies, int count);
void updateGlassShards(Game& game, float dt);
// Moves the smoke and flame puffs, advances knocked trees, puts far fallen
// trees and knocked lamp posts back every half second, then burns vehicles.
void updateFireAndSmoke(Game& game, float dt);
// Burning vehicles and the heat that hurts the player and pedestrians.
void burnVehiclesAndApplyHeat(Game& game, float dt);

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

// The boxes of one prop, blended between the last two ticks by alpha.
void emitPropInstances(InstanceList& list, const Prop& prop, float alpha);

// True when a heavy prop stands in the way of a walker at point; a light one
// is pushed along the walker's velocity instead.
bool propTopAt(Game& game, Vec3 point, float radius, float height, Vec3 walkerVelocity);

}
