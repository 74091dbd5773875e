/*
 * Resolves a contact between two vehicles with one rigid-body impulse pass on horizontal
 * velocities and yaw rates. The normal impulse comes first. A friction impulse then works from the
 * updated velocities. The results are written back into each vehicle's speed and lateral speed,
 * and only the second vehicle is stunned and kicked. Each body is treated as a uniform rectangle
 * whose inertia comes from its type's length and a per-type width.
 */
#include "vehicles/vehicle_collision.h"

#include <algorithm>

namespace dv {

namespace {

// Lever of an impulse about the vertical axis: J.x r.z - J.z r.x.
float yawLever(Vec3 j, Vec3 r) { return j.x * r.z - j.z * r.x; }

// The two bodies get equal and opposite impulses, so momentum is conserved. The yaw signs are
// opposite for the same reason, matching the negated spinRate used in contactRelativeVelocity.
void applyImpulse(Vec3 impulse, Vec3& vA, Vehicle& a, Vec3 rA, float invA, float inertiaA, Vec3& vB, Vehicle& b,
                  Vec3 rB, float invB, float inertiaB) {
    vA += impulse * invA;
    vB -= impulse * invB;
    a.spinRate -= yawLever(impulse, rA) * inertiaA;
    b.spinRate += yawLever(impulse, rB) * inertiaB;
}

}

Vec3 contactRelativeVelocity(Vec3 vA, Vec3 vB, const Vehicle& a, Vec3 rA, const Vehicle& b, Vec3 rB) {
    // The heading grows turning right, so spinRate is negated to make a right-hand angular
    // velocity about +y for the cross product.
    Vec3 spinA{0.0f, -a.spinRate, 0.0f};
    Vec3 spinB{0.0f, -b.spinRate, 0.0f};
    return (vA + cross(spinA, rA)) - (vB + cross(spinB, rB));
}

float vehicleInverseInertia(const Vehicle& v, float inverseMass) {
    float width;
    switch (v.type) {
    case 13:
    case 14: width = 2.26f; break;
    case 16: width = 2.52f; break;
    case 17: width = 2.1f; break;
    case 18:
    case 19: width = 2.4f; break;
    case 20: width = 2.2f; break;
    default: width = 1.9f; break;
    }
    float length = 2.0f * halfLength(v.type);
    // Inverse inertia of a uniform rectangle, 12 / (m (l² + w²)). The width comes from the switch
    // above, not from halfWidth.
    return inverseMass * 12.0f / (length * length + width * width);
}

void resolveVehicleCollision(Transform& poseA, Vehicle& a, Transform& poseB, Vehicle& b, const BoxContact& contact) {
    const Vec3 n = contact.normal;
    const Vec3 p = contact.point;
    const float invA = 1.0f / vehicleMass(a);
    const float invB = 1.0f / vehicleMass(b);
    const float inertiaA = vehicleInverseInertia(a, invA);
    const float inertiaB = vehicleInverseInertia(b, invB);
    Vec3 vA = vehicleVelocityVector(poseA, a);
    Vec3 vB = vehicleVelocityVector(poseB, b);
    const Vec3 rA = p - poseA.position;
    const Vec3 rB = p - poseB.position;

    // Bodies that touch while separating exchange nothing.
    float approach = -dot(n, contactRelativeVelocity(vA, vB, a, rA, b, rB));
    // Needs more than 0.04 m/s of closing speed along the normal. A NaN approach also returns,
    // since the test is written as a negation.
    if (!(approach > 0.04f)) return;

    float leverA = yawLever(n, rA), leverB = yawLever(n, rB);
    // Restitution 0.12.
    float j = 1.12f * approach / (invA + invB + leverA * leverA * inertiaA + leverB * leverB * inertiaB);
    applyImpulse(n * j, vA, a, rA, invA, inertiaA, vB, b, rB, invB, inertiaB);

    // Friction along the horizontal tangent, within 0.37 of the normal impulse.
    Vec3 t{-n.z, 0.0f, n.x};
    float tLeverA = yawLever(t, rA), tLeverB = yawLever(t, rB);
    // Measured after the normal impulse, so friction removes what tangential sliding is left,
    // capped by the clamp below.
    float jt = -dot(t, contactRelativeVelocity(vA, vB, a, rA, b, rB)) /
               (invA + invB + tLeverA * tLeverA * inertiaA + tLeverB * tLeverB * inertiaB);
    jt = clamp(jt, -0.37f * j, 0.37f * j);
    applyImpulse(t * jt, vA, a, rA, invA, inertiaA, vB, b, rB, invB, inertiaB);

    auto writeBack = [](const Transform& pose, Vehicle& v, Vec3 velocity) {
        v.speed = dot(velocity, headingForward(pose.heading));
        v.lateralSpeed = -dot(velocity, headingRight(pose.heading));
    };
    writeBack(poseA, a, vA);
    writeBack(poseB, b, vB);

    // Only b coasts. For example, an approach of 10 m/s gives 0.046·10 + 0.48 = 0.94 s. Anything
    // under about 0.43 m/s floors at 0.5 s, and about 25.4 m/s or more caps at 1.65 s. A longer
    // stun already running is kept.
    b.stunTimer = std::max(b.stunTimer, clamp(0.046f * approach + 0.48f, 0.5f, 1.65f));
    // The normal's forward part pitches the body and its sideways part rolls it. Both scale with
    // the approach speed and are clamped to ±4 and ±5.
    b.bodyPitchRate += clamp(dot(headingForward(poseB.heading), n) * approach * 0.11f, -4.0f, 4.0f);
    b.bodyRollRate -= clamp(dot(headingRight(poseB.heading), n) * approach * 0.17f, -5.0f, 5.0f);
}

}
