#pragma once
// Spray on the water and the water's forces on vehicles: floating, wading,
// flooding and sinking of road vehicles and the speedboat.
#include "core/math.h"

namespace dv {

struct Game;
struct Transform;
struct Vehicle;

// Throws 3 to 21 spray particles up from the water surface under point; none
// where there is no water. The count uses strength clamped to 0..1, the
// speeds and sizes the strength as given.
void spawnSplash(Game& game, Vec3 point, Vec3 velocity, float strength);

// Moves the live spray particles and ends those back in the water or on the
// ground.
void updateSpray(Game& game, float dt);

// Buoyancy, drag, current, flooding and splashes of one vehicle for one step.
// A dry vehicle on land is left untouched.
void applyBuoyancy(Game& game, Transform& pose, Vehicle& vehicle, float dt, bool isPlayer);

}
