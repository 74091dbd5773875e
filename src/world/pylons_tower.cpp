// The two cable-stay pylons over the high causeway bridge, with their forty
// stay cables, and the observation tower. The deck itself comes from the
// bridge stage; the cables end on it, following its ramped profile.
#include <cmath>

#include "core/geography.h"
#include "world/site_boxes.h"
#include "world/world_build.h"

namespace dv {

namespace {

using L = SiteList;

constexpr Vec3 pylonGrey{0.92f, 0.92f, 0.9f};
constexpr Vec3 cableColour{0.8f, 0.8f, 0.78f};
constexpr float pylons[] = {1290, 1440};
constexpr int cablesPerSide = 5;
constexpr float cableTopY = 48; // The cells' bounds reach this high for the cables

// The high causeway, whose deck rises to 9 m between the two pylons.
const Bridge& stayedBridge() { return bridgeTable[1]; }

float deckAt(float x) { return stayedBridge().deckProfile(x - stayedBridge().x0); }

constexpr SiteBox observationTower[] = {
    {{0, 55, 0}, {5, 110, 5}, {0.9f, 0.9f, 0.88f}, 0, L::Solid},             // Shaft
    {{0, 20, 0}, {6, 0.6f, 6}, {0.3f, 0.72f, 0.78f}, 3, L::Detail},          // Rings
    {{0, 40, 0}, {6, 0.6f, 6}, {0.3f, 0.72f, 0.78f}, 3, L::Detail},
    {{0, 60, 0}, {6, 0.6f, 6}, {0.3f, 0.72f, 0.78f}, 3, L::Detail},
    {{0, 80, 0}, {6, 0.6f, 6}, {0.3f, 0.72f, 0.78f}, 3, L::Detail},
    {{0, 104, 0}, {18, 7, 18}, {0.1f, 0.22f, 0.26f}, 5, L::Static},          // Observation cabin
    {{0, 100, 0}, {20, 1, 20}, {0.95f, 0.45f, 0.62f}, 3, L::Static},         // Lower deck
    {{0, 108, 0}, {20, 1, 20}, {0.95f, 0.45f, 0.62f}, 3, L::Static},         // Upper deck
    {{0, 118, 0}, {0.6f, 18, 0.6f}, {0.7f, 0.7f, 0.7f}, 4, L::Detail},       // Antenna
    {{0, 127.5f, 0}, {1, 1, 1}, {6, 0.3f, 0.2f}, 6, L::Detail},              // Beacon
};

constexpr Vec3 observationTowerSite{1044, 0, -1260};

void buildPylon(StaticWorld& world, float x) {
    const float z0 = stayedBridge().z0;
    for (float z : {z0 - 8.4f, z0 + 8.4f}) {
        world.addTiledBox({x, 22, z}, {2.6f, 56, 2.2f}, pylonGrey, 0, true, false);              // Tower leg
        world.addTiledBox({x, 50.6f, z}, {3, 1.2f, 2.6f}, {3, 2.4f, 1.2f}, 6, false, true);     // Lamp cap
    }
    world.addTiledBox({x, 46, z0}, {2.6f, 2.4f, 19}, pylonGrey, 0, false, false);                 // Cross beam
    world.addTiledBox({x, deckAt(x) - 2.5f, z0}, {2.6f, 2, 19}, pylonGrey, 0, false, false);     // Deck beam
}

// Cable k (1 the steepest) hangs from the pylon 1.6 k below 45 m and meets
// the deck 12 k m out on side s, 0.8 m above the roadway.
Vec3 cableTop(float pylonX, float planeZ, int k) { return {pylonX, 45 - 1.6f * float(k), planeZ}; }

Vec3 cableDeckAnchor(float pylonX, float planeZ, int k, float side) {
    float x = pylonX + 12 * float(k) * side;
    return {x, deckAt(x) + 0.8f, planeZ};
}

void buildStayCables(StaticWorld& world, float x) {
    const float z0 = stayedBridge().z0;
    for (float z : {z0 - 7.9f, z0 + 7.9f})
        for (int k = 1; k <= cablesPerSide; ++k)
            for (float s : {-1.0f, 1.0f}) {
                Vec3 top = cableTop(x, z, k);
                Vec3 deck = cableDeckAnchor(x, z, k, s);
                Vec3 d = deck - top, mid = (deck + top) / 2;
                // The box's long axis (local +y) turned onto the cable's direction.
                Mat4 m = rotate(translate(Mat4(1.0f), mid), std::atan2(d.x, d.y), {0, 0, -1});
                world.addInstanceAt(makeInstance({}, {0.12f, length(d), 0.12f}, cableColour, 4, m), mid, true,
                                    cableTopY);
            }
}

}

void buildBridgePylons(WorldBuild& build) {
    StaticWorld& world = *build.world;
    for (float x : pylons) {
        buildPylon(world, x);
        buildStayCables(world, x);
    }
    addSiteBoxes(world, observationTowerSite, observationTower);
}

}
