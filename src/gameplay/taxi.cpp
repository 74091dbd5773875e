// Taxi rides: hailing a taxi that has its driver, the fare by distance and
// the ride itself, which moves only the player.
#include <algorithm>
#include <cmath>

#include "core/game.h"
#include "core/ground.h"
#include "gameplay/player_services.h"

namespace dv {

namespace {

constexpr int taxiType = 7;
constexpr float hailReach = 5.0f;          // m, three-dimensional
constexpr int32_t baseFare = 6;            // $
// In double, so that each whole dollar starts where the rate puts it (the
// first at 55.56 m, 18 at 1000 m) and not a rounding error short of it.
constexpr double farePerMetre = 0.018;     // $
constexpr float arrivalSeconds = 4.5f;
constexpr float groundProbeHeight = 50.0f; // m above the destination

// The player's side of hailing: on foot, standing, not held by the police or
// a down sequence, not flying.
bool playerCanHail(const Game& game) {
    const Character* c = game.entities.character(game.entities.playerCharacterId);
    return c && !c->inVehicle && !game.playerRagdoll && !game.isPlayerBusy() &&
           game.down.kind == DownKind::NotDown && game.pilotedAircraft < 0 &&
           game.airborneMode == AirborneMode::Grounded;
}

bool within(Vec3 a, Vec3 b, float reach) {
    Vec3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z < reach * reach;
}

}

bool taxiNearby(const Game& game) {
    if (!playerCanHail(game)) return false;
    const Transform* body = game.entities.transform(game.entities.playerCharacterId);
    if (!body) return false;
    const Vec3 p = body->position;
    for (const PathVehicle& v : game.pathVehicles)
        if (v.active && !v.driverGone && v.vehicle.type == taxiType && within(v.transform.position, p, hailReach))
            return true;
    for (const TrafficCar& car : game.trafficCars)
        if (car.vehicle.type == taxiType && within(car.transform.position, p, hailReach)) return true;
    return false;
}

int32_t taxiFare(const Game& game, int32_t destination) {
    if (destination < 0 || destination >= taxiDestinationCount) return 0;
    const Transform* body = game.entities.transform(game.entities.playerCharacterId);
    if (!body) return 0;
    const TaxiDestination& d = taxiDestinations[size_t(destination)];
    const float dx = d.x - body->position.x, dz = d.z - body->position.z;
    return baseFare + int32_t(std::trunc(farePerMetre * std::sqrt(double(dx) * dx + double(dz) * dz)));
}

void rideTaxi(Game& game, int32_t destination, int32_t tipPercent) {
    // The world keeps ticking under the open dialog: a player who was arrested,
    // knocked down or put in a car meanwhile must stay where the world put them.
    if (destination < 0 || destination >= taxiDestinationCount || !playerCanHail(game)) return;
    Transform* body = game.entities.transform(game.entities.playerCharacterId);
    Character* c = game.entities.character(game.entities.playerCharacterId);
    if (!body || !c) return;
    const int32_t fare = taxiFare(game, destination);
    const int32_t tip = fare * tipPercent / 100;
    if (game.career.enabled) {
        game.career.dirty = 1;
        game.career.money = std::max(game.career.money - fare - tip, 0);
    }
    const TaxiDestination& d = taxiDestinations[size_t(destination)];
    const float y = groundHeight({d.x, d.y + groundProbeHeight, d.z});
    body->position = {d.x, y, d.z};
    body->previousPosition = body->position;
    c->velocity = {};
    c->verticalSpeed = 0;
    game.taxi = {fare, tip, destination, arrivalSeconds};
}

}
