#pragma once
// The drawn attitude of a vehicle body and the local poses of its parts.
//
// Every user composes a vehicle's matrices in one order only: the base
// (position and heading), then bodyTiltMatrix, then bodySway. Wheels and
// tracks hang on the tilted matrix; panels, glass, lamps, doors and the
// driver's seat on the swaying body matrix. Drawing, the first-person camera,
// boarding and detached parts all share it, so a door or the driver's eye
// sits in the same place for each of them.
#include <cstdint>

#include "core/math.h"
#include "core/transform.h"
#include "vehicles/vehicle.h"

namespace dv {

// identity . T(position) . Ry(-heading).
Mat4 vehicleBaseMatrix(Vec3 position, float heading);
// The base blended between the last two ticks by alpha.
Mat4 vehicleBaseMatrix(const Transform& pose, float alpha);

// Terrain alignment, ride height, water attitude and the rollover angle on a
// base matrix; alpha blends the previous and current ride height; the roll
// angle is the caller's (current, interpolated or a trial angle).
Mat4 bodyTiltMatrix(const Mat4& base, const Vehicle& v, float rollAngle, float alpha);
// Crash shake and the spring-damped body lean on top of a tilted matrix.
Mat4 bodySway(const Mat4& tilted, const Vehicle& v);
// The world matrix of the body at the current tick, not interpolated.
Mat4 vehicleMatrix(const Transform& pose, const Vehicle& v);

// The local pose of the detachable part with the given VehiclePart bit; a bit
// that names no part gives the identity pose (size 1).
PartPose vehiclePartPose(const Vehicle& v, uint32_t bit);
// M . T(pose.position) . rotation of the pose.
Mat4 partPoseMatrix(const Mat4& parent, const PartPose& pose);

// The driver's seat (the first-person eye) in the body frame.
Vec3 driverSeatOffset(const Vehicle& v);

}
