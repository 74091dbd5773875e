#pragma once
// A fingerprint of the simulated state, for telling whether two runs or two
// resets left the world the same. The event serials, which keep counting
// across resets by design, are left out.
#include <cstdint>

namespace dv {

struct Game;

uint64_t hashSimulatedState(const Game& game);

}
