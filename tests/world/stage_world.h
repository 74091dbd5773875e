#pragma once
// Worlds holding only what chosen build stages add, and the measures of
// instances the stage tests look at.
#include <cmath>
#include <initializer_list>
#include <memory>

#include "core/world_grid.h"
#include "world/world_build.h"

namespace dv {

inline std::unique_ptr<StaticWorld> buildOnly(std::initializer_list<void (*)(WorldBuild&)> stages) {
    auto world = std::make_unique<StaticWorld>();
    WorldBuild b;
    b.world = world.get();
    for (auto stage : stages) stage(b);
    return world;
}

// The scale of an instance's axis k (its model matrix column length).
inline float axisScale(const Instance& inst, int k) {
    return std::sqrt(inst.model[4 * k] * inst.model[4 * k] + inst.model[4 * k + 1] * inst.model[4 * k + 1] +
                     inst.model[4 * k + 2] * inst.model[4 * k + 2]);
}

inline Vec3 instanceCentre(const Instance& inst) { return {inst.model[12], inst.model[13], inst.model[14]}; }

inline bool nearlyEqual(float a, float b, float tolerance = 1e-3f) { return std::fabs(a - b) < tolerance; }

inline bool nearlyEqual(Vec3 a, Vec3 b, float tolerance = 1e-3f) {
    return nearlyEqual(a.x, b.x, tolerance) && nearlyEqual(a.y, b.y, tolerance) && nearlyEqual(a.z, b.z, tolerance);
}

// An unturned instance of exactly this size.
inline bool hasSize(const Instance& inst, Vec3 size) {
    return nearlyEqual(axisScale(inst, 0), size.x) && nearlyEqual(axisScale(inst, 1), size.y) &&
           nearlyEqual(axisScale(inst, 2), size.z);
}

// Calls visit(instance, cell) for every static and detail instance of the world.
template <class Visit>
void forEachInstance(const StaticWorld& world, Visit&& visit) {
    for (const WorldCell& cell : world.cells) {
        for (const Instance& inst : cell.staticInstances) visit(inst, cell);
        for (const Instance& inst : cell.detailInstances) visit(inst, cell);
    }
}

}
