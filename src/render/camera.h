#pragma once
// The camera rigs: the chase, first-person and aircraft views, impact shake,
// the scripted-sequence view and the title screen's attract view.
#include "core/camera_state.h"
#include "core/math.h"
#include "render/camera_view.h"

namespace dv {

struct Game;

struct CameraShake {
    int32_t lastImpactSerial = 0;
    float intensity = 0;  // 0..1
    Vec3 eye;             // Final eye of the last frame
    Vec3 forward;         // Unit direction from that eye to its target
};

void initCameraShake(CameraShake& shake, const Game& game);
// Near → far → first person → near.
void cycleCameraMode(CameraState& state);
void applyLookInput(CameraState& state, float dYaw, float dPitch, bool piloting);
// The view of the current rig; follow is false while the free camera flies.
CameraView updateCamera(CameraState& state, Game& game, float alpha, float dt, bool follow);
void applyCameraShake(CameraShake& shake, CameraView& view, const Game& game, float alpha, float dt, double time,
                      bool enabled);
// The view of a running scripted sequence, valid set when it replaces the rig's.
CameraView sequenceCamera(const Game& game, float alpha);
CameraView attractCamera(double time);

}
