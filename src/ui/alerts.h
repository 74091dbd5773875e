#pragma once
// Pieces of the HUD's alerts that are worth asking about on their own: where a
// pedestrian's health bar goes and what a bystander's remark says.
#include <cstdint>

#include "core/math.h"

namespace dv {

// The health bar of a pedestrian whose anchor point projects through the
// view-projection onto a W x H canvas; not shown when the point is behind,
// too near (0.5 m), too far (60 m), off the screen or not finite.
struct PedestrianBar {
    float x = 0, y = 0, width = 0, height = 0;
    bool shown = false;
};
PedestrianBar pedestrianBar(const Mat4& viewProjection, Vec3 anchor, float W, float H);

// Line 0..3 (clamped) of remark group 1..7; null for any other group.
const char* remarkLine(int32_t group, int32_t line, bool english);

}
