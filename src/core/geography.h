#pragma once
// The island's shape as analytic functions of the map position (x, z), the two
// coarse 62 x 62 maps derived from it (land class and block kind), and the
// fixed structures that change the ground or the water: bridges, harbour
// basins, piers, landing stages and the sea floor.
//
// Every query is a pure function of its arguments and of constant or lazily
// built data; it never fails and takes no lock once the maps exist, so job
// workers may call it. Positions that are not finite or lie far outside the
// world answer as the world's border: sea, city block kind, no structure.
#include <array>
#include <cstdint>
#include <vector>

#include "core/math.h"

namespace dv {

enum class LandClass : std::uint8_t { Land = 0, Coast = 1, Sea = 2 };
enum class BlockKind : std::uint8_t { City = 0, Compound = 1, Hills = 2, Wild = 3 };

// The land and block maps use the 72 m world cells shifted by -7 m: cell (i, j)
// spans x from 72 i - 2239 to 72 i - 2167 (z likewise); index i + 62 j.
constexpr int landGridSize = 62;
constexpr int landGridCells = landGridSize * landGridSize;
constexpr float landCellSize = 72.0f;
constexpr float landGridOrigin = -2239.0f;

// "None" for the height queries that may find nothing; callers test > -999.
constexpr float noHeight = -1000.0f;

// A road bridge or causeway. Its centre line runs along x or along z; the
// deck is level at deckHeight in the middle and ramps down over rampLength
// at both ends.
struct Bridge {
    float x0 = 0, z0 = 0, x1 = 0, z1 = 0;
    float halfWidth = 0;
    float deckHeight = 0;
    float rampLength = 0;

    // Deck height at the given distance along the centre line.
    float deckProfile(float along) const;
};

// Half the width of the sidewalk band beside the roadway that still counts as deck (m).
constexpr float bridgeSidewalk = 2.85f;

inline constexpr std::array<Bridge, 6> bridgeTable{{
    {1196, -1008, 1505, -1008, 7, 4.2f, 62},
    {1196, -288, 1505, -288, 7, 9, 110},
    {1196, 288, 1505, 288, 7, 4.2f, 62},
    {864, 858, 864, 1206, 7, 2.6f, 46},
    {962, 1440, 1352, 1440, 6, 2.6f, 46},
    {-1080, 712, -1080, 1224, 7, 9, 110},
}};

// A round harbour basin; the square of +-72 m around its centre is kept free
// of city blocks and has its own floor and water.
struct HarbourBasin {
    float x = 0, z = 0;
    float radius = 0;
    float depth = 0;
};

constexpr float basinHalfSquare = 72.0f;

inline constexpr std::array<HarbourBasin, 2> harbourBasinTable{{
    {216, 216, 67, 8.4f},
    {-288, 288, 54, 5.8f},
}};

// A rectangular deck above the water: a pier (ramping up over its first 10 m
// from minZ) or a landing stage (level).
struct PierDeck {
    float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
    float deckHeight = 0;
};

inline constexpr std::array<PierDeck, 6> pierTable{{
    {-66, 566, -58, 708, 0.62f},
    {-369, 1004, -351, 1168, 0.72f},
    {771, 1800, 783, 1871, 0.72f},
    {805, 1800, 817, 1865, 0.72f},
    {-573, 1937, -563, 1993, 0.72f},
    {-430, 1586, -422, 1629, 0.72f},
}};

inline constexpr std::array<PierDeck, 3> landingStageTable{{
    {-381, 1055, -368, 1064, 0.72f},
    {-352, 1100, -339, 1107, 0.72f},
    {-381, 1120, -368, 1127, 0.72f},
}};

// Signed horizontal distance to the coastline in metres, negative on land.
float coastDistance(float x, float z);
inline float coastDistance(Vec3 p) { return coastDistance(p.x, p.z); }

// Signed distance to the outline of the Amber Port district, negative inside.
float amberPortDistance(float x, float z);

// Computes the land-class map afresh (3844 x 169 coast distances); the queries
// below read a copy built once on first use.
std::vector<LandClass> buildLandGrid();
// Computes the block-kind map afresh from the land map.
std::vector<BlockKind> buildBlockGrid();

// The cell (i, j) of a map position in the shifted grid; false when the
// position is outside the 62 x 62 cells or not finite.
bool landCellIndex(float x, float z, int& i, int& j);

LandClass landCellAt(Vec3 p);
LandClass landCellOf(int i, int j);
BlockKind blockKindAt(Vec3 p);
BlockKind blockKindOfCell(int i, int j);

bool onSentinelIsland(float x, float z);
bool outsideSentinelCompound(float x, float z);

// Land cell, not on Sentinel Island, not in a basin square, not wild country.
bool isCityGround(Vec3 p);
// A sea cell, or a coast cell on the water side of the coastline.
bool isSeaAt(Vec3 p);
// Not a land cell, or in a basin square, or inland water.
bool isWaterArea(Vec3 p);
// Swamp water of the wild country: terrain below -0.424 with no bridge deck over it.
bool isInlandWater(Vec3 p);

// How far a point at sea lies beyond the open-sea limit (positive beyond);
// noHeight on land.
float seaLimitDistance(Vec3 p);

// Index of the first bridge whose deck (widened by margin) holds the point
// horizontally, -1 when none.
int onBridge(Vec3 p, float margin);
// Deck height of the first bridge under the point that counts (the point is
// above deck - 1.6 m), noHeight when none.
float bridgeDeckHeight(Vec3 p);

// Index of the harbour basin whose square holds the point, -1 when none.
int inBasinSquare(Vec3 p);
// Floor of the harbour basin on the point's side of the map (west or east).
float basinFloorHeight(Vec3 p);
// Top of a landing stage or pier under the point that counts, else bridgeDeckHeight.
float structureTopAt(Vec3 p);
// Sea floor, deepening away from the coast down to -28 m.
float seaFloorHeight(Vec3 p);

}
