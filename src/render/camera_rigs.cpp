// The first-person camera (on foot and in road vehicles) and the aircraft
// camera (chase, or cockpit in first-person mode).
#include <algorithm>
#include <cmath>

#include "core/game.h"
#include "core/ground.h"
#include "render/camera.h"
#include "vehicles/body_pose.h"
#include "water/water.h"

namespace dv {

namespace {

constexpr float standingEye = 1.63f; // m above the feet
constexpr float crouchDrop = 0.52f;  // m the eye sinks at full crouch
constexpr float swimmingEye = 0.77f; // m
constexpr float eyeForward = 0.095f; // m the eye sits ahead of the body's axis
constexpr float lookDistance = 12.0f; // m to the first-person target
constexpr float aircraftFloorGap = 0.55f; // m the aircraft chase eye keeps above water or ground
// The aircraft type whose cockpit eye sits 0.64 m up instead of 0.77 m.
constexpr int smallJetType = 3;

const Vec3 up{0.0f, 1.0f, 0.0f};

// Rebuilds the player vehicle's body matrix for this frame, with position p and heading and roll
// blended by alpha, then tilt and sway. It returns the driver seat in world space, or the bare
// position p when there is no vehicle.
Vec3 seatInVehicle(const Game& game, float alpha, Vec3 p, const Transform& T) {
    const Vehicle* car = game.entities.vehicle(game.entities.playerVehicleId);
    if (!car) return p;
    float h = lerpAngle(T.previousHeading, T.heading, alpha);
    Mat4 base = rotate(translate(Mat4(1.0f), p), -h, up);
    float roll = lerpAngle(car->prevRoll, car->roll, alpha);
    Mat4 body = bodySway(bodyTiltMatrix(base, *car, roll, alpha), *car);
    return transformPoint(body, driverSeatOffset(*car));
}

// Swimming overrides crouch; with no character the eye stays at standing height. For example, at
// crouch 1 the eye sits 1.63 - 0.52 = 1.11 m above the feet.
Vec3 eyeOnFoot(const CameraState& state, const Game& game, Vec3 p) {
    const Character* c = game.entities.character(game.entities.playerCharacterId);
    float e = standingEye;
    if (c) e = c->swimming ? swimmingEye : standingEye - crouchDrop * c->crouch;
    Vec3 eye = p + Vec3{0.0f, e, 0.0f};
    // The short step forward stops at a wall, so the eye never enters it.
    Vec3 step = yawDirection(state.yaw) * eyeForward;
    return eye + step * game.world.castSegment(eye, eye + step, 0.045f);
}

Vec3 rotateDirection(const Mat4& m, Vec3 d) {
    Vec4 v = m * Vec4(d, 0.0f);
    return {v.x, v.y, v.z};
}

// The aircraft frame is built by translating, then yawing by -h, pitching by p and rolling by -q.
// Its forward axis is -z, so the eye sits 0.24 of the length ahead of the centre.
CameraView cockpitView(const CameraState& state, const Aircraft& a, float alpha, float p, float h) {
    const AircraftType& row = aircraftType(a.type);
    // The remainder makes roll take the short way across ±pi. For example, going from 3.1 to -3.1
    // gives a step of about +0.08, not -6.2.
    float q = a.previousRoll + alpha * std::remainder(a.roll - a.previousRoll, twoPi);
    Vec3 P = mix(a.previousPosition, a.position, alpha);
    Mat4 M = rotate(rotate(rotate(translate(Mat4(1.0f), P), -h, up), p, {1.0f, 0.0f, 0.0f}), -q, {0.0f, 0.0f, 1.0f});
    float k = a.type == smallJetType ? 0.64f : 0.77f;
    CameraView view;
    view.eye = transformPoint(M, {0.0f, k, -0.24f * row.length});
    // With both look offsets at zero this is (0, 0, -1), straight ahead; a positive lookPitch
    // looks down.
    Vec3 d{std::cos(state.lookPitch) * std::sin(state.lookYaw), -std::sin(state.lookPitch),
           -std::cos(state.lookPitch) * std::cos(state.lookYaw)};
    view.target = view.eye + rotateDirection(M, d) * 20.0f;
    // The view rolls with the aircraft.
    view.up = rotateDirection(M, up);
    view.fovY = 76.0f * degrees;
    view.firstPerson = 1;
    return view;
}

CameraView aircraftChase(CameraState& state, const Game& game, const Aircraft& a, float alpha, float dt, float p,
                         float Y, float D) {
    // Once the look hold runs out, both look offsets ease back to zero at 1.65/s.
    if (state.lookHold <= 0.0f) {
        float k = 1.0f - std::exp(-1.65f * dt);
        state.lookYaw = lerpAngle(state.lookYaw, 0.0f, k);
        state.lookPitch = (1.0f - k) * state.lookPitch;
    }
    // The camera stops turning while the nose points nearly straight up or down.
    float v = clamp((std::fabs(std::cos(p)) - 0.08f) / 0.34f, 0.0f, 1.0f);
    // The turn rate is 0 while |cos p| is at or below 0.08 and reaches the full 6/s from 0.42
    // upward.
    state.aircraftYaw = lerpAngle(state.aircraftYaw, Y, 1.0f - std::exp(-6.0f * smoothstep(0.0f, 1.0f, v) * dt));
    // The eye sits 0.23 rad above level in level flight and drops as the nose rises. For example,
    // p = 0.5 gives 0.23 - 0.22 * 0.479 ≈ 0.125, and the clamp holds the value to -0.18..1.05.
    float c = clamp(0.23f - 0.22f * std::sin(p) + state.lookPitch, -0.18f, 1.05f);
    Vec3 T = mix(a.previousPosition, a.position, alpha) + Vec3{0.0f, 0.4f * aircraftType(a.type).gearHeight, 0.0f};
    Vec3 f = yawDirection(state.aircraftYaw + state.lookYaw);
    Vec3 eye = T + Vec3{-std::cos(c) * f.x, std::sin(c), -std::cos(c) * f.z} * D;
    WaterSample water = waterAt(eye, game.clock);
    float floor = water.valid ? water.height : groundHeight(eye);
    eye.y = std::max(eye.y, floor + aircraftFloorGap);
    float n = game.world.castSegment(T, eye, 0.38f);
    // As in the chase rig, the boom stops 0.28 m short of a hit, but never shorter than 0.06 m. It
    // shortens at once and grows back at 5/s.
    float allowed = n < 1.0f ? std::max(D * n - 0.28f, 0.06f) : D;
    state.distance = std::min(mix(state.distance, D, 1.0f - std::exp(-5.0f * dt)), allowed);
    CameraView view;
    // The floor-lifted eye is scaled along the line from T, so a shortened boom keeps the same
    // direction.
    view.eye = mix(T, eye, state.distance / D);
    view.target = T;
    view.fovY = 66.0f * degrees;
    view.up = up;
    view.firstPerson = 0;
    return view;
}

}

// The eye is stored as the focus and focusValid is cleared, so the chase rig restarts from the
// true focus. The look direction at yaw 0 is -z, the way the chase camera faces.
CameraView firstPersonCamera(CameraState& state, const Game& game, float alpha) {
    const Transform* player = game.playerTransform();
    Transform T = player ? *player : Transform{};
    Vec3 p = lerpTickPosition(T, alpha);
    Vec3 eye = game.isPlayerInVehicle() ? seatInVehicle(game, alpha, p, T) : eyeOnFoot(state, game, p);
    state.focus = eye;
    state.focusValid = 0;
    CameraView view;
    view.eye = eye;
    view.target = eye + Vec3{std::cos(state.pitch) * std::sin(state.yaw), -std::sin(state.pitch),
                             -std::cos(state.pitch) * std::cos(state.yaw)} *
                            lookDistance;
    view.fovY = 72.0f * degrees;
    view.up = up;
    view.firstPerson = 1;
    return view;
}

CameraView aircraftCamera(CameraState& state, const Game& game, float alpha, float dt) {
    int slot = game.pilotedAircraft;
    // The clamp keeps the index in range; updateCamera only calls this while pilotedAircraft is 0
    // or more.
    const Aircraft& a = game.aircraft[size_t(std::clamp(slot, 0, aircraftCount - 1))];
    float p = lerpAngle(a.previousPitch, a.pitch, alpha);
    float h = lerpAngle(a.previousHeading, a.heading, alpha);
    // Through a loop the chase stays behind the direction of travel.
    float Y = std::cos(p) < 0.0f ? h + pi : h;
    // For example, a 10 m aircraft gives a 20 m boom, or 31.6 m in far mode.
    float D = 1.4f * aircraftType(a.type).length + 6.0f;
    if (state.mode == cameraFar) D *= aircraftFarScale;
    // A different slot, including the first entry from -1, starts the chase directly behind the
    // aircraft at full distance with no look offset.
    if (state.followedAircraft != slot) {
        state.aircraftYaw = Y;
        state.distance = D;
        state.followedAircraft = slot;
        state.lookHold = 0.0f;
        state.lookYaw = 0.0f;
        state.lookPitch = 0.0f;
    }
    // The hold counts down here for both cockpit and chase, since updateCamera returns before its
    // own countdown.
    state.lookHold = std::max(state.lookHold - dt, 0.0f);
    if (state.mode == cameraFirstPerson) return cockpitView(state, a, alpha, p, h);
    return aircraftChase(state, game, a, alpha, dt, p, Y, D);
}

}
