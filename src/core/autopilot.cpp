/*
 * Scripted drivers that turn a CarView snapshot of the player's car (position, heading, speed, yaw
 * rate) into one tick's ControlInput. Each driver is a plain function of the current game state
 * and keeps nothing between calls. Headings follow bearing's convention: 0 faces -z and pi/2 faces
 * +x.
 */
#include "core/autopilot.h"

#include <algorithm>
#include <cmath>

#include "core/game.h"
#include "core/roads.h"

namespace dv {

namespace {

// An angle brought into [-pi, pi].
float wrapAngle(float a) { return std::remainder(a, twoPi); }

// The heading that faces b from a.
float bearing(Vec3 a, Vec3 b) { return std::atan2(b.x - a.x, -(b.z - a.z)); }

struct CarView {
    Vec3 position;
    float heading = 0;
    float speed = 0;   // m/s along the heading
    float yawRate = 0; // rad/s
};

CarView playerCar(const Game& game) {
    const EntityStore& e = game.entities;
    const Transform& t = *e.transform(e.playerVehicleId);
    const Vehicle& v = *e.vehicle(e.playerVehicleId);
    return {t.position, t.heading, v.speed, v.yawRate};
}

constexpr float cornerStreetZ = -67.4f;
constexpr float cornerTurnStart = -60.0f;

}

ControlInput cornerAutopilot(const Game& game) {
    CarView car = playerCar(game);
    ControlInput in;
    // Throttle below 10.7 m/s and brake above 11.8 m/s; between the two the car coasts.
    in.throttle = car.speed < 10.7f ? 0.65f : 0.0f;
    in.brake = car.speed > 11.8f ? 1 : 0;
    float a = wrapAngle(car.heading);
    // Steering begins only once the car has passed z -60, so it runs straight until then.
    if (car.position.z < cornerTurnStart) {
        // Full right lock until the heading is within 0.05 rad of pi/2, or until x reaches 30 m.
        if (a < pi / 2 - 0.05f && car.position.x < 30) {
            in.steer = 1;
        } else {
            // Holds heading pi/2 (toward +x) on the line of the cross street.
            in.steer = clamp(2.5f * (pi / 2 - a) - 0.08f * (cornerStreetZ - car.position.z), -1.0f, 1.0f);
        }
    }
    // moveSide takes the same value as steer.
    in.moveSide = in.steer;
    return in;
}

ControlInput forestAutopilot(const Game& game, float laneX, float targetSpeed) {
    CarView car = playerCar(game);
    ControlInput in;
    // A non-negative cos(heading) means the car faces the -z half, so it follows heading 0;
    // otherwise it follows pi.
    bool towardMinusZ = std::cos(car.heading) >= 0;
    float axisHeading = towardMinusZ ? 0.0f : pi;
    float sign = towardMinusZ ? 1.0f : -1.0f;
    float e = wrapAngle(axisHeading - car.heading);
    // Cross-track correction of 0.08 rad per metre off the lane, capped at ±0.4 rad. Example: 2 m
    // off gives 0.16 rad. sign flips the correction when the car faces +z.
    float c = clamp(0.08f * (car.position.x - laneX), -0.4f, 0.4f);
    in.steer = clamp(2.2f * (e - sign * c), -1.0f, 1.0f);
    in.throttle = car.speed < targetSpeed ? 0.6f : 0.0f;
    return in;
}

ControlInput evergladesAutopilot(const Game& game, float targetSpeed) {
    CarView car = playerCar(game);
    ControlInput in;
    float u = 0;
    // u receives the car's distance along the road, which the aim points below are measured from.
    evergladesRoadDistance(car.position, nullptr, &u);
    float roadLength = evergladesRoadLength();
    // The aim point moves further ahead with speed. At 14 m/s it is 9 + 4.9 = 13.9 m ahead, never
    // past the road's end.
    Vec3 aim = evergladesRoadPoint(std::min(u + 9 + 0.35f * std::abs(car.speed), roadLength));
    Vec3 ahead = evergladesRoadPoint(std::min(u + 26, roadLength));
    float g = bearing(car.position, aim);
    float err = wrapAngle(g - car.heading);
    // bend is the turn between the aim direction and the road 26 m on. Example: a 0.5 rad bend
    // gives slow 0.275, so the wanted speed is 0.725 × 14 ≈ 10.2 m/s.
    float bend = std::abs(wrapAngle(bearing(aim, ahead) - g));
    float slow = std::min(0.55f * bend, 0.55f);
    // The last 30 m of the road is where the car stops.
    float wanted = u > roadLength - 30 ? 0.0f : (1 - slow) * targetSpeed;
    // The yaw-rate term damps the swing so the car does not weave around the aim line.
    in.steer = clamp(2.6f * err - 0.15f * car.yawRate, -1.0f, 1.0f);
    in.throttle = wanted > car.speed ? clamp(0.5f * (wanted - car.speed) + 0.35f, 0.0f, 1.0f) : 0.0f;
    // Brakes when more than 2.5 m/s too fast, or when the car must stop and still moves faster
    // than 0.3 m/s.
    in.brake = (car.speed > wanted + 2.5f || (wanted == 0 && car.speed > 0.3f)) ? 1 : 0;
    return in;
}

}
