/*
 * Models the coastline as signed distances, negative on land and positive at sea, built from
 * ellipses, rounded boxes, wavy circles and wavy half-planes. min joins shapes and max intersects
 * them or cuts holes. coastDistance combines the shapes; buildLandGrid samples it into a cached
 * grid of Land, Sea and Coast cells, and buildBlockGrid then gives each cell a block kind. Point
 * queries map a position to its cell and add exact distances, bridge decks, basins and piers where
 * needed.
 */
#include "core/geography.h"

#include <algorithm>
#include <cmath>

#include "core/terrain.h"

namespace dv {

namespace {

// Smoothstep of a value clamped to 0..1.
float sm01(float v) { return smoothstep(0.0f, 1.0f, v); }

// Approximate signed distance to an axis-aligned ellipse.
float ellipseDistance(float x, float z, float cx, float cz, float rx, float rz) {
    float a = (x - cx) / rx;
    float b = (z - cz) / rz;
    // Scaled by the smaller radius, so the value is exact for circles and approximate for
    // stretched ellipses; at the centre of a 183 x 164 ellipse it gives -164.
    return (std::sqrt(a * a + b * b) - 1.0f) * std::min(rx, rz);
}

// Signed distance to a rectangle with rounded corners.
float roundedBoxDistance(float x, float z, float cx, float cz, float hx, float hz, float r) {
    float qx = std::fabs(x - cx) - hx;
    float qz = std::fabs(z - cz) - hz;
    float ox = std::max(qx, 0.0f);
    float oz = std::max(qz, 0.0f);
    // Inside the box, this is minus the distance to the nearest side; subtracting r rounds the
    // corners and grows the box by r. At the centre of a 246 x 121 box with r 53, it gives -121 -
    // 53 = -174.
    return std::sqrt(ox * ox + oz * oz) + std::min(std::max(qx, qz), 0.0f) - r;
}

float mainlandDistance(float x, float z) {
    float ax = std::fabs(x);
    // e measures the distance from |x| = 930 in units of 200 m, so the exp term is a bump of up to
    // 330 m centred there, on both sides of x = 0.
    float e = (ax - 930.0f) / 200.0f;
    float north = 576.0f + 330.0f * std::exp(-e * e) + 40.0f * std::sin(x / 97.0f) * sm01((ax - 450.0f) / 170.0f) +
                  820.0f * sm01((x + 1150.0f) / -500.0f) + 60.0f * std::sin(x / 130.0f) * sm01((x + 1150.0f) / -250.0f);
    float d1 = z - north;
    float d2 = 35.0f * std::sin(x / 210.0f + 0.7f) - 1985.0f + 18.0f * std::sin(x / 77.0f) - z;
    float d3 = 30.0f * std::sin(z / 180.0f + 0.3f) - 2015.0f + 15.0f * std::sin(z / 61.0f) - x;
    float d4 = x - (22.0f * std::sin(z / 150.0f + 1.1f) + 1236.0f + 10.0f * std::sin(z / 53.0f));
    // The mainland is the intersection of four wavy half-planes: d1 is positive past the upper z
    // edge, d2 below about z = -1985, d3 below about x = -2015 and d4 above about x = 1236.
    return std::max(std::max(d1, d2), std::max(d3, d4));
}

float barrierIslandDistance(float x, float z) {
    float west = 16.0f * std::sin(z / 190.0f + 0.4f) + 1476.0f - x;
    float east = x - (26.0f * std::sin(z / 260.0f + 1.0f) + 1842.0f + 9.0f * std::sin(z / 71.0f));
    float south = -1930.0f - z;
    float north = z - (430.0f - 60.0f * sm01((x - 1600.0f) / 200.0f));
    return std::max(std::max(west, east), std::max(south, north));
}

// A round island whose shore waves with the angle around its centre.
float wavyIslandDistance(float x, float z, float cx, float cz, float amplitude, float lobes, float phase,
                         float radius) {
    float theta = std::atan2(z - cz, x - cx);
    // The shore swings around the mean radius by the amplitude: amplitude 14 and radius 172 put
    // the shore between 158 and 186 m out, with one bulge per lobe.
    return std::hypot(x - cx, z - cz) - (amplitude * std::sin(lobes * theta + phase) + radius);
}

bool inside(float v, float lo, float hi) { return lo < v && v < hi; }

float sentinelDistance(float x, float z) {
    float s = roundedBoxDistance(x, z, 0, 1700, 246, 121, 53);
    // Each extra ellipse is evaluated only inside its bounding rectangle, where min adds it to the
    // land.
    if (inside(x, -210, 580) && inside(z, 1600, 1990)) {
        s = std::min({s, ellipseDistance(x, z, 377, 1778, 183, 164), ellipseDistance(x, z, 96, 1838, 292, 130),
                      ellipseDistance(x, z, 475, 1669, 105, 57)});
    }
    if (inside(x, -278, 756) && z > 1678) {
        s = std::min({s, ellipseDistance(x, z, 568, 1835, 177, 155), ellipseDistance(x, z, -18, 1900, 258, 152)});
    }
    if (inside(x, -394, -146) && inside(z, 1630, 1930)) s = std::min(s, ellipseDistance(x, z, -269, 1776, 119, 143));
    if (inside(x, -671, -183) && inside(z, 1654, 1990)) s = std::min(s, ellipseDistance(x, z, -427, 1830, 238, 151));
    // Three lobes join the south-west, then three lagoons are cut out of
    // everything built so far.
    if (inside(x, -667, 372) && inside(z, 1436, 1721)) {
        float lagoons = std::min({ellipseDistance(x, z, -108, 1476, 159, 65), ellipseDistance(x, z, -469, 1628, 72, 40),
                                  ellipseDistance(x, z, -574, 1646, 124, 28)});
        float lobes = std::min({s, ellipseDistance(x, z, -426, 1568, 226, 115), ellipseDistance(x, z, 171, 1537, 181, 91),
                                ellipseDistance(x, z, -362, 1670, 72, 98)});
        // max(-lagoons, lobes) cuts the lagoons out: inside a lagoon, -lagoons is positive, so the
        // point becomes sea even where earlier shapes made land.
        s = std::max(-lagoons, lobes);
    }
    if (inside(x, 395, 1225) && inside(z, 1540, 1850)) {
        s = std::min({s, ellipseDistance(x, z, 838, 1690, 380, 130), ellipseDistance(x, z, 572, 1691, 197, 100)});
    }
    if (inside(x, 893, 1246) && inside(z, 1695, 1910)) s = std::min(s, ellipseDistance(x, z, 1073, 1798, 158, 105));
    return s;
}

// Land shapes end 2062 m from the centre on either axis.
constexpr float landLimit = 2062.0f;
// What a position that is not finite answers: far out at sea.
constexpr float farOutAtSea = 1.0e9f;

const std::vector<LandClass>& landMap() {
    // Built on the first call and kept for the program's life; the function-local static builds it
    // once, even with concurrent first callers.
    static const std::vector<LandClass> map = buildLandGrid();
    return map;
}

const std::vector<BlockKind>& blockMap() {
    static const std::vector<BlockKind> map = buildBlockGrid();
    return map;
}

bool inBox(const PierDeck& d, Vec3 p) { return p.x >= d.minX && p.x <= d.maxX && p.z >= d.minZ && p.z <= d.maxZ; }

// Position of p relative to a bridge's centre line.
struct BridgeFrame {
    float along = 0;
    float lateral = 0;
    float length = 0;
};

BridgeFrame bridgeFrame(const Bridge& b, Vec3 p) {
    // The bridge runs along its longer axis: along is measured from (x0, z0) on that axis, and
    // lateral is the offset on the other axis.
    if (std::fabs(b.x1 - b.x0) > std::fabs(b.z1 - b.z0)) return {p.x - b.x0, p.z - b.z0, b.x1 - b.x0};
    return {p.z - b.z0, p.x - b.x0, b.z1 - b.z0};
}

}

float coastDistance(float x, float z) {
    if (!std::isfinite(x) || !std::isfinite(z)) return farOutAtSea;
    float land = std::min({mainlandDistance(x, z), barrierIslandDistance(x, z),
                           wavyIslandDistance(x, z, 870, 1330, 14, 3, 0, 172),
                           wavyIslandDistance(x, z, 1452, 1488, 10, 4, 1, 138), sentinelDistance(x, z),
                           roundedBoxDistance(x, z, -378, 754, 158, 217, 60), amberPortDistance(x, z)});
    // The marina: a round basin of sea cut out of the land.
    float marina = 95.0f - std::hypot(x - 1250.0f, z + 650.0f);
    // The outer max makes everything more than 2062 m out on either axis sea. The marina term is
    // positive within 95 m of (1250, -650), so that circle is sea whatever shapes lie under it.
    return std::max(std::max(std::fabs(x), std::fabs(z)) - landLimit, std::max(marina, land));
}

float amberPortDistance(float x, float z) {
    float b = roundedBoxDistance(x, z, -1390, 1775, 480, 210, 60);
    float c = roundedBoxDistance(x, z, -1150, 1430, 240, 190, 60);
    // Smooth union of the harbour front and the town behind it.
    float h = clamp(0.5f + 0.5f * (c - b) / 45.0f, 0.0f, 1.0f);
    // When c exceeds b by 45 m or more, h is 1 and the result is b; when b exceeds c by 45 m, the
    // result is c. Between, the last term deepens the join by up to 11.25 m at h = 0.5.
    float joined = h * b + (1.0f - h) * c - 45.0f * h * (1.0f - h);
    return joined + 3.5f * std::sin(z / 97.0f + x / 61.0f) + 2.5f * std::sin(z / 43.0f - x / 71.0f);
}

std::vector<LandClass> buildLandGrid() {
    std::vector<LandClass> map(landGridCells);
    for (int j = 0; j < landGridSize; ++j) {
        for (int i = 0; i < landGridSize; ++i) {
            float x0 = landCellSize * float(i) + landGridOrigin;
            float z0 = landCellSize * float(j) + landGridOrigin;
            float lo = 1e30f;
            float hi = -1e30f;
            // Samples 13 x 13 points, 6 m apart, spanning 72 m from the cell corner and including
            // the far edge.
            for (int l = 0; l <= 12; ++l) {
                for (int k = 0; k <= 12; ++k) {
                    float d = coastDistance(x0 + 6.0f * float(k), z0 + 6.0f * float(l));
                    lo = std::min(lo, d);
                    hi = std::max(hi, d);
                }
            }
            // Land needs every sample more than 5 m inland, and Sea needs every sample more than 2
            // m out; a cell with samples at -10 and 0 is Coast.
            LandClass c = hi < -5.0f ? LandClass::Land : (lo > 2.0f ? LandClass::Sea : LandClass::Coast);
            map[size_t(i + landGridSize * j)] = c;
        }
    }
    return map;
}

namespace {

BlockKind landBlockKind(int i, int j) {
    // The reference corner lies 7 m off the shifted cell's own corner, on the
    // unshifted 72 m grid of the city blocks.
    float cx = 72.0f * float(i) - 2232.0f;
    float cz = 72.0f * float(j) - 2232.0f;
    float ex = cx + 36.0f;
    float ez = cz + 36.0f;
    // Tests run in order and the first match wins, so basin squares stay City before the island,
    // hill and wild rules are reached.
    if (inBasinSquare({cx + 0.1f, 0.0f, cz + 0.1f}) >= 0) return BlockKind::City;
    if (onSentinelIsland(ex, ez)) return outsideSentinelCompound(ex, ez) ? BlockKind::Hills : BlockKind::Compound;
    if (i >= 44 && i <= 46 && j >= 12 && j <= 14) return BlockKind::Compound;
    if (ex > -2000 && ex < -780 && ez > 1110 && ez < 2070 && amberPortDistance(ex, ez) < 0) return BlockKind::City;
    if (i >= 15 && i <= 46 && j >= 15 && j <= 46 && cz < 576) return BlockKind::City;
    float wildEdge = 60.0f * std::sin(ez / 310.0f + 0.8f) - 1395.0f + 25.0f * std::sin(ez / 97.0f);
    if (ex < wildEdge || (ex < -560 && ez > 716)) return BlockKind::Wild;
    if (j <= 12 && cx < 1100) return BlockKind::Hills;
    // A fixed pattern picks some cells of rows 13 and 14 as Hills: i 3, j 13 gives 60, which is
    // divisible by 5, while i 1, j 13 gives 46.
    if ((j == 13 || j == 14) && cx < 1100 && (7 * i + 3 * j) % 5 == 0) return BlockKind::Hills;
    return BlockKind::City;
}

}

std::vector<BlockKind> buildBlockGrid() {
    std::vector<BlockKind> map(landGridCells, BlockKind::City);
    for (int j = 0; j < landGridSize; ++j) {
        for (int i = 0; i < landGridSize; ++i) {
            BlockKind kind = BlockKind::City;
            // landCellOf reads the land grid, which is built on its first use, so the land grid is
            // complete before any block is classified.
            LandClass land = landCellOf(i, j);
            if (land == LandClass::Coast) {
                float px = 72.0f * float(i) - 2232.0f + 29.0f;
                float pz = 72.0f * float(j) - 2232.0f + 29.0f;
                if (onSentinelIsland(px, pz) && outsideSentinelCompound(px, pz)) kind = BlockKind::Hills;
            } else if (land == LandClass::Land) {
                kind = landBlockKind(i, j);
            }
            map[size_t(i + landGridSize * j)] = kind;
        }
    }
    return map;
}

bool landCellIndex(float x, float z, int& i, int& j) {
    float fi = std::floor((x - landGridOrigin) / landCellSize);
    float fj = std::floor((z - landGridOrigin) / landCellSize);
    // Written so that NaN fails too; the float is in range before it becomes an int.
    if (!(fi >= 0.0f && fi < float(landGridSize) && fj >= 0.0f && fj < float(landGridSize))) return false;
    i = int(fi);
    j = int(fj);
    return true;
}

LandClass landCellOf(int i, int j) {
    if (i < 0 || j < 0 || i >= landGridSize || j >= landGridSize) return LandClass::Sea;
    return landMap()[size_t(i + landGridSize * j)];
}

LandClass landCellAt(Vec3 p) {
    int i = 0;
    int j = 0;
    return landCellIndex(p.x, p.z, i, j) ? landCellOf(i, j) : LandClass::Sea;
}

BlockKind blockKindOfCell(int i, int j) {
    if (i < 0 || j < 0 || i >= landGridSize || j >= landGridSize) return BlockKind::City;
    return blockMap()[size_t(i + landGridSize * j)];
}

BlockKind blockKindAt(Vec3 p) {
    int i = 0;
    int j = 0;
    return landCellIndex(p.x, p.z, i, j) ? blockKindOfCell(i, j) : BlockKind::City;
}

bool onSentinelIsland(float x, float z) {
    return x > -682 && x < 1254 && z < 2062 && (z > 1517 || (x < 372 && z > 1434));
}

bool outsideSentinelCompound(float x, float z) { return x > 253 || x < -290 || z > 1830 || z < 1542; }

bool isCityGround(Vec3 p) {
    return landCellAt(p) == LandClass::Land && !onSentinelIsland(p.x, p.z) && inBasinSquare(p) < 0 &&
           blockKindAt(p) != BlockKind::Wild;
}

bool isSeaAt(Vec3 p) {
    LandClass c = landCellAt(p);
    // A Coast cell is settled by the exact distance, and a point on the shoreline (distance 0)
    // counts as sea.
    return c == LandClass::Sea || (c == LandClass::Coast && coastDistance(p) >= 0);
}

bool isWaterArea(Vec3 p) { return landCellAt(p) != LandClass::Land || inBasinSquare(p) >= 0 || isInlandWater(p); }

bool isInlandWater(Vec3 p) {
    // Wild land below terrain height -0.424 is inland water unless a bridge deck covers the point;
    // without a deck, the deck query answers below -999.
    return landCellAt(p) == LandClass::Land && blockKindAt(p) == BlockKind::Wild && terrainHeight(p.x, p.z) < -0.424f &&
           bridgeDeckHeight(p) < -999.0f;
}

float seaLimitDistance(Vec3 p) {
    LandClass c = landCellAt(p);
    if (c == LandClass::Land) return noHeight;
    float d = coastDistance(p);
    if (c == LandClass::Coast && d < 0) return noHeight;
    // Open sea begins 420 m out from the coast, or 30 m past the land shapes' limit.
    return std::max(std::max(std::fabs(p.x), std::fabs(p.z)) - (landLimit + 30.0f), d - 420.0f);
}

float Bridge::deckProfile(float along) const {
    float total = (x1 - x0) + (z1 - z0);
    // For a bridge along one axis, total is its length. The deck rises from 0 at each end to full
    // height rampLength in; a bridge with 40 m ramps is at half height 20 m from either end.
    return deckHeight * sm01(std::min(along, total - along) / rampLength);
}

int onBridge(Vec3 p, float margin) {
    // The first bridge in table order that contains the point, with the bounds widened by margin
    // on every side, wins.
    for (size_t n = 0; n < bridgeTable.size(); ++n) {
        const Bridge& b = bridgeTable[n];
        BridgeFrame f = bridgeFrame(b, p);
        if (f.along >= -margin && f.along <= f.length + margin &&
            std::fabs(f.lateral) <= b.halfWidth + bridgeSidewalk + margin) {
            return int(n);
        }
    }
    return -1;
}

float bridgeDeckHeight(Vec3 p) {
    for (const Bridge& b : bridgeTable) {
        BridgeFrame f = bridgeFrame(b, p);
        if (f.along < 0 || f.along > f.length || std::fabs(f.lateral) > b.halfWidth + bridgeSidewalk) continue;
        float deck = b.deckProfile(f.along);
        // A point well below the deck (under the bridge) sees the ground, not the deck.
        if (p.y > deck - 1.6f) return deck;
    }
    return noHeight;
}

int inBasinSquare(Vec3 p) {
    for (size_t n = 0; n < harbourBasinTable.size(); ++n) {
        const HarbourBasin& b = harbourBasinTable[n];
        float dx = p.x - b.x;
        float dz = p.z - b.z;
        // The squares are half-open, so a point on a shared edge belongs to one basin only.
        if (dx >= -basinHalfSquare && dx < basinHalfSquare && dz >= -basinHalfSquare && dz < basinHalfSquare) {
            return int(n);
        }
    }
    return -1;
}

float basinFloorHeight(Vec3 p) {
    const HarbourBasin& b = p.x < 0 ? harbourBasinTable[1] : harbourBasinTable[0];
    float d = std::hypot(p.x - b.x, p.z - b.z);
    float t = clamp((d - 0.57f * b.radius) / (0.43f * b.radius), 0.0f, 1.0f);
    // The floor is flat at -depth out to 57% of the radius and rises smoothly to 0 at the rim; at
    // 78.5% of the radius t is 0.5, and the floor is at half depth.
    return -b.depth * (1.0f - sm01(t));
}

float structureTopAt(Vec3 p) {
    // Landing stages are checked before piers, and piers before bridges; the first match wins.
    for (const PierDeck& s : landingStageTable) {
        if (inBox(s, p) && p.y > s.deckHeight - 1.6f) return s.deckHeight;
    }
    for (const PierDeck& s : pierTable) {
        // Piers ramp up from the shore over their first 10 m.
        if (inBox(s, p) && p.y > s.deckHeight - 1.6f) return s.deckHeight * std::min((p.z - s.minZ) / 10.0f, 1.0f);
    }
    return bridgeDeckHeight(p);
}

float seaFloorHeight(Vec3 p) {
    float d = landCellAt(p) != LandClass::Land ? std::max(coastDistance(p), 0.0f) : 0.0f;
    // Depth grows with distance from the coast and is capped at 28 m, reached about 122 m out: 100
    // m out gives (0.118 + 0.092) * 100 = 21 m. Land cells, and Coast points on land, give 0.
    return -std::min(28.0f, (0.118f + 0.00092f * d) * d);
}

}
