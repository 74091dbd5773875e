#pragma once
// Box drawing of vehicle parts, the exhaust pipe and the box model of the two
// heavy trucks. Parts hang on the body matrix, wheels on the tilted matrix
// (see body_pose.h for the order of composition).
#include <array>
#include <cstdint>

#include "core/math.h"
#include "core/world_grid.h"
#include "vehicles/vehicle.h"

namespace dv {

// One detachable part as a box in its pose on the parent; nothing when the
// part has come off.
void drawVehiclePart(InstanceList& list, const Mat4& parent, const Vehicle& vehicle, uint32_t bit, Vec3 colour,
                     int material, uint8_t mesh);
// A pipe reaching 1.555 r forward (or down when vertical) from the point and
// 0.095 r beyond it, its dark opening facing backward (or up).
void emitExhaustPipe(InstanceList& list, const Mat4& parent, Vec3 position, float radius, bool vertical);
// The box truck (type 13) and the dump truck (14). doorOpening is 0..1 for
// the left and the right door; detail adds the small parts; braking lights
// the tail lamps bright.
void emitProceduralVehicle(InstanceList& list, const Vehicle& vehicle, const Mat4& tilted, const Mat4& body,
                           std::array<float, 2> doorOpening, bool detail, bool braking);

}
