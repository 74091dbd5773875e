// The GPS destination and the navigation route that every game step keeps
// from the player to it.
#include "gameplay/gps.h"

#include <algorithm>
#include <cmath>

#include "core/game.h"
#include "core/geography.h"
#include "core/ground.h"
#include "gameplay/gameplay.h"
#include "gameplay/road_graph.h"

namespace dv {

namespace {

// Both axes are clamped to ±2224 m, so a pin asked for at x 3000 lands on the map edge at x 2224.
constexpr float mapHalfExtent = 2224;  // m, pins are clamped to the map
// Measured after clamping, so two taps beyond the same edge can land within 18 m of each other and
// remove the pin.
constexpr float pinRemoveRadius = 18;  // m, a pin set this near the pin removes it
constexpr float arrivalRadius = 11;    // m, horizontal
constexpr float arrivalAltitude = 8;   // m above the ground, for aircraft and airborne players
// Shortest time between rebuilds of an unchanged route. Each rebuild sets it to this value, and
// updateGpsRoute counts it down by dt.
constexpr float refreshSeconds = 0.35f;
// This distance and the road one below apply only once refreshTimer has run out. A change of
// destination, of mode or of arrival rebuilds the route at once.
constexpr float directRebuildDistance = 3; // m moved before a straight line is redrawn
constexpr float roadRebuildDistance = 9;   // m moved before a street route is searched again

// Replaces the whole route with a default one, which drops its points, status, origin and timer
// together.
void resetRoute(NavRoute& route) { route = NavRoute{}; }

// Travel that does not follow roads: a pin at sea, flying, falling, gliding,
// the speedboat or swimming.
bool offRoad(const Game& game) {
    const GpsTarget& gps = game.gps;
    // A pin at sea has no road to end on, so it forces a straight line whatever the player is
    // riding.
    if (gps.pinSet && isSeaAt({gps.pinX, 0, gps.pinZ})) return true;
    if (game.pilotedAircraft >= 0 || game.airborneMode != AirborneMode::Grounded) return true;
    const Character* c = game.entities.character(game.entities.playerCharacterId);
    if (c && c->swimming) return true;
    // On foot and not swimming means roads. Of the vehicles, only the speedboat leaves them.
    if (!game.isPlayerInVehicle()) return false;
    const Vehicle* car = game.entities.vehicle(game.entities.playerVehicleId);
    return car && car->type == speedboatType;
}

// Sum of the segment lengths. The loop starts at the second point, so an empty or one-point list
// gives 0.
float routeLength(const std::vector<Vec2>& points) {
    float sum = 0;
    for (size_t i = 1; i < points.size(); ++i) sum += distance(points[i - 1], points[i]);
    return sum;
}

}

void setGpsDestination(Game& game, int32_t place) {
    if (place < 0 || place >= int32_t(gpsPlaces.size())) return;
    GpsTarget& gps = game.gps;
    gps.pinSet = false;
    // Choosing the current place again stores -1, which gpsDestination reads as no place.
    gps.place = place == gps.place ? -1 : place;
    // The route is reset and rebuilt at once with dt 0, so the new line shows without waiting for
    // refreshTimer.
    resetRoute(game.route);
    updateGpsRoute(game, 0);
}

void setMapWaypoint(Game& game, float x, float z) {
    if (!std::isfinite(x) || !std::isfinite(z)) return;
    GpsTarget& gps = game.gps;
    gps.place = -1;
    x = std::clamp(x, -mapHalfExtent, mapHalfExtent);
    z = std::clamp(z, -mapHalfExtent, mapHalfExtent);
    if (gps.pinSet && std::hypot(x - gps.pinX, z - gps.pinZ) < pinRemoveRadius) {
        gps.pinSet = false;
    } else {
        gps.pinX = x;
        gps.pinZ = z;
        gps.pinSet = true;
    }
    resetRoute(game.route);
    updateGpsRoute(game, 0);
}

TargetPoint gpsDestination(const Game& game) {
    const GpsTarget& gps = game.gps;
    if (gps.pinSet) return {{gps.pinX, 0, gps.pinZ}, true};
    if (gps.place >= 0 && gps.place < int32_t(gpsPlaces.size())) {
        const Place& p = gpsPlaces[size_t(gps.place)];
        return {{p.x, 0, p.z}, true};
    }
    return {};
}

void updateGpsRoute(Game& game, float dt) {
    NavRoute& route = game.route;
    const TargetPoint target = gpsDestination(game);
    if (!target.valid) {
        // Resets only while a route is held, so steps without a destination leave an already
        // cleared route alone.
        if (route.destination != -1) resetRoute(route);
        return;
    }
    const Transform* pose = game.playerTransform();
    // Without a player transform, the previous route is kept unchanged.
    if (!pose) return;
    // The pin id is gpsPlaces.size() (49), so moving from a place to the pin always counts as a
    // new destination.
    const int32_t destination = game.gps.pinSet ? gpsPinDestination : game.gps.place;
    const Vec3 p = pose->position;
    const Vec2 player{p.x, p.z};
    const Vec2 goal{target.point.x, target.point.z};

    const bool free = offRoad(game);
    const bool islandTarget = onSentinelIsland(goal.x, goal.y);
    // Island roads are used only when both ends lie on Sentinel Island and on land, and the player
    // travels by road.
    const bool islandRoads = islandTarget && !free && onSentinelIsland(player.x, player.y) && !isSeaAt(p) &&
                             !isSeaAt(target.point);
    // For example, an island goal seen from the city gives islandRoads false and islandTarget
    // true, so the route is a straight heading.
    const bool direct = !islandRoads && (islandTarget || free);

    bool arrived = distance(player, goal) <= arrivalRadius;
    // A GPS should not announce arrival to someone still flying over the place.
    if (arrived && (game.pilotedAircraft >= 0 || game.airborneMode != AirborneMode::Grounded))
        arrived = p.y < groundHeight(p) + arrivalAltitude;

    route.refreshTimer = std::max(route.refreshTimer - dt, 0.0f);
    const float rebuildDistance = direct ? directRebuildDistance : roadRebuildDistance;
    // Arrival is part of the comparison, so entering or leaving the arrival radius rebuilds the
    // route at once.
    const bool sameRoute = destination == route.destination && direct == route.direct &&
                           arrived == (route.status == RouteStatus::Reached);
    // For example, on a road route with the timer run out and the player 5 m from the origin, 5 <
    // 9 keeps the old route.
    if (sameRoute && (route.refreshTimer > 0 || distance(player, {route.originX, route.originZ}) < rebuildDistance))
        return;

    route.destination = destination;
    route.originX = player.x;
    route.originZ = player.y;
    route.direct = direct;
    route.refreshTimer = refreshSeconds;
    route.points.clear();
    route.length = 0;
    if (arrived) {
        route.status = RouteStatus::Reached;
        return;
    }
    if (direct) {
        route.status = RouteStatus::DirectHeading;
    } else if (islandRoads) {
        // On the island, a failed search falls back to a straight heading. In the city it reports
        // NoRoad but still gets the straight line below.
        route.status = findRoute(islandRoadGraph(), route, goal, islandSnap) ? RouteStatus::ViaRoads
                                                                            : RouteStatus::DirectHeading;
    } else {
        route.status = findRoute(cityRoadGraph(), route, goal, citySnap) ? RouteStatus::ViaRoads : RouteStatus::NoRoad;
    }
    // ViaRoads keeps the points that findRoute wrote into the route. Every other status draws the
    // two-point line from the player to the goal.
    if (route.status != RouteStatus::ViaRoads) route.points = {player, goal};
    route.length = routeLength(route.points);
}

}
