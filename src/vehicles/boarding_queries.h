#pragma once
// What the input mapping asks about vehicles the player could use.
namespace dv {

struct Game;

// Some vehicle can be entered now.
bool canEnterVehicle(const Game& game);

// A roof climb onto a nearby vehicle can start.
bool canClimbVehicle(const Game& game);

}
