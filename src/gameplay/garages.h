#pragma once
// The three respray garages and the fuel-station and garage queries. The
// world build raises each garage on its place's city cell, so the building and
// the bay where the service answers cannot drift apart.
#include <array>

#include "core/math.h"
#include "gameplay/services.h"

namespace dv {

struct Game;

// Each place is the corner of the garage's city cell.
inline constexpr std::array<Place, 3> garagePlaces{{
    {"OFICINA DO CENTRO", "DOWNTOWN GARAGE", -216, -72},
    {"OFICINA DA PRAIA", "BEACH GARAGE", 1584, -648},
    {"OFICINA DO AMBAR", "AMBER GARAGE", -1368, 1368},
}};

// The middle of a garage's bay, from its place (m).
constexpr Vec2 garageBayOffset{19, 36};
constexpr Vec2 garageBayCentre(const Place& p) { return {p.x + garageBayOffset.x, p.z + garageBayOffset.y}; }

// The player's car, speedboat or landed aircraft stands still within a
// station's reach of one that serves it; never while dead or arrested.
bool atFuelStation(const Game& game);
// What a respray of the player's car would cost now: damage, windscreen, flat
// tyres, lost parts and wanted stars.
int32_t resprayPrice(const Game& game);

}
