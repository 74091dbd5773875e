#pragma once
// Pieces shared inside the props subsystem by the destruction code: its two
// random streams, the spin integration of loose boxes and the pure geometry
// of the windscreen hit, kept apart so that tests can reach them.
#include <array>
#include <cstdint>

#include "core/math.h"
#include "props/oriented_box.h"
#include "props/props.h"

namespace dv {

// A linear congruential stream whose draws are (x >> 8) / 2^24, in [0, 1):
// the same seed always gives the same explosion or the same shards.
struct LcgStream {
    uint32_t x = 0;
    float next() {
        x = 1664525u * x + 1013904223u;
        return float(x >> 8) * (1.0f / 16777216.0f);
    }
};

// The orientation turned by angular velocity w (world frame) over h seconds,
// normalised; a degenerate result gives the identity.
Quat integrateOrientation(Quat q, Vec3 w, float h);

// One car part's contacts. r is the contact point's offset from the part's
// centre, n the unit normal pushing the part, other the velocity of what it
// touches.
void applyCarPartImpulse(CarPart& part, Vec3 r, Vec3 n, Vec3 other, float restitution, float friction);
void pushCarPart(CarPart& part, Vec3 r, Vec3 impulse);
// The part's inverse inertia (a solid box turned by rotation) applied to v.
Vec3 carPartInverseInertia(const CarPart& part, const Mat3& rotation, Vec3 v);
// The deepest of the part's corners inside the box pushes it back out.
void collideCarPartWithBox(CarPart& part, const std::array<Vec3, 8>& corners, const OrientedBox& box,
                           Vec3 boxVelocity);

// Where a body thrown from the seat crosses the windscreen, in the pane's own
// frame: e is the throw direction in that frame, seat the sideways offset.
struct PaneCrossing {
    float x = 0;
    float y = 0;
    bool hit = false;
};
PaneCrossing windscreenCrossing(Vec3 e, float seat, float halfWidth, float paneHeight);

// Half the width of a windscreen pane (m).
float windscreenHalfWidth(int type);

}
