#pragma once
// One analytic surface for all water of the region: a still level per kind of
// water body plus four Gerstner waves. The water shader evaluates the same
// waves from the same tables, so what is drawn and what floats agree.
#include <array>
#include <cstdint>

#include "core/math.h"

namespace dv {

enum class WaterKind : std::int32_t { Sea = 0, Basin = 1, Inland = 2 };

// Four waves, each (amplitude m, kx rad/m, kz rad/m, angular speed rad/s).
struct WaveSet {
    std::array<Vec4, 4> waves;
};

// Steepness budget shared by the waves of a set; each wave's Q = min(1, steepness / (4 k A)).
constexpr float waveSteepness = 0.70f;

struct WaterSample {
    float height = 0;
    float density = 0;
    Vec3 normal{0.0f, 1.0f, 0.0f};
    // Base current plus the waves' orbital velocity (m/s).
    Vec3 velocity;
    WaterKind kind = WaterKind::Sea;
    // 0 where there is no water; then no other field means anything.
    std::uint8_t valid = 0;
};

// Still level of a kind of water (m).
float waterLevel(WaterKind kind);
// Density of a kind of water (kg/m^3).
float waterDensity(WaterKind kind);
// Base current of a kind of water (m/s).
Vec3 waterCurrent(WaterKind kind);
// The waves of a kind: sea for Sea, inland for Inland, basin for anything else.
const WaveSet& waveSetFor(WaterKind kind);

// The water surface at map point p and world time t (seconds).
WaterSample waterAt(Vec3 p, float t);

}
