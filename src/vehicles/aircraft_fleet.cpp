// The twelve aircraft of a new game at their parking spots, and the queries
// that decide which one the player may board and where a pilot steps out.
#include <cmath>

#include "core/game.h"
#include "gameplay/gameplay.h"
#include "vehicles/aircraft_steps.h"
#include "vehicles/vehicles.h"

namespace dv {

namespace {

constexpr int firstHangarJet = 5;
constexpr int secondHangarJet = 6;
constexpr int firstReserveSlot = 8; // the air defence's interceptors and helicopters
constexpr float boardingHeight = 4.0f;   // m between the point and the aircraft's centre
constexpr float boardingSpeed = 2.0f;    // m/s
constexpr float doorEyeHeight = 1.12f;   // m
constexpr float clearSight = 0.999f;

bool isHangarJet(int slot) { return slot == firstHangarJet || slot == secondHangarJet; }

// Squared horizontal distance from p to the segment a..b.
float horizontalDistanceSquared(Vec3 p, Vec3 a, Vec3 b) {
    const Vec2 ab{b.x - a.x, b.z - a.z}, ap{p.x - a.x, p.z - a.z};
    const float len2 = dot(ab, ab);
    const float t = len2 > 0.0f ? clamp(dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
    const Vec2 d = ap - ab * t;
    return dot(d, d);
}

}

int aircraftSlot(const Game& game, const Aircraft& aircraft) {
    const std::ptrdiff_t i = &aircraft - game.aircraft.data();
    return i >= 0 && i < aircraftCount ? int(i) : -1;
}

Aircraft parkedAircraft(int slot, int type, Vec3 home, float heading, Vec3 colour) {
    Aircraft a;
    a.type = type;
    a.homePosition = home;
    a.homeHeading = heading;
    a.colour = colour;
    a.active = slot < firstReserveSlot;
    a.position = a.previousPosition = home + Vec3{0.0f, aircraftType(type).gearHeight, 0.0f};
    a.heading = a.previousHeading = heading;
    return a;
}

void spawnAircraftFleet(Game& game) {
    for (int i = 0; i < aircraftCount; ++i) {
        const FleetSlot& f = fleetTable[size_t(i)];
        game.aircraft[size_t(i)] = parkedAircraft(i, f.type, f.home, f.heading, f.colour);
    }
    game.pilotedAircraft = -1;
    game.sentinelBase = SentinelBase{};
}

Vec3 aircraftExitPoint(const Aircraft& aircraft, int side) {
    const AircraftType& row = aircraftType(aircraft.type);
    const float h = aircraft.heading;
    return aircraft.position + yawDirection(h) * (0.17f * row.length) +
           Vec3{std::cos(h), 0.0f, std::sin(h)} * (1.55f * float(side)) - Vec3{0.0f, row.gearHeight, 0.0f};
}

bool isParkedAtHome(const Aircraft& aircraft) {
    return aircraft.position.x < -148.0f && distance(aircraft.position, aircraft.homePosition) < 75.0f;
}

int findEnterableAircraft(const Game& game, Vec3 point, float radius, bool ignoreHangarLock) {
    int best = -1;
    float bestSquared = radius * radius;
    for (int i = 0; i < aircraftCount; ++i) {
        const Aircraft& a = game.aircraft[size_t(i)];
        if (!a.active || a.wrecked || !a.landed || !(length(a.velocity) < boardingSpeed) ||
            !(std::fabs(point.y - a.position.y) <= boardingHeight))
            continue;
        const float L = aircraftType(a.type).length;
        const Vec3 forward = yawDirection(a.heading);
        if (!isHangarJet(i)) {
            // Anywhere along the fuselage.
            float d2 = horizontalDistanceSquared(point, a.position - forward * (0.4f * L), a.position + forward * (0.4f * L));
            if (d2 < bestSquared) {
                bestSquared = d2;
                best = i;
            }
            continue;
        }
        // The hangar jets are boarded up their ladders, and only while the
        // hangar is open to the player or once they left it.
        if (!ignoreHangarLock && isParkedAtHome(a) && !hangarAccessAllowed(game)) continue;
        const Vec3 eye = point + Vec3{0.0f, doorEyeHeight, 0.0f};
        const Vec3 seat = a.position + forward * (0.17f * L);
        for (int side : {-1, 1}) {
            const Vec3 door = aircraftExitPoint(a, side) + Vec3{0.0f, doorEyeHeight, 0.0f};
            const Vec3 gap = eye - door;
            const float d2 = dot(gap, gap);
            if (d2 < bestSquared && game.world.castSegment(eye, door, 0.14f) >= clearSight &&
                game.world.castSegment(door, seat, 0.14f) >= clearSight) {
                bestSquared = d2;
                best = i;
            }
        }
    }
    return best;
}

}
