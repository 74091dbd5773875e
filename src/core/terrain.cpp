#include "core/terrain.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "core/geography.h"
#include "core/roads.h"

namespace dv {

namespace {

float sm01(float v) { return smoothstep(0.0f, 1.0f, v); }

struct Bump {
    Vec2 centre;
    Vec2 radii;
    float height = 0;
};

// The hills of Sentinel Island, summed in this order.
constexpr std::array<Bump, 13> sentinelBumps{{
    {{453, 1830}, {103, 111}, 16},
    {{409, 1674}, {120, 100}, 24},
    {{258, 1895}, {91, 69}, 13},
    {{591, 1814}, {141, 82}, 19},
    {{-327, 1801}, {58, 91}, 10},
    {{128, 1960}, {106, 64}, 14},
    {{1010, 1775}, {121, 38}, 5},
    {{-531, 1818}, {92, 52}, 24},
    {{-444, 1911}, {94, 51}, 7},
    {{1119, 1840}, {69, 49}, 16},
    {{-477, 1541}, {111, 71}, 27},
    {{-337, 1634}, {76, 118}, 16},
    {{171, 1485}, {106, 60}, 20},
}};


// The wild relief is cached in a grid of 4 m spacing from (-2232, -2232).
constexpr int wildColumns = 440;
constexpr int wildRows = 1118;
constexpr float wildSpacing = 4.0f;
constexpr float wildOrigin = -2232.0f;
// East of this the wild country's relief is not drawn from the grid.
constexpr float wildEastLimit = -480.0f;

float sentinelHeight(float x, float z) {
    float h = 0;
    for (const Bump& b : sentinelBumps) h += hillBump({x, z}, b.centre, b.radii, b.height);
    // Along the west channel the ground follows a gentle 2 to 6 m profile,
    // blending into the hills between 9 and 30 m from the line.
    if (x > -498 && x < -312 && z > 1512 && z < 1898) {
        float f = sm01((channelDistance(x, z) - 9.0f) / 21.0f);
        h = (4.0f + 2.0f * std::cos(0.012f * (z - 1600.0f))) * (1.0f - f) + f * h;
    }
    // A flat disc at the lighthouse party place.
    float disc = std::hypot(x - 975.0f, z - 1745.0f);
    if (disc < 33.0f) {
        float g = sm01((disc - 18.0f) / 15.0f);
        h = 0.28f * (1.0f - g) + g * h;
    }
    // The airstrip runway and two more strips are levelled to 0.
    if (x >= 480 && x <= 1139) h *= sm01((std::fabs(z - 1668.0f) - 35.0f) / 11.0f);
    if (x >= -164 && x <= 843) h *= sm01((std::fabs(z - 1702.0f) - 20.0f) / 14.0f);
    if (x > -614 && x < -239) h *= sm01((std::fabs(z - 1875.0f) - 16.6f) / 11.0f);
    // Hills fade out to 0 at the coast over the last 52 m.
    h *= sm01(-coastDistance(x, z) / 52.0f);
    // The shipyard stands on a level plateau.
    if (x > -427 && x < -381 && z > 1552 && z < 1594) {
        float l = sm01((std::hypot(x + 404.0f, z - 1573.0f) - 11.0f) / 10.0f);
        return l * h + (1.0f - l) * 2.9f;
    }
    return h;
}

float wildNodeHeight(int c, int r) {
    float x = wildOrigin + wildSpacing * float(c);
    float z = wildOrigin + wildSpacing * float(r);
    if (coastDistance(x, z) > -2.0f || wildEdgeFade(x, z) <= 0.0f) return 0.0f;
    return wildTerrainHeight(x, z);
}

const std::vector<float>& wildGrid() {
    static const std::vector<float> grid = [] {
        std::vector<float> g(size_t(wildColumns) * wildRows);
        for (int r = 0; r < wildRows; ++r) {
            for (int c = 0; c < wildColumns; ++c) g[size_t(r) * wildColumns + size_t(c)] = wildNodeHeight(c, r);
        }
        return g;
    }();
    return grid;
}

float wildLookup(float x, float z) {
    const std::vector<float>& g = wildGrid();
    float fx = (x - wildOrigin) / wildSpacing;
    float fz = (z - wildOrigin) / wildSpacing;
    // Callers are inside a wild cell, so both are finite and near the grid.
    int c = clamp(int(fx), 0, wildColumns - 2);
    int r = clamp(int(fz), 0, wildRows - 2);
    float tx = clamp(fx - float(c), 0.0f, 1.0f);
    float tz = clamp(fz - float(r), 0.0f, 1.0f);
    auto at = [&](int cc, int rr) { return g[size_t(rr) * wildColumns + size_t(cc)]; };
    float north = tx * at(c + 1, r + 1) + (1 - tx) * at(c, r + 1);
    float south = tx * at(c + 1, r) + (1 - tx) * at(c, r);
    float h = north * tz + south * (1 - tz);
    // The road surface is blended in finer than the grid resolves.
    float along = 0;
    float w = evergladesRoadNearest(x, z, along);
    if (w < 8.2f) {
        float a = sm01((w - 5.7f) / 2.5f);
        h = evergladesRoadHeight(along) * (1.0f - a) + a * h;
    }
    return h;
}

// Distance from (a, b) to the square of shifted block cell (i, j).
float cellSquareDistance(float a, float b, int i, int j) {
    float x0 = landCellSize * float(i);
    float z0 = landCellSize * float(j);
    float dx = std::max({x0 - a, 0.0f, a - (x0 + landCellSize)});
    float dz = std::max({z0 - b, 0.0f, b - (z0 + landCellSize)});
    return std::sqrt(dx * dx + dz * dz);
}

bool wildCell(int i, int j) {
    return i >= 0 && j >= 0 && i < landGridSize && j < landGridSize && blockKindOfCell(i, j) == BlockKind::Wild;
}

}

float hillBump(Vec2 p, Vec2 centre, Vec2 radii, float height) {
    float a = (p.x - centre.x) / radii.x;
    float b = (p.y - centre.y) / radii.y;
    float e = std::sqrt(a * a + b * b);
    return height * (1.0f - sm01((e - 0.04f) / 0.96f));
}

float terrainHeight(float x, float z) {
    // The airport field is flat.
    if (x >= -980 && x <= 560 && z >= -1820 && z <= -1580) return 0.0f;
    if (onSentinelIsland(x, z)) return sentinelHeight(x, z);
    BlockKind kind = blockKindAt({x, 0.0f, z});
    if (kind == BlockKind::Hills) return hillCellHeight(x, z);
    if (kind == BlockKind::Wild && x < wildEastLimit) return wildLookup(x, z);
    return 0.0f;
}

Vec3 terrainNormal(float x, float z) {
    return normalize(Vec3{terrainHeight(x - 1, z) - terrainHeight(x + 1, z), 2.0f,
                          terrainHeight(x, z - 1) - terrainHeight(x, z + 1)});
}

float hillCellHeight(float x, float z) {
    float ax = x - landGridOrigin;
    float az = z - landGridOrigin;
    float u = ax - landCellSize * std::floor(ax / landCellSize);
    float v = az - landCellSize * std::floor(az / landCellSize);
    // Only the middle of the cell rises; 16 m along every edge stay flat.
    float f = sm01((u - 16.0f) / 14.0f) * sm01((72.0f - u - 16.0f) / 14.0f) * sm01((v - 16.0f) / 14.0f) *
              sm01((72.0f - v - 16.0f) / 14.0f);
    if (f <= 0) return 0.0f;
    float shape = 0.45f * std::sin(x / 23.0f + 1.7f) * std::sin(z / 19.0f - 0.6f) + 0.55f +
                  0.25f * std::sin(x / 9.0f + z / 13.0f);
    return 1.1f * f * std::max(0.0f, shape);
}

float wildTerrainHeight(float x, float z) {
    float relief = 0;
    float fade = wildEdgeFade(x, z);
    if (fade > 0) {
        float h = sm01((std::sin(x / 131.0f + 0.9f) * std::sin(z / 113.0f - 0.3f) - 0.55f) / 0.3f);
        float l = 0.55f * std::sin(x / 47.0f + 1.3f) * std::sin(z / 39.0f + 0.4f) +
                  0.3f * std::sin(x / 17.0f - z / 23.0f);
        float t = (l + 0.15f * std::sin(x / 7.3f + z / 9.1f)) * 0.34f - 0.44f + 0.85f * h;
        relief = (t - 2.1f * wildChannelDepth(x, z)) * fade;
    }
    float along = 0;
    float f = evergladesRoadNearest(x, z, along);
    if (f > 14.2f) return relief;
    float l = sm01((f - 6.2f) * 0.125f);
    return evergladesRoadHeight(along) * (1.0f - l) + l * relief;
}

float wildChannelDepth(float x, float z) {
    // Each channel is 1 on its bed and falls to 0 across its banks.
    auto profile = [](float offset, float halfWidth, float bank) {
        return 1.0f - sm01((std::fabs(offset) - halfWidth) / bank);
    };
    float creekSouth = 140.0f * std::sin(x / 260.0f) - 150.0f + 40.0f * std::sin(x / 71.0f + 1.0f);
    float creekWest = 110.0f * std::sin(z / 230.0f + 0.5f) - 1760.0f + 30.0f * std::sin(z / 63.0f);
    float creekNorth = 90.0f * std::sin(x / 200.0f + 2.0f) + 950.0f;
    // The two straight canals are dug deeper than the creeks; the one along z
    // ends south of z = 1400.
    float canalAlongX = 1.25f * profile(z + 760.0f, 5.5f, 2.0f);
    float canalAlongZ = 1.25f * profile(x + 1500.0f, 5.5f, 2.0f) * sm01((1400.0f - z) / 100.0f);
    return std::max({profile(z - creekSouth, 10.0f, 16.0f), profile(x - creekWest, 9.0f, 13.0f),
                     profile(z - creekNorth, 12.0f, 18.0f), canalAlongX, canalAlongZ, 0.0f});
}

float wildEdgeFade(float x, float z) {
    float a = x - landGridOrigin;
    float b = z - landGridOrigin;
    int i = 0;
    int j = 0;
    if (!landCellIndex(x, z, i, j) || !wildCell(i, j)) return 0.0f;
    float h = 60.0f;
    for (int dj = -1; dj <= 1; ++dj) {
        for (int di = -1; di <= 1; ++di) {
            if ((di == 0 && dj == 0) || wildCell(i + di, j + dj)) continue;
            h = std::min(h, cellSquareDistance(a, b, i + di, j + dj));
        }
    }
    return sm01(h / 60.0f);
}

float channelDistance(float x, float z) {
    Vec2 p{x, z};
    float best = 1e9f;
    for (size_t i = 0; i + 1 < westChannelLine.size(); ++i) {
        best = std::min(best, segmentDistance(p, westChannelLine[i], westChannelLine[i + 1]));
    }
    return best;
}

}
