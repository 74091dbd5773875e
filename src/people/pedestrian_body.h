#pragma once
// The pedestrian's body as the people code measures it: an upright cylinder
// while standing, a low wide one while lying solid. Shared by the update, the
// spawns and the overlap and sweep queries.
#include <cmath>

#include "core/math.h"
#include "people/pedestrians.h"
#include "water/water.h"

namespace dv {

constexpr float pedRadius = 0.31f;   // m, standing
constexpr float pedHeight = 1.7f;    // m
constexpr float lyingRadius = 0.48f; // m, a knocked-down body that blocks others
constexpr float lyingHeight = 0.48f; // m
constexpr float playerBodyHeight = 1.77f; // m, the player as pedestrians see him

inline Vec3 flat(Vec3 v) { return {v.x, 0.0f, v.z}; }
inline float flatDistanceSq(Vec3 a, Vec3 b) {
    float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}
inline float distanceSq(Vec3 a, Vec3 b) { return dot(a - b, a - b); }
// The heading that faces along a horizontal direction.
inline float headingAlong(Vec3 d) { return std::atan2(d.x, -d.z); }

// Vertical spans [a, a + ha] and [b, b + hb] overlap unless one lies wholly
// above the other.
inline bool spansOverlap(float a, float ha, float b, float hb) { return !(a > b + hb || b > a + ha); }

// Standing, or lying where others cannot pass.
inline bool blocksOthers(const Pedestrian& p) { return !p.down || p.lyingSolid; }
inline float bodyRadius(const Pedestrian& p) { return p.down ? lyingRadius : pedRadius; }
inline float bodyHeight(const Pedestrian& p) { return p.down ? lyingHeight : pedHeight; }

// Water where a person would have to swim. The navigation graph asks at time 0
// too: walkable ground must not come and go with the waves.
inline bool pedWaterAt(Vec3 p) { return waterAt(p, 0.0f).valid; }

}
