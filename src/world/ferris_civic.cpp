// The fixed footing of the Ferris wheel by the beach (four tilted legs from
// the ground to the hub, their foot colliders and the booth; the wheel itself
// turns in the scene drawing) and the two downtown plots that become the
// HOSPITAL and the POLICE STATION.
#include <cmath>

#include "scene/ferris_wheel.h"
#include "world/world_build.h"
#include "world/world_pieces.h"

namespace dv {

namespace {

constexpr Vec3 legWhite{0.92f, 0.92f, 0.9f};
constexpr float legTopY = 40; // The leg's cell bounds reach this high
constexpr float legSpread = 9;   // m in front of and behind the hub at the foot
constexpr float wheelHalfWidth = 2.2f;

constexpr Vec3 crossRed{0.86f, 0.06f, 0.05f};
constexpr Vec3 signWhite{1.6f, 1.7f, 1.8f};
constexpr Vec3 doorGlass{0.1f, 0.23f, 0.25f};
constexpr Vec3 canopyGrey{0.62f, 0.64f, 0.64f};
constexpr Vec3 policeBlue{0.12f, 0.35f, 1.9f};
constexpr Vec3 policeMark{1.7f, 1.75f, 1.8f};

void buildFerrisFooting(StaticWorld& world) {
    const Vec3 w = ferrisWheelSite();
    for (float s : {-1.0f, 1.0f})
        for (float t : {-1.0f, 1.0f}) {
            Vec3 foot{w.x + wheelHalfWidth * s, 0, w.z + legSpread * t};
            Vec3 hub{w.x + wheelHalfWidth * s, w.y, w.z};
            Vec3 d = hub - foot, mid = (foot + hub) / 2;
            // The unit cube's y axis tilted onto the leg, which runs from foot to hub.
            Mat4 m = rotate(translate(Mat4(1.0f), mid), std::atan2(d.z, d.y), {1, 0, 0});
            Instance leg;
            leg.model = scale(m, {0.8f, length(d), 0.8f});
            leg.tint = Vec4(legWhite, 4.0f);
            leg.meshSlot = 0;
            world.addInstanceAt(leg, mid, false, legTopY);
            world.addWallColliders({foot.x - 0.6f, 0, foot.z - 0.6f}, {foot.x + 0.6f, 3, foot.z + 0.6f});
        }
    world.addTiledBox({w.x, 1.2f, w.z}, {6, 2.4f, 5}, {0.95f, 0.45f, 0.62f}, 3, true, false); // Booth
}

// A facade fitting: no collider, and the plot building already holds the bounds.
void addFacade(WorldCell& cell, Vec3 position, Vec3 size, Vec3 colour, int material) {
    cell.detailInstances.push_back(makeInstance(position, size, colour, material, Mat4(1.0f)));
}

// The HOSPITAL on cell (30, 31): x -42..-11, z 14..58, its entrance on the
// east face (x -11) toward the street.
void buildHospital(StaticWorld& world) {
    Vec3 c = replacePlotBuilding(world, 15, 16, 30, 61, 14, 58, 14, {0.78f, 0.8f, 0.8f}, {0.55f, 0.57f, 0.58f});
    WorldCell& cell = world.cells[cellIndex(30, 31)];
    for (float z : {c.z - 13, c.z + 13}) {
        addFacade(cell, {-10.89f, 9.2f, z}, {0.12f, 3.2f, 0.95f}, crossRed, 3);
        addFacade(cell, {-10.89f, 9.2f, z}, {0.12f, 0.95f, 3.2f}, crossRed, 3);
    }
    addFacade(cell, {c.x, 14.06f, c.z}, {7.5f, 0.06f, 2.2f}, crossRed, 3); // Roof cross
    addFacade(cell, {c.x, 14.06f, c.z}, {2.2f, 0.06f, 7.5f}, crossRed, 3);
    addFacade(cell, {-10.85f, 5.6f, 36}, {0.1f, 1.9f, 3.4f}, {0.1f, 0.25f, 0.75f}, 3); // Sign board
    for (float z : {36 - 0.55f, 36 + 0.55f}) addFacade(cell, {-10.78f, 5.6f, z}, {0.05f, 1.35f, 0.22f}, signWhite, 6);
    addFacade(cell, {-10.78f, 5.6f, 36}, {0.05f, 0.22f, 1.1f}, signWhite, 6);
    addFacade(cell, {-10.91f, 1.35f, 36}, {0.08f, 2.5f, 3}, doorGlass, 5);  // Glass door
    addFacade(cell, {-9.55f, 3.05f, 36}, {2.8f, 0.16f, 4.6f}, canopyGrey, 4); // Canopy
    for (float z : {36 - 2.1f, 36 + 2.1f}) addFacade(cell, {-8.3f, 1.5f, z}, {0.14f, 2.9f, 0.14f}, canopyGrey, 4);
}

// The POLICE STATION on cell (30, 30): x -42..-11, z -42..-12.
void buildPoliceStation(StaticWorld& world) {
    Vec3 c = replacePlotBuilding(world, 15, 15, 30, 61, 30, 60, 10, {0.2f, 0.25f, 0.33f}, {0.13f, 0.16f, 0.21f});
    WorldCell& cell = world.cells[cellIndex(30, 30)];
    addFacade(cell, {-10.87f, 8.3f, c.z}, {0.1f, 0.55f, 26}, policeBlue, 6);              // Light band
    addFacade(cell, {-10.85f, 5, -27}, {0.1f, 1.9f, 1.9f}, {0.08f, 0.12f, 0.3f}, 3);      // Sign board
    addFacade(cell, {-10.78f, 5, -27.42f}, {0.05f, 1.4f, 0.2f}, policeMark, 6);            // Sign mark
    addFacade(cell, {-10.78f, 5.55f, -27}, {0.05f, 0.2f, 0.85f}, policeMark, 6);
    addFacade(cell, {-10.78f, 5, -27}, {0.05f, 0.2f, 0.85f}, policeMark, 6);
    addFacade(cell, {-10.78f, 5.27f, -26.58f}, {0.05f, 0.55f, 0.2f}, policeMark, 6);
    addFacade(cell, {-10.91f, 1.35f, -27}, {0.08f, 2.5f, 2.4f}, doorGlass, 5);             // Glass door
    for (float z : {-27 - 2.4f, -27 + 2.4f}) addFacade(cell, {-10.25f, 0.6f, z}, {0.3f, 1.2f, 0.3f}, policeBlue, 6);
}

}

void buildFerrisWheelAndCivicPlots(WorldBuild& build) {
    StaticWorld& world = *build.world;
    buildFerrisFooting(world);
    buildHospital(world);
    buildPoliceStation(world);
}

}
