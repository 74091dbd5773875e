#pragma once
// What the input mapping asks about vehicles the player could use.
#include <cstdint>

namespace dv {

struct Game;

// A roof climb onto a nearby vehicle can start.
bool canClimbVehicle(const Game& game);
// A vehicle the player could enter stands near.
bool canEnterVehicle(const Game& game);
// An aircraft within the distance (m) the player could enter, -1 none.
int32_t findEnterableAircraft(const Game& game, float maxDistance);

}
