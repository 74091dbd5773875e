#pragma once
// The scripted input of benchmark runs: each scene's fixed driver.
#include <cstdint>

#include "core/control_input.h"

namespace dv {

struct Game;

// The driver that laps the city block of scenes 0, 4 and 26.
struct BenchmarkAutopilot {
    int64_t waypoint = 0;
    int32_t laps = 0;
};

// This frame's input for a benchmark of the scene (clear record when the
// scene has no driver).
ControlInput benchmarkInput(const Game& game, int32_t scene, BenchmarkAutopilot& autopilot);

}
