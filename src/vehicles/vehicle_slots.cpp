/*
 * Maps a slot number to the Transform and Vehicle records behind it, and snapshots the vehicles as
 * boxes for one tick. vehicleBySlot resolves the player's entity, a traffic car, or an active path
 * or police record. gatherVehicleProxies fills the caller's list in the order player, traffic,
 * police, path.
 */
#include "vehicles/vehicle_slots.h"

#include <algorithm>
#include <utility>

namespace dv {

VehicleRef vehicleBySlot(Game& game, int slot) {
    // The const lookup is reused here; casting const away only restores the access that the
    // caller's non-const Game already grants.
    ConstVehicleRef ref = vehicleBySlot(std::as_const(game), slot);
    // The records belong to the game the caller may change.
    return {const_cast<Transform*>(ref.transform), const_cast<Vehicle*>(ref.vehicle)};
}

ConstVehicleRef vehicleBySlot(const Game& game, int slot) {
    if (slot == 0) {
        uint32_t id = game.entities.playerVehicleId;
        // Either pointer is null when the player's id lacks that record.
        return {game.entities.transform(id), game.entities.vehicle(id)};
    }
    if (slot >= firstTrafficSlot && slot < firstPathSlot) {
        const TrafficCar& car = game.trafficCars[size_t(slot - firstTrafficSlot)];
        return {&car.transform, &car.vehicle};
    }
    if (slot >= firstPathSlot && slot < firstPoliceSlot) {
        const PathVehicle& path = game.pathVehicles[size_t(slot - firstPathSlot)];
        if (!path.active) return {};
        return {&path.transform, &path.vehicle};
    }
    if (slot >= firstPoliceSlot && slot < vehicleSlotCount) {
        const PoliceUnit& unit = game.policeUnits[size_t(slot - firstPoliceSlot)];
        if (!unit.active) return {};
        return {&unit.transform, &unit.vehicle};
    }
    // Negative slots and slots from vehicleSlotCount on fall through to two nulls.
    return {};
}

VehicleProxy makeVehicleProxy(const Transform& transform, const Vehicle& vehicle) {
    VehicleProxy p;
    p.position = transform.position;
    p.heading = transform.heading;
    p.halfWidth = rolledHalfWidth(vehicle, vehicle.roll);
    // The height never drops below 1.35 m, however far the car rolls.
    p.height = std::max(2.0f * rolledHalfHeight(vehicle, vehicle.roll), 1.35f);
    p.velocity = vehicleVelocityVector(transform, vehicle);
    p.halfLength = halfLength(vehicle.type);
    return p;
}

// Traffic cars are copied without a filter, so their entry index equals their slot. Police and
// path entries are packed, so their positions shift as units come and go, and their pool index
// must be read from the proxy.
int gatherVehicleProxies(const Game& game, std::span<VehicleProxy, maxVehicleProxies> proxies) {
    int count = 0;
    uint32_t id = game.entities.playerVehicleId;
    const Transform* playerPose = game.entities.transform(id);
    const Vehicle* playerCar = game.entities.vehicle(id);
    // The player's entity always has both; should it ever lack one, an empty
    // box keeps every traffic car at the entry of its slot.
    proxies[size_t(count++)] = (playerPose && playerCar) ? makeVehicleProxy(*playerPose, *playerCar) : VehicleProxy{};
    for (int i = 0; i < trafficCarCount; ++i) {
        const TrafficCar& car = game.trafficCars[size_t(i)];
        VehicleProxy& p = proxies[size_t(count++)];
        p = makeVehicleProxy(car.transform, car.vehicle);
        p.trafficIndex = i;
    }
    for (int i = 0; i < policeUnitCount; ++i) {
        const PoliceUnit& unit = game.policeUnits[size_t(i)];
        if (!unit.active) continue;
        VehicleProxy& p = proxies[size_t(count++)];
        p = makeVehicleProxy(unit.transform, unit.vehicle);
        p.policeIndex = i;
    }
    for (int i = 0; i < pathVehicleCount; ++i) {
        const PathVehicle& path = game.pathVehicles[size_t(i)];
        if (!path.active) continue;
        VehicleProxy& p = proxies[size_t(count++)];
        p = makeVehicleProxy(path.transform, path.vehicle);
        p.pathIndex = i;
    }
    return count;
}

}
