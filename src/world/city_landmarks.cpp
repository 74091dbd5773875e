// Six hand-made places of the mainland: the freight depot with its road sign,
// the lakeside plaza, two building sites with breakable glass and a crane,
// the back-alley shop and the pumps of the fuel stations.
#include <algorithm>

#include "gameplay/fuel_stations.h"
#include "world/site_boxes.h"
#include "world/world_build.h"
#include "world/world_pieces.h"

namespace dv {

namespace {

using L = SiteList;

constexpr Vec3 depotDark{0.095f, 0.15f, 0.17f};
constexpr Vec3 depotWall{0.26f, 0.34f, 0.37f};
constexpr Vec3 depotAmber{0.82f, 0.53f, 0.12f};
constexpr Vec3 plazaFrame{0.12f, 0.27f, 0.27f};
constexpr Vec3 benchWood{0.44f, 0.31f, 0.17f};
constexpr Vec3 siteConcrete{0.44f, 0.42f, 0.38f};
constexpr Vec3 siteSteel{0.18f, 0.24f, 0.27f};
constexpr Vec3 siteOrange{0.91f, 0.53f, 0.13f};
constexpr Vec3 shopWall{0.13f, 0.12f, 0.19f};
constexpr Vec3 pumpGreen{0.12f, 0.69f, 0.55f};

// Used for the door positions and to find the cell that gets the plot footprint.
constexpr Vec3 depotCentre{1188, 0, -1534};
constexpr Vec3 plazaCentre{246, 0, 110};
// Two copies of the same building site, each placed by its offset.
constexpr Vec3 buildSites[] = {{-109, 0, 108}, {1548, 0, -468}};
// Origin for the shop's relative boxes and the bottles on its counter.
constexpr Vec3 backAlleyShop{190, 0.14f, 117};

// World coordinates, since addSiteBoxes gets a zero origin.
constexpr SiteBox depotYardAndHall[] = {
    {{1188, 0.145f, -1554}, {54, 0.024f, 48}, {0.22f, 0.24f, 0.24f}, 0, L::Static}, // Yard
    {{1188, 3.3f, -1534}, {46, 6.32f, 18}, depotWall, 4, L::Solid},                  // Hall
};

constexpr SiteBox depotRoof[] = {
    {{1188, 6.47f, -1534}, {47.2f, 0.26f, 19.3f}, depotDark, 3, L::Static},            // Roof
    {{1188, 4.52f, -1544.4f}, {46, 0.22f, 3.7f}, depotDark, 4, L::Static},             // Canopy
    {{1188, 5.55f, -1543.1f}, {16, 0.57f, 0.18f}, {0.12f, 0.45f, 0.44f}, 3, L::Static}, // Name board
};

// Added by buildCityLandmarks directly, not by buildFreightDepot.
constexpr SiteBox roadSign[] = {
    {{1196.6f, 1.48f, -1572}, {0.13f, 2.7f, 0.13f}, depotDark, 4, L::Solid},                    // Pole
    {{1196.6f, 2.71f, -1572}, {2.7f, 0.56f, 0.17f}, {0.11f, 0.48f, 0.44f}, 3, L::Static},       // Board
    {{1196.6f, 2.71f, -1572.1f}, {1.6f, 0.1f, 0.046f}, {1.14f, 0.73f, 0.26f}, 6, L::Detail},    // Lit face
};

constexpr SiteBox plazaPavingAndRoof[] = {
    {{246, 0.15f, 120}, {43, 0.028f, 34}, {0.48f, 0.44f, 0.37f}, 0, L::Static}, // Paving
    {{246, 3.46f, 110}, {17.8f, 0.34f, 11.6f}, plazaFrame, 4, L::Solid},        // Roof
};

// Relative to backAlleyShop: side walls at x of 8 and -8, back wall at z 5, open front at -z
// behind two offset alley walls.
constexpr SiteBox backAlleyShopBoxes[] = {
    {{0, 2.8f, 5}, {16, 5.6f, 0.6f}, shopWall, 0, L::Solid},                    // Back wall
    {{0, 5.6f, 0}, {16.8f, 0.52f, 11}, shopWall, 4, L::Solid},                  // Roof
    {{-8, 2.8f, 0}, {0.57f, 5.6f, 10}, shopWall, 0, L::Solid},                  // Side walls
    {{8, 2.8f, 0}, {0.57f, 5.6f, 10}, shopWall, 0, L::Solid},
    {{-3.5f, 1.8f, -10}, {14, 3.5f, 0.65f}, shopWall, 0, L::Solid},             // Alley walls
    {{4.9f, 1.54f, -6}, {7, 3, 0.55f}, shopWall, 0, L::Solid},
    {{0, 0.64f, 2}, {7, 1.25f, 1.25f}, {0.18f, 0.085f, 0.2f}, 3, L::Solid},     // Counter
    {{0, 3, -5.25f}, {1.6f, 0.16f, 0.16f}, {0.95f, 0.2f, 1.35f}, 6, L::Static}, // Sign
};

// One colour per counter bottle; the loop reads exactly three.
constexpr Vec3 bottleColours[] = {{1.9f, 0.18f, 0.3f}, {0.12f, 0.56f, 1.9f}, {0.63f, 0.28f, 1.95f}};

// Relative to the point pumpPoint returns for each station.
constexpr SiteBox fuelPump[] = {
    {{0, 1, 0}, {0.85f, 1.9f, 0.65f}, pumpGreen, 3, L::Static},                    // Pump
    {{0, 1.48f, -0.34f}, {0.54f, 0.25f, 0.05f}, {0.28f, 1.25f, 0.98f}, 6, L::Static}, // Display
    {{0, 3.08f, 0}, {3.35f, 0.42f, 0.25f}, pumpGreen, 6, L::Static},               // Sign
    {{0, 2.25f, 0}, {0.16f, 1.8f, 0.16f}, {0.55f, 0.57f, 0.58f}, 4, L::Static},    // Sign pole
};

// Also filed as a plot building, so the cell counts as built up.
void addPlotFootprint(StaticWorld& world, Vec3 at, const ColliderBox& box) {
    // Filed only in the cell's plot list, not in its colliders.
    world.cellAt(at.x, at.z).plotColliders.push_back(box);
}

void buildFreightDepot(StaticWorld& world) {
    addSiteBoxes(world, {}, depotYardAndHall);
    // Matches the hall box: x 1188 ± 23, z -1534 ± 9, y 3.3 ± 3.16.
    addPlotFootprint(world, depotCentre, {{1165, 0.14f, -1543}, {1211, 6.46f, -1525}});
    addSiteBoxes(world, {}, depotRoof);
    // Three doors 14 m apart on the hall's front face at z -1543, each with four slats, a light
    // above, and posts and floor stripes on both sides.
    for (float d : {-14.0f, 0.0f, 14.0f}) {
        float x = depotCentre.x + d;
        world.addTiledBox({x, 1.93f, -1543.08f}, {6, 3.52f, 0.16f}, depotDark, 3, false, false); // Door
        for (int k = 0; k < 4; ++k)
            world.addTiledBox({x, 0.63f + 0.78f * float(k), -1543.18f}, {5.5f, 0.08f, 0.05f}, depotWall, 4, false,
                              true);
        world.addTiledBox({x, 3.9f, -1543.33f}, {1.05f, 0.16f, 0.18f}, {1.24f, 0.92f, 0.56f}, 6, false, true);
        for (float s : {-1.0f, 1.0f}) {
            world.addTiledBox({x + 3.4f * s, 0.61f, -1544}, {0.2f, 0.94f, 0.2f}, depotAmber, 3, true, false);
            world.addTiledBox({x + 3.9f * s, 0.16f, -1553}, {0.14f, 0.016f, 17}, depotAmber, 11, false, true);
        }
    }
    // Two containers stacked by the yard, the upper one shifted a little.
    const Vec3 containerColours[] = {{0.51f, 0.2f, 0.12f}, {0.13f, 0.39f, 0.43f}};
    for (int k = 0; k < 2; ++k) {
        // The lower container spans y 0.16 to 2.62 and the upper 2.59 to 5.05; seven ribs 1.27 m
        // apart sit just outside the -x face.
        float y = 1.39f + 2.43f * float(k), z = -1562 + 0.55f * float(k);
        Vec3 colour = containerColours[k];
        world.addTiledBox({1211.3f, y, z}, {4.8f, 2.46f, 11}, colour, 4, true, false);
        for (int j = -3; j <= 3; ++j)
            world.addTiledBox({1211.3f - 2.43f, y, z + 1.27f * float(j)}, {0.12f, 2.37f, 0.115f}, colour * 0.76f, 4,
                              false, true);
    }
}

void buildLakesidePlaza(StaticWorld& world) {
    addSiteBoxes(world, {}, plazaPavingAndRoof);
    // Matches the roof slab: x 246 ± 8.9, y 3.46 ± 0.17, z 110 ± 5.8.
    addPlotFootprint(world, plazaCentre, {{237.1f, 3.29f, 104.2f}, {254.9f, 3.63f, 115.8f}});
    const float cx = plazaCentre.x;
    // d mirrors every part across the plaza's x centre: roof posts at 7.3 m, benches at 5.6 m and
    // rails at 12.4 m.
    for (float d : {-1.0f, 1.0f}) {
        for (float z : {110 - 4.4f, 110 + 4.4f})
            world.addTiledBox({cx + 7.3f * d, 1.77f, z}, {0.22f, 3.25f, 0.22f}, plazaFrame, 4, true, false);
        float bench = cx + 5.6f * d;
        world.addTiledBox({bench, 0.57f, 119}, {3.15f, 0.14f, 0.68f}, benchWood, 3, true, false);
        world.addTiledBox({bench, 0.86f, 118.7f}, {3.15f, 0.42f, 0.13f}, benchWood, 3, true, false);
        for (float s : {-1.0f, 1.0f})
            world.addTiledBox({bench + 1.14f * s, 0.35f, 119}, {0.19f, 0.47f, 0.5f}, plazaFrame, 4, true, false);
        float rail = cx + 12.4f * d;
        world.addTiledBox({rail, 1.12f, 134.8f}, {14.6f, 0.14f, 0.14f}, plazaFrame, 4, true, false);
        for (float dx : {-7.1f, 0.0f, 7.1f})
            world.addTiledBox({rail + dx, 0.64f, 134.8f}, {0.18f, 1, 0.18f}, plazaFrame, 4, true, false);
    }
    world.addTiledBox({cx, 3.25f, 110}, {5, 0.07f, 0.24f}, {0.93f, 0.77f, 0.53f}, 6, false, true); // Lamp strip
}

void buildBuildSite(StaticWorld& world, Vec3 o) {
    // Every box is placed relative to the site origin o.
    auto box = [&](Vec3 offset, Vec3 size, Vec3 colour, int material, bool collider) {
        addBoxAt(world, o, offset, size, colour, material, collider);
    };
    box({0, 0.17f, 0}, {36, 0.08f, 32}, siteConcrete, 0, false); // Ground slab
    for (float x : {-16.0f, 0.0f, 16.0f})
        for (float z : {-13.0f, 13.0f}) box({x, 9.1f, z}, {0.95f, 18, 0.94f}, siteConcrete, 0, true); // Columns
    for (float y : {4.6f, 9.1f, 13.6f, 18.1f}) box({0, y, 0}, {35, 0.42f, 29}, siteConcrete, 0, true); // Floors
    for (float s : {-1.0f, 1.0f}) {
        box({19 * s, 1, 1}, {0.16f, 2, 38}, siteSteel, 4, true);           // Hoarding
        box({12 * s, 0.69f, 17}, {6, 1.24f, 0.47f}, siteOrange, 3, true);  // Barrier
    }
    // The shop-window glass of the ground floor, on the -z side.
    for (float x : {-12.0f, -8.0f, 8.0f, 12.0f}) {
        // Each panel is 3.84 m wide, and its frame post stands at x - 2, on its left edge.
        addBreakablePanel(world, o + Vec3{x, 1.58f, -13}, {3.84f, 2.72f, 0.12f});
        box({x - 2, 1.58f, -13}, {0.17f, 2.77f, 0.21f}, siteSteel, 4, true); // Frame post
    }
    for (int k = 0; k < 4; ++k)
        box({7, 0.31f + 0.27f * float(k), 9}, {5.2f, 0.24f, 2.5f}, k % 2 == 0 ? siteConcrete : siteSteel, 4,
            true); // Stacked pallets
    // The tower rises 0 to 23 m, the jib spans x -13 to 15 at its top, and the hook hangs from x
    // 11.
    box({-12, 11.5f, 10}, {0.75f, 23, 0.75f}, siteOrange, 4, true);            // Crane tower
    box({1, 23, 10}, {28, 0.7f, 0.7f}, siteOrange, 4, true);                   // Crane jib
    box({11, 21.4f, 10}, {0.11f, 3, 0.11f}, siteSteel, 4, false);              // Hook cable
    box({11, 19.8f, 10}, {0.45f, 0.32f, 0.38f}, {1.6f, 0.57f, 0.14f}, 6, false); // Hook lamp
}

void buildBackAlleyShop(StaticWorld& world) {
    addSiteBoxes(world, backAlleyShop, backAlleyShopBoxes);
    // Three glowing bottles with their caps on the counter.
    for (int i = 0; i < 3; ++i) {
        // Bottles at x -1.08, 0 and 1.08; each cap sits on its bottle, whose top is near 1.70 m.
        float x = 1.08f * float(i - 1);
        addBoxAt(world, backAlleyShop, {x, 1.49f, 1.88f}, {0.31f, 0.42f, 0.31f}, bottleColours[i], 6, false);
        addBoxAt(world, backAlleyShop, {x, 1.77f, 1.88f}, {0.14f, 0.16f, 0.14f}, {0.63f, 0.46f, 0.34f}, 4, false);
    }
}

// The pump stands beside the station's point: on the apron for aircraft, on
// the quay above the water for boats, and never below the ground.
Vec3 pumpPoint(const FuelStation& s) {
    // Aircraft is tested first, so a station with both flags gets the apron offset.
    float dz = s.aircraft ? 13.0f : s.boats ? -9.0f : 8.2f;
    return {s.x, std::max(s.y, 0.0f), s.z + dz};
}

}

// Builds the depot, road sign, plaza, both building sites, the shop and one pump per fuel station,
// in that order.
void buildCityLandmarks(WorldBuild& build) {
    StaticWorld& world = *build.world;
    buildFreightDepot(world);
    addSiteBoxes(world, {}, roadSign);
    buildLakesidePlaza(world);
    for (Vec3 o : buildSites) buildBuildSite(world, o);
    buildBackAlleyShop(world);
    for (const FuelStation& s : fuelStations) addSiteBoxes(world, pumpPoint(s), fuelPump);
}

}
