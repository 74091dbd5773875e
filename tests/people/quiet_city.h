#pragma once
// The default scene with nobody about: no pedestrians (and none spawning), no
// lying bodies, no path vehicles, so a test places exactly whom it needs.
#include "core/game.h"

namespace dvtest {

inline void resetQuietCity(dv::Game& g) {
    g.resetWorld(0);
    g.pedestrians.population = 0;
    g.pedestrians.resetAll();
    for (int i = 0; i < dv::pedestrianSlotCount; ++i) g.pedRagdolls[size_t(i)].reset();
    for (dv::PathVehicle& v : g.pathVehicles) v.active = 0;
}

}
