// Camera modes, look input and the chase camera that follows the player on
// foot and in vehicles, keeping out of walls and above water and ground.
#include <algorithm>
#include <cmath>

#include "core/game.h"
#include "core/ground.h"
#include "render/camera.h"
#include "water/water.h"

namespace dv {

namespace {

constexpr float autoFollowRate = 2.9f; // 1/s: how fast the chase turns back behind a vehicle
constexpr float focusRate = 15.0f;     // 1/s
constexpr float boomRate = 6.5f;       // 1/s: the boom grows back at this rate
constexpr float boomWallGap = 0.16f;   // m kept short of a hit
constexpr float shortestBoom = 0.085f; // m
constexpr float waterClearance = 0.32f;  // m above the wave surface
constexpr float groundClearance = 0.28f; // m above the ground

// What the player is doing, as far as the chase framing cares.
struct PlayerPose {
    bool inVehicle = false, overturned = false, climbing = false, riding = false, ragdoll = false;
    AirborneMode air = AirborneMode::Grounded;
};

PlayerPose playerPose(const Game& game) {
    PlayerPose pose;
    pose.inVehicle = game.isPlayerInVehicle();
    const Vehicle* car = game.entities.vehicle(game.entities.playerVehicleId);
    pose.overturned = pose.inVehicle && car && isOverturned(*car);
    pose.air = game.airborneMode;
    pose.climbing = game.climb.climbing != 0;
    pose.riding = game.roofRide.ridingRoof != 0;
    pose.ragdoll = game.playerRagdoll.has_value();
    return pose;
}

float focusHeight(const PlayerPose& p) {
    if (p.air == AirborneMode::Parachute) return 2.12f;
    if (p.climbing) return 0.81f;
    if (p.inVehicle) return 1.13f;
    if (p.ragdoll) return 0.24f;
    return 1.53f;
}

float wantedDistance(const PlayerPose& p, int mode) {
    float d = 5.05f;
    if (p.overturned)
        d = 6.6f;
    else if (p.inVehicle || p.air == AirborneMode::Parachute)
        d = 8.6f;
    else if (p.air == AirborneMode::PowerFlight)
        d = 7.2f;
    else if (p.climbing)
        d = 5.6f;
    else if (p.ragdoll)
        d = 6.2f;
    return mode == cameraFar ? d * farModeScale : d;
}

float approach(float rate, float dt) { return 1.0f - std::exp(-rate * dt); }

}

void cycleCameraMode(CameraState& state) {
    state.mode = (state.mode + 1) % 3;
    state.focusValid = 0;
    state.distance = 5.0f;
    state.pitch = 0.22f;
    state.lookYaw = 0.0f;
    state.lookPitch = 0.0f;
}

void applyLookInput(CameraState& state, float dYaw, float dPitch, bool piloting) {
    bool first = state.mode == cameraFirstPerson;
    if (piloting) {
        state.lookYaw = std::remainder(state.lookYaw + dYaw, twoPi);
        state.lookPitch = first ? clamp(state.lookPitch + dPitch, -1.13f, 1.13f)
                                : clamp(state.lookPitch + dPitch, -0.43f, 0.82f);
    } else {
        state.yaw += dYaw;
        state.pitch = first ? clamp(state.pitch + dPitch, -1.3f, 1.21f) : clamp(state.pitch + dPitch, -0.21f, 1.21f);
    }
    state.lookHold = lookHoldTime;
}

CameraView updateCamera(CameraState& state, const Game& game, float alpha, float dt, bool follow) {
    if (game.pilotedAircraft >= 0) return aircraftCamera(state, game, alpha, dt);
    // Just left an aircraft: start again from the true focus.
    if (state.followedAircraft >= 0) {
        state.followedAircraft = -1;
        state.focusValid = 0;
        state.lookHold = 0.0f;
    }
    const Transform* player = game.playerTransform();
    Transform T = player ? *player : Transform{};
    PlayerPose pose = playerPose(game);

    if (follow && pose.inVehicle && !pose.overturned && state.lookHold <= 0.0f) {
        float h = lerpAngle(T.previousHeading, T.heading, alpha);
        state.yaw = lerpAngle(state.yaw, h, approach(autoFollowRate, dt));
    }
    state.lookHold = std::max(state.lookHold - dt, 0.0f);
    state.yaw = std::remainder(state.yaw, twoPi);

    if (follow && state.mode == cameraFirstPerson && !pose.overturned && !pose.ragdoll && !pose.climbing &&
        !pose.riding)
        return firstPersonCamera(state, game, alpha);

    Vec3 F = lerpTickPosition(T, alpha) + Vec3{0.0f, focusHeight(pose), 0.0f};
    WaterSample water = waterAt(F, game.clock);
    if (water.valid) F.y = std::max(F.y, water.height - 0.13f);
    float D = wantedDistance(pose, state.mode);
    if (!state.focusValid) {
        state.focus = F;
        state.distance = D;
        state.focusValid = 1;
    }
    state.focus = mix(state.focus, F, approach(focusRate, dt));
    // A wall between the true and the smoothed focus: jump rather than look through it.
    if (game.world.castSegment(F, state.focus, 0.23f) < 0.999f) state.focus = F;

    Vec3 dir{-std::cos(state.pitch) * std::sin(state.yaw), std::sin(state.pitch),
             std::cos(state.pitch) * std::cos(state.yaw)};
    float f = game.world.castSegment(state.focus, state.focus + dir * D, 0.24f);
    float allowed = f * D;
    if (allowed < D) allowed = std::max(allowed - boomWallGap, shortestBoom);
    // The boom shortens at once in front of an obstacle and grows back smoothly.
    state.distance = std::min(mix(state.distance, D, approach(boomRate, dt)), allowed);

    Vec3 eye = state.focus + dir * state.distance;
    WaterSample below = waterAt(eye, game.clock);
    float floor = below.valid ? below.height + waterClearance : groundHeight(eye) + groundClearance;
    eye.y = std::max(eye.y, floor);
    float g = game.world.castSegment(state.focus, eye, 0.22f);
    if (g < 1.0f) eye = mix(state.focus, eye, std::max(g - 0.015f, 0.005f));

    CameraView view;
    view.eye = eye;
    view.target = state.focus;
    view.fovY = (pose.inVehicle ? 64.0f : 62.0f) * degrees;
    view.up = {0.0f, 1.0f, 0.0f};
    view.firstPerson = 0;
    return view;
}

}
