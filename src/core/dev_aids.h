#pragma once
// Developer aids of the test scenes: the weather schedule and the collision
// lines of the telemetry overlay.
#include <vector>

#include "core/debug_line.h"

namespace dv {

struct Game;

// Rain 0..1 that the weather schedule gives for the world clock, s.
float weatherAmountAt(float clock);
// The collision boxes near the player as lines, replacing the list's content.
// The test-mode cargo key: loads or unloads the player's car.
void applyCargoCommand(Game& game);
void buildCollisionDebugLines(const Game& game, std::vector<DebugLine>& lines);

}
