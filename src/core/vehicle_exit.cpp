/*
 * Takes the player out of the driven vehicle. Nothing happens while the car lies overturned, is
 * righting or is still rolling. At speed, a non-boat ejects the player as a ragdoll; slower, the
 * player steps out beside the vehicle. Each candidate point must be free of world colliders,
 * pedestrians and vehicle proxies from index 1 on, and must be reachable on a clear line.
 * inVehicle is cleared only when a point passes, so the player stays inside if all points fail.
 */
#include <array>
#include <cmath>

#include "core/game.h"
#include "core/ground.h"
#include "core/player_vehicle.h"
#include "core/step_trace.h"
#include "people/people.h"
#include "vehicles/vehicle.h"
#include "water/water.h"

namespace dv {

namespace {

// This is also the speed below which a non-boat lets the player step out.
constexpr float bailOutSpeed = 5.0f;      // m/s; faster, the player jumps out as a ragdoll
// A boat at this speed or more keeps the player aboard, because boats never bail out.
constexpr float boatExitSpeed = 2.0f;     // m/s
// An upright vehicle tries only both sides, the back and the front. A tilted one goes twice round
// all eight directions, the second lap 1.1 m further out.
constexpr int uprightExitTries = 4;
constexpr int tiltedExitTries = 16;

using ConstProxies = std::span<const VehicleProxy, maxVehicleProxies>;

// Starts at 1 because proxy 0 is the one whose size the exit code reads as the player's own
// vehicle.
bool anyProxyOverlaps(ConstProxies proxies, int count, Vec3 point, float radius, float height) {
    for (int i = 1; i < count; ++i)
        if (proxies[size_t(i)].overlapsCylinder(point, radius, height)) return true;
    return false;
}

// Trucks and buses seat the driver in a cabin away from the body's centre.
bool hasForwardCabin(int type) { return type == 13 || type == 14 || type == 16 || (type >= 17 && type <= 20); }

// Tries -r then r, 0.84 m past the half width and 0.28 m up. The first free point launches the
// ragdoll with the vehicle's velocity plus a push of 3.2 m/s sideways and 2 m/s up, and records an
// ejection impact at the car's speed.
bool bailOut(Game& game, const Transform& pose, const Vehicle& car, Vec3 base, ConstProxies proxies, int count) {
    const Vec3 r = headingRight(pose.heading);
    const float halfWidth = proxies[0].halfWidth;
    for (const Vec3 side : {-r, r}) {
        const Vec3 point = base + side * (halfWidth + 0.84f) + Vec3{0, 0.28f, 0};
        if (game.world.overlapsCapsule(point, 0.3f, 1.66f, true)) continue;
        if (game.world.castSegment(base + Vec3{0, 1, 0}, point + Vec3{0, 1, 0}, 0.24f) < 0.999f) continue;
        if (overlapsPedestrian(game.pedestrians, point, 0.3f, pedestrianSlotCount, 1.77f)) continue;
        if (anyProxyOverlaps(proxies, count, point, 0.3f, 1.66f)) continue;
        // The car goes on without its driver.
        game.entities.character(game.entities.playerCharacterId)->inVehicle = 0;
        traceStep("launchPlayerRagdoll");
        launchPlayerRagdoll(game, point, vehicleVelocityVector(pose, car), pose.heading,
                            side * 3.2f + Vec3{0, 2, 0}, false);
        traceStep("registerImpact");
        registerImpact(game, ImpactKind::Ejection, point, side, std::abs(car.speed), 0.3f);
        return true;
    }
    return false;
}

// Sides start from base at half width plus 0.74 m; for a half width of 0.9 m that is 1.64 m out.
// Back and front start from the centre at half length plus 0.75 m, and diagonals at 3.2 m.
bool stepOut(Game& game, const Transform& pose, const Vehicle& car, Vec3 base, bool tilted, ConstProxies proxies,
             int count) {
    const Vec3 p = pose.position;
    const Vec3 f = headingForward(pose.heading);
    const Vec3 r = headingRight(pose.heading);
    const std::array<Vec3, 8> directions = {-r,
                                            r,
                                            -f,
                                            f,
                                            normalize(-r - f),
                                            normalize(r - f),
                                            normalize(-r + f),
                                            normalize(r + f)};
    const int tries = tilted ? tiltedExitTries : uprightExitTries;
    for (int i = 0; i < tries; ++i) {
        const int k = i % 8;
        Vec3 start = p;
        float distance = 3.2f;
        if (k < 2) {
            start = base;
            distance = proxies[0].halfWidth + 0.74f;
        } else if (k < 4) {
            distance = proxies[0].halfLength + 0.75f;
        }
        if (i >= 8) distance += 1.1f;
        Vec3 point = start + directions[size_t(k)] * distance;
        point.y = groundHeight(point);
        // Over water the player stands in it, head above the surface.
        const WaterSample water = waterAt(point, game.clock);
        if (water.valid) point.y = std::max(point.y, water.height - 0.89f);
        if (overlapsPedestrian(game.pedestrians, point, 0.32f, pedestrianSlotCount, 1.77f)) continue;
        if (anyProxyOverlaps(proxies, count, point, 0.32f, 1.8f)) continue;
        if (game.world.overlapsCapsule(point, 0.32f, 1.8f, true)) continue;
        // Written as a negated comparison, so a NaN fraction also rejects the point.
        if (!(game.world.castSegment(start + Vec3{0, 1, 0}, point + Vec3{0, 1, 0}, 0.28f) > 0.999f)) continue;
        game.entities.character(game.entities.playerCharacterId)->inVehicle = 0;
        Transform& body = *game.entities.transform(game.entities.playerCharacterId);
        body.position = body.previousPosition = point;
        body.heading = body.previousHeading = pose.heading;
        return true;
    }
    return false;
}

}

void leavePlayerVehicle(Game& game, ConstProxies proxies, int count) {
    const EntityStore& e = game.entities;
    const Transform& pose = *e.transform(e.playerVehicleId);
    const Vehicle& car = *e.vehicle(e.playerVehicleId);
    // remainder wraps the roll into -pi..pi, so a roll of 0.42 rad or more either way counts as
    // tilted.
    const bool tilted = std::abs(std::remainder(car.roll, twoPi)) > 0.42f;
    // A car that settled on its side or roof, or is turning back upright.
    const bool lyingOverturned = car.restRoll != 0.0f || car.righting;
    const bool rolling = car.rollTimer > 0.0f;
    if (lyingOverturned || rolling) return;
    Vec3 base = pose.position;
    // When tilted, the exit base stays at the body's centre.
    if (hasForwardCabin(car.type) && !tilted)
        base = base - headingForward(pose.heading) * cabinOffset(vehicleType(car.type), car.type);
    const float speed = std::abs(car.speed);
    const bool boat = car.type == speedboatType;
    // The absolute value makes reversing count the same as driving forwards.
    if (!boat && speed >= bailOutSpeed) {
        bailOut(game, pose, car, base, proxies, count);
        return;
    }
    if (speed < (boat ? boatExitSpeed : bailOutSpeed)) stepOut(game, pose, car, base, tilted, proxies, count);
}

}
