#include "water/water.h"

#include <cmath>

#include "core/geography.h"
#include "core/terrain.h"

namespace dv {

namespace {

struct WaterBody {
    float level = 0;
    float density = 0;
    Vec3 current;
    WaveSet waves;
};

// Rows by WaterKind: sea, basin, inland.
constexpr WaterBody waterBodies[3] = {
    {-0.72f, 1025, {0.18f, 0, -0.1f},
     {{{{0.34f, 0.104f, -0.259f, 1.65f}, {0.14f, -0.242f, -0.288f, 1.92f}, {0.068f, 0.375f, -0.315f, 2.19f},
        {0.034f, -0.44f, -0.641f, 2.76f}}}}},
    {-0.83f, 998, {0.035f, 0, 0},
     {{{{0.065f, 0.264f, -0.23f, 1.85f}, {0.032f, -0.31f, -0.37f, 2.18f}, {0.016f, 0.48f, -0.43f, 2.52f},
        {0.009f, -0.65f, 0.7f, 3.06f}}}}},
    {-0.42f, 1001, {0.012f, 0, 0.02f},
     {{{{0.012f, 0.31f, -0.22f, 1.98f}, {0.007f, -0.36f, -0.41f, 2.36f}, {0.004f, 0.61f, -0.45f, 2.82f},
        {0.002f, -0.75f, 0.82f, 3.29f}}}}},
};

// Unknown kinds read as basin water, the calmest body with its own table row.
const WaterBody& bodyOf(WaterKind kind) {
    if (kind == WaterKind::Sea) return waterBodies[0];
    if (kind == WaterKind::Inland) return waterBodies[2];
    return waterBodies[1];
}

// Which body of water holds p; false where there is none.
bool waterKindAt(Vec3 p, WaterKind& kind) {
    if (isSeaAt(p)) {
        kind = WaterKind::Sea;
    } else if (inBasinSquare(p) >= 0) {
        kind = WaterKind::Basin;
    } else if (isInlandWater(p)) {
        kind = WaterKind::Inland;
    } else {
        return false;
    }
    return true;
}

float waterBottom(WaterKind kind, Vec3 p) {
    if (kind == WaterKind::Sea) return seaFloorHeight(p);
    if (kind == WaterKind::Inland) return terrainHeight(p.x, p.z);
    return basinFloorHeight(p);
}

float waveNumber(Vec4 w) { return std::sqrt(w.y * w.y + w.z * w.z); }

// Gerstner steepness of one wave, shared so that no crest loops over.
float steepness(Vec4 w, float k) { return std::fmin(1.0f, waveSteepness / (4.0f * k * w.x)); }

}

float waterLevel(WaterKind kind) { return bodyOf(kind).level; }
float waterDensity(WaterKind kind) { return bodyOf(kind).density; }
Vec3 waterCurrent(WaterKind kind) { return bodyOf(kind).current; }
const WaveSet& waveSetFor(WaterKind kind) { return bodyOf(kind).waves; }

WaterSample waterAt(Vec3 p, float t) {
    WaterSample s;
    // A position that is not finite has no place to evaluate waves at; it
    // answers as the open sea at rest.
    if (!std::isfinite(p.x) || !std::isfinite(p.z)) {
        const WaterBody& sea = bodyOf(WaterKind::Sea);
        s.height = sea.level;
        s.density = sea.density;
        s.velocity = sea.current;
        s.kind = WaterKind::Sea;
        s.valid = 1;
        return s;
    }
    WaterKind kind = WaterKind::Sea;
    if (!waterKindAt(p, kind)) return s;
    const WaterBody& body = bodyOf(kind);

    // The waves move surface particles sideways; find the particle that the
    // waves carry onto p, so that the height is the height above p.
    float h = p.x;
    float g = p.z;
    for (int pass = 0; pass < 3; ++pass) {
        float sx = 0;
        float sz = 0;
        for (Vec4 w : body.waves.waves) {
            float k = waveNumber(w);
            float qa = steepness(w, k) * w.x / k;
            float c = std::cos(w.y * h + w.z * g - w.w * t);
            sx += qa * w.y * c;
            sz += qa * w.z * c;
        }
        h = p.x - sx;
        g = p.z - sz;
    }

    float height = body.level;
    Vec3 n{0.0f, 1.0f, 0.0f};
    Vec3 v = body.current;
    for (Vec4 w : body.waves.waves) {
        float k = waveNumber(w);
        float phase = w.y * h + w.z * g - w.w * t;
        float sn = std::sin(phase);
        float cs = std::cos(phase);
        height += w.x * sn;
        n.x -= w.x * w.y * cs;
        n.z -= w.x * w.z * cs;
        n.y -= steepness(w, k) * w.x * k * sn;
        v += Vec3{w.x * w.w * sn * w.y / k, -w.x * w.w * cs, w.x * w.w * sn * w.z / k};
    }
    // Dry ground under a trough, or water too shallow to hold anything.
    if (height <= waterBottom(kind, p) + 0.005f) return s;
    s.height = height;
    s.density = body.density;
    s.normal = normalize(Vec3{n.x, std::fmax(n.y, 0.2f), n.z});
    s.velocity = v;
    s.kind = kind;
    s.valid = 1;
    return s;
}

}
