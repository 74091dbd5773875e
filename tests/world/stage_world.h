#pragma once
// Worlds built from chosen stages only, so a test sees just what they add.
#include <cmath>
#include <initializer_list>
#include <memory>

#include "world/world_build.h"

namespace dv {

inline std::unique_ptr<StaticWorld> buildOnly(std::initializer_list<void (*)(WorldBuild&)> stages) {
    auto world = std::make_unique<StaticWorld>();
    WorldBuild b;
    b.world = world.get();
    for (auto stage : stages) stage(b);
    return world;
}

inline Vec3 instanceCentre(const Instance& inst) { return {inst.model[12], inst.model[13], inst.model[14]}; }

// The scale of an instance's axis k (its model matrix column length).
inline float axisScale(const Instance& inst, int k) {
    return std::sqrt(inst.model[4 * k] * inst.model[4 * k] + inst.model[4 * k + 1] * inst.model[4 * k + 1] +
                     inst.model[4 * k + 2] * inst.model[4 * k + 2]);
}

}
