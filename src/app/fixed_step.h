#pragma once
// The fixed 1/120 s simulation step: frames add their time to an accumulator
// and the loop runs as many whole ticks as it holds.
#include <cmath>

#include "core/control_input.h"

namespace dv {

constexpr double fixedStepSeconds = 1.0 / 120.0;
// A frame adds at most this much, so a stall costs at most 20 ticks in the
// next frame instead of a spiral of catching up.
constexpr double maxFrameStep = 0.16;
// Frame steps are clamped to this too before anything else sees them.
constexpr double maxFrameTime = 0.16;

// Simulated time per real time: 0.24 in slow motion (0.48 while recording
// frames, so a recorded sequence still moves), else 1.
double simulationTimeScale(bool slowMotion, bool recording);

// Adds a frame's scaled time, clamped to 0..maxFrameStep; a value that is not
// finite adds nothing.
void addFrameTime(double& accumulator, double scaledDt);

// Takes one tick's time out of the accumulator when it holds a whole tick.
bool takeTick(double& accumulator);

// Runs every whole tick the accumulator holds. Each tick gets the frame's
// held controls with the edge flags copied in, and the flags are cleared after
// it, so a press reaches exactly one tick: the first one that runs after it.
// Returns the number of ticks run.
template <class TickFn>
int runFixedSteps(double& accumulator, EdgeFlags& edges, ControlInput& input, bool interactive, TickFn&& tick) {
    int ticks = 0;
    while (takeTick(accumulator)) {
        applyEdgeFlags(edges, interactive, input);
        tick(input);
        edges = EdgeFlags{};
        ++ticks;
    }
    return ticks;
}

}
