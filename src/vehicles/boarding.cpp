// Which vehicle the enter press means, the door paths of animated entries,
// and taking a vehicle: the player always drives the slot-0 entity, so a
// taken vehicle swaps pose and record with the player's car, which stays
// behind in the pool the taken one came from.
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/game.h"
#include "core/ground.h"
#include "people/people.h"
#include "vehicles/boarding_queries.h"
#include "vehicles/body_pose.h"
#include "vehicles/vehicle_slots.h"
#include "vehicles/vehicles.h"

namespace dv {

namespace {

// This value is the starting bestDistance of the search, so a vehicle is chosen only when its
// reference point is strictly nearer than 4.1 m.
constexpr float enterReach = 4.1f;       // m from the player
// Entry compares |forward| + |sideways| against this value: 0.6 plus 0.5 gives 1.1 and refuses
// entry. findPatrolCar checks forward speed alone with >, so exactly 1.0 still passes there.
constexpr float stillSpeed = 1.0f;       // m/s, forward and sideways together
// Damage at or above this value counts as a wreck; a speedboat whose flooding exceeds floodedBoat
// also refuses entry.
constexpr float wreckDamage = 0.97f;
constexpr float floodedBoat = 0.7f;
// A door path is chosen only when its ground point is strictly nearer the player than this value.
constexpr float doorPathReach = 3.85f;   // m from the player to the ground point
constexpr float spotRadius = 0.24f;      // m
constexpr float passengerStep = 1.65f;   // m beside the car
constexpr float patrolCarReach = 4.2f;   // m
// For this type, distance is measured to the cabin rather than to the body centre.
constexpr int busType = 16;
// This is an index into trafficCars, skipped only when career mode is enabled.
constexpr int careerReservedCar = 42;    // kept for a mission in career mode
constexpr float passengerOutTimer = 6.0f;  // s
constexpr float formerCarTimer = 4.0f;     // s

// The lookup result is dereferenced without a check, so the player character must always have a
// transform.
const Transform& playerBody(const Game& game) { return *game.entities.transform(game.entities.playerCharacterId); }

// Boarding needs the player on foot, not ragdolled, not climbing and not riding a roof.
bool canBoardNow(const Game& game) {
    return !game.playerRagdoll && !game.isPlayerInVehicle() && !game.climb.climbing && !game.roofRide.ridingRoof;
}

// A vehicle box overlapping the cylinder, other than the skipped slot's.
bool anyVehicleOverlaps(const Game& game, int skipSlot, Vec3 point, float radius, float height) {
    // Each slot except skipSlot is tested, empty slots are skipped, and the first overlap ends the
    // search.
    for (int slot = 0; slot < vehicleSlotCount; ++slot) {
        if (slot == skipSlot) continue;
        ConstVehicleRef ref = vehicleBySlot(game, slot);
        if (!ref.vehicle) continue;
        if (makeVehicleProxy(*ref.transform, *ref.vehicle).overlapsCylinder(point, radius, height)) return true;
    }
    return false;
}

// A point given in the body frame (across to the right, up, along to the rear).
Vec3 bodyPoint(const Mat4& body, float across, float up, float along) {
    return transformPoint(body, {across, up, along});
}

// Holds the running best of findEnterTarget. Each accepted vehicle lowers bestDistance to its own
// distance, so a later slot must be strictly nearer to replace it; on a tie the earlier slot wins.
// best keeps its defaults (slot -1) unless a door path was written.
struct EntrySearch {
    const Game& game;
    Vec3 player;
    bool wantsCandidate = false;
    bool sideEntry = false;
    float bestDistance = enterReach;
    int bestSlot = -1;
    EnterCandidate best;
};

// The door path on the side the player can reach, nearer side first; fills the
// candidate and returns true when one is clear.
bool entrySideClear(const Game& game, int slot, const Transform& pose, const Vehicle& v, Vec3 player,
                    EnterCandidate& out) {
    // The player must stand within 0.28 m of the ground, so a player in the air gets no door path.
    if (std::abs(player.y - groundHeight(player)) > 0.28f) return false;
    const Vec3 p = pose.position;
    const Vec3 f = headingForward(pose.heading);
    const Vec3 r = headingRight(pose.heading);
    const Mat4 body = vehicleMatrix(pose, v);
    const float c = halfWidth(v.type);
    const float b = cabinOffset(vehicleType(v.type), v.type);
    const float s = std::sin(v.roll);
    const float w = rolledHalfWidth(v, v.roll);
    float best = doorPathReach;
    for (float m : {-1.0f, 1.0f}) {
        // The side the vehicle lies on has no door to reach.
        if (m * s < -0.4f) continue;
        const Vec3 hand1 = bodyPoint(body, (c + 0.02f) * m, 0.78f, b + 0.22f);
        const Vec3 hand2 = bodyPoint(body, (c - 0.04f) * m, 0.78f, b - 0.4f);
        // k is the flat sideways offset of the door's hand hold from the centre. When a rolled
        // body brings that point within 0.2 m of the centre, the player's own side decides
        // instead.
        float k = dot(hand1 - p, r);
        if (std::abs(k) <= 0.2f) k = dot(player - p, r);
        const float ground = k < 0.0f ? -1.0f : 1.0f;
        // The ground point lies rolledHalfWidth + 0.52 m out on the chosen side, level with the
        // cabin, then is dropped onto the ground.
        Vec3 g = p + r * ((w + 0.52f) * ground) - f * b;
        g.y = groundHeight(g);
        const float e = distance(g, player);
        // best starts at doorPathReach, so the second side wins only when its ground point is
        // strictly nearer.
        if (e >= best) continue;
        Vec3 door = bodyPoint(body, (c + 0.04f) * m, 0.55f, b);
        // Door, near and seat points are kept above the ground (0.22, 0.16 and 0.18 m), so a low
        // or rolled body never puts a path point underground.
        door.y = std::max(door.y - 0.07f, g.y + 0.22f);
        Vec3 near = g - r * (0.23f * ground);
        near.y = std::max(door.y - 0.045f, g.y + 0.16f);
        Vec3 seat = bodyPoint(body, -0.31f * m, 0.64f, b);
        seat.y = std::max(seat.y - 0.37f, groundHeight(seat) + 0.18f);
        // The path is swept in order player → ground → near → door → seat, the first leg at 1.47 m
        // high and the rest at 0.9 m. Any blocked leg rejects that side.
        if (!spotIsFree(game, slot, player, g, 1.47f) || !spotIsFree(game, slot, g, near, 0.9f) ||
            !spotIsFree(game, slot, near, door, 0.9f) || !spotIsFree(game, slot, door, seat, 0.9f))
            continue;
        // The output is reset before writing, so a nearer second side replaces every field of the
        // first.
        out = EnterCandidate{};
        out.slot = slot;
        out.side = m;
        out.start = player;
        out.path = {g, near, door, seat};
        out.hands = {hand1, hand2};
        best = e;
    }
    return best < doorPathReach;
}

void considerEntry(EntrySearch& search, int slot, const Transform& pose, const Vehicle& v) {
    Vec3 reference = pose.position;
    // A bus is measured from its cabin: the reference moves back along the heading by the cabin
    // offset.
    if (v.type == busType) reference = reference - headingForward(pose.heading) * cabinOffset(vehicleType(busType), busType);
    const float d = distance(search.player, reference);
    // The negated test also rejects a NaN distance.
    if (!(d < search.bestDistance)) return;
    // The vehicle must be nearly still, not stunned, rolling or righting itself, not wrecked or
    // destroyed, and not a flooded speedboat.
    if (std::abs(v.lateralSpeed) + std::abs(v.speed) >= stillSpeed || v.stunTimer > 0.0f || v.rollTimer > 0.0f ||
        v.righting || v.damage >= wreckDamage || v.destroyed || (v.type == speedboatType && v.flooding > floodedBoat))
        return;
    EnterCandidate candidate;
    if (isOverturned(v)) {
        // An overturned car is entered only by climbing in through its upper door.
        if (!entrySideClear(search.game, slot, pose, v, search.player, candidate)) return;
    } else {
        const Vec3 up{0.0f, 1.0f, 0.0f};
        // A segment 1 m above the ground from player to reference must run its full length
        // (fraction 0.999 or more); any hit refuses entry.
        if (search.game.world.castSegment(search.player + up, reference + up, 0.1f) < 0.999f) return;
        // If no door path is clear, the vehicle still wins with a default candidate (slot -1),
        // meaning an immediate entry. Boats and tanks never take a door path.
        if (search.wantsCandidate && search.sideEntry && v.type != speedboatType && v.type != tankType) {
            EnterCandidate door;
            if (entrySideClear(search.game, slot, pose, v, search.player, door)) {
                candidate = door;
                candidate.throughDoor = 1;
            }
        }
    }
    search.bestDistance = d;
    search.bestSlot = slot;
    search.best = candidate;
}

// Sets the previous pose to the current one, so interpolation after the swap shows each record at
// rest where it now stands, rather than blending from the last tick.
void copyPoseAfterSwap(Transform& pose, Vehicle& v) {
    pose.previousPosition = pose.position;
    pose.previousHeading = pose.heading;
    v.prevRoll = v.roll;
}

// The whole Transform and Vehicle records are swapped, so the player's vehicle id keeps slot 0
// while the pool entry receives the player's former car.
void swapWithPlayerCar(Game& game, Transform& pose, Vehicle& v) {
    const uint32_t id = game.entities.playerVehicleId;
    std::swap(*game.entities.transform(id), pose);
    std::swap(*game.entities.vehicle(id), v);
}

// The player sits in the slot-0 car, standing still.
void seatPlayer(Game& game) {
    Character& c = *game.entities.character(game.entities.playerCharacterId);
    c.inVehicle = 1;
    c.velocity = {};
    c.verticalSpeed = 0;
    c.sprintBoost = 0;
}

// Room for a passenger to step out: no wall, person, vehicle or the player there.
bool passengerSpotFree(const Game& game, const TrafficCar& car, int carSlot, Vec3 spot) {
    // Tests a standing capsule of radius 0.32 m and height 1.77 m; car.passenger is passed as the
    // pedestrian index to overlapsPedestrian.
    if (game.world.overlapsCapsule(spot, 0.32f, 1.77f, true)) return false;
    if (overlapsPedestrian(game.pedestrians, spot, 0.32f, car.passenger, 1.77f)) return false;
    const Vec3 lift{0.0f, 0.8f, 0.0f};
    // A 0.22 m wide segment from the car centre, lifted 0.8 m, must reach the spot unblocked, so a
    // passenger never steps out through a wall.
    if (game.world.castSegment(car.transform.position + lift, spot + lift, 0.22f) < 0.999f) return false;
    if (anyVehicleOverlaps(game, carSlot, spot, 0.32f, 1.77f)) return false;
    if (!game.isPlayerInVehicle() && !game.playerRagdoll) {
        const Vec3 q = playerBody(game).position;
        // Only horizontal distance counts, so the player's height does not matter.
        if (std::hypot(q.x - spot.x, q.z - spot.z) < 0.67f) return false;
    }
    return true;
}

}

// Sweeps from→to, then checks walls, pedestrians and other vehicles at the destination. skipSlot
// keeps the target vehicle's own body from blocking its door path.
bool spotIsFree(const Game& game, int skipSlot, Vec3 from, Vec3 to, float height) {
    if (game.world.firstBlockedFraction(from, to, spotRadius, height, true) < 0.999f) return false;
    if (game.world.overlapsCapsule(to, spotRadius, height, true)) return false;
    if (overlapsPedestrian(game.pedestrians, to, spotRadius, pedestrianSlotCount, height)) return false;
    return !anyVehicleOverlaps(game, skipSlot, to, spotRadius, height);
}

// Slots are searched in order: slot 0, then traffic cars, then active path vehicles. The result is
// the chosen slot or -1, and a non-null candidate is always written, with defaults when no door
// path was found.
int findEnterTarget(const Game& game, EnterCandidate* candidate, bool sideEntry) {
    if (!canBoardNow(game)) return -1;
    EntrySearch search{game, playerBody(game).position, candidate != nullptr, sideEntry};
    ConstVehicleRef own = vehicleBySlot(game, 0);
    if (own.vehicle) considerEntry(search, 0, *own.transform, *own.vehicle);
    for (int i = 0; i < trafficCarCount; ++i) {
        if (i == careerReservedCar && game.career.enabled) continue;
        const TrafficCar& car = game.trafficCars[size_t(i)];
        considerEntry(search, firstTrafficSlot + i, car.transform, car.vehicle);
    }
    for (int i = 0; i < pathVehicleCount; ++i) {
        const PathVehicle& path = game.pathVehicles[size_t(i)];
        const Vehicle& v = path.vehicle;
        // Path vehicles are never climbed into.
        if (!path.active || v.rollTimer > 0.0f || v.righting || std::abs(std::remainder(v.roll, twoPi)) > 0.42f)
            continue;
        considerEntry(search, firstPathSlot + i, path.transform, v);
    }
    if (candidate) *candidate = search.best;
    return search.bestSlot;
}

// Only path slots, traffic slots and slot 0 go on to seat the player; slot 0 skips the swap, and
// any other slot returns without change.
void takeOverVehicle(Game& game, int slot, ProxyList proxies) {
    ejectCarThief(game);
    if (slot >= firstPathSlot && slot < firstPoliceSlot) {
        PathVehicle& path = game.pathVehicles[size_t(slot - firstPathSlot)];
        if (!path.driverGone) {
            // The witness index from ejectDriver is passed on to reportCrime.
            const int witness = ejectDriver(game, path);
            game.counters.add(Counter::occupiedPathVehiclesTaken);
            reportCrime(game, CrimeKind::VehicleTheft, path.transform.position, witness);
        }
        swapWithPlayerCar(game, path.transform, path.vehicle);
        // The player's former car stands empty where he left it.
        copyPoseAfterSwap(path.transform, path.vehicle);
        // The path entry now holds the player's former car, parked with no driver and every drive
        // field cleared.
        path.vehicle.speed = path.vehicle.lateralSpeed = 0;
        path.driverGone = 1;
        path.driveState = DriveState::Held;
        path.turnProgress = -1;
        path.targetSpeed = 0;
        path.overtaking = 0;
        path.panicTimer = 0;
    } else if (slot >= firstTrafficSlot && slot < firstPathSlot) {
        TrafficCar& car = game.trafficCars[size_t(slot - firstTrafficSlot)];
        swapWithPlayerCar(game, car.transform, car.vehicle);
        copyPoseAfterSwap(car.transform, car.vehicle);
        car.vehicle.speed = car.vehicle.lateralSpeed = 0;
        car.timer = formerCarTimer;
        // The traffic slot's proxy is rebuilt from the former car; proxies[0] is rebuilt below for
        // the car the player now drives.
        VehicleProxy& entry = proxies[size_t(slot)];
        entry = makeVehicleProxy(car.transform, car.vehicle);
        entry.trafficIndex = slot - firstTrafficSlot;
    } else if (slot != 0) {
        return;
    }
    const uint32_t id = game.entities.playerVehicleId;
    copyPoseAfterSwap(*game.entities.transform(id), *game.entities.vehicle(id));
    proxies[0] = makeVehicleProxy(*game.entities.transform(id), *game.entities.vehicle(id));
    seatPlayer(game);
}

bool letPassengerOut(Game& game, TrafficCar& car) {
    // A car with no passenger (index below 0) counts as emptied.
    if (car.passenger < 0) return true;
    // The slot comes from pointer arithmetic, so car must be an element of game.trafficCars.
    const int carSlot = firstTrafficSlot + int(&car - game.trafficCars.data());
    const Vec3 r = headingRight(car.transform.heading);
    // Tries the left side (-1) first, then the right. If both spots are blocked, the passenger
    // stays and false is returned.
    for (float side : {-1.0f, 1.0f}) {
        Vec3 spot = car.transform.position + r * (passengerStep * side);
        spot.y = groundHeight(spot);
        if (!passengerSpotFree(game, car, carSlot, spot)) continue;
        game.pedestrians.teleport(car.passenger, spot, car.transform.heading);
        car.passenger = -1;
        car.timer = passengerOutTimer;
        return true;
    }
    return false;
}

int findPatrolCar(const Game& game) {
    // Patrol cars are also refused while the player pilots an aircraft. They use their own 4.2 m
    // reach and check forward speed only.
    if (game.isPlayerInVehicle() || game.playerRagdoll || game.pilotedAircraft >= 0) return -1;
    const Vec3 player = playerBody(game).position;
    int best = -1;
    float bestDistance = patrolCarReach;
    for (int i = 0; i < policeUnitCount; ++i) {
        const PoliceUnit& unit = game.policeUnits[size_t(i)];
        const Vehicle& v = unit.vehicle;
        if (!unit.active || v.destroyed || std::abs(v.speed) > stillSpeed || isOverturned(v)) continue;
        const float d = distance(player, unit.transform.position);
        // The strict < keeps the lower unit index on a tie.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

void stealPatrolCar(Game& game, int unit) {
    if (unit < 0 || unit >= policeUnitCount) return;
    ejectCarThief(game);
    PoliceUnit& police = game.policeUnits[size_t(unit)];
    // The unit's record now holds the player's former car, and deactivating the unit removes it.
    swapWithPlayerCar(game, police.transform, police.vehicle);
    const uint32_t id = game.entities.playerVehicleId;
    Transform& pose = *game.entities.transform(id);
    Vehicle& car = *game.entities.vehicle(id);
    copyPoseAfterSwap(pose, car);
    car.speed = car.lateralSpeed = 0;
    // The player's former car leaves the world with the unit.
    police.active = false;
    seatPlayer(game);
    reportCrime(game, CrimeKind::VehicleTheft, pose.position, pedestrianSlotCount);
    // The wanted level becomes at least two stars and is never lowered here.
    setWantedLevel(game, std::max(game.wanted.stars, 2));
}

bool canEnterVehicle(const Game& game) { return findEnterTarget(game, nullptr, false) >= 0; }

bool canClimbIntoCar(const Game& game) {
    EnterCandidate candidate;
    // With sideEntry false, only an overturned car writes a door path, so slot ≥ 0 marks exactly
    // that case.
    return findEnterTarget(game, &candidate, false) >= 0 && candidate.slot >= 0;
}

bool canTakeCar(const Game& game) {
    // True only for a path slot whose driver is still inside.
    const int slot = findEnterTarget(game, nullptr, false);
    return slot >= firstPathSlot && slot < firstPoliceSlot &&
           !game.pathVehicles[size_t(slot - firstPathSlot)].driverGone;
}

bool canClimbVehicle(const Game& game) {
    EnterCandidate candidate;
    // The result of startClimb decides; the candidate it fills is discarded.
    return startClimb(game, candidate);
}

}
