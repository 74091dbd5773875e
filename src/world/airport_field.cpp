// The city's airport on the flat ground of the south-west (ground height 0):
// the runway with its paint and lights, the taxiway and its connectors, the
// apron and stands, the terminal with its glass front and glowing name, the
// control tower, two hangars and the approach lights. Paved surfaces have no
// colliders: the ground query already holds the field flat.
#include <utility>

#include "world/letter_glyphs.h"
#include "world/site_boxes.h"
#include "world/world_build.h"

namespace dv {

namespace {

using L = SiteList;

// Colour components above 1, as in letterGlow and the lamps below, exceed the 0..1 range.
constexpr Vec3 asphalt{0.06f, 0.065f, 0.072f};
constexpr Vec3 whitePaint{0.92f, 0.92f, 0.86f};
constexpr Vec3 yellowPaint{0.85f, 0.62f, 0.12f};
constexpr Vec3 amberPaint{0.96f, 0.65f, 0.24f};
constexpr Vec3 hangarGrey{0.45f, 0.55f, 0.61f};
constexpr Vec3 hangarDark{0.14f, 0.25f, 0.32f};
constexpr Vec3 skylightTeal{0.22f, 0.62f, 0.65f};
constexpr Vec3 letterGlow{0.5f, 1.35f, 1.44f};

// Runway centre line in z. runwayWest and runwayEast also place the end lights and approach
// lights.
constexpr float runwayZ = -1765;
constexpr float runwayWest = -900, runwayEast = 500;
// x positions of the stand markings; only gateStands get jet bridges and stand units.
constexpr float stands[] = {-380, -240, -100};
// The two stands served by jet bridges and ground equipment.
constexpr float gateStands[] = {-380, -240};
// x positions of the runway connectors; -852 also starts the taxiway edge lights.
constexpr float connectors[] = {-852, -660, -380, -240, 448};
constexpr float hangars[] = {-760, -700};

// Sizes are full extents. The runway slab at x -200 with size 1400 spans -900 to 500, exactly
// runwayWest to runwayEast.
constexpr SiteBox terminal[] = {
    {{-300, 7, -1618}, {150, 14, 30}, {0.8f, 0.78f, 0.72f}, 2, L::Solid},             // Building
    {{-300, 7, -1633.4f}, {148, 11, 0.4f}, {0.1f, 0.26f, 0.32f}, 5, L::Static},       // Glass front
    {{-300, 14.6f, -1622}, {160, 1.2f, 45}, {0.2f, 0.57f, 0.62f}, 3, L::Solid},       // Roof
    {{-300, 17, -1610}, {96, 5, 12}, {0.87f, 0.62f, 0.54f}, 3, L::Solid},             // Upper block
    {{-300, 12.95f, -1633.95f}, {33, 3.2f, 0.27f}, {0.064f, 0.11f, 0.14f}, 4, L::Static}, // Sign board
};

constexpr Vec3 towerWhite{0.86f, 0.85f, 0.8f};

constexpr SiteBox controlTower[] = {
    {{-120, 18, -1630}, {6, 36, 6}, towerWhite, 0, L::Solid},                         // Shaft
    {{-120, 39, -1630}, {13, 6, 13}, {0.08f, 0.29f, 0.35f}, 5, L::Solid},             // Cab
    {{-120, 42.5f, -1630}, {14, 1.2f, 14}, towerWhite, 3, L::Solid},                  // Roof
    {{-120, 45, -1630}, {0.3f, 4, 0.3f}, {0.4f, 0.4f, 0.4f}, 4, L::Detail},           // Mast
    {{-120, 47.4f, -1630}, {0.85f, 0.65f, 0.85f}, {4, 0.3f, 0.2f}, 6, L::Static},     // Beacon
};

// From the hangar's x; the door side (-z, at z -1679) stays open below the door head.
constexpr SiteBox hangarShell[] = {
    {{0, 7, -1641}, {46, 14, 1.3f}, hangarGrey, 4, L::Solid},                   // Back wall
    {{0, 14.5f, -1660}, {49, 1, 40}, hangarDark, 4, L::Solid},                  // Roof
    {{0, 15.15f, -1660}, {19.8f, 0.65f, 34}, skylightTeal, 4, L::Static},       // Skylight
    {{0, 12.8f, -1679}, {44, 1.9f, 1.2f}, hangarGrey, 4, L::Solid},             // Door head
    {{0, 13.22f, -1679.65f}, {44, 0.39f, 0.11f}, skylightTeal, 3, L::Static},   // Door-head stripe
    {{0, 0.032f, -1660}, {42, 0.052f, 36}, {0.29f, 0.35f, 0.37f}, 0, L::Static}, // Floor
    {{0, 0.035f, -1695}, {42, 0.055f, 34}, {0.27f, 0.31f, 0.32f}, 0, L::Static}, // Forecourt
    {{0, 0.073f, -1695}, {0.25f, 0.022f, 34}, amberPaint, 11, L::Static},        // Forecourt line
};

// Places one SiteBox with zero offset.
void box(StaticWorld& world, Vec3 centre, Vec3 size, Vec3 colour, int material, L list) {
    addSiteBox(world, {}, {centre, size, colour, material, list});
}

void buildRunway(StaticWorld& world) {
    // The slab is 0.46 thick at -0.2, so its top sits at 0.03. Paint at 0.04 with height 0.03
    // spans 0.025 to 0.055 and shows above it.
    box(world, {-200, -0.2f, runwayZ}, {1400, 0.46f, 60}, asphalt, 1, L::Static);
    // 26 centre-line dashes, at 50 m steps from -840 to 410.
    for (float x = -840; x < 440; x += 50) box(world, {x, 0.04f, runwayZ}, {24, 0.03f, 0.9f}, whitePaint, 11, L::Detail);
    for (float s : {-1.0f, 1.0f}) {
        box(world, {-200, 0.04f, runwayZ + 28.8f * s}, {1390, 0.03f, 0.5f}, whitePaint, 11, L::Detail);
        float end = s < 0 ? -882.0f : 482.0f;
        // k from -4 to 4 without 0 gives eight bars 4 m apart, with a gap on the centre line.
        for (int k = -4; k <= 4; ++k)
            if (k != 0)
                box(world, {end, 0.04f, runwayZ + 4.0f * float(k)}, {26, 0.03f, 1.6f}, whitePaint, 11, L::Detail);
        // 39 edge lights per side every 36 m, at 31 m out, just past the slab edge.
        for (float x = -892; x < runwayEast; x += 36)
            box(world, {x, 0.12f, runwayZ + 31 * s}, {0.36f, 0.2f, 0.36f}, {1.8f, 1.54f, 0.98f}, 6, L::Detail);
    }
}

void buildTaxiways(StaticWorld& world) {
    box(world, {-202, -0.2f, -1710}, {1316, 0.45f, 18}, asphalt, 1, L::Static);
    box(world, {-202, 0.052f, -1710}, {1306, 0.024f, 0.32f}, yellowPaint, 11, L::Static);
    for (float x : connectors) {
        // Each connector slab spans z -1765 to -1710, from the runway centre line to the taxiway
        // centre line.
        box(world, {x, -0.22f, -1737.5f}, {22, 0.47f, 55}, asphalt, 1, L::Static);
        box(world, {x, 0.066f, -1725.5f}, {0.32f, 0.022f, 31}, yellowPaint, 11, L::Detail);
        // Seven short bars 2.1 m apart across the connector.
        for (int k = -3; k <= 3; ++k)
            box(world, {x + 2.1f * float(k), 0.059f, -1732}, {1.15f, 0.018f, 0.35f}, yellowPaint, 11, L::Detail);
    }
    // 44 edge lights every 30 m from -852 to 438.
    for (float x = -852; x <= 448; x += 30)
        box(world, {x, 0.1f, -1700.6f}, {0.3f, 0.14f, 0.3f}, {0.16f, 0.56f, 2.1f}, 6, L::Detail);
}

void buildApron(StaticWorld& world) {
    // The apron spans x -680 to -160 and z -1715 to -1615.
    box(world, {-420, -0.18f, -1665}, {520, 0.42f, 100}, {0.3f, 0.3f, 0.29f}, 0, L::Static);
    for (float x : gateStands)
        box(world, {x, 0.06f, -1704}, {0.34f, 0.021f, 26}, yellowPaint, 11, L::Detail);
}

void buildRunwayEnds(StaticWorld& world) {
    struct End {
        float x, toward;
        Vec3 colour;
    };
    // Green where landings begin, red where the runway runs out.
    const End ends[] = {{runwayWest, 1, {0.18f, 2.2f, 0.68f}}, {runwayEast, -1, {2.4f, 0.24f, 0.12f}}};
    // toward points inward along the runway: +1 at the west end and -1 at the east end.
    for (const End& e : ends)
        for (int k = -4; k <= 4; ++k) {
            // Nine lights 5.9 m apart across the end, 4 m in from it.
            box(world, {e.x + 4 * e.toward, 0.12f, runwayZ + 5.9f * float(k)}, {0.42f, 0.24f, 0.42f}, e.colour, 6,
                L::Detail);
            if (k != 0)
                box(world, {e.x + 105 * e.toward, 0.04f, runwayZ + 3.7f * float(k)}, {17, 0.018f, 1.3f}, whitePaint,
                    11, L::Detail);
        }
}

void buildStands(StaticWorld& world) {
    // Each stand has a 50 m lead line from z -1710 to -1660, a 14 m bar at its -1660 end, and
    // seven lights every 8 m from -1710 to -1662.
    for (float x : stands) {
        box(world, {x, 0.05f, -1685}, {0.5f, 0.03f, 50}, yellowPaint, 11, L::Detail);
        box(world, {x, 0.05f, -1660}, {14, 0.03f, 0.5f}, yellowPaint, 11, L::Detail);
        for (float z = -1710; z < -1660; z += 8)
            box(world, {x, 0.08f, z}, {0.4f, 0.1f, 0.4f}, {2, 1.5f, 0.3f}, 6, L::Detail);
    }
}

// PELIMAR over the glass front: each run of lit columns in a letter row is one
// box. Columns advance toward -x, so the word reads left to right from the apron.
void buildTerminalLetters(StaticWorld& world) {
    for (int g = 0; g < int(pelimarGlyphs.size()); ++g)
        for (int r = 0; r < glyphRows; ++r) {
            GlyphRowRuns runs = glyphRowRuns(pelimarGlyphs[size_t(g)][size_t(r)]);
            for (int k = 0; k < runs.count; ++k) {
                float a = float(runs.first[size_t(k)]), b = float(runs.end[size_t(k)]);
                // Each glyph takes 6 columns of 0.4 m, so glyph g starts 2.4g m further toward -x.
                // A run over columns a to b-1 is centred at (a+b-1)/2. For a 1, b 3 in glyph 0,
                // the centre is x -292.6 and the width 0.77.
                float x = -292 - 0.4f * ((a + b - 1) / 2 + 6 * float(g));
                // Rows step down 0.4 m from 14.05. At z -1634.13, the letters' back face lies on
                // the sign board's front face at -1634.085.
                box(world, {x, 14.05f - 0.4f * float(r), -1634.13f}, {(b - a) * 0.4f - 0.03f, 0.36f, 0.09f},
                    letterGlow, 6, L::Static);
            }
        }
}

void buildTerminal(StaticWorld& world) {
    addSiteBoxes(world, {}, terminal);
    buildTerminalLetters(world);
    // Thirteen mullions and canopy lamps, every 12 m from -372 to -228.
    for (float x = -372; x <= -228; x += 12) {
        box(world, {x, 7, -1633.8f}, {0.22f, 11, 0.4f}, {0.72f, 0.77f, 0.75f}, 4, L::Detail);       // Mullion
        box(world, {x, 2.4f, -1641}, {1.25f, 0.18f, 0.5f}, {1.15f, 0.72f, 0.38f}, 6, L::Detail);    // Canopy lamp
    }
    box(world, {-300, 0.13f, -1640}, {154, 0.22f, 5.8f}, {0.51f, 0.47f, 0.41f}, 0, L::Static); // Forecourt
    // Fifteen columns, every 10 m.
    for (float x = -370; x <= -230; x += 10)
        box(world, {x, 7, -1635.5f}, {1.1f, 14, 1.1f}, {0.92f, 0.92f, 0.9f}, 0, L::Solid); // Columns
    for (float stand : gateStands) {
        // Each bridge tube stands 22 m toward +x from its gate stand.
        float x = stand + 22;
        box(world, {x, 6.2f, -1642}, {3.2f, 3.2f, 14}, {0.85f, 0.86f, 0.86f}, 4, L::Static);         // Tube
        box(world, {x, 6.2f, -1642}, {3.25f, 0.6f, 14.05f}, {0.2f, 0.72f, 0.78f}, 3, L::Detail);     // Window band
        for (float z : {-1646.0f, -1638.0f})
            box(world, {x, 2.3f, z}, {0.8f, 4.6f, 0.8f}, {0.55f, 0.58f, 0.6f}, 4, L::Solid);        // Legs
    }
}

void buildHangar(StaticWorld& world, float x) {
    addSiteBoxes(world, {x, 0, 0}, hangarShell);
    for (float s : {-1.0f, 1.0f}) {
        // Side walls at ±22 close the shell; the -z side stays open between the door posts at ±21.
        box(world, {x + 22 * s, 7, -1660}, {1.35f, 14, 38}, hangarGrey, 4, L::Solid);                  // Side wall
        box(world, {x + 21 * s, 6, -1679}, {1.7f, 12, 1.75f}, hangarDark, 4, L::Solid);                // Door post
        box(world, {x + 20.9f * s, 8.5f, -1680.01f}, {0.43f, 1.1f, 0.35f}, {1.08f, 1.8f, 1.95f}, 6, L::Static); // Door lamp
        box(world, {x + 18 * s, 1.15f, -1646}, {4, 2.3f, 5}, hangarDark, 4, L::Solid);                  // Cabinet
        box(world, {x + 18 * s, 1.6f, -1648.55f}, {3.6f, 0.23f, 0.13f}, amberPaint, 3, L::Static);     // Cabinet sign
        box(world, {x + 13 * s, 0.04f, -1663}, {0.18f, 0.045f, 31}, amberPaint, 11, L::Static);        // Floor line
    }
    // Four trusses 10 m apart, each with two ceiling lamps 10 m off the centre.
    for (float z : {-1674.0f, -1664.0f, -1654.0f, -1644.0f}) {
        box(world, {x, 13.65f, z}, {43, 0.55f, 0.31f}, hangarDark, 4, L::Detail); // Roof truss
        for (float s : {-1.0f, 1.0f})
            box(world, {x + 10 * s, 13.32f, z}, {7, 0.12f, 0.42f}, {1.75f, 2.12f, 2.24f}, 6, L::Static); // Ceiling lamp
    }
}

void buildApproachLights(StaticWorld& world) {
    // Five lights per row, 7 m apart, running outward from each end, in three rows 2 m apart
    // around the centre line.
    for (auto [end, outward] : {std::pair{runwayWest, -1.0f}, std::pair{runwayEast, 1.0f}})
        for (int k = 1; k <= 5; ++k)
            for (float z : {-1767.0f, -1765.0f, -1763.0f})
                box(world, {end + 7 * float(k) * outward, 0.32f, z}, {0.32f, 0.48f, 0.32f}, {2.1f, 0.97f, 0.37f}, 6,
                    L::Detail);
}

}

void buildAirportField(WorldBuild& build) {
    StaticWorld& world = *build.world;
    buildRunway(world);
    buildTaxiways(world);
    buildApron(world);
    buildRunwayEnds(world);
    buildStands(world);
    buildTerminal(world);
    addSiteBoxes(world, {}, controlTower);
    for (float x : hangars) buildHangar(world, x);
    // The wind sock stands at x 480, past the last connector, between the taxiway and the runway
    // in z.
    box(world, {480, 4, -1725}, {0.2f, 8, 0.2f}, {0.8f, 0.8f, 0.8f}, 4, L::Solid);          // Wind sock pole
    box(world, {481.5f, 7.6f, -1725}, {3, 0.8f, 0.8f}, {1, 0.45f, 0.1f}, 3, L::Detail);     // Sock
    for (float x : gateStands) {
        // Each gate stand gets a unit 8 m toward -x, with four lights 0.8 m apart in front of it
        // at z -1654.
        box(world, {x - 8, 1.1f, -1648}, {1.2f, 2.1f, 1.2f}, {0.89f, 0.6f, 0.19f}, 3, L::Static); // Stand unit
        for (int k = 0; k < 4; ++k)
            box(world, {x - 9 + 0.8f * float(k), 0.09f, -1654}, {0.48f, 0.12f, 0.48f}, {1.65f, 0.76f, 0.2f}, 6,
                L::Detail);
    }
    buildApproachLights(world);
}

}
