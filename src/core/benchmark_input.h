#pragma once
// The scripted input of benchmark runs: one fixed recipe per scene, so that
// runs on different machines drive the same way.
#include <cstdint>

#include "core/control_input.h"

namespace dv {

struct Game;

// The rectangle driver of the city, pursuit and manhunt scenes. A restart
// puts it back to its defaults.
struct BenchmarkDriver {
    uint64_t waypoint = 0; // waypoint 0 is only the start; laps run 1..4
    int32_t laps = 0;
};

// Drives the player's car around the block of the waypoint rectangle.
ControlInput benchmarkAutopilot(const Game& game, BenchmarkDriver& driver);

// The input of one benchmark frame of the scene, from a clear record; frameStep
// is the frame's time step (s), which paces the once-a-half-second punches.
ControlInput benchmarkInput(const Game& game, int32_t scene, BenchmarkDriver& driver, float frameStep);

}
