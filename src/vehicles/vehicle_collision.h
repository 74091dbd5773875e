#pragma once
// The impulse between two road vehicles that touch: rigid boxes turning about
// the vertical axis, a little restitution and bounded friction.
#include "core/collision.h"
#include "vehicles/vehicle.h"

namespace dv {

// Velocity of the contact point on A relative to B; each body turns with its
// impact spin only, (0, -spinRate, 0). rA and rB run from each pose to the point.
Vec3 contactRelativeVelocity(Vec3 vA, Vec3 vB, const Vehicle& a, Vec3 rA, const Vehicle& b, Vec3 rB);

// Inverse yaw inertia of a box of the type's length and width.
float vehicleInverseInertia(const Vehicle& v, float inverseMass);

// One impulse with friction between two road vehicles touching at contact
// (its normal points from B toward A). B is the struck one: it is stunned and
// its body kicked.
void resolveVehicleCollision(Transform& poseA, Vehicle& a, Transform& poseB, Vehicle& b, const BoxContact& contact);

}
