// The water grids: harbour basins, inland pools, sea tiles graded by their
// distance from the coast, and the open ocean around them.
#include "render/water_meshes.h"

#include <algorithm>
#include <cmath>

#include "core/geography.h"
#include "core/terrain.h"
#include "water/water.h"

namespace dv {

namespace {

constexpr float basinCell = 1.5f;  // m
constexpr float inlandCell = 4.0f; // m
constexpr float oceanCell = 96.0f; // m
constexpr float bedFloor = -29.0f;     // Lowest y of a bed strip's box
constexpr float surfaceFloor = -2.0f;  // Lowest y of a surface strip's box (wave troughs)
constexpr float stripTop = 0.6f;       // Highest wave crest

float pointHeight(float x, float z, int kind) {
    Vec3 p{x, 0.0f, z};
    switch (WaterKind(kind)) {
    case WaterKind::Inland: return terrainHeight(x, z);
    case WaterKind::Basin: return basinFloorHeight(p);
    case WaterKind::Sea: break;
    }
    switch (landCellAt(p)) {
    case LandClass::Land: return -0.3f;
    case LandClass::Sea: return seaFloorHeight(p);
    case LandClass::Coast: break;
    }
    return std::min(seaFloorHeight(p), 0.0f);
}

void addBasins(WaterMesh& mesh) {
    for (const HarbourBasin& basin : harbourBasinTable) {
        Vec2 lo{basin.x - basinHalfSquare, basin.z - basinHalfSquare};
        Vec2 hi{basin.x + basinHalfSquare, basin.z + basinHalfSquare};
        addWaterStrip(mesh, lo, hi, basinCell, int(WaterKind::Basin), 0);
        addWaterStrip(mesh, lo, hi, basinCell, int(WaterKind::Basin), 1);
    }
}

// The bed of inland water is the terrain itself, so pools have a surface only.
void addInlandPools(WaterMesh& mesh) {
    for (int j = 0; j < landGridSize; ++j)
        for (int i = 0; i < landGridSize; ++i) {
            if (blockKindOfCell(i, j) != BlockKind::Wild) continue;
            float x0 = float(i) * landCellSize + landGridOrigin, z0 = float(j) * landCellSize + landGridOrigin;
            float lowest = 1e30f;
            for (int r = 0; r <= 12; ++r)
                for (int c = 0; c <= 12; ++c)
                    lowest = std::min(lowest, terrainHeight(x0 + 6.0f * float(c), z0 + 6.0f * float(r)));
            if (lowest < inlandWaterThreshold)
                addWaterStrip(mesh, {x0, z0}, {x0 + landCellSize, z0 + landCellSize}, inlandCell,
                              int(WaterKind::Inland), 1);
        }
}

void addSeaTiles(WaterMesh& mesh) {
    int tiles = int(std::lround(2.0f * seaTileReach / seaTileSize));
    for (int tz = 0; tz < tiles; ++tz)
        for (int tx = 0; tx < tiles; ++tx) {
            float x0 = -seaTileReach + seaTileSize * float(tx), z0 = -seaTileReach + seaTileSize * float(tz);
            float dmin = 1e30f, dmax = -1e30f;
            bool wetCell = false;
            for (int r = 0; r <= 8; ++r)
                for (int c = 0; c <= 8; ++c) {
                    float x = x0 + 18.0f * float(c), z = z0 + 18.0f * float(r);
                    float d = coastDistance(x, z);
                    dmin = std::min(dmin, d);
                    dmax = std::max(dmax, d);
                    wetCell = wetCell || landCellAt({x, 0.0f, z}) != LandClass::Land;
                }
            Vec2 lo{x0, z0}, hi{x0 + seaTileSize, z0 + seaTileSize};
            // A tile wholly inland keeps a fine bed only where the coast cells reach into it.
            if (dmax < -2.0f) {
                if (wetCell) addWaterStrip(mesh, lo, hi, seaBedCell(0.0f), int(WaterKind::Sea), 0);
                continue;
            }
            addWaterStrip(mesh, lo, hi, seaBedCell(dmin), int(WaterKind::Sea), 0);
            addWaterStrip(mesh, lo, hi, seaSurfaceCell(dmin), int(WaterKind::Sea), 1);
        }
}

void addOpenOcean(WaterMesh& mesh) {
    const float R = openOceanReach, S = seaTileReach;
    const Vec2 bands[4][2] = {{{-R, -R}, {R, -S}}, {{-R, S}, {R, R}}, {{-R, -S}, {-S, S}}, {{S, -S}, {R, S}}};
    for (const auto& band : bands) addWaterStrip(mesh, band[0], band[1], oceanCell, int(WaterKind::Sea), 1);
}

}

float seaBedCell(float nearestCoast) {
    if (nearestCoast < 80.0f) return 3.2f;
    return nearestCoast > 300.0f ? 36.0f : 8.0f;
}

float seaSurfaceCell(float nearestCoast) {
    if (nearestCoast < 80.0f) return 3.2f;
    return nearestCoast > 300.0f ? 12.0f : 6.0f;
}

void addWaterStrip(WaterMesh& mesh, Vec2 lo, Vec2 hi, float cell, int kind, int layer) {
    int nx = int(std::ceil((hi.x - lo.x) / cell));
    int nz = int(std::ceil((hi.y - lo.y) / cell));
    uint32_t base = uint32_t(mesh.points.size());
    for (int r = 0; r <= nz; ++r)
        for (int c = 0; c <= nx; ++c) {
            float x = mix(lo.x, hi.x, float(c) / float(nx));
            float z = mix(lo.y, hi.y, float(r) / float(nz));
            // Both layers carry the bed height: the surface moves itself to the water level.
            mesh.points.push_back({x, pointHeight(x, z, kind), z});
        }
    WaterStrip strip;
    strip.min[0] = lo.x;
    strip.min[1] = layer == 0 ? bedFloor : surfaceFloor;
    strip.min[2] = lo.y;
    strip.max[0] = hi.x;
    strip.max[1] = stripTop;
    strip.max[2] = hi.y;
    strip.kind = kind;
    strip.layer = layer;
    strip.firstIndex = uint32_t(mesh.indices.size());
    uint32_t stride = uint32_t(nx) + 1;
    for (uint32_t r = 0; r < uint32_t(nz); ++r)
        for (uint32_t c = 0; c < uint32_t(nx); ++c) {
            uint32_t a = base + r * stride + c, b = a + stride;
            mesh.indices.insert(mesh.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    strip.indexCount = uint32_t(mesh.indices.size()) - strip.firstIndex;
    mesh.strips.push_back(strip);
}

WaterMesh buildWaterMesh() {
    WaterMesh mesh;
    addBasins(mesh);
    addInlandPools(mesh);
    addSeaTiles(mesh);
    addOpenOcean(mesh);
    return mesh;
}

}
