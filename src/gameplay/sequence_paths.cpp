/*
 * Places the airliner, boarding passengers and party shuttle purely from a ScriptedSequence's
 * state, stateTime and returnFlight, keeping nothing between calls. airlinerPathPoint picks a
 * phase helper by state, and boardingPassengerPoint builds on the pose it returns. Index 0 of
 * airports and runwayZ is the city airport and 1 the island airstrip; an outbound flight leaves 0
 * and lands at 1, and a return flight does the reverse.
 */
#include "gameplay/sequence_paths.h"

#include <cmath>

namespace dv {

namespace {

struct Leg {
    Vec3 start, end;
};

// The three cruise shots of each flight.
constexpr std::array<Leg, 3> outboundLegs{{
    {{420, 130, -1690}, {790, 172, -1420}},
    {{1335, 235, -780}, {1335, 215, -60}},
    {{1585, 152, 1180}, {1335, 96, 1560}},
}};
constexpr std::array<Leg, 3> returnLegs{{
    {{1290, 120, 1610}, {1455, 175, 1260}},
    {{1335, 235, 140}, {1335, 215, -580}},
    {{720, 155, -1500}, {390, 96, -1712}},
}};
// Three legs make cruise 8.4 s long; later times clamp f to 1 and hold the plane at the last leg's
// end.
constexpr float cruiseShotSeconds = 2.8f;

// The party shuttle's quadratic curve from the airstrip to the lighthouse party.
constexpr Vec2 shuttleStart{872, 1707}, shuttleBend{920, 1711}, shuttleEnd{956, 1744};
constexpr float shuttleSeconds = 7;

constexpr float halfPi = 1.5707964f;

float ease(float s) { return smoothstep(0.0f, 1.0f, s); }
float headingOf(float dx, float dz) { return std::atan2(dx, -dz); }

AirlinerPose parked(int airport) {
    const Vec3 a = airports[size_t(airport)];
    return {{a.x, a.y + airlinerDoorHeight, a.z}, 0, 0};
}

// Taxis for 1.3 s from the stand to runway line r, then rolls toward +x for 4.1 s. Example at t
// 3.35: l is 0.5, which puts it (276·0.5+70)·0.5 = 104 m along, 9 m up and pitched 0.135 rad.
AirlinerPose takeoff(int airport, float t) {
    const Vec3 a = airports[size_t(airport)];
    const float r = runwayZ[size_t(airport)], y0 = a.y + airlinerDoorHeight;
    if (t < 1.3f) return {{a.x, y0, mix(a.z, r, ease(t / 1.3f))}, lerpAngle(0, halfPi, ease((t - 0.8f) / 0.5f)), 0};
    const float l = clamp((t - 1.3f) / 4.1f, 0.0f, 1.0f);
    return {{a.x + (276 * l + 70) * l, y0 + 72 * l * l * l, r}, halfPi, 0.27f * l};
}

// c picks the leg by elapsed time. For example, t 3.0 falls in leg 1 with f = (3.0−2.8)/2.8 ≈
// 0.07.
AirlinerPose cruise(bool returnFlight, float t) {
    const int c = t < cruiseShotSeconds ? 0 : t < 2 * cruiseShotSeconds ? 1 : 2;
    const Leg& leg = (returnFlight ? returnLegs : outboundLegs)[size_t(c)];
    const float f = clamp((t - cruiseShotSeconds * float(c)) / cruiseShotSeconds, 0.0f, 1.0f);
    const Vec3 d = leg.end - leg.start;
    return {mix(leg.start, leg.end, f), headingOf(d.x, d.z), std::atan2(d.y, std::hypot(d.x, d.z))};
}

// Descends for 2.8 s along the runway line from 236 m east and 43 m up, then taxis for 1.3 s to
// the stand. At t 1.4, l is 0.5, which gives 59 m east and 10.75 m up.
AirlinerPose landing(int airport, float t) {
    const Vec3 a = airports[size_t(airport)];
    const float r = runwayZ[size_t(airport)], y0 = a.y + airlinerDoorHeight;
    if (t < 2.8f) {
        const float l = 1 - clamp(t / 2.8f, 0.0f, 1.0f);
        return {{a.x + 236 * l * l, y0 + 43 * l * l, r}, -halfPi, 0.09f * l};
    }
    const float s = ease((t - 2.8f) / 1.3f);
    return {{a.x, y0, mix(r, a.z, s)}, lerpAngle(-halfPi, 0, s), 0};
}

}

// States not listed, such as None, TicketDesk and Boarding, park the plane at the departure
// airport.
AirlinerPose airlinerPathPoint(const ScriptedSequence& s) {
    const int departure = s.returnFlight ? 1 : 0;
    const int destination = 1 - departure;
    const float t = s.stateTime;
    switch (s.state) {
    case SequenceState::Takeoff: return takeoff(departure, t);
    case SequenceState::Cruise: return cruise(s.returnFlight != 0, t);
    case SequenceState::Landing: return landing(destination, t);
    case SequenceState::WaitToLeave:
    case SequenceState::Disembarking: return parked(destination);
    default: return parked(departure);
    }
}

Vec3 airportGatePoint(bool cityAirport) {
    const Vec3 a = airports[cityAirport ? 0 : 1];
    return {a.x + 12, a.y, a.z - 15};
}

// Passenger i sets off 0.21 s after passenger i−1 and walks for 1.9 s. The first 72% of that walk
// goes from the queue to the foot of the stairs, and the rest climbs to door height. Example for i
// 7: row 1, place 2, so the queue spot is stairs.x+17.3, stairs.y−0.04.
Vec3 boardingPassengerPoint(const ScriptedSequence& s, int i) {
    const Vec3 p = airlinerPathPoint(s).position;
    const Vec2 stairs{p.x + 3.1f, p.z - 15};
    const float b = clamp((s.stateTime - 0.21f * float(i)) / 1.9f, 0.0f, 1.0f);
    const Vec3 foot{stairs.x + 6, 0, stairs.y};
    // Rows of five, 3.3 m apart, setting off one after another.
    if (b < 0.72f) {
        const Vec3 queue{stairs.x + 14 + 3.3f * float(i / 5), 0, stairs.y - 2.4f + 1.18f * float(i % 5)};
        return mix(queue, foot, ease(b / 0.72f));
    }
    return mix(foot, Vec3{stairs.x, p.y, stairs.y}, ease((b - 0.72f) / 0.28f));
}

// Evaluates a quadratic Bezier by de Casteljau: a and b slide along the two control segments, and
// the point mixes them. The heading follows b−a, and the shuttle holds at the end after 7 s.
PathPoint entryCameraPath(const ScriptedSequence& s) {
    const float m = clamp(s.stateTime / shuttleSeconds, 0.0f, 1.0f);
    const Vec2 a = mix(shuttleStart, shuttleBend, m);
    const Vec2 b = mix(shuttleBend, shuttleEnd, m);
    const Vec2 point = mix(a, b, m);
    return {{point.x, 0, point.y}, headingOf(b.x - a.x, b.y - a.y)};
}

}
