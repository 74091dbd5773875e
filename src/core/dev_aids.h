#pragma once
// Developer aids that the shell calls between ticks: the "cargo" console
// command, the collision overlay shown with telemetry, and the weather
// schedule that gives the rain level for the game clock.
#include <vector>

#include "core/debug_line.h"

namespace dv {

struct Game;

// Loads half the car's capacity per call, then empties it: 0, half, full, 0.
// False, changing nothing, when the car carries no cargo, the player is not in
// it, it moves faster than 1 m/s or it is overturned.
bool applyCargoCommand(Game& game);

// Colliders, ragdoll bones, navigation links, pedestrian paths, police sight
// lines, moving props and the last impact around the player.
std::vector<DebugLine> buildCollisionDebugLines(const Game& game);

// Rain amount 0..0.88 for a clock in seconds; the schedule repeats every 366 s.
float weatherAmountAt(float clock);

}
