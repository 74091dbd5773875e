#pragma once
// What the scene drawing offers the renderer: everything that moves this
// frame as instances.
#include "core/world_grid.h"

namespace dv {

struct Game;

// Every moving thing, interpolated between the last two ticks by alpha, each
// naming its mesh slot.
InstanceList buildDynamicInstances(const Game& game, float alpha, bool firstPerson);

}
