#pragma once
// How a vehicle sits on and meets the world: the four wheel contacts with
// their suspension and the body's attitude on the springs, the vehicle's
// height and slope on hills, wild land and bridges,
// and the tops of boxes that wheels, ragdolls and debris stand on.
#include "core/world_grid.h"
#include "vehicles/vehicle.h"

namespace dv {

// What queryBuildingTops looks for: box tops under point whose footprint holds
// it, no higher than point.y and no lower than minY. best only ever rises.
struct BuildingTopQuery {
    Vec3 point;
    float minY = 0;
    float best = 0;
};

// Raises query.best to the highest static collider or solid scene-project box
// top over the ground rectangle min..max (x, z) that fits the query.
void queryBuildingTops(const StaticWorld& world, Vec2 min, Vec2 max, BuildingTopQuery& query);

// The highest support within maxDrop below point: the ground or a box top;
// -infinity when there is none.
float groundHeightWithRoofs(const StaticWorld& world, Vec3 point, float maxDrop);

// Suspension, wheel contacts, body pitch and roll on the springs and the drawn
// wheel rotation for one tick. accel is the tick's longitudinal acceleration
// (m/s^2), yawRate the turning rate after the vehicle step (rad/s).
void updateWheelContacts(const StaticWorld& world, const Transform& pose, Vehicle& v, float accel, float yawRate,
                         float dt);

// Height and terrain attitude on hills, wild land and bridge decks; a vehicle
// above flat ground falls back to it under gravity. May change pose y.
void alignVehicleToGround(Transform& pose, Vehicle& v, float dt);

}
