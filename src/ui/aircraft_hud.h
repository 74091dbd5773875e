#pragma once
// Where the armed jets' reticle sits.
#include "core/math.h"

namespace dv {

// On the target as viewProjection projects it when the target lies in front
// of the camera, else (and with no target) just above the middle of the
// canvas W x H; never closer than 34 units to an edge.
Vec2 reticleCentre(const Mat4& viewProjection, const Vec3* target, float W, float H);

}
