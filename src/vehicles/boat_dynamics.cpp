#include <algorithm>

#include "vehicles/car_dynamics.h"

namespace dv {

namespace {

constexpr float inWaterSubmersion = 0.06f;
constexpr float beachedFriction = 7.0f;    // m/s^2 dragging the hull over land
constexpr float forwardThrust = 9.2f;      // m/s^2 at full throttle
constexpr float backwardThrust = 3.4f;     // m/s^2
constexpr float boatReverseLimit = 7.0f;   // m/s

}

void stepBoatDynamics(Vehicle& v, const DriveInput& in, bool grounded, float dt) {
    // A zero step changes nothing.
    if (!(dt > 0.0f)) return;
    const float a = v.speed;
    const float omega = v.yawRate + v.spinRate;
    const float throttle = in.throttle;
    v.lateralG = v.spinRate = v.accelG = v.shiftTimer = 0;
    v.gear = throttle < 0.0f ? -1 : 1;
    v.steer = relax(v.steer, in.steer, 7.3f, dt);

    float revTarget, revRate;
    if (v.submersion < inWaterSubmersion && !grounded) {
        // Airborne: it keeps turning, the propeller races.
        v.yawRate = std::exp(-0.6f * dt) * omega;
        revTarget = 4200.0f * std::abs(throttle) + 900.0f;
        revRate = 9.0f;
    } else if (v.submersion < inWaterSubmersion) {
        // Beached: the hull drags to a stop. A still boat has no direction to scale.
        float s = std::hypot(v.speed, v.lateralSpeed);
        float keep = s > 0.0f ? std::max(s - beachedFriction * dt, 0.0f) / s : 0.0f;
        v.speed *= keep;
        v.lateralSpeed *= keep;
        v.yawRate = std::exp(-5.0f * dt) * omega;
        revTarget = 2600.0f * std::abs(throttle) + 900.0f;
        revRate = 6.0f;
    } else {
        const VehicleType& row = vehicleType(v.type);
        float thrust = throttle > 0.0f ? forwardThrust : backwardThrust;
        float t = a + (1.0f - 0.5f * v.damage) * throttle * thrust * v.speedFactor * dt;
        float absA = std::abs(a);
        float drag = (((1.0f - smooth01((std::abs(throttle) - 0.01f) / 0.23f)) * 0.145f + 0.1f + 0.012f * absA) * absA +
                      (in.brake ? 3.0f * std::min(absA, 1.0f) : 0.0f)) *
                     dt;
        // Drag slows the hull but never pushes it backward.
        t = (t < 0.0f ? -1.0f : 1.0f) * std::max(std::abs(t) - drag, 0.0f);
        float direction = t < -0.2f ? -1.0f : 1.0f;
        float authority = 1.04f * clamp(absA / 8.3f, 0.0f, 1.0f) + 0.48f * std::abs(throttle);
        v.yawRate = relax(omega, authority * v.steer * direction, 4.4f, dt);
        v.speed = std::min(row.topSpeed, std::max(t - v.yawRate * v.lateralSpeed * dt, -boatReverseLimit));
        v.lateralSpeed += (v.yawRate * t - 2.6f * v.lateralSpeed) * dt;
        revTarget = 3300.0f * std::abs(throttle) + 900.0f + 95.0f * absA;
        revRate = 6.0f;
    }
    // The outboard ignores the engine-damage factor of the cars.
    v.rpm = relax(v.rpm, revTarget, revRate, dt);
}

}
