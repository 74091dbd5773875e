#pragma once
// The camera rigs: pure functions over the Game, the persistent CameraState
// and the frame's inputs that give the CameraView a frame is drawn from. No
// GL here, so every rig can be tested without a window.
//
// Each frame the main loop calls, in order: updateCamera (chase, first-person
// or aircraft rig), applyCameraShake, then sequenceCamera, whose view replaces
// the rig's while its valid byte is set. Input calls cycleCameraMode and
// applyLookInput; start-up and every scene restart call initCameraState and
// initCameraShake.
#include <array>
#include <cstdint>

#include "core/camera_state.h"
#include "core/math.h"
#include "render/camera_view.h"

namespace dv {

struct Game;

// Impact shake and the last frame's final view, owned by the main loop.
struct CameraShake {
    int32_t lastImpactSerial = 0;
    float intensity = 0; // 0..1
    Vec3 eye;            // Final eye of the last frame
    Vec3 forward;        // Unit direction from that eye to its target
};

constexpr float degrees = 0.017453292f; // Radians per degree
constexpr float lookHoldTime = 2.7f;    // s the chase camera keeps a looked-at yaw
constexpr float farModeScale = 1.72f;   // Far mode stretches every chase distance
constexpr float aircraftFarScale = 1.58f;

// near -> far -> first person -> near; restarts the chase from the true focus.
void cycleCameraMode(CameraState& state);
// Mouse or stick deltas (rad). While piloting they move the look offsets.
void applyLookInput(CameraState& state, float dYaw, float dPitch, bool piloting);

// alpha: tick interpolation 0..1; dt: frame seconds; follow: false while the
// debug free camera is active.
CameraView updateCamera(CameraState& state, const Game& game, float alpha, float dt, bool follow);
CameraView firstPersonCamera(CameraState& state, const Game& game, float alpha);
CameraView aircraftCamera(CameraState& state, const Game& game, float alpha, float dt);
// The scripted travel and compound-entry shots; valid 0 when the sequence has none.
CameraView sequenceCamera(const Game& game);

// Only impacts after this call shake.
void initCameraShake(CameraShake& shake, const Game& game);
// Shakes the view after nearby impacts, turns it into the shoulder view while
// aiming on foot, and records the final eye and direction. time: running
// seconds; enabled: false during a benchmark.
void applyCameraShake(CameraShake& shake, CameraView& view, const Game& game, float alpha, float dt, float time,
                      bool enabled);
// The slow swing over the island behind the title screen.
CameraView attractCamera(float time);
// The view given on the command line: eye x, y, z then target x, y, z; the
// field of view stays the rig's.
CameraView fixedCameraView(const CameraView& rigView, const std::array<float, 6>& eyeAndTarget);

}
