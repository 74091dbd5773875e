// The named places of Sentinel Island built from boxes: the military bus
// shelter, the radar station, the east lookout, the mangrove shipyard, the
// lamps along the west channel, the Salt Point beacon, the lighthouse party
// stage and a control box; and the two flight desks of the scripted flights.
#include <array>

#include "core/terrain.h"
#include "gameplay/sequence_paths.h"
#include "world/sentinel.h"
#include "world/site_boxes.h"
#include "world/world_build.h"

namespace dv {

namespace {

using L = SiteList;

constexpr Vec3 timber{0.24f, 0.16f, 0.1f};
constexpr Vec3 teal{0.22f, 0.48f, 0.45f};
constexpr Vec3 rust{0.49f, 0.25f, 0.15f};

// Lamps stand beside each segment of the west channel, 35 % along it and
// this far out along its normal, metres.
constexpr float channelLampOffset = 3.85f;
constexpr float channelLampAlong = 0.35f;

constexpr SiteBox busShelter[] = {
    {{0, 0.058f, 0}, {16.5f, 0.11f, 7.8f}, {0.28f, 0.35f, 0.38f}, Concrete}, // Pad
    {{-6.7f, 1.52f, 5.2f}, {0.21f, 3, 0.21f}, darkTrim, Sheet, L::Solid},
    {{6.7f, 1.52f, 5.2f}, {0.21f, 3, 0.21f}, darkTrim, Sheet, L::Solid},
    {{0, 3.1f, 5.2f}, {14, 0.24f, 2.45f}, olive, Sheet}, // Roof
};

constexpr SiteBox radarStation[] = {
    {{0, 1.73f, 0}, {13.4f, 3.46f, 9.1f}, olive, Concrete, L::Solid},
    {{0, 3.55f, 0}, {14.1f, 0.42f, 10}, darkTrim, Sheet, L::Solid},             // Roof
    {{0, 2.38f, -4.58f}, {7.2f, 1.04f, 0.14f}, {0.19f, 0.38f, 0.42f}, Glass},      // Window strip
    {{-1.6f, 6.8f, 1.8f - 0.98f}, {0.29f, 6.3f, 0.3f}, darkTrim, Sheet, L::Solid}, // Mast legs
    {{-1.6f, 6.8f, 1.8f + 0.98f}, {0.29f, 6.3f, 0.3f}, darkTrim, Sheet, L::Solid},
    {{1.6f, 6.8f, 1.8f - 0.98f}, {0.29f, 6.3f, 0.3f}, darkTrim, Sheet, L::Solid},
    {{1.6f, 6.8f, 1.8f + 0.98f}, {0.29f, 6.3f, 0.3f}, darkTrim, Sheet, L::Solid},
    {{0, 5.2f, 1.8f}, {3.55f, 0.18f, 2.24f}, olive, Sheet}, // Mast braces
    {{0, 7.5f, 1.8f}, {3.55f, 0.18f, 2.24f}, olive, Sheet},
    {{0, 9.7f, 1.8f}, {3.55f, 0.18f, 2.24f}, olive, Sheet},
    {{0, 11.03f, 1.8f}, {8.9f, 1.37f, 0.53f}, sand, Sheet}, // Antenna bar
    {{-4.1f, 11.8f, 1.8f}, {0.29f, 0.26f, 0.29f}, {2.2f, 0.22f, 0.1f}, Lamp},
    {{4.1f, 11.8f, 1.8f}, {0.29f, 0.26f, 0.29f}, {2.2f, 0.22f, 0.1f}, Lamp},
};

constexpr SiteBox eastLookout[] = {
    {{0, 0.18f, 0}, {13, 0.35f, 8}, sand, Concrete}, // Floor
    {{-5.8f, 1.46f, -3.2f}, {0.24f, 2.92f, 0.24f}, darkTrim, Sheet, L::Solid},
    {{-5.8f, 1.46f, 3.2f}, {0.24f, 2.92f, 0.24f}, darkTrim, Sheet, L::Solid},
    {{5.8f, 1.46f, -3.2f}, {0.24f, 2.92f, 0.24f}, darkTrim, Sheet, L::Solid},
    {{5.8f, 1.46f, 3.2f}, {0.24f, 2.92f, 0.24f}, darkTrim, Sheet, L::Solid},
    {{0, 2.97f, 0}, {12.3f, 0.28f, 7}, olive, Sheet},                  // Roof
    {{0, 0.77f, 3.52f}, {12.15f, 0.13f, 0.15f}, sand, Sheet, L::Solid}, // Rail
};

constexpr SiteBox shipyardRoof[] = {
    {{0, 0.03f, 0}, {21, 0.22f, 16.8f}, {0.42f, 0.35f, 0.24f}, Concrete}, // Yard
    {{0, 3.8f, 0}, {17.4f, 0.36f, 12.5f}, rust, Sheet, L::Solid},      // Shed roof
    {{0, 3.98f, -2.7f}, {15.8f, 0.22f, 5.8f}, teal, Sheet},               // Roof band
};

constexpr SiteBox channelLamp[] = {
    {{0, 0.75f, 0}, {0.18f, 1.5f, 0.17f}, timber, Metal, L::Solid},         // Post
    {{0, 1.38f, 0}, {0.75f, 0.19f, 0.32f}, teal, Sheet},                       // Head
    {{0, 1.47f, 0}, {0.22f, 0.14f, 0.19f}, {1.65f, 1.08f, 0.53f}, Lamp, L::Detail},
};

constexpr SiteBox saltPointBeacon[] = {
    {{0, 0.35f, 0}, {5.8f, 0.65f, 5.8f}, sand, Concrete, L::Solid},               // Base
    {{0, 3.7f, 0}, {2.9f, 6.6f, 2.9f}, {0.56f, 0.46f, 0.31f}, Concrete, L::Solid}, // Shaft
    {{0, 5.43f, 0}, {3.02f, 1.04f, 3.02f}, rust, Metal},                             // Band
    {{0, 7.14f, 0}, {3.7f, 0.29f, 3.7f}, darkTrim, Sheet, L::Solid},              // Gallery
    {{0, 7.78f, 0}, {2.8f, 1.2f, 2.8f}, {0.26f, 0.51f, 0.48f}, Glass},               // Lantern glass
    {{0, 7.87f, 0}, {1.25f, 0.4f, 1.25f}, {2.05f, 1.33f, 0.65f}, Lamp},              // Light
    {{0, 8.49f, 0}, {3.42f, 0.28f, 3.42f}, darkTrim, Sheet},                         // Cap
};

// A flight desk from its site at ground level; the queue marks below keep
// y 0.045 above the site whatever the terrain.
constexpr SiteBox flightDesk[] = {
    {{-2.4f, 1.45f, 0}, {2.4f, 2.9f, 4.8f}, {0.27f, 0.47f, 0.52f}, Sheet, L::Solid}, // Booth
    {{-2.4f, 2.96f, 0}, {3.4f, 0.21f, 5.5f}, darkTrim, Sheet},                         // Booth roof
    {{-1.14f, 1.94f, 0}, {0.2f, 0.69f, 2.2f}, {0.66f, 1.55f, 1.7f}, Lamp},             // Desk window
    {{1, 3.46f, 0}, {10.4f, 0.24f, 7.1f}, {0.21f, 0.55f, 0.6f}, Sheet},                // Canopy
    {{1, 0.035f, 0}, {10.45f, 0.065f, 7.2f}, {0.34f, 0.41f, 0.45f}, Concrete},         // Floor
    {{-3.6f, 1.68f, -3.12f}, {0.21f, 3.36f, 0.21f}, darkTrim, Sheet, L::Solid},
    {{-3.6f, 1.68f, 3.12f}, {0.21f, 3.36f, 0.21f}, darkTrim, Sheet, L::Solid},
    {{5.6f, 1.68f, -3.12f}, {0.21f, 3.36f, 0.21f}, darkTrim, Sheet, L::Solid},
    {{5.6f, 1.68f, 3.12f}, {0.21f, 3.36f, 0.21f}, darkTrim, Sheet, L::Solid},
    {{1, 3.5f, -3.59f}, {7.3f, 0.25f, 0.18f}, {0.51f, 1.35f, 1.46f}, Lamp}, // Sign
};

// The lighthouse party stage, from the stage's origin.
constexpr SiteBox partyStage[] = {
    {{0, 0.54f, 0}, {6, 1.08f, 15}, darkTrim, Sheet, L::Solid},  // Stage
    {{0, 5.55f, 0}, {7.2f, 0.28f, 15.4f}, darkTrim, Sheet},         // Roof
    {{-3.1f, 2.9f, -7}, {0.27f, 5.8f, 0.27f}, darkTrim, Sheet, L::Solid},
    {{-3.1f, 2.9f, 7}, {0.27f, 5.8f, 0.27f}, darkTrim, Sheet, L::Solid},
    {{3.1f, 2.9f, -7}, {0.27f, 5.8f, 0.27f}, darkTrim, Sheet, L::Solid},
    {{3.1f, 2.9f, 7}, {0.27f, 5.8f, 0.27f}, darkTrim, Sheet, L::Solid},
    {{-0.65f, 1.96f, -6.3f}, {1.15f, 1.76f, 1.2f}, darkTrim, Sheet, L::Solid}, // Speakers and faces
    {{-1.25f, 2, -6.3f}, {0.12f, 0.78f, 0.77f}, {1.4f, 0.24f, 1.7f}, Lamp},
    {{-0.65f, 1.96f, 6.3f}, {1.15f, 1.76f, 1.2f}, darkTrim, Sheet, L::Solid},
    {{-1.25f, 2, 6.3f}, {0.12f, 0.78f, 0.77f}, {1.4f, 0.24f, 1.7f}, Lamp},
};
constexpr Vec3 partyPlace{973, 0, 1745};

void buildShipyard(StaticWorld& w) {
    const Vec3 o = onTerrain(-404, 1573);
    addSiteBoxes(w, o, shipyardRoof);
    for (float d : {-1.0f, 1.0f}) {
        for (float z : {-5.5f, 5.5f})
            addBoxAt(w, o, {7.8f * d, 1.85f, z}, {0.32f, 3.7f, 0.32f}, timber, Metal, true);
        addBoxAt(w, o, {6.6f * d, 0.56f, 3.8f}, {2.3f, 1.09f, 1.3f}, teal, Sheet, true);
        addBoxAt(w, o, {6.6f * d, 1.14f, 3.8f}, {2.5f, 0.14f, 1.5f}, timber, Metal, false);
        addBoxAt(w, o, {5.8f * d, 3.59f, 0.3f}, {1.85f, 0.15f, 0.39f}, {2.15f, 1.62f, 0.85f}, Lamp, false);
    }
    addBoxAt(w, o, {0, 0.97f, -5.4f}, {8.4f, 1.9f, 0.48f}, teal, Sheet, true); // Front wall
    for (float x : {-3.2f, 0.0f, 3.2f}) {
        addBoxAt(w, o, {x, 1.68f, -5.16f}, {1.36f, 0.64f, 0.26f}, rust, Sheet, false);
        addBoxAt(w, o, {x, 1.39f, -4.99f}, {1.52f, 0.08f, 0.28f}, sand, Metal, false); // Sill
    }
}

// One lamp beside each segment of the channel, none at the line's ends.
void buildChannelLamps(StaticWorld& w) {
    for (size_t k = 0; k + 1 < westChannelLine.size(); ++k) {
        Vec2 p = westChannelLine[k], q = westChannelLine[k + 1];
        Vec2 d = q - p;
        Vec2 at = mix(p, q, channelLampAlong) + normalize(Vec2{d.y, -d.x}) * channelLampOffset;
        addSiteBoxes(w, onTerrain(at.x, at.y), channelLamp);
    }
}

void buildFlightDesks(StaticWorld& w) {
    for (Vec3 site : flightDeskSites) {
        addSiteBoxes(w, site + Vec3{0, terrainHeight(site.x, site.z), 0}, flightDesk);
        for (int i = 0; i < 7; ++i)
            addSiteBox(w, site + Vec3{-4.5f, 0.045f, -4.45f - 1.1f * float(i)}, {0.62f, 0.035f, 0.24f}, sand, Marking,
                       L::Detail);
    }
}

void buildPartyStage(StaticWorld& w) {
    const float h = terrainHeight(partyPlace.x, partyPlace.z);
    const Vec3 stage = partyPlace + Vec3{10, h, 0};
    addSiteBox(w, partyPlace + Vec3{-2, h + 0.008f, 0}, {20, 0.035f, 17}, {0.22f, 0.25f, 0.29f}, Concrete);
    addSiteBoxes(w, stage, partyStage);
    // The stage lights alternate magenta and blue from the -z end.
    for (int i = 0; i < 8; ++i) {
        Vec3 colour = i % 2 == 0 ? Vec3{2.6f, 0.26f, 1.35f} : Vec3{0.24f, 1.53f, 2.6f};
        addBoxAt(w, stage, {-3.25f, 4.94f, 1.65f * float(i) - 5.7f}, {0.38f, 0.21f, 0.5f}, colour, Lamp, false);
    }
}

}

void buildSentinelLandmarks(WorldBuild& b) {
    StaticWorld& w = *b.world;
    addSiteBoxes(w, {866, 0, 1723}, busShelter);
    addSiteBoxes(w, onTerrain(-532, 1813), radarStation);
    addSiteBoxes(w, onTerrain(1118, 1841), eastLookout);
    buildShipyard(w);
    buildChannelLamps(w);
    addSiteBoxes(w, onTerrain(171, 1487), saltPointBeacon);
    buildFlightDesks(w);
    buildPartyStage(w);
    const float h = terrainHeight(885.85f, 1727);
    addSiteBox(w, {885.85f, h + 0.55f, 1727}, {0.71f, 1.1f, 1.36f}, olive, Sheet, L::Solid); // Control box
    addSiteBox(w, {885.49f, h + 0.65f, 1727}, {0.08f, 0.24f, 0.4f}, {0.28f, 1.0f, 0.59f}, Lamp);
}

}
