#pragma once
// The steps of the air and fair drawing that live in their own file.
#include "core/math.h"
#include "core/world_grid.h"

namespace dv {

// The Ferris wheel at the beach fair, turning with the world clock; nothing
// from 1500 m away.
void emitFerrisWheel(InstanceList& list, float clock, Vec3 player);
// The six boats on their sea routes, each within 1500 m.
void emitRouteBoats(InstanceList& list, float clock, Vec3 player);

}
