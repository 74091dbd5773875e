#pragma once
// The furniture of the sea and the coasts: the bay marina, the lighthouse,
// the ships, boats and buoys at sea, and the rocks, huts and cargo along the
// shores. The stage functions themselves are declared with the world build.
#include <optional>

#include "core/math.h"

namespace dv {

// Walks from start along dir in 2 m steps, testing the start first, to the
// first point at most limit metres inland of the coastline (or at sea); none
// after 500 points.
std::optional<Vec3> marchToShore(Vec2 start, Vec2 dir, float limit);

}
