/*
 * Answers per-step collision questions that mix the static world with vehicles. The car box is
 * tested against the world first, then against each other proxy, and the first hit wins. A point
 * for the player on foot is blocked by the world, a pedestrian, any vehicle at its current pose
 * except the carrier, or bumpProps.
 */
#include "core/game_collision.h"

#include "core/game.h"
#include "props/destruction.h"
#include "vehicles/vehicle_slots.h"

namespace dv {

namespace {

constexpr float bodyRadius = 0.29f; // m, the player's capsule

}

BoxContact collideBoxWithWorldAndVehicles(const VehicleBoxQuery& q, Vec3 base, float yaw) {
    const BoxContact previous = (q.previous && q.previous->hit) ? *q.previous : BoxContact{};
    BoxContact c =
        q.world->collideBox(base, q.halfWidth, q.halfLength, yaw, q.height, previous.hit ? &previous : nullptr, true);
    if (c.hit) return c;
    for (const VehicleProxy& other : q.others) {
        c = contactWithProxy(base, yaw, q.halfWidth, other, q.halfLength);
        if (c.hit) return c;
    }
    return BoxContact{};
}

int proxySlot(const VehicleProxy& p) {
    // Pools map to consecutive slot ranges: trafficIndex 3 gives slot 4, and pathIndex 2 gives
    // firstPathSlot + 2.
    if (p.trafficIndex >= 0) return firstTrafficSlot + p.trafficIndex;
    if (p.pathIndex >= 0) return firstPathSlot + p.pathIndex;
    if (p.policeIndex >= 0) return firstPoliceSlot + p.policeIndex;
    return -1;
}

bool isPlayerStepBlocked(const PlayerStepQuery& q, Vec3 point) {
    Game& game = *q.game;
    // A fraction below 0.999 means the sweep from the player's position stops short of the point.
    if (game.world.firstBlockedFraction(q.from, point, bodyRadius, q.height, true) < 0.999f) return true;
    if (overlapsPedestrian(game.pedestrians, point, bodyRadius, pedestrianSlotCount, q.height)) return true;
    // The vehicle the player stands on carries him and never blocks him.
    const int carrier = game.roofRide.ridingRoof ? game.roofRide.slot : game.ground.slot;
    // The player's car is slot 0 and sits first in the proxy list, which the loop below skips from
    // index 1. So it is checked here, unless it is the carrier.
    if (carrier != 0) {
        VehicleRef own = vehicleBySlot(game, 0);
        if (own.transform && own.vehicle &&
            makeVehicleProxy(*own.transform, *own.vehicle).overlapsCylinder(point, bodyRadius, q.height))
            return true;
    }
    for (size_t i = 1; i < q.proxies.size(); ++i) {
        const int slot = proxySlot(q.proxies[i]);
        // The slot >= 0 test keeps a proxy that names no slot from matching a terrain carrier of
        // -1.
        if (slot >= 0 && slot == carrier) continue;
        // The vehicle may have moved since the list was gathered.
        VehicleRef ref = vehicleBySlot(game, slot);
        VehicleProxy now = q.proxies[i];
        if (ref.transform && ref.vehicle) now = makeVehicleProxy(*ref.transform, *ref.vehicle);
        if (now.overlapsCylinder(point, bodyRadius, q.height)) return true;
    }
    return bumpProps(game, point, bodyRadius, q.height, q.velocity);
}

}
