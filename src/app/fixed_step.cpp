/*
 * Adds each frame's scaled time to an accumulator and pays it out in whole 1/120 s ticks; any
 * leftover below one tick waits for the next frame.
 */
#include "app/fixed_step.h"

#include <algorithm>

namespace dv {

double simulationTimeScale(bool slowMotion, bool recording) {
    if (!slowMotion) return 1.0;
    return recording ? 0.48 : 0.24;
}

void addFrameTime(double& accumulator, double scaledDt) {
    if (!std::isfinite(scaledDt)) return;
    accumulator += std::clamp(scaledDt, 0.0, maxFrameStep);
}

bool takeTick(double& accumulator) {
    if (accumulator < fixedStepSeconds) return false;
    accumulator -= fixedStepSeconds;
    return true;
}

}
