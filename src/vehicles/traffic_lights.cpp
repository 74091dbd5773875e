#include <algorithm>
#include <cmath>

#include "vehicles/traffic.h"

namespace dv {

namespace {

constexpr float junctionSpacing = 72.0f; // m between junction centres
constexpr float cycleLength = 18.0f;     // s
// Far beyond the world's 31 junctions either way, and well inside int.
constexpr float junctionIndexLimit = 1.0e6f;

// The junction index nearest a coordinate, rounded half away from zero. A
// point off any sane map counts as junction 0 instead of converting a value
// no int can hold.
int junctionIndex(float coordinate) {
    float r = std::round(coordinate / junctionSpacing);
    if (!(std::abs(r) < junctionIndexLimit)) return 0;
    return int(r);
}

}

bool isTrafficLightGreen(Vec3 point, Vec3 direction, float time) {
    int ix = junctionIndex(point.x);
    int iz = junctionIndex(point.z);
    // The C++ remainder keeps the sign of a negative junction index.
    int offset = ((11 * iz + 7 * ix) % 8 + 8) % 8;
    float c = std::fmod(float(offset) + std::max(time, 0.0f), cycleLength);
    // A time that is no number has no phase: red both ways.
    if (!std::isfinite(c)) return false;
    if (std::abs(direction.x) > 0.5f) return c >= 9.0f && c < 16.8f;
    return c < 7.8f;
}

}
