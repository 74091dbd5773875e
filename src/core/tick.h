#pragma once
// One fixed step of the whole game. The tick gives the input first to what
// can take the player's whole attention (shop screens, scripted sequences,
// the back-alley shop, aircraft), decides boarding and leaving of aircraft and
// patrol cars, runs the world step once in the middle and then the weapon,
// aircraft, base, remark, airborne and route steps.
#include "core/control_input.h"

namespace dv {

struct Game;

// The fixed step of the simulation, s.
constexpr float tickSeconds = 1.0f / 120.0f;

// Every field zero or false, menuPick -1, cameraYaw as given.
ControlInput emptyInput(float cameraYaw);

// One tick with the caller's input. Throws what the world step's pedestrian
// job threw.
void tick(Game& game, const ControlInput& input, float dt);

}
