/*
 * Turns a world position into a grip factor by what lies there, and combines four wheel contact
 * points into the grip a car gets. surfaceGripAt checks in a fixed order: a bridge deck first,
 * then coast or sea, a basin square, wild land, and last the street grid, where the spot's place
 * inside its cell decides between street, built plot and lawn. A height of -999 or lower from the
 * deck and structure lookups means there is none. computeWheelGrip samples each wheel dry, applies
 * the wet loss itself, then cuts grip for wheels lifted while wading.
 */
#include <algorithm>

#include "core/geography.h"
#include "core/ground.h"
#include "core/roads.h"
#include "vehicles/car_dynamics.h"

namespace dv {

namespace {

// Paved and hard surfaces lose less grip in the wet than loose ones.
float hard(float dry, float wetness) { return dry * (1.0f - 0.3f * wetness); }
// At full wetness a loose surface keeps 64% of its dry grip and a hard one 70%: loose(0.6, 1) is
// 0.384.
float loose(float dry, float wetness) { return dry * (1.0f - 0.36f * wetness); }

// Measured from the corner of the cell; a spot outside 7 to 65 m on either axis is street and gets
// full hard grip.
constexpr float blockEdge = 7.0f;      // m: streets run along the cell edges
constexpr float blockFar = 65.0f;
// Only on an open plot, one with no plot colliders, does this inner square give loose lawn grip of
// 0.62; anywhere else on the block is hard 0.93.
constexpr float lawnEdge = 11.5f;      // m: the inner park lawn of an open plot
constexpr float lawnFar = 60.5f;

}

float surfaceGripAt(const StaticWorld& world, Vec3 p, float wetness) {
    if (bridgeDeckHeight(p) > -999.0f) return hard(1.0f, wetness);
    LandClass land = landCellAt(p);
    if (land == LandClass::Coast || land == LandClass::Sea) {
        if (structureTopAt(p) > -999.0f) return hard(0.85f, wetness);
        return loose(0.6f, wetness);
    }
    if (inBasinSquare(p) >= 0) return loose(0.52f, wetness);
    if (blockKindAt(p) == BlockKind::Wild) {
        if (evergladesRoadDistance(p) <= 5.5f) return hard(1.0f, wetness);
        return loose(0.48f, wetness);
    }
    // Clamping keeps the index inside the grid, but u and w are measured from the clamped cell, so
    // a spot past the grid edge can fall outside the block range and read as street.
    int i = clamp(int(std::floor((p.x + gridHalfExtent) / gridCellSize)), 0, gridCellsPerSide - 1);
    int j = clamp(int(std::floor((p.z + gridHalfExtent) / gridCellSize)), 0, gridCellsPerSide - 1);
    float u = p.x + gridHalfExtent - float(i) * gridCellSize;
    float w = p.z + gridHalfExtent - float(j) * gridCellSize;
    bool onBlock = u >= blockEdge && u <= blockFar && w >= blockEdge && w <= blockFar;
    if (!onBlock) return hard(1.0f, wetness);
    bool openPlot = world.cells[cellIndex(i, j)].plotColliders.empty();
    bool lawn = u >= lawnEdge && u <= lawnFar && w >= lawnEdge && w <= lawnFar;
    if (openPlot && lawn) return loose(0.62f, wetness);
    return hard(0.93f, wetness);
}

WheelGrip computeWheelGrip(const StaticWorld& world, const Transform& pose, const Vehicle& v, float wetness) {
    const Vec3 forward = headingForward(pose.heading);
    const Vec3 right = headingRight(pose.heading);
    const float halfBase = vehicleType(v.type).wheelbase * 0.5f;
    const float track = halfTrack(v.type);
    float grip[4];
    WheelGrip out{0, 0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        // Wheels 0 and 1 are on the left (minus the half track), 2 and 3 on the right; 0 and 2 are
        // at the front.
        float lateral = i < 2 ? -track : track;
        float along = (i == 0 || i == 2) ? halfBase : -halfBase;
        Vec3 point = pose.position + right * lateral + forward * along;
        float dry = surfaceGripAt(world, point, 0.0f);
        // The wet loss rate follows the dry value: below 0.7 it takes the loose rate of 0.36,
        // otherwise 0.3.
        grip[i] = (1.0f - (dry < 0.7f ? 0.36f : 0.3f) * wetness) * dry;
        if (v.submersion > 0.025f) {
            // A wheel lifted off the bottom while wading loses its grip.
            float wheelY = pose.position.y + along * v.waterPitch + lateral * v.waterRoll;
            float lift = clamp((wheelY - groundHeight(point) - 0.04f) / 0.3f, 0.0f, 1.0f);
            grip[i] *= (1.0f - smooth01(lift)) * (1.0f - 0.8f * v.submersion);
        }
        // Grip of 0.5 adds 0.25 roughness per wheel and grip of 0.96 adds none, so four wheels on
        // 0.5 ground give roughness 1.0.
        float offRoad = 0.25f * (1.0f - smooth01((dry - 0.5f) / 0.46f));
        out.roughness += offRoad;
        out.rollingDrag += offRoad * (dry < 0.6f ? 0.036f : 0.022f);
    }
    out.front = (grip[0] + grip[2]) * 0.5f;
    out.rear = (grip[1] + grip[3]) * 0.5f;
    // Positive when the right wheels grip better: right at 1.0 and left at 0.5 gives (2 - 1) *
    // 0.21 = 0.21.
    out.sidePull = (grip[2] + grip[3] - grip[0] - grip[1]) * 0.21f;
    return out;
}

}
