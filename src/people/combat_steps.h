#pragma once
// Steps that the weapons, the fists and the revenge fights share.
#include <cstdint>

#include "core/math.h"

namespace dv {

struct Game;

// An officer on foot who is not yet after the player begins a fresh pursuit.
void pursueAttacker(Game& game, int slot);

// The integer hash of the officers' shots and the revenge blows, and the
// uniform number in [0, 1) drawn from a key through it.
inline float hashUnit(uint32_t key) { return float(mixHash32(key) >> 8) * (1.0f / 16777216.0f); }

// The horizontal unit vector from one point toward another; fallback when
// they (nearly) coincide.
Vec3 horizontalUnit(Vec3 from, Vec3 to, Vec3 fallback);

}
