// The big hangar of Sentinel Island inside its walled yard, with its painted
// bays, lettering, benches and consoles; the watchtowers around the base; the
// south entrance with its wire fence; and the walled inner compound with its
// storehouses and loot tables. The doors left open here are the ones the
// gates close.
#include <array>
#include <cstdlib>

#include "gameplay/loot.h"
#include "world/sentinel.h"
#include "world/site_boxes.h"
#include "world/world_build.h"
#include "world/world_pieces.h"

namespace dv {

namespace {

using L = SiteList;

// With this cell, the six-glyph HANGAR word spans 35 columns (4.55 m) and 7 rows (0.91 m), which
// fits the 8.2 m by 1.12 m lettering panel built in buildEndsAndDoor.
constexpr float letterCell = 0.13f; // m per glyph cell of the door lettering

// Components above 1 appear on the colours used for Lamp boxes. bayMarking stays below 1 and is
// used for painted markings.
constexpr Vec3 bayBlue{0.38f, 1.74f, 2.24f};
constexpr Vec3 bayOrange{2.25f, 1.04f, 0.31f};
constexpr Vec3 bayMarking{0.76f, 0.84f, 0.79f};

// The two painted aircraft bays in front of the hangar door.
struct Bay {
    // x0 is the bay's west end. Chevrons start 8 m east of it, and the end marks sit 2.4 m east of
    // it.
    float x0;
    float z;
    Vec3 colour;
};
// The two bays are 11 m apart on z. Their z values also place the 01 and 02 numbers over the door.
constexpr Bay bays[] = {{-208, 1696.5f, bayBlue}, {-201, 1707.5f, bayOrange}};

// Each glyph has one number per row, whose set bits are the lit cells that glyphRowRuns turns into
// runs.
constexpr Glyph glyphH{17, 17, 17, 31, 17, 17, 17};
constexpr Glyph glyphA{14, 17, 17, 31, 17, 17, 17};
constexpr Glyph glyphN{17, 25, 21, 19, 17, 17, 17};
constexpr Glyph glyphG{14, 17, 16, 23, 17, 17, 14};
constexpr Glyph glyphR{30, 17, 17, 30, 20, 18, 17};
constexpr Glyph glyph0{14, 17, 17, 17, 17, 17, 14};
constexpr Glyph glyph1{4, 12, 4, 4, 4, 4, 14};
constexpr Glyph glyph2{14, 17, 1, 2, 4, 8, 31};
// The door word and the two bay numbers drawn by buildLettering.
constexpr std::array<Glyph, 6> wordHangar{glyphH, glyphA, glyphN, glyphG, glyphA, glyphR};
constexpr std::array<Glyph, 2> word01{glyph0, glyph1};
constexpr std::array<Glyph, 2> word02{glyph0, glyph2};

// Inner compound walls and their deck height and width.
constexpr float innerWallHeight = 7.1f;
constexpr float innerWallWidth = 1.48f;

// Positions are absolute, since they are added at origin {}. The top faces differ: yard floor
// 0.005, hangar floor 0.068, forecourt 0.071, taxiway 0.1065 and threshold 0.136. Where slabs
// overlap, the later one in this list shows above.
constexpr SiteBox hangarGround[] = {
    {{22, 0.033f, 1702}, {330, 0.076f, 24}, {0.36f, 0.38f, 0.34f}, Concrete},     // Forecourt strip
    {{-184, -0.031f, 1715}, {110, 0.072f, 98}, {0.36f, 0.38f, 0.34f}, Concrete},  // Yard floor
    {{-201, 0.028f, 1707}, {68, 0.08f, 60.5f}, {0.24f, 0.28f, 0.28f}, Concrete},  // Hangar floor
    {{-193, 0.074f, 1702}, {90, 0.065f, 23.8f}, {0.1f, 0.12f, 0.13f}, Asphalt},   // Taxiway
    {{-145, 0.101f, 1702}, {5.95f, 0.07f, 23.8f}, {0.12f, 0.14f, 0.14f}, Asphalt}, // Yard threshold
};

// Only the lowest roof slab is Solid. The two upper layers step in and narrow toward the ridge.
constexpr SiteBox hangarRoof[] = {
    {{-201, 12, 1707}, {68, 0.66f, 62}, hangarGrey, Sheet, L::Solid},
    {{-201, 12.63f, 1707}, {66, 1.14f, 44}, hangarGrey * 0.87f, Sheet},
    {{-201, 13.49f, 1707}, {65.2f, 0.6f, 25}, darkTrim, Sheet}, // Ridge
};

// A watchtower of the base, from its foot.
constexpr SiteBox baseTowerTop[] = {
    {{0, 9.3f, 0}, {5.7f, 0.38f, 5.7f}, olive, Sheet, L::Solid},      // Platform
    {{0, 10.4f, 0}, {4.8f, 2.3f, 4.8f}, darkTrim, Glass, L::Solid},  // Cabin
    {{0, 11.65f, 0}, {6.1f, 0.28f, 6.1f}, olive, Sheet, L::Solid},   // Roof
    {{0, 12.28f, 0}, {0.42f, 0.31f, 0.42f}, {2.4f, 0.22f, 0.1f}, Lamp}, // Lamp
};

// A corner tower of the inner compound, from its foot.
constexpr SiteBox cornerTowerTop[] = {
    {{0, 8, 0}, {5.6f, 0.5f, 5.6f}, olive, Sheet, L::Solid},                   // Platform
    {{0, 9.07f, 0}, {4.8f, 1.75f, 4.8f}, {0.16f, 0.3f, 0.28f}, Glass, L::Solid}, // Cabin
    {{0, 10, 0}, {6, 0.26f, 6}, darkTrim, Sheet, L::Solid},                    // Roof
    {{0, 10.4f, 0}, {0.28f, 0.3f, 0.28f}, {2.1f, 0.2f, 0.14f}, Lamp},             // Lamp
};

// A guard booth of the inner compound, from the middle of its floor.
constexpr SiteBox guardBooth[] = {
    {{0, 1.45f, 0}, {5, 2.9f, 4.2f}, olive, Sheet, L::Solid},
    {{0, 3, 0}, {5.6f, 0.24f, 4.8f}, darkTrim, Sheet},                        // Roof
    {{0, 2.05f, -2.13f}, {3.3f, 0.72f, 0.1f}, {0.15f, 0.28f, 0.26f}, Glass}, // Window
    {{0, 2.65f, -2.26f}, {0.27f, 0.25f, 0.28f}, {2.0f, 0.35f, 0.15f}, Lamp},
};

// Amber dashes run every 7 m along the taxiway centre up to x -153. Lamp studs at z ±9.2 run every
// 14 m from -131 to 177 (23 pairs), and lane markings at ±5.5 run every 25 m from -139 to 161 (13
// pairs).
void buildGroundAndTaxiway(StaticWorld& w) {
    addSiteBoxes(w, {}, hangarGround);
    for (int x = -230; x < -152; x += 7)
        addSiteBox(w, {float(x), 0.119f, 1702}, {3.7f, 0.027f, 0.13f}, amber, Marking, L::Detail);
    for (int x = -131; x <= 188; x += 14)
        for (float s : {-1.0f, 1.0f})
            addSiteBox(w, {float(x), 0.182f, 1702 + 9.2f * s}, {0.56f, 0.06f, 0.23f}, bayBlue, Lamp, L::Detail);
    for (int x = -139; x <= 180; x += 25)
        for (float s : {-1.0f, 1.0f})
            addSiteBox(w, {float(x), 0.195f, 1702 + 5.5f * s}, {8, 0.026f, 0.21f}, bayMarking, Marking, L::Detail);
}

void buildBays(StaticWorld& w) {
    for (const Bay& bay : bays) {
        // Chevron pairs every 6.2 m from x0 + 8 up to the door at x -153. The blue bay (x0 -208)
        // starts at -200.
        for (float x = bay.x0 + 8; x < -153; x += 6.2f) addTiltedPair(w, x, 0.133f, bay.z, 0.93f, bayMarking);
        for (float s : {-1.0f, 1.0f}) {
            // zl is one side edge of the bay, 1.77 m from its centre line.
            float zl = bay.z + 1.77f * s;
            addSiteBox(w, {bay.x0 + 2.4f, 0.125f, zl}, {3.1f, 0.026f, 0.78f}, bay.colour * 0.58f, Marking, L::Detail);
            for (float e : {-1.5f, 1.5f})
                addSiteBox(w, {bay.x0 + 2.4f + e, 0.147f, zl}, {0.24f, 0.057f, 1.05f}, bay.colour, Lamp, L::Detail);
            // A floor lamp on each side of the bay at the door line (x -166.4).
            addSiteBox(w, {-166.4f, 0.149f, bay.z + 4.85f * s}, {0.72f, 0.065f, 0.41f}, bay.colour, Lamp);
        }
        // A sign panel above the door for this bay, with a lamp strip under it. The bay number is
        // drawn onto this panel from y 10.13 down.
        addSiteBox(w, {-165.48f, 9.73f, bay.z}, {0.29f, 1.35f, 3.5f}, darkTrim, Sheet);
        addSiteBox(w, {-165.3f, 9.14f, bay.z}, {0.08f, 0.1f, 3.2f}, bay.colour, Lamp, L::Detail);
    }
}

void buildRoof(StaticWorld& w) {
    addSiteBoxes(w, {}, hangarRoof);
    // Three skylight housings along the ridge, each with glass sides and a cap above.
    for (float x : {-222.0f, -203.0f, -184.0f}) {
        addSiteBox(w, {x, 14.16f, 1707}, {13.9f, 0.79f, 6.1f}, hangarGrey, Sheet);
        for (float s : {-1.0f, 1.0f}) {
            addSiteBox(w, {x, 14.29f, 1707 + 3.045f * s}, {12.55f, 0.48f, 0.11f}, {0.18f, 0.36f, 0.41f}, Glass);
            for (float d : {-3.0f, 0.0f, 3.0f})
                addSiteBox(w, {x + d, 14.32f, 1707 + 3.13f * s}, {0.15f, 0.5f, 0.1f}, darkTrim, Sheet, L::Detail);
        }
        addSiteBox(w, {x, 14.65f, 1707}, {14.25f, 0.27f, 6.7f}, darkTrim, Sheet);
    }
}

void buildLongWallsAndTowers(StaticWorld& w) {
    for (float s : {-1.0f, 1.0f}) {
        // The long walls stand at z 1676 and 1738, matching the roof's 62 m width around z 1707.
        float zw = 1707 + 31 * s;
        addSiteBox(w, {-201, 5.75f, zw}, {68, 11.5f, 1.3f}, hangarGrey, Sheet, L::Solid);
        addSiteBox(w, {-201, 1.08f, zw}, {68.1f, 2.16f, 1.5f}, darkTrim, Concrete);  // Plinth
        addSiteBox(w, {-201, 3.67f, zw}, {68.3f, 0.27f, 1.55f}, amber * 0.82f, Metal); // Band
        addSiteBox(w, {-201, 11.82f, zw}, {68.6f, 0.4f, 1.6f}, darkTrim, Sheet);       // Cornice
        // Twelve pilasters at 5.25 m spacing, from x -230 to -172.25. Each has a window set 0.7 m
        // in toward the hangar's middle.
        for (int k = 0; k < 12; ++k) {
            float x = -230 + 5.25f * float(k);
            addSiteBox(w, {x, 6.85f, zw}, {0.23f, 8.5f, 1.68f}, darkTrim, Sheet, L::Detail);
            addSiteBox(w, {x, 8.65f, zw - 0.7f * s}, {3.6f, 0.83f, 0.13f}, {0.12f, 0.29f, 0.32f}, Glass, L::Detail);
        }
        for (float x : {-223.0f, -210.0f, -197.0f, -184.0f, -172.0f}) {
            addSiteBox(w, {x, 10.3f, 1707 + 24 * s}, {0.58f, 0.18f, 6}, {1.98f, 1.85f, 1.64f}, Lamp, L::Detail);
            addSiteBox(w, {x, 5.1f, zw - 0.77f * s}, {0.76f, 0.24f, 0.29f}, bayBlue, Lamp, L::Detail);
        }
        // Base watchtowers at z 1700 ± 89: four in all, two per side. Four 9.4 m legs are placed
        // 4.36 m apart, and baseTowerTop's platform at 9.3 m sits on them.
        for (float x : {-247.0f, 221.0f}) {
            Vec3 o{x, 0, 1700 + 89 * s};
            for (float a : {-1.0f, 1.0f})
                for (float c : {-1.0f, 1.0f})
                    addSiteBox(w, o + Vec3{2.18f * a, 4.7f, 2.18f * c}, {0.35f, 9.4f, 0.35f}, darkTrim, Sheet,
                               L::Solid);
            addSiteBoxes(w, o, baseTowerTop);
        }
    }
}

void buildEndsAndDoor(StaticWorld& w) {
    constexpr std::array<float, 5> trussX{-223, -210, -197, -184, -172};
    constexpr std::array<float, 5> beamX{-233, -218, -203, -188, -173};
    addSiteBox(w, {-235, 5.75f, 1707}, {1.4f, 11.5f, 62}, hangarGrey, Sheet, L::Solid);  // Back wall
    addSiteBox(w, {-167, 10.94f, 1707}, {0.75f, 1.75f, 60}, darkTrim, Sheet, L::Solid);  // Door header
    for (float x : trussX) addSiteBox(w, {x, 10.68f, 1707}, {0.36f, 0.49f, 58.7f}, darkTrim, Sheet, L::Detail);
    for (float s : {-1.0f, 1.0f}) {
        addSiteBox(w, {-166.4f, 5.25f, 1707 + 27 * s}, {1.8f, 10.5f, 7.5f}, darkTrim, Sheet, L::Solid);
        addSiteBox(w, {-165.47f, 3.12f, 1707 + 27 * s}, {0.11f, 0.32f, 7.1f}, amber, Metal);
        addSiteBox(w, {-165.26f, 7.75f, 1707 + 25 * s}, {0.4f, 0.35f, 0.62f}, bayOrange, Lamp);
    }
    addSiteBox(w, {-166.2f, 11.48f, 1707}, {1.6f, 1.15f, 55.6f}, hangarGrey * 0.79f, Sheet); // Header facade
    for (float x : beamX) {
        addSiteBox(w, {x, 12.95f, 1707}, {0.23f, 0.23f, 45}, hangarGrey, Sheet, L::Detail);
        addSiteBox(w, {x, 13.5f, 1707}, {0.19f, 0.82f, 25.2f}, hangarGrey, Sheet, L::Detail);
    }
    // The lettering panel's front face is at about x -165.22. buildLettering draws the word at
    // -165.2, so the letters stand just proud of it.
    addSiteBox(w, {-165.33f, 11.43f, 1707}, {0.22f, 1.12f, 8.2f}, darkTrim, Sheet); // Lettering panel
}

// The word's rows run from y 11.82 down to 11.04, inside the panel's 10.87 to 11.99. The bay
// numbers run from 10.13 down to 9.35, inside their sign panels.
void buildLettering(StaticWorld& w) {
    drawBlockWord(w, wordHangar, -165.2f, 11.82f, 1707, letterCell, {1.292f, 1.428f, 1.343f});
    drawBlockWord(w, word01, -165.3f, 10.13f, bays[0].z, letterCell, bays[0].colour);
    drawBlockWord(w, word02, -165.3f, 10.13f, bays[1].z, letterCell, bays[1].colour);
}

void buildWorkbenches(StaticWorld& w) {
    for (float z : {1680.6f, 1736.0f}) {
        // s points from the bench row toward the hangar's middle. It is +1 for the south row at
        // 1680.6 and −1 for the north row at 1736.
        float s = z < 1707 ? 1.0f : -1.0f;
        for (float x : {-228.0f, -219.0f, -209.0f, -192.0f, -181.0f}) {
            addSiteBox(w, {x, 0.69f, z}, {4.6f, 1.38f, 2.1f}, darkTrim, Sheet, L::Solid);
            addSiteBox(w, {x, 1.35f, z}, {4.76f, 0.17f, 2.16f}, hangarGrey, Sheet);
            for (float e : {-1.55f, 0.0f, 1.55f})
                addSiteBox(w, {x + e, 0.97f, z + 1.08f * s}, {0.46f, 0.13f, 0.07f}, amber, Metal, L::Detail);
        }
        // Twelve floor lines, 2.7 m further in from the benches, from x -230 to -169.5.
        for (int k = 0; k < 12; ++k)
            addSiteBox(w, {-230 + 5.5f * float(k), 0.091f, z + 2.7f * s}, {3.4f, 0.022f, 0.15f}, amber, Marking,
                       L::Detail);
    }
}

void buildBarriersAndConsoles(StaticWorld& w) {
    addSiteBox(w, {-136, 0.58f, 1677}, {0.63f, 1.13f, 7}, sand, Concrete, L::Solid);
    addSiteBox(w, {-123, 0.58f, 1731}, {0.63f, 1.13f, 7}, sand, Concrete, L::Solid);
    // The camera cabinet and the plans desk: the island operation's targets.
    const Vec3 p{-248, 0, 1696}, q{-224, 0, 1721};
    // The cabinet at p has one lamp face. The desk at q has a lamp, a glass screen and a marked
    // floor square with two amber edge lines.
    addSiteBox(w, p + Vec3{-1.3f, 0.72f, 0}, {1.16f, 1.44f, 1.3f}, darkTrim, Sheet, L::Solid);
    addSiteBox(w, p + Vec3{-0.7f, 1.13f, 0}, {0.1f, 0.22f, 0.55f}, {0.28f, 2.2f, 1.45f}, Lamp);
    addSiteBox(w, q + Vec3{-1.5f, 0.6f, 0}, {1.15f, 1.2f, 2}, darkTrim, Sheet, L::Solid);
    addSiteBox(w, q + Vec3{-1.5f, 1.29f, 0.12f}, {0.52f, 0.15f, 0.3f}, bayBlue, Lamp);
    addSiteBox(w, q + Vec3{-1.78f, 1.74f, 0.04f}, {0.14f, 0.8f, 1.62f}, {0.11f, 0.28f, 0.24f}, Glass);
    addSiteBox(w, q + Vec3{0, 0.094f, 0}, {3.24f, 0.025f, 3.01f}, {0.44f, 0.6f, 0.53f}, Marking, L::Detail);
    for (float s : {-1.0f, 1.0f})
        addSiteBox(w, q + Vec3{0, 0.109f, 1.46f * s}, {3.12f, 0.02f, 0.12f}, amber, Marking, L::Detail);
}

// The road in from the south through the gatehouse, and the wire fence along
// z 1588 that leaves the 30 m entrance open.
void buildSouthEntrance(StaticWorld& w) {
    addSiteBox(w, {25, -0.005f, 1629}, {16, 0.05f, 130}, sand, Concrete);
    addSiteBox(w, {25, 1.8f, 1595}, {9, 3.6f, 5.4f}, olive, Concrete, L::Solid);
    // Posts stand every 6 m from -180 to 198, except those with |x − 25| < 15 (12 to 36). Each
    // post's rails reach 5.9 m east, so the opening runs from about 11.9 to 42.
    for (int x = -180; x < 200; x += 6) {
        if (std::abs(x - 25) < 15) continue;
        addSiteBox(w, {float(x), 1.4f, 1588}, {0.15f, 2.8f, 0.16f}, darkTrim, Sheet, L::Solid);
        for (float y : {0.48f, 1.33f, 2.12f})
            addSiteBox(w, {float(x) + 2.9f, y, 1588}, {6, 0.07f, 0.07f}, darkTrim, Sheet, L::Detail);
    }
    for (float x : {-124.0f, -107.0f}) addSiteBox(w, {x, 1.5f, 1764}, {12, 3, 4}, olive, Sheet, L::Solid);
}

// A wall of the inner compound, built as a deck with this file's height and width.
void innerWall(WorldBuild& b, Vec2 from, Vec2 to) { addElevatedDeck(b, from, to, innerWallHeight, innerWallWidth); }

// The walls leave several openings. The north wall at z 1750 has a 6 m gap at x 29..35 (holding
// the low wall) and a 3.6 m doorway at 123.2..126.8. The south wall at z 1815 has 69..85 open for
// the passage road. The east wall at x 152 has 1792..1802 open.
void buildInnerCompound(WorldBuild& b) {
    StaticWorld& w = *b.world;
    addSiteBox(w, {29, -0.006f, 1783}, {245, 0.048f, 67}, {0.26f, 0.29f, 0.25f}, Concrete);
    addSiteBox(w, {77, 0.012f, 1842}, {13.2f, 0.05f, 42}, {0.14f, 0.16f, 0.15f}, Asphalt); // South road
    addSiteBox(w, {77, 0.022f, 1809}, {12, 0.031f, 43}, {0.17f, 0.19f, 0.18f}, Asphalt);   // Passage road
    // The passage walls run along x 69 and 85 from z 1815 to 1840, with gate posts and lamps at z
    // 1843.
    for (float x : {69.0f, 85.0f}) {
        innerWall(b, {x, 1815.0f}, {x, 1840.0f});
        addSiteBox(w, {x, 3.45f, 1843}, {0.26f, 6.9f, 0.26f}, darkTrim, Sheet, L::Solid);
        addSiteBox(w, {x, 6.92f, 1843}, {0.68f, 0.19f, 0.51f}, {1.8f, 1.25f, 0.58f}, Lamp);
    }
    addSiteBox(w, {77, 6.91f, 1842}, {18, 0.27f, 5.3f}, olive, Sheet); // Beam over the south gate
    // Two parking pads with five painted lines each.
    for (float x : {49.0f, 105.0f}) {
        addSiteBox(w, {x, 0.031f, 1761}, {21, 0.034f, 9.4f}, {0.32f, 0.33f, 0.28f}, Concrete);
        for (float d : {-8.0f, -4.0f, 0.0f, 4.0f, 8.0f})
            addSiteBox(w, {x + d, 0.056f, 1761}, {0.12f, 0.026f, 8.4f}, sand, Marking, L::Detail);
    }
    for (float x : {52.0f, 103.0f})
        for (float e : {0.0f, 2.5f}) {
            addSiteBox(w, {x, 1.08f, 1794 + e}, {3.1f, 2.16f, 1.9f}, olive, Sheet, L::Solid);
            addSiteBox(w, {x, 1.29f, 1793.03f + e}, {2.6f, 0.13f, 0.05f}, sand, Metal);
        }
    innerWall(b, {-94, 1750}, {29, 1750});
    innerWall(b, {35.0f, 1750.0f}, {123.2f, 1750.0f});
    // The low wall in the north wall's 6 m gap, with spikes and steps.
    const Vec3 r{32, 0, 1750};
    addSiteBox(w, r + Vec3{0, 1.1f, 0}, {6.2f, 2.2f, 1.48f}, {0.44f, 0.43f, 0.37f}, Concrete, L::Solid);
    for (float d : {-2.15f, -0.93f, 0.6f, 2.1f}) {
        addSiteBox(w, r + Vec3{d, 2.35f, 0.15f}, {0.19f, 0.49f, 0.18f}, darkTrim, Sheet);
        addSiteBox(w, r + Vec3{d, 0.18f, -1.6f}, {0.57f, 0.36f, 0.59f}, sand, Concrete);
    }
    innerWall(b, {126.8f, 1750.0f}, {152.0f, 1750.0f});
    const Vec3 door{125, 0, 1750};
    // The header over the doorway starts at about 3.43 m. The keypad sits beside the door on the
    // -z side.
    addSiteBox(w, door + Vec3{0, 5.24f, 0}, {3.6f, 3.62f, 1.48f}, {0.37f, 0.42f, 0.40f}, Concrete, L::Solid);
    addSiteBox(w, door + Vec3{1.95f, 1.28f, -0.71f}, {0.18f, 0.41f, 0.2f}, {0.45f, 1.4f, 1.18f}, Lamp); // Keypad
    innerWall(b, {-94, 1815}, {69, 1815});
    innerWall(b, {85, 1815}, {152, 1815});
    innerWall(b, {-94, 1750}, {-94, 1815});
    innerWall(b, {152, 1750}, {152, 1792});
    innerWall(b, {152, 1802}, {152, 1815});
    for (float x : {59.0f, 95.0f}) addSiteBoxes(w, {x, 0, 1754}, guardBooth);
    // Corner towers at (20, 1753) and (148, 1809) stand on 8 m legs, so cornerTowerTop's platform
    // at 8 m sits on them.
    for (Vec2 c : {Vec2{20, 1753}, Vec2{148, 1809}}) {
        Vec3 o{c.x, 0, c.y};
        for (float a : {-1.65f, 1.65f})
            for (float e : {-1.65f, 1.65f})
                addSiteBox(w, o + Vec3{a, 4, e}, {0.4f, 8, 0.4f}, darkTrim, Sheet, L::Solid);
        addSiteBoxes(w, o, cornerTowerTop);
    }
}

// The storehouses over the first three loot spots, then the tables of the
// other three.
void buildStorehousesAndLootTables(StaticWorld& w) {
    // The first six lootSpots are used. The storehouse is centred 1 m past spot k on z, and its
    // table comes out 2.05 m past the spot.
    constexpr Vec3 wall{0.44f, 0.46f, 0.37f};
    for (int k = 0; k < 3; ++k) {
        const float x = lootSpots[size_t(k)].position.x, z = lootSpots[size_t(k)].position.z + 1;
        addSiteBox(w, {x, 3.8f, z}, {18.8f, 0.48f, 14.8f}, {0.2f, 0.24f, 0.22f}, Sheet, L::Solid); // Roof
        addSiteBox(w, {x, 1.8f, z + 7}, {18, 3.6f, 0.4f}, wall, Concrete, L::Solid);
        for (float s : {-1.0f, 1.0f}) {
            addSiteBox(w, {x + 9 * s, 1.8f, z}, {0.46f, 3.6f, 14}, wall, Concrete, L::Solid);
            // The front wall pieces cover 2.05..9.05 m either side of centre. That leaves a 4.1 m
            // doorway, which the 4.2 m lintel spans.
            addSiteBox(w, {x + 5.55f * s, 1.8f, z - 7}, {7, 3.6f, 0.46f}, wall, Concrete, L::Solid);
            addSiteBox(w, {x + 5.5f * s, 2.35f, z - 7.26f}, {2.7f, 0.7f, 0.1f}, {0.16f, 0.31f, 0.28f}, Glass);
        }
        addSiteBox(w, {x, 3.18f, z - 7}, {4.2f, 0.84f, 0.46f}, wall, Concrete, L::Solid);        // Lintel
        addSiteBox(w, {x, 3.16f, z - 7.41f}, {0.78f, 0.22f, 0.22f}, {2.15f, 1.23f, 0.45f}, Lamp);   // Door lamp
        addSiteBox(w, {x, 0.046f, z - 9.4f}, {4.15f, 0.032f, 0.42f}, sand, Marking);                // Threshold
        addSiteBox(w, {x, 3.52f, z}, {3, 0.1f, 0.27f}, {1.95f, 1.75f, 1.3f}, Lamp);                 // Ceiling light
        addSiteBox(w, {x, 0.46f, z + 1.05f}, {2.65f, 0.92f, 1.1f}, darkTrim, Sheet, L::Solid);   // Table
        addSiteBox(w, {x, 0.94f, z + 1.05f}, {2.72f, 0.12f, 1.18f}, olive, Sheet);
        for (float e : {-0.65f, 0.65f})
            addSiteBox(w, {x + e, 0.62f, z + 0.48f}, {0.21f, 0.21f, 0.06f}, sand, Sheet);
    }
    for (int k = 3; k < 6; ++k) {
        const Vec3 p = lootSpots[size_t(k)].position;
        // Spots 3 and 4 get sand tables. Spot 5 gets a dark one.
        addSiteBox(w, p + Vec3{0, 0.4f, 1.6f}, {2.07f, 0.8f, 1.22f}, k < 5 ? sand : darkTrim, Sheet, L::Solid);
        addSiteBox(w, p + Vec3{0, 0.84f, 1.6f}, {2.16f, 0.1f, 1.31f}, olive, Sheet);
    }
}

}

// Each glyph has five columns plus a one-column gap, so glyph i's columns start at 6i.
void drawBlockWord(StaticWorld& world, std::span<const Glyph> glyphs, float x, float yTop, float zCentre, float cell,
                   Vec3 colour) {
    // The word's middle column: five columns and a gap per glyph, less the last gap.
    const float middle = 3.0f * float(glyphs.size()) - 1;
    for (size_t i = 0; i < glyphs.size(); ++i)
        for (int j = 0; j < glyphRows; ++j) {
            // Each run covers columns first up to end, not including end. One box is drawn per
            // run.
            GlyphRowRuns runs = glyphRowRuns(glyphs[i][size_t(j)]);
            for (int r = 0; r < runs.count; ++r) {
                const int k = runs.first[size_t(r)], l = runs.end[size_t(r)];
                // The run's middle column. A run from 1 up to 4 in glyph 1 gives (1 + 4 − 1)/2 + 6
                // = 8. In a two-glyph word, middle is 5, so that box sits 3 cells toward −z.
                const float column = float(k + l - 1) / 2 + 6 * float(i);
                // Larger columns go to smaller z, which makes the word read left to right from +x.
                // Each box is trimmed by 0.1 cell in length and 0.15 in height, which leaves gaps
                // between cells.
                addSiteBox(world, {x, yTop - float(j) * cell, zCentre - (column - middle) * cell},
                           {0.058f, 0.85f * cell, float(l - k) * cell - 0.1f * cell}, colour, Lamp, SiteList::Detail);
            }
        }
}

void buildSentinelHangar(WorldBuild& b) {
    StaticWorld& w = *b.world;
    // deckColour is set before any addElevatedDeck call in this build. buildInnerCompound takes
    // the whole WorldBuild because its walls are decks.
    b.deckColour = darkTrim;
    buildGroundAndTaxiway(w);
    buildBays(w);
    buildRoof(w);
    buildLongWallsAndTowers(w);
    buildEndsAndDoor(w);
    buildLettering(w);
    buildWorkbenches(w);
    buildBarriersAndConsoles(w);
    buildSouthEntrance(w);
    buildInnerCompound(b);
    buildStorehousesAndLootTables(w);
}

}
