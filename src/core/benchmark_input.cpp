/*
 * Per-scene scripted input for benchmark frames. benchmarkInput switches on the scene number. It
 * either sets a few held controls from the game clock and counters, or hands the frame to a
 * driver: the waypoint loop, the rollover routine, or an autopilot. BenchmarkDriver is the only
 * state carried across frames, and the waypoint loop advances it as the car reaches each corner.
 * Scenes that are not listed get an empty input.
 */
#include "core/benchmark_input.h"

#include <array>
#include <cmath>

#include "core/autopilot.h"
#include "core/game.h"

namespace dv {

namespace {

// Corners (x, z) of the block the driver circles, back to the start.
constexpr std::array<Vec2, 5> waypoints = {{{4.6f, -67.4f}, {68.0f, -67.4f}, {68.0f, -4.0f}, {4.6f, -4.0f}, {4.6f, -67.4f}}};
// A waypoint counts as reached within 8 m; within 18 m the car slows for the corner.
constexpr float waypointReach = 8;   // m
constexpr float slowDownReach = 18;  // m
constexpr float slowSpeed = 6;       // m/s
constexpr float cruiseSpeed = 15;    // m/s

const Vehicle& playerCar(const Game& game) { return *game.entities.vehicle(game.entities.playerVehicleId); }

// The car is entered only while t lies between 0.2 and 0.23 s. Once it has overturned, the steer
// flips every 0.24 s; for example, t = 0.3 gives floor(1.25) = 1, which is odd, so the steer is
// -1. While it is upright it only throttles at 0.4.
ControlInput rolloverInput(const Game& game, float t) {
    ControlInput in;
    if (game.climb.climbing) return in;
    if (!game.isPlayerInVehicle()) {
        if (t > 0.2f && t < 0.23f) in.enterExit = 1;
    } else if (isOverturned(playerCar(game))) {
        bool odd = int64_t(std::floor(t / 0.24f)) % 2 != 0;
        in.steer = odd ? -1.0f : 1.0f;
    } else {
        in.throttle = 0.4f;
    }
    return in;
}

}

ControlInput benchmarkAutopilot(const Game& game, BenchmarkDriver& driver) {
    const Transform& car = *game.entities.transform(game.entities.playerVehicleId);
    Vec2 p{car.position.x, car.position.z};
    // The modulo keeps the index inside the table for any stored waypoint value.
    if (distance(p, waypoints[driver.waypoint % waypoints.size()]) < waypointReach) {
        ++driver.waypoint;
        // Waypoint 4 repeats waypoint 0, so a finished lap resumes at 1 and skips the duplicate
        // start.
        if (driver.waypoint >= waypoints.size()) {
            ++driver.laps;
            driver.waypoint = 1;
        }
    }
    Vec2 w = waypoints[driver.waypoint % waypoints.size()];
    Vec2 d = w - p;
    // The heading error to the waypoint is wrapped to [-pi, pi]; d.y holds the z difference.
    float a = std::remainder(std::atan2(d.x, -d.y) - car.heading, twoPi);
    // The car slows near a corner or whenever it points more than 0.45 rad off the waypoint.
    float target = (length(d) < slowDownReach || std::abs(a) > 0.45f) ? slowSpeed : cruiseSpeed;
    float speed = playerCar(game).speed;
    ControlInput in;
    in.throttle = speed < target ? 0.9f : 0.0f;
    in.steer = clamp(1.8f * a, -1.0f, 1.0f);
    // Speed above target is shed with the handbrake, not the brake, once it is 1.3 m/s over.
    in.handbrake = speed > target + 1.3f ? 1 : 0;
    return in;
}

ControlInput benchmarkInput(const Game& game, int32_t scene, BenchmarkDriver& driver, float frameStep) {
    float t = game.clock;
    ControlInput in;
    switch (scene) {
    case 0:
    case 4:
    case 26: return benchmarkAutopilot(game, driver);
    case 1:
    case 2:
    case 9:
    case 16: in.throttle = 1; break;
    case 5: return rolloverInput(game, t);
    // The car creeps forward only until the first vehicle push is counted.
    case 6: in.throttle = game.counters[Counter::vehiclePushes] > 0 ? 0.0f : 0.3f; break;
    case 7:
    case 8: in.throttle = 0.55f; break;
    case 10:
        in.throttle = 1;
        in.steer = 0.55f * std::sin(0.7f * t);
        break;
    case 13: in.throttle = 0.35f; break;
    case 15:
        // A shove is requested every frame after 1 s until one is counted.
        if (t > 1 && game.counters[Counter::playerShoves] == 0) in.shove = 1;
        break;
    case 18:
        in.moveForward = t < 7 ? -1.0f : 0.0f;
        in.cameraYaw = 0;
        in.sprint = 1;
        break;
    case 19:
        // Twice a second: whenever the frame crosses a half-second mark.
        if (std::floor(2 * t) != std::floor(2 * (t - frameStep))) in.punch = 1;
        break;
    case 20: in.throttle = 0.8f; break;
    case 21: return cornerAutopilot(game);
    case 22:
        if (t > 2.8f) in.rightCar = 1;
        // Throttle is held only while the car is upright.
        if (!isOverturned(playerCar(game))) in.throttle = 0.45f;
        break;
    case 23: in.throttle = 0.5f; break;
    case 24:
        in.throttle = 1;
        in.steer = 0.25f * std::sin(0.5f * t);
        break;
    case 25:
        in.moveForward = 1;
        in.sprint = 1;
        in.cameraYaw = pi;
        break;
    case 27: return forestAutopilot(game, forestLaneX, autopilotCruiseSpeed);
    case 28: return evergladesAutopilot(game, autopilotCruiseSpeed);
    case 29: in.throttle = playerCar(game).speed < 22 ? 0.8f : 0.0f; break;
    default: break;
    }
    return in;
}

}
