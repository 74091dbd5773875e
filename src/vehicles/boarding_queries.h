#pragma once
// What the input mapping asks about vehicles the player could use.
namespace dv {

struct Game;

// A roof climb onto a nearby vehicle can start.
bool canClimbVehicle(const Game& game);

}
