#pragma once
// Scripted drivers of the test scenes: each reads the player's car and gives
// the input of one tick, with only its named fields set.
#include "core/control_input.h"

namespace dv {

struct Game;

// Scene "corner": along the street at x 4.6 toward -z, then right into the
// cross street at z -67.4.
ControlInput cornerAutopilot(const Game& game);
// Along the line x = laneX in whichever direction along z the car faces,
// holding a target speed (m/s).
ControlInput forestAutopilot(const Game& game, float laneX, float targetSpeed);
// Along the Everglades road, slowing for bends and stopping near its end.
ControlInput evergladesAutopilot(const Game& game, float targetSpeed);

// Lane and speed (m/s) that the benchmark and test runs give the drivers.
constexpr float forestLaneX = -1004.8f;
constexpr float autopilotCruiseSpeed = 14.0f;

}
