// Impact shake, the over-the-shoulder aiming view, and the views that stand
// in for the rigs: the title screen's attract camera and the fixed view.
#include <algorithm>
#include <cmath>

#include "core/game.h"
#include "render/camera.h"

namespace dv {

namespace {

// Applies per-frame camera effects to a rig's view. A new impact is detected when the game's
// impact serial differs from the one last seen. Its distance and strength become a shake intensity
// that a new impact can only raise and that otherwise falls linearly. The view then wobbles while
// the intensity lasts, the aiming adjustments are applied, and the final eye and forward are
// stored in the shake state. initCameraShake records the current serial, so that an impact already
// present at start does not shake. attractCamera and fixedCameraView build views from constants or
// from given coordinates.
constexpr float fullShakeDistance = 8.0f; // m: closer impacts shake at full strength
constexpr float shakeFade = 37.0f;        // m over which the shake fades out (none beyond 45 m)
constexpr float shakeDecay = 1.6f;        // intensity lost per second

void shakeView(CameraView& view, float intensity, float t) {
    // Sines at unrelated frequencies give a wobble with no visible repeat; each axis stays within
    // about ±1.5.
    float a1 = 0.5f * std::sin(137.0f * t) + std::sin(61.0f * t);
    float a2 = std::sin(73.0f * t + 1.0f);
    float a3 = 0.5f * std::sin(121.0f * t) + std::sin(53.0f * t + 2.0f);
    Vec3 wobble{a1, a2, a3};
    // Squaring makes weak shakes fade fast: at intensity 0.5 a third-person eye moves up to 0.055
    // m per unit of wobble, against 0.22 m at full strength.
    float i2 = intensity * intensity;
    view.eye = view.eye + wobble * (i2 * (view.firstPerson ? 0.055f : 0.22f));
    view.target = view.target + wobble * (i2 * (view.firstPerson ? 0.035f : 0.1f));
}

void shoulderView(CameraView& view, const Game& game, float alpha) {
    const Transform* body = game.entities.transform(game.entities.playerCharacterId);
    if (!body) return;
    Vec3 d = normalize(view.target - view.eye);
    // The eye is placed 1.7 m above the interpolated body, 2.4 m back along the view and 0.75 m to
    // its horizontal right; the view direction is kept.
    Vec3 r = normalize(Vec3{-d.z, 0.0f, d.x});
    view.eye = lerpTickPosition(*body, alpha) + Vec3{0.0f, 1.7f, 0.0f} - d * 2.4f + r * 0.75f;
    view.target = view.eye + d * 30.0f;
}

}

void initCameraShake(CameraShake& shake, const Game& game) { shake.lastImpactSerial = game.lastImpact.serial; }

void applyCameraShake(CameraShake& shake, CameraView& view, const Game& game, float alpha, float dt, float time,
                      bool enabled) {
    const ImpactEvent& impact = game.lastImpact;
    if (impact.serial != shake.lastImpactSerial) {
        shake.lastImpactSerial = impact.serial;
        // Serial 0 means no impact yet.
        if (impact.serial != 0) {
            // k is 0 up to 8 m and 1 from 45 m, and the smoothstep fade follows from it. For an
            // impact 26.5 m away, k = 0.5 and the shake is half the impact's strength.
            float k = clamp((distance(view.eye, impact.position) - fullShakeDistance) / shakeFade, 0.0f, 1.0f);
            float value = (1.0f - (3.0f - 2.0f * k) * k * k) * clamp(impact.strength, 0.0f, 1.0f);
            shake.intensity = std::max(shake.intensity, value);
        }
    }
    if (shake.intensity > 0.001f && enabled) {
        shakeView(view, shake.intensity, time);
        // The decay is linear: a full-strength shake lasts 0.625 s of dt.
        shake.intensity = std::max(shake.intensity - shakeDecay * dt, 0.0f);
    }
    if (game.aiming) {
        // When aiming, a first-person view narrows to 65 degrees, and a third-person one takes the
        // shoulder view only while no aircraft is piloted.
        if (view.firstPerson)
            view.fovY = 65.0f * degrees;
        else if (game.pilotedAircraft < 0)
            shoulderView(view, game, alpha);
    }
    shake.eye = view.eye;
    shake.forward = normalize(view.target - view.eye);
}

CameraView attractCamera(float t) {
    // The eye swings ±0.22 rad on a 355 m circle about (1540, -355) while bobbing 6 m in height.
    float a = 0.22f * std::sin(0.11f * t);
    CameraView view;
    view.eye = {1540.0f + 355.0f * std::cos(a), 112.0f + 6.0f * std::sin(0.085f * t), 355.0f * std::sin(a) - 355.0f};
    view.target = {1540.0f, 42.0f, -420.0f};
    view.fovY = 58.0f * degrees;
    view.up = {0.0f, 1.0f, 0.0f};
    view.firstPerson = 0;
    return view;
}

// The six values hold the eye in c[0..2] and the target in c[3..5]; every other field comes from
// the rig's view.
CameraView fixedCameraView(const CameraView& rigView, const std::array<float, 6>& c) {
    CameraView view = rigView;
    view.eye = {c[0], c[1], c[2]};
    view.target = {c[3], c[4], c[5]};
    view.up = {0.0f, 1.0f, 0.0f};
    view.firstPerson = 0;
    return view;
}

}
