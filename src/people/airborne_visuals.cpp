// What the airborne player carries: the canopy and its lines under the
// parachute, the ribbons of a power flight. Boxes in the frame of the
// player's blended pose (x right, y up, z back).
#include <cmath>

#include "core/game.h"
#include "people/people.h"

namespace dv {

namespace {

constexpr Vec3 zAxis{0.0f, 0.0f, 1.0f};
constexpr Vec3 lineColour{0.73f, 0.76f, 0.78f};
constexpr int clothMaterial = 8;
constexpr int glowMaterial = 6;

void add(InstanceList& list, const Mat4& frame, Vec3 size, Vec3 colour, int material) {
    list.push_back(makeInstance({}, size, colour, material, frame));
}

void canopy(InstanceList& list, const Mat4& m) {
    for (int i = 0; i < 6; ++i) {
        // g runs from -2.075 to 2.075 in steps of 0.83, centring the six cells.
        const float g = 0.83f * (float(i) - 2.5f);
        // The cells follow the arch, their outer edges lower.
        const Mat4 cell = rotate(translate(m, {g, 4.3f - 0.11f * g * g, 0.36f}), -0.22f * g, zAxis);
        add(list, cell, {0.92f, 0.25f, 1.65f}, rainbowColours[size_t(i)] * 0.72f, clothMaterial);
    }
    constexpr float rise = 2.47f, inner = 0.24f, outer = 1.88f, centre = 2.615f;
    const float spread = outer - inner;
    // Each line spans 1.64 m across and 2.47 m up, about 2.97 m long, tilted by atan2 of the two.
    const float lineLength = std::sqrt(spread * spread + rise * rise);
    const float tilt = std::atan2(spread, rise);
    // Four lines: one at each side, front and back.
    for (float side : {-1.0f, 1.0f})
        for (float depth : {-0.44f, 0.64f}) {
            const Vec3 middle{side * 0.5f * (inner + outer), centre, depth};
            add(list, rotate(translate(m, middle), -side * tilt, zAxis), {0.028f, lineLength, 0.029f}, lineColour,
                clothMaterial);
        }
}

void trail(const Game& game, InstanceList& list, const Mat4& m) {
    // Ribbons grow with speed: at 26 m/s they are about 2.42 m long, and they stop growing near 49
    // m/s, at 3.5 m.
    const float l = std::min(0.047f * length(game.airborne.velocity), 2.3f) + 1.2f;
    const bool super = game.powerUps.superdimension > 0;
    for (int i = 0; i < 6; ++i) {
        const float fi = float(i);
        Vec3 colour = rainbowColours[size_t(i)] * 1.65f;
        if (super) {
            const float k = fi / 5.0f;
            // Under superdimension each ribbon's colour is a fixed blend between two colours, by
            // its place from 0 to 5.
            colour = {0.55f * k + 0.48f * (1 - k), 2.1f * k + 0.28f * (1 - k), 2.5f * k + 2.7f * (1 - k)};
        }
        // z is half the length plus 0.18, so each ribbon starts just behind the body and streams
        // back; y bobs with the clock.
        const Vec3 at{0.082f * (fi - 2.5f), 1.1f + 0.1f * std::sin(0.65f * fi + 7.0f * game.clock), 0.5f * l + 0.18f};
        list.push_back(makeInstance(at, {0.07f, 0.07f, l}, colour, glowMaterial, m));
    }
}

}

void emitAirborneVisuals(const Game& game, InstanceList& list, float alpha) {
    if (game.airborneMode != AirborneMode::Parachute && game.airborneMode != AirborneMode::PowerFlight) return;
    const Transform* t = game.entities.transform(game.entities.playerCharacterId);
    if (!t) return;
    // Position and heading are blended between the last two steps by alpha, matching the drawn
    // body.
    const Vec3 p = mix(t->previousPosition, t->position, alpha);
    const float h = lerpAngle(t->previousHeading, t->heading, alpha);
    const Mat4 m = rotate(translate(Mat4(1.0f), p), -h, {0.0f, 1.0f, 0.0f});
    if (game.airborneMode == AirborneMode::Parachute)
        canopy(list, m);
    else
        trail(game, list, m);
}

}
