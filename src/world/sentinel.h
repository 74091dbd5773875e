#pragma once
// What the Sentinel Island stages of the world build share: their colours
// and the block lettering over the hangar door. The stage functions
// themselves are declared with the world build.
#include <span>

#include "core/math.h"
#include "core/terrain.h"
#include "core/world_grid.h"
#include "world/letter_glyphs.h"

namespace dv {

constexpr Vec3 olive{0.27f, 0.31f, 0.24f};
constexpr Vec3 sand{0.62f, 0.56f, 0.42f};
constexpr Vec3 hangarGrey{0.27f, 0.34f, 0.37f};
constexpr Vec3 amber{0.91f, 0.60f, 0.19f};

// Material codes of the scene program used by the island's boxes: concrete,
// asphalt, two metal finishes (bare and sheet), glass, glowing lamps and road
// paint.
enum SiteMaterial : int { Concrete = 0, Asphalt = 1, Metal = 3, Sheet = 4, Glass = 5, Lamp = 6, Marking = 11 };

// A site's origin on the island's relief.
inline Vec3 onTerrain(float x, float z) { return {x, terrainHeight(x, z), z}; }

// A word of glyphs in glowing boxes on a plane facing +x at x, centred on
// zCentre, its top row at yTop, in cells of size cell: one box per run of
// set bits in a glyph row. Glyph 0 lies at the largest z, so the word reads
// left to right for a viewer on the +x side.
void drawBlockWord(StaticWorld& world, std::span<const Glyph> glyphs, float x, float yTop, float zCentre, float cell,
                   Vec3 colour);

}
