#pragma once
// Where the scripted travel sequences place things: the airports and their
// airliners, the boarding passengers and the party shuttle's path. Pure
// functions of the sequence record, for the sequence itself, the camera and
// the scene drawing.
#include <array>

#include "core/math.h"
#include "gameplay/services.h"
#include "vehicles/aircraft.h"

namespace dv {

// Where the airliners park: the city airport, then the island airstrip.
constexpr std::array<Vec3, 2> airports{{{-310, 0, -1687}, {837, 0, 1711}}};
// The runway lines the airliners take off from and land on (z).
constexpr std::array<float, 2> runwayZ{-1765, 1668};
constexpr int airlinerType = 2;
// The door sill, the top of the boarding stairs.
constexpr float airlinerDoorHeight = aircraftType(airlinerType).gearHeight;

// The ticket desks of the scripted flights: the city airport's, then the
// island airstrip's (y 0).
constexpr std::array<Vec3, 2> flightDeskSites{{{-284, 0, -1699}, {837, 0, 1696}}};

struct AirlinerPose {
    Vec3 position;
    float heading = 0; // rad
    float pitch = 0;   // rad, nose up positive
};

struct PathPoint {
    Vec3 point;        // y is 0
    float heading = 0; // rad, direction of travel
};

AirlinerPose airlinerPathPoint(const ScriptedSequence& sequence);
// The gate of the city airport, or of the island airstrip: where the flight
// leaves the player.
Vec3 airportGatePoint(bool cityAirport);
// Boarding passenger i walking from the queue up the stairs.
Vec3 boardingPassengerPoint(const ScriptedSequence& sequence, int i);
// The party shuttle's path at the sequence's time in state.
PathPoint entryCameraPath(const ScriptedSequence& sequence);

}
