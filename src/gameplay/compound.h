#pragma once
// The restricted compound of Sentinel Island: its outline and its five
// liftable gates. The world build raises the walls along the outline and the
// gates' colliders from these rows; the compound rules and the drawing of the
// gate leaves read the same rows.
#include <array>
#include <cstdint>

#include "core/math.h"
#include "gameplay/services.h"

namespace dv {

// Corners of the perimeter wall (x, z), in order; the outline closes from the
// last corner back to the first.
constexpr std::array<Vec2, 12> compoundCorners{{
    {-305, 1548},
    {258, 1548},
    {258, 1625},
    {493, 1625},
    {493, 1735},
    {641, 1735},
    {641, 1915},
    {464, 1915},
    {464, 1992},
    {-150, 1992},
    {-150, 1867},
    {-305, 1867},
}};

// A gate: its foot in the middle of the opening, the opening's width along
// its axis (x when alongX, else z) and the leaf height, metres.
struct GateSpec {
    Vec3 position;
    float width = 0;
    float height = 0;
    uint8_t alongX = 0;
};

// The row index is the gate group of the static world and the gate's timer.
constexpr std::array<GateSpec, compoundGateCount> gateTable{{
    {{77, 0, 1840}, 16, 6.15f, 1},   // Truck gate, at the end of the inner compound's south passage
    {{152, 0, 1797}, 10, 6.15f, 0},  // Service gate, the inner compound's east door
    {{-148, 0, 1702}, 24, 8.4f, 0},  // Hangar gate, in the hangar yard's east wall
    {{125, 0, 1750}, 3.6f, 3.1f, 1}, // Keycard door in the inner compound's north wall
    {{493, 0, 1702}, 19, 6.2f, 0},   // Checkpoint gate in the perimeter wall
}};

}
