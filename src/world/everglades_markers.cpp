// The last hand-placed work of the world build: the markers along the
// Everglades road and the striped barrier closing a downtown street.
#include <cmath>

#include "core/roads.h"
#include "world/road_markers.h"
#include "world/world_build.h"

namespace dv {

namespace {

constexpr float firstMarker = 6, markerStep = 9, dashLength = 1.5f;
constexpr float endClearance = 2;  // No dash starts within 2 m of the road's end
constexpr float postOffset = 5.8f; // m either side of the road point
constexpr Vec3 dashColour{0.65f, 0.4f, 0.13f};
constexpr Vec3 postColour{0.8f, 0.8f, 0.76f};
constexpr Vec3 reflectorColour{1.6f, 0.55f, 0.08f};

// The cell of the land map's grid (shifted 7 m) that holds the road point.
int markerCell(Vec3 p) {
    int i = clamp(int(std::floor((p.x + 7 + gridHalfExtent) / gridCellSize)), 0, gridCellsPerSide - 1);
    int j = clamp(int(std::floor((p.z + 7 + gridHalfExtent) / gridCellSize)), 0, gridCellsPerSide - 1);
    return cellIndex(i, j);
}

// The world box the instance's unit cube covers.
void growToHold(WorldCell& cell, const Instance& inst) {
    Vec3 centre{inst.model[12], inst.model[13], inst.model[14]};
    Vec3 half;
    for (int row = 0; row < 3; ++row) {
        float h = 0;
        for (int col = 0; col < 3; ++col) h += 0.5f * std::fabs(inst.model[4 * col + row]);
        (row == 0 ? half.x : row == 1 ? half.y : half.z) = h;
    }
    growBounds(cell, centre - half, centre + half);
}

void addMarker(WorldCell& cell, const Instance& inst) {
    cell.detailInstances.push_back(inst);
    // The marker cell is the land map's, not always the one whose bounds
    // hold the point, so its bounds must grow or the marker is culled in view.
    growToHold(cell, inst);
}

void buildRoadBarrier(StaticWorld& world) {
    const Mat4 identity(1.0f);
    WorldCell& cell = world.cells[cellIndex(31, 28)];
    Vec3 centre{4.6f, 0.51f, -215}, size{5.4f, 1.02f, 1.06f};
    cell.staticInstances.push_back(makeInstance(centre, size, {0.29f, 0.32f, 0.3f}, 0, identity));
    cell.colliders.push_back({centre - size / 2, centre + size / 2});
    // Dark and orange stripes on the face toward +z.
    for (int k = 0; k < 8; ++k) {
        Vec3 colour = k % 2 == 0 ? Vec3{0.037f, 0.048f, 0.052f} : Vec3{0.74f, 0.28f, 0.026f};
        cell.detailInstances.push_back(
            makeInstance({2.28f + 0.66f * float(k), 0.72f, -214.463f}, {0.44f, 0.3f, 0.02f}, colour, 3, identity));
    }
}

}

void addRoadMarkers(StaticWorld& world, float roadLength, const std::function<Vec3(float)>& pointAt) {
    if (!(roadLength - endClearance > firstMarker)) return;
    const Mat4 identity(1.0f);
    for (float d = firstMarker; d < roadLength - endClearance; d += markerStep) {
        Vec3 p = pointAt(d), q = pointAt(d + dashLength), dir = q - p;
        WorldCell& cell = world.cells[size_t(markerCell(p))];
        // The dash's local z axis laid along the road.
        Mat4 m = rotate(translate(identity, (p + q) / 2 + Vec3{0, 0.035f, 0}), -std::atan2(dir.x, -dir.z), {0, 1, 0});
        addMarker(cell, makeInstance({}, {0.14f, 0.02f, 3}, dashColour, 11, m));
        if (int(std::floor(d / markerStep)) % 2 != 0) continue;
        Vec3 n = Vec3{-dir.z, 0, dir.x} / length(dir);
        for (float s : {-1.0f, 1.0f}) {
            Vec3 r = p + n * (postOffset * s);
            addMarker(cell, makeInstance(r + Vec3{0, 0.45f, 0}, {0.12f, 0.9f, 0.12f}, postColour, 3, identity));
            addMarker(cell, makeInstance(r + Vec3{0, 0.78f, 0}, {0.13f, 0.1f, 0.13f}, reflectorColour, 6, identity));
        }
    }
}

void buildEvergladesMarkers(WorldBuild& build) {
    StaticWorld& world = *build.world;
    addRoadMarkers(world, evergladesRoadLength(), evergladesRoadPoint);
    buildRoadBarrier(world);
}

}
