#pragma once
// Where the scripted travel and compound-entry sequences place things: the
// travel airliner, the airport gates and the party shuttle's path.
#include <array>

#include "core/math.h"
#include "gameplay/services.h"

namespace dv {

// The ticket desks of the scripted flights: the city airport's, then the
// island airstrip's (y 0).
constexpr std::array<Vec3, 2> flightDeskSites{{{-284, 0, -1699}, {837, 0, 1696}}};

struct AirlinerPose {
    Vec3 position;
    float heading = 0; // rad
    float pitch = 0;   // rad
};

struct PathPoint {
    Vec3 point;        // y is 0
    float heading = 0; // rad, direction of travel
};

AirlinerPose airlinerPathPoint(const ScriptedSequence& sequence);
// The boarding gate of the main airport, or of the island airstrip.
Vec3 airportGatePoint(bool mainAirport);
// The compound-entry path at the sequence's time in state.
PathPoint entryCameraPath(const ScriptedSequence& sequence);

}
