// The water grids: harbour basins, inland pools, sea tiles graded by their
// distance from the coast, and the open ocean around them. The grids are
// planned first, then their points and indices are filled in place, each grid
// on its own, so that the work can be shared between threads.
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

void runAll(const ParallelRunner& parallel, int count, const std::function<void(int)>& body) {
    if (parallel)
        parallel(count, body);
    else
        for (int i = 0; i < count; ++i) body(i);
}

// One strip to build. A strip whose grid equals an earlier one's (the bed and
// the surface of a place with one cell size) takes that grid's points and
// indices instead of its own.
struct StripPlan {
    Vec2 lo, hi;
    float cell = 1.0f;
    int kind = 0, layer = 0;
    int nx = 0, nz = 0;
    int coarse = 1;  // Point step of the far grid
    int grid = -1;   // The plan whose points and indices this strip uses
    uint32_t firstPoint = 0, firstIndex = 0, farFirstIndex = 0;
};

// The far grid keeps every third point where the cells divide so, else every
// second, else all of them.
int coarseStep(int nx, int nz) {
    for (int step : {3, 2})
        if (nx % step == 0 && nz % step == 0) return step;
    return 1;
}

uint32_t nearIndexCount(const StripPlan& p) { return uint32_t(p.nx) * uint32_t(p.nz) * 6; }
uint32_t farIndexCount(const StripPlan& p) {
    return p.coarse == 1 ? 0 : uint32_t(p.nx / p.coarse) * uint32_t(p.nz / p.coarse) * 6;
}

struct Planner {
    std::vector<StripPlan> plans;

    // Plans a strip; `sameGridAs` names an earlier plan of the same extent,
    // cell and kind whose grid it may share.
    int add(Vec2 lo, Vec2 hi, float cell, int kind, int layer, int sameGridAs = -1) {
        StripPlan p;
        p.lo = lo;
        p.hi = hi;
        p.cell = cell;
        p.kind = kind;
        p.layer = layer;
        p.nx = int(std::ceil((hi.x - lo.x) / cell));
        p.nz = int(std::ceil((hi.y - lo.y) / cell));
        p.coarse = coarseStep(p.nx, p.nz);
        const bool shares = sameGridAs >= 0 && plans[size_t(sameGridAs)].cell == cell &&
                            plans[size_t(sameGridAs)].kind == kind;
        p.grid = shares ? plans[size_t(sameGridAs)].grid : int(plans.size());
        plans.push_back(p);
        return int(plans.size()) - 1;
    }
};

void planBasins(Planner& planner) {
    for (const HarbourBasin& basin : harbourBasinTable) {
        Vec2 lo{basin.x - basinHalfSquare, basin.z - basinHalfSquare};
        Vec2 hi{basin.x + basinHalfSquare, basin.z + basinHalfSquare};
        int bed = planner.add(lo, hi, basinCell, int(WaterKind::Basin), 0);
        planner.add(lo, hi, basinCell, int(WaterKind::Basin), 1, bed);
    }
}

// The bed of inland water is the terrain itself, so pools have a surface only.
void planInlandPools(Planner& planner, const ParallelRunner& parallel) {
    std::vector<char> pool(size_t(landGridSize) * landGridSize, 0);
    runAll(parallel, landGridSize, [&](int j) {
        for (int i = 0; i < landGridSize; ++i) {
            if (blockKindOfCell(i, j) != BlockKind::Wild) continue;
            float x0 = float(i) * landCellSize + landGridOrigin, z0 = float(j) * landCellSize + landGridOrigin;
            float lowest = 1e30f;
            for (int r = 0; r <= 12; ++r)
                for (int c = 0; c <= 12; ++c)
                    lowest = std::min(lowest, terrainHeight(x0 + 6.0f * float(c), z0 + 6.0f * float(r)));
            pool[size_t(j) * landGridSize + size_t(i)] = lowest < inlandWaterThreshold;
        }
    });
    for (int j = 0; j < landGridSize; ++j)
        for (int i = 0; i < landGridSize; ++i) {
            if (!pool[size_t(j) * landGridSize + size_t(i)]) continue;
            float x0 = float(i) * landCellSize + landGridOrigin, z0 = float(j) * landCellSize + landGridOrigin;
            planner.add({x0, z0}, {x0 + landCellSize, z0 + landCellSize}, inlandCell, int(WaterKind::Inland), 1);
        }
}

// What a sea tile's samples say: the nearest and farthest coast distance and
// whether any lies in a coast or sea cell.
struct TileSamples {
    float dmin = 1e30f, dmax = -1e30f;
    bool wetCell = false;
};

void planSeaTiles(Planner& planner, const ParallelRunner& parallel) {
    int tiles = int(std::lround(2.0f * seaTileReach / seaTileSize));
    std::vector<TileSamples> samples(size_t(tiles) * size_t(tiles));
    runAll(parallel, tiles, [&](int tz) {
        for (int tx = 0; tx < tiles; ++tx) {
            float x0 = -seaTileReach + seaTileSize * float(tx), z0 = -seaTileReach + seaTileSize * float(tz);
            TileSamples& t = samples[size_t(tz) * size_t(tiles) + size_t(tx)];
            for (int r = 0; r <= 8; ++r)
                for (int c = 0; c <= 8; ++c) {
                    float x = x0 + 18.0f * float(c), z = z0 + 18.0f * float(r);
                    float d = coastDistance(x, z);
                    t.dmin = std::min(t.dmin, d);
                    t.dmax = std::max(t.dmax, d);
                    t.wetCell = t.wetCell || landCellAt({x, 0.0f, z}) != LandClass::Land;
                }
        }
    });
    for (int tz = 0; tz < tiles; ++tz)
        for (int tx = 0; tx < tiles; ++tx) {
            float x0 = -seaTileReach + seaTileSize * float(tx), z0 = -seaTileReach + seaTileSize * float(tz);
            const TileSamples& t = samples[size_t(tz) * size_t(tiles) + size_t(tx)];
            Vec2 lo{x0, z0}, hi{x0 + seaTileSize, z0 + seaTileSize};
            // A tile wholly inland keeps a fine bed only where the coast cells reach into it.
            if (t.dmax < -2.0f) {
                if (t.wetCell) planner.add(lo, hi, seaBedCell(0.0f), int(WaterKind::Sea), 0);
                continue;
            }
            int bed = planner.add(lo, hi, seaBedCell(t.dmin), int(WaterKind::Sea), 0);
            planner.add(lo, hi, seaSurfaceCell(t.dmin), int(WaterKind::Sea), 1, bed);
        }
}

void planOpenOcean(Planner& planner) {
    const float R = openOceanReach, S = seaTileReach;
    const Vec2 bands[4][2] = {{{-R, -R}, {R, -S}}, {{-R, S}, {R, R}}, {{-R, -S}, {-S, S}}, {{S, -S}, {R, S}}};
    for (const auto& band : bands) planner.add(band[0], band[1], oceanCell, int(WaterKind::Sea), 1);
}

// Appends the planned grids and strips to the mesh: sizes first, then every
// grid's points and indices in place, then the strips in plan order.
void buildPlanned(WaterMesh& mesh, std::vector<StripPlan>& plans, const ParallelRunner& parallel) {
    size_t points = mesh.points.size(), indices = mesh.indices.size();
    std::vector<int> grids;
    for (size_t i = 0; i < plans.size(); ++i) {
        StripPlan& p = plans[i];
        if (p.grid != int(i)) continue;
        grids.push_back(int(i));
        p.firstPoint = uint32_t(points);
        p.firstIndex = uint32_t(indices);
        p.farFirstIndex = uint32_t(indices + nearIndexCount(p));
        points += size_t(p.nx + 1) * size_t(p.nz + 1);
        indices += nearIndexCount(p) + farIndexCount(p);
    }
    mesh.points.resize(points);
    mesh.indices.resize(indices);
    runAll(parallel, int(grids.size()), [&](int g) {
        const StripPlan& p = plans[size_t(grids[size_t(g)])];
        Vec3* point = &mesh.points[p.firstPoint];
        for (int r = 0; r <= p.nz; ++r)
            for (int c = 0; c <= p.nx; ++c) {
                float x = mix(p.lo.x, p.hi.x, float(c) / float(p.nx));
                float z = mix(p.lo.y, p.hi.y, float(r) / float(p.nz));
                // Both layers carry the bed height: the surface moves itself to the water level.
                *point++ = {x, pointHeight(x, z, p.kind), z};
            }
        uint32_t stride = uint32_t(p.nx) + 1;
        auto quads = [&](uint32_t* out, int step) {
            for (int r = 0; r + step <= p.nz; r += step)
                for (int c = 0; c + step <= p.nx; c += step) {
                    uint32_t a = p.firstPoint + uint32_t(r) * stride + uint32_t(c);
                    uint32_t b = a + uint32_t(step) * stride, s = uint32_t(step);
                    uint32_t quad[6] = {a, b, a + s, a + s, b, b + s};
                    out = std::copy(quad, quad + 6, out);
                }
        };
        quads(&mesh.indices[p.firstIndex], 1);
        if (p.coarse > 1) quads(&mesh.indices[p.farFirstIndex], p.coarse);
    });
    for (const StripPlan& p : plans) {
        const StripPlan& grid = plans[size_t(p.grid)];
        WaterStrip strip;
        strip.min[0] = p.lo.x;
        strip.min[1] = p.layer == 0 ? bedFloor : surfaceFloor;
        strip.min[2] = p.lo.y;
        strip.max[0] = p.hi.x;
        strip.max[1] = stripTop;
        strip.max[2] = p.hi.y;
        strip.kind = p.kind;
        strip.layer = p.layer;
        strip.firstIndex = grid.firstIndex;
        strip.indexCount = nearIndexCount(grid);
        strip.farFirstIndex = grid.coarse > 1 ? grid.farFirstIndex : grid.firstIndex;
        strip.farIndexCount = grid.coarse > 1 ? farIndexCount(grid) : nearIndexCount(grid);
        mesh.strips.push_back(strip);
    }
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
    Planner planner;
    planner.add(lo, hi, cell, kind, layer);
    buildPlanned(mesh, planner.plans, {});
}

WaterMesh buildWaterMesh(const ParallelRunner& parallel) {
    Planner planner;
    planBasins(planner);
    planInlandPools(planner, parallel);
    planSeaTiles(planner, parallel);
    planOpenOcean(planner);
    WaterMesh mesh;
    buildPlanned(mesh, planner.plans, parallel);
    return mesh;
}

WaterRange waterStripRange(const WaterStrip& strip, Vec3 eye, float detailScale, bool coarseFar) {
    if (!coarseFar) return {strip.firstIndex, strip.indexCount};
    float sum = 0.0f;
    for (int a = 0; a < 3; ++a) {
        float v = (&eye.x)[a];
        float d = std::max({strip.min[a] - v, 0.0f, v - strip.max[a]});
        sum += d * d;
    }
    float reach = waterFarDistance * detailScale;
    if (sum < reach * reach) return {strip.firstIndex, strip.indexCount};
    return {strip.farFirstIndex, strip.farIndexCount};
}

}
