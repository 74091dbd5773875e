#pragma once
// The drawn attitude of a vehicle body on top of its base matrix (position
// and heading): shared by the vehicle drawing and the first-person camera,
// which must sit in the same tilted, swaying cabin.
#include "core/math.h"
#include "vehicles/vehicle.h"

namespace dv {

// Terrain alignment, ride height, water attitude and the rollover angle;
// alpha blends the previous and current ride height.
Mat4 bodyTiltMatrix(const Mat4& base, const Vehicle& v, float rollAngle, float alpha);
// Crash shake and body lean on top of a tilted body matrix.
Mat4 bodySway(const Mat4& tilted, const Vehicle& v);

}
