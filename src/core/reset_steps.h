#pragma once
// The stages of a world reset that live in their own files.
#include <cstdint>

namespace dv {

struct Game;

// Places the 71 traffic cars at their fixed spots with fresh vehicles.
void placeTrafficCars(Game& game);
// Moves and sets up the player's car, the player and the scene's extras for
// a start mode; every mode starts from the default placement.
void applyStartMode(Game& game, int32_t mode);

}
