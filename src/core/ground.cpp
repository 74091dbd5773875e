#include "core/ground.h"

#include <algorithm>
#include <cmath>

#include "core/geography.h"
#include "core/terrain.h"
#include "gameplay/sequence_paths.h"

namespace dv {

namespace {

// Three paved pads on Sentinel Island stand a little above the strips that the
// relief flattens under them.
float padHeight(float x, float z) {
    if ((x >= 504 && x <= 1119 && std::fabs(z - 1668.0f) <= 23.0f) ||
        (x >= -148 && x <= 827 && std::fabs(z - 1702.0f) <= 8.0f)) {
        return 0.16f;
    }
    if (x >= -600 && x <= -253 && std::fabs(z - 1875.0f) <= 4.6f) return 0.14f;
    return noHeight;
}

// City ground: raised 58 m blocks at 0.14 m in each 72 m cell, 14 m streets at 0.
float cityHeight(float x, float z) {
    float ax = x + 2232.0f;
    float az = z + 2232.0f;
    float u = ax - 72.0f * std::floor(ax / 72.0f);
    float v = az - 72.0f * std::floor(az / 72.0f);
    return (u >= 7 && u <= 65 && v >= 7 && v <= 65) ? 0.14f : 0.0f;
}

bool flatBlockKind(BlockKind kind) { return kind == BlockKind::City || kind == BlockKind::Compound; }

}

float boardingStairHeight(Vec3 p) {
    if (p.y > 5.6f) return noHeight;
    // The stairs stand 15 m toward -z of where the airliner parks, on its east side.
    for (Vec3 a : airports) {
        float east = p.x - a.x;
        if (std::fabs(p.z - (a.z - 15.0f)) > 1.02f || east < 2.8f || east > 10.65f) continue;
        float h = airlinerDoorHeight * (1.0f - smoothstep(0.0f, 1.0f, (east - 3.05f) / 7.6f));
        if (p.y >= h - 0.49f) return h;
    }
    return noHeight;
}

float groundHeight(Vec3 p) {
    LandClass land = landCellAt(p);
    float deck = bridgeDeckHeight(p);
    if (deck > -999.0f && land == LandClass::Land && inBasinSquare(p) < 0) {
        if (flatBlockKind(blockKindAt(p))) return std::max(0.0f, deck);
        return std::max(terrainHeight(p.x, p.z), deck);
    }
    float top = structureTopAt(p);
    if (top > -999.0f && (deck <= -999.0f || land != LandClass::Land)) return top;
    float stairs = boardingStairHeight(p);
    if (stairs > 0) return stairs;
    float pad = padHeight(p.x, p.z);
    if (pad > -999.0f) return pad;
    if (onSentinelIsland(p.x, p.z)) {
        if (land == LandClass::Sea) return seaFloorHeight(p);
        float h = terrainHeight(p.x, p.z);
        if (land == LandClass::Land || h > 0) return h;
    } else if (land == LandClass::Land) {
        if (inBasinSquare(p) >= 0) return basinFloorHeight(p);
        if (flatBlockKind(blockKindAt(p))) return cityHeight(p.x, p.z);
        return terrainHeight(p.x, p.z);
    } else if (land == LandClass::Sea) {
        return seaFloorHeight(p);
    }
    // A coast cell: never above the water's edge.
    return std::min(seaFloorHeight(p), 0.0f);
}

}
