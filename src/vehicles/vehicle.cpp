/*
 * Pure per-vehicle queries built on the type and body-shape tables: body extents, the standable
 * roof box, mass, engine power and wheel or part bits. Nothing here changes a vehicle except
 * initVehicle, which resets the whole record to its defaults.
 */
#include "vehicles/vehicle.h"

#include <algorithm>

namespace dv {

void initVehicle(Vehicle& v) { v = Vehicle{}; }

float halfHeight(const Vehicle& v) {
    // Never below 0.66 m, however low the roof scale is.
    return std::max((vehicleType(v.type).roofHeight * 1.12f + 0.065f) * 0.5f, 0.66f);
}

float cabinOffset(const VehicleType& row, int type) {
    // Cab-forward types 13, 14 and 16 to 20 keep their cabin position nearly as is. All other
    // types are shifted forward 0.32 m and clamped.
    bool cabForward = type == 13 || type == 14 || (type >= 16 && type <= 20);
    if (cabForward) return row.cabinPosition + 0.04f;
    return clamp(row.cabinPosition - 0.32f, -0.37f, 0.48f);
}

RoofBox roofBox(const Vehicle& v) {
    const VehicleType& row = vehicleType(v.type);
    const BodyShape& body = bodyShape(v.type);
    RoofBox box;
    // Type 16 uses a fixed long, flat roof instead of the cabin-derived one.
    if (v.type == 16) {
        box = {-4.51f, 4.51f, 3.06f, 1.21f};
        return box;
    }
    if (isBoxOrDumpTruck(v.type)) {
        box.front = row.cabinPosition - 0.63f;
        box.back = row.cabinPosition + 0.65f;
        box.height = v.type == 13 ? 2.34f : 2.42f;
    } else {
        box.height = row.roofHeight * 1.12f + 0.0615f;
        box.front = row.cabinPosition - row.cabinLength * 0.5f - 0.1f + row.roofHeight * 0.09f;
        box.back = row.cabinPosition + row.cabinLength * 0.5f - body.rearRake * 0.63f;
    }
    box.halfWidth = body.roofWidth * 0.5f;
    return box;
}

float vehicleMass(const Vehicle& v) { return vehicleType(v.type).mass + v.cargoKg; }

float enginePowerFactor(const Vehicle& v) {
    if (v.engineDead) return 0.0f;
    float x = clamp((v.engineDamage - 0.05f) / 0.95f, 0.0f, 1.0f);
    // A smoothstep falloff. Engine damage up to 0.05 keeps full power and 1 gives none. For
    // example, 0.525 gives x = 0.5 and half power.
    return 1.0f - x * x * (3.0f - 2.0f * x);
}

// Wheel 0 maps to bit 16 and wheel 3 to bit 128, which match the WheelFrontLeft to WheelRearRight
// part bits in wheel order.
uint32_t wheelPartBit(int wheel) { return (wheel >= 0 && wheel <= 3) ? 16u << wheel : 0u; }

bool isTyreFlat(const Vehicle& v, int wheel) {
    if (wheel < 0 || wheel > 3) return false;
    return (v.flatTyres >> wheel) & 1u;
}

float rolledHalfHeight(const Vehicle& v, float angle) {
    // The extents of the body cross-section rotated by the angle. A quarter turn swaps the height
    // and width.
    return std::abs(std::cos(angle)) * halfHeight(v) + std::abs(std::sin(angle)) * halfWidth(v.type);
}

float rolledHalfWidth(const Vehicle& v, float angle) {
    return std::abs(std::sin(angle)) * halfHeight(v) + std::abs(std::cos(angle)) * halfWidth(v.type);
}

bool isOverturned(const Vehicle& v) {
    // The IEEE remainder lies in -pi..pi, so a whole turn counts as upright.
    return v.rollTimer > 0.0f || v.righting || std::abs(std::remainder(v.roll, twoPi)) > 0.42f;
}

Vec3 vehicleVelocityVector(const Transform& pose, const Vehicle& v) {
    return headingForward(pose.heading) * v.speed - headingRight(pose.heading) * v.lateralSpeed;
}

Vec3 toBodyFrame(const PartPose& part, const Mat4& worldToBody, Vec3 point) {
    Vec3 local = transformPoint(worldToBody, point) - part.position;
    // The conjugate undoes a unit rotation without dividing by the norm, so a
    // zeroed pose cannot produce NaN.
    Quat q = part.orientation;
    return Quat{-q.x, -q.y, -q.z, q.w} * local;
}

}
