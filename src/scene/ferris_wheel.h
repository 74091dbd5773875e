#pragma once
// Where the Ferris wheel of the beach fair stands. The world build puts up its
// fixed legs and booth there, the scene drawing turns the wheel about the same
// hub and the sights table names the place.
#include "core/math.h"

namespace dv {

// Hub height above the ground (m).
constexpr float ferrisHubHeight = 25.0f;

// The search for the site: the first x of 1790, 1792, ... below 1860 whose
// eleven points (x, z) for z = -925 .. -875 all lie more than 10 m inland in
// coast or sea cells; (1815, 25, -900) when none does. Costly: a land-cell and
// a coast-distance query per point.
Vec3 findFerrisWheelSite();
// The hub point, searched once on the first call from any thread and kept.
Vec3 ferrisWheelSite();

}
