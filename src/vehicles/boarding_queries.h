#pragma once
// What the HUD and the input mapping ask about vehicles the player could use.
namespace dv {

struct Game;

// Some vehicle can be entered now.
bool canEnterVehicle(const Game& game);
// The vehicle that would be entered is an overturned car with a clear path to
// its upper door.
bool canClimbIntoCar(const Game& game);
// The vehicle that would be entered is a path vehicle with its driver inside.
bool canTakeCar(const Game& game);
// A roof climb onto a nearby vehicle can start.
bool canClimbVehicle(const Game& game);

}
