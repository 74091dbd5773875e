/*
 * Scans rows of test points from high z downward for the first row where the beach strip passes,
 * then builds the sign at that z. The sign is one cube for each set cell of each glyph, plus one
 * wall-collider slab per glyph. findBeachSignZ takes the strip test as a parameter, so the same
 * scan runs against any predicate. beachSignZ binds the scan to isBeachStrip, and
 * buildBeachLetterSign calls beachSignZ once per build.
 */
#include "world/beach_sign.h"

#include <iterator>

#include "core/geography.h"
#include "world/letter_glyphs.h"
#include "world/world_build.h"

namespace dv {

namespace {

constexpr float scanFirstZ = 470, scanLimitZ = 300, scanStep = 2;
constexpr float sampleFirstX = 1515, sampleLastX = 1595, sampleStep = 5;
constexpr float stripDepth = 6;
constexpr float fallbackZ = 420;

constexpr float firstColumnX = 1520;
constexpr float glyphAdvance = 10.15f;
constexpr float cubePitch = 1.45f;
constexpr Vec3 cubeSize{1.392f, 1.392f, 1.2f};
constexpr float wallHeight = 10.15f;
constexpr float signTopY = 12;
constexpr int paintedMetal = 3;

// Pink, teal and yellow in turn.
constexpr Vec3 glyphColours[] = {
    {0.95f, 0.45f, 0.62f}, {0.3f, 0.75f, 0.78f}, {0.98f, 0.8f, 0.3f}, {0.95f, 0.45f, 0.62f},
    {0.3f, 0.75f, 0.78f},  {0.98f, 0.8f, 0.3f},  {0.95f, 0.45f, 0.62f},
};
static_assert(std::size(glyphColours) == pelimarGlyphs.size());

// A row passes only when all 17 samples (x = 1515, 1520, … 1595) pass at both z and z - 6, and the
// first failing sample rejects the row.
bool rowFits(const std::function<bool(Vec3)>& strip, float z) {
    for (float x = sampleFirstX; x <= sampleLastX; x += sampleStep)
        if (!strip({x, 0, z}) || !strip({x, 0, z - stripDepth})) return false;
    return true;
}

}

bool isBeachStrip(Vec3 p) {
    if (landCellAt(p) == LandClass::Land) return false;
    float d = coastDistance(p);
    return d < -4 && d > -40;
}

float findBeachSignZ(const std::function<bool(Vec3)>& strip) {
    for (float z = scanFirstZ; z > scanLimitZ; z -= scanStep)
        if (rowFits(strip, z)) return z - stripDepth / 2;
    return fallbackZ;
}

float beachSignZ() { return findBeachSignZ(isBeachStrip); }

void buildBeachLetterSign(WorldBuild& build) {
    StaticWorld& world = *build.world;
    const float zs = beachSignZ();
    const Mat4 identity(1.0f);
    // Columns advance toward +x: the word reads from the +z side.
    float left = firstColumnX;
    for (size_t g = 0; g < pelimarGlyphs.size(); ++g) {
        for (int r = 0; r < glyphRows; ++r)
            for (int c = 0; c < glyphColumns; ++c) {
                if (!glyphColumnSet(pelimarGlyphs[g][size_t(r)], c)) continue;
                // Row 0 of the glyph is the top. It sits at (6.5 - 0) * 1.45 + 0.2 = 9.625, and
                // each later row is 1.45 lower.
                Vec3 p{left + cubePitch * float(c), (6.5f - float(r)) * cubePitch + 0.2f, zs};
                world.addInstanceAt(makeInstance(p, cubeSize, glyphColours[g], paintedMetal, identity), p, false,
                                    signTopY);
            }
        // One solid slab behind the whole glyph, whatever its shape.
        world.addWallColliders({left - 0.7f, 0, zs - 0.6f}, {left + 7.25f, wallHeight, zs + 0.6f});
        // Each glyph starts 10.15 further along x, so the slab of one glyph (left - 0.7 .. left +
        // 7.25) ends before the next one begins.
        left += glyphAdvance;
    }
}

}
