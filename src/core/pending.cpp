// Entry points whose systems are not built yet: each gives the neutral result.
#include "core/benchmark_input.h"
#include "core/dev_aids.h"
#include "core/tick.h"

namespace dv {

void tick(Game&, const ControlInput&, float) {}

ControlInput benchmarkInput(const Game&, int32_t, BenchmarkAutopilot&) { return ControlInput{}; }

float weatherAmountAt(float) { return 0.0f; }

void applyCargoCommand(Game&) {}

void buildCollisionDebugLines(const Game&, std::vector<DebugLine>& lines) { lines.clear(); }

}
