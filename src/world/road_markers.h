#pragma once
// Painted centre dashes and reflector posts along a road given by its length
// and its point at a distance along it.
#include <functional>

#include "core/math.h"
#include "core/world_grid.h"

namespace dv {

// A dash every 9 m from 6 m on, each 1.5 m long, while it starts before
// length - 2; at every other dash (6, 24, 42, ... m) a pair of reflector posts
// 5.8 m either side. Each marker goes to the cell of its road point taken on
// the 7 m shifted grid of the land map, whose bounds grow to hold it.
void addRoadMarkers(StaticWorld& world, float roadLength, const std::function<Vec3(float)>& pointAt);

}
