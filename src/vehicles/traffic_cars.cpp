// The free-rolling step every pushed AI vehicle shares, and the two passes over
// the standing traffic cars: the ones still coasting from a push, and the rest
// that float, settle on the ground and take passengers in and out.
#include <algorithm>
#include <array>
#include <cmath>

#include "core/collision.h"
#include "core/game.h"
#include "core/geography.h"
#include "core/ground.h"
#include "people/people.h"
#include "vehicles/traffic_drive.h"
#include "vehicles/vehicle_slots.h"
#include "vehicles/wheel_contacts.h"
#include "water/splashes.h"

namespace dv {

namespace {

// Velocity is scaled by exp(-2.65 dt) each step, so over one second of coasting it falls to about
// 7 %.
constexpr float coastDrag = 2.65f;      // 1/s
constexpr float coastSpinDrag = 2.8f;   // 1/s
constexpr float sweepHeight = 1.4f;     // m, the box the pedestrians meet
constexpr float walkerRadius = 0.29f;   // m, the player standing in a vehicle's way
constexpr float walkerHeight = 1.77f;   // m
// The stun timer is refilled to this while the car still moves, so coasting runs in 0.16 s
// extensions until it settles.
constexpr float coastGrace = 0.16f;     // s more coasting while still moving or afloat

constexpr float boardingInterval = 0.45f; // s between looks for a passenger
constexpr float rideTime = 5.0f;          // s a passenger rides before getting out
constexpr float exitRetry = 0.35f;        // s before another try to let one out
constexpr float doorReach = 0.73f;        // m from the door point a boarder may stand
// Squared ranges, compared against squared distances to the player.
constexpr float boardingRange2 = 75.0f * 75.0f;
constexpr float wheelContactRange2 = 120.0f * 120.0f;
constexpr float farBoatRange2 = 245.0f * 245.0f;
// This type never takes passengers.
constexpr int militaryBusType = 16;

// The world first, then the other vehicles; a contact the box is already in
// more deeply at its current pose is one it is leaving, not meeting.
BoxContact sweepAiVehicle(const Game& game, const Transform& pose, const VehicleProxy& own, Vec3 candidate,
                          float heading, ProxyList proxies, int count, int self) {
    const float height = own.height;
    BoxContact hit = game.world.collideBox(candidate, own.halfWidth, own.halfLength, heading, height, nullptr, true);
    if (hit.hit) {
        const BoxContact now =
            game.world.collideBox(pose.position, own.halfWidth, own.halfLength, pose.heading, height, nullptr, true);
        // The 1 mm margin means a contact at the same depth as now still blocks. Only a box that
        // is clearly getting shallower passes through.
        if (!(now.hit && now.depth > hit.depth + 0.001f)) return hit;
    }
    // Proxies are tried in list order and the first meeting contact wins, not the deepest one.
    for (int i = 0; i < count; ++i) {
        if (i == self) continue;
        const BoxContact c = contactWithProxy(candidate, heading, own.halfWidth, proxies[size_t(i)], own.halfLength);
        if (!c.hit) continue;
        const BoxContact now =
            contactWithProxy(pose.position, pose.heading, own.halfWidth, proxies[size_t(i)], own.halfLength);
        if (now.hit && now.depth > c.depth + 0.001f) continue;
        return c;
    }
    return {};
}

bool isClimbTarget(const Game& game, int slot) { return game.climb.climbing && game.climb.candidate.slot == slot; }

float distanceSquared(Vec3 a, Vec3 b) { return dot(a - b, a - b); }

// The first standing pedestrian at the driver's door who can see it and sits down.
int32_t boardPassenger(Game& game, const TrafficCar& car) {
    // The door point lies 1.48 m to the left of the car's centre. The sight line runs 0.8 m above
    // the ground at both ends.
    const Vec3 p = car.transform.position;
    const Vec3 door = p - headingRight(car.transform.heading) * 1.48f;
    const Vec3 eye{0.0f, 0.8f, 0.0f};
    PedestrianSystem& peds = game.pedestrians;
    for (int i = 0; i < pedestrianSlotCount; ++i) {
        const Pedestrian& ped = peds.slots[size_t(i)];
        if (!ped.active || ped.down || ped.riding) continue;
        if (distance(ped.position, door) > doorReach) continue;
        // The cast must cover essentially the whole eye-to-door segment, so anything in between
        // rejects this pedestrian.
        if (!(game.world.castSegment(ped.position + eye, door + eye, 0.22f) >= 0.999f)) continue;
        // If boarding is refused, the search goes on to the next slot.
        if (peds.boardVehicle(i, p + Vec3{0.0f, 0.75f, 0.0f})) return i;
    }
    return -1;
}

void thinkAboutPassengers(Game& game, TrafficCar& car, float d2, float dt) {
    // An empty car looks every 0.45 s. A boarded one lets its passenger out after 5 s, and a
    // failed exit retries after 0.35 s.
    car.timer -= dt;
    if (car.timer > 0.0f) return;
    if (car.passenger < 0) {
        car.timer = boardingInterval;
        // The timer is already reset, so a wrecked, overturned or distant car waits a full
        // interval before it checks again.
        if (car.vehicle.damage > 0.72f || isOverturned(car.vehicle) || d2 >= boardingRange2) return;
        const int32_t slot = boardPassenger(game, car);
        if (slot >= 0) {
            car.passenger = slot;
            car.timer = rideTime;
        }
        return;
    }
    if (!letPassengerOut(game, car)) car.timer = exitRetry;
}

}

const Transform* playerOnFoot(const Game& game) {
    if (game.isPlayerInVehicle() || game.playerRagdoll || game.climb.climbing || game.roofRide.ridingRoof)
        return nullptr;
    return game.entities.transform(game.entities.playerCharacterId);
}

PedestrianSweep sweepPedestriansAhead(Game& game, const VehicleProxy& box, Vec3 from, Vec3 to, float heading,
                                      Vec3& velocity, float slow) {
    VehicleSweep sweep;
    sweep.from = from;
    sweep.to = to;
    sweep.heading = heading;
    sweep.halfWidth = box.halfWidth;
    sweep.halfLength = box.halfLength;
    sweep.velocity = velocity;
    // The span covers the whole tick, and the zero yaw rate keeps the swept box from turning.
    sweep.spanStart = 0;
    sweep.spanEnd = 1;
    sweep.height = sweepHeight;
    sweep.yawRate = 0;
    std::array<PedestrianHit, pedestrianSlotCount> hits;
    const int n = sweepVehicle(game.pedestrians, sweep, hits);
    PedestrianSweep result;
    for (int k = 0; k < n; ++k) {
        if (hitPedestrianWithVehicle(game, hits[size_t(k)], velocity, false)) {
            result.stopped = true;
            return result;
        }
        // With slow 0.87, two launched pedestrians leave 0.87² ≈ 0.76 of the velocity.
        velocity *= slow;
        ++result.launched;
    }
    return result;
}

void stepAiVehicle(Game& game, Transform& pose, Vehicle& v, float dt, ProxyList proxies, int count, int self) {
    const float speedBefore = v.speed;
    v.stunTimer = std::max(v.stunTimer - dt, 0.0f);
    // The steps run in a fixed order: decay, sweep, response, speeds from velocity, buoyancy,
    // ground, coasting test and wheel contacts.
    Vec3 velocity = vehicleVelocityVector(pose, v) * std::exp(-coastDrag * dt);
    const float heading = pose.heading + v.spinRate * dt;
    v.spinRate *= std::exp(-coastSpinDrag * dt);

    const VehicleProxy own = (self >= 0 && self < count) ? proxies[size_t(self)] : makeVehicleProxy(pose, v);
    const Vec3 candidate = pose.position + velocity * dt;
    const BoxContact contact = sweepAiVehicle(game, pose, own, candidate, heading, proxies, count, self);
    bool stopped = false;
    if (!contact.hit) {
        const Transform* walker = playerOnFoot(game);
        VehicleProxy moved = own;
        moved.position = candidate;
        moved.heading = heading;
        // The player on foot and the pedestrians are checked only when the world and other
        // vehicles leave the move free. A player in the way stops the car dead.
        stopped = walker && moved.overlapsCylinder(walker->position, walkerRadius, walkerHeight);
        if (!stopped) stopped = sweepPedestriansAhead(game, own, pose.position, candidate, heading, velocity, 0.87f).stopped;
    }
    if (contact.hit) {
        v.spinRate *= 0.34f;
        const Vec3 n = contact.normal;
        // Removes the approach toward the other body along the normal with a 13 % bounce, then
        // halves the velocity. For example, 10 m/s head-on leaves 1.3 m/s outward, then 0.62 m/s.
        // The pose stays put.
        velocity -= n * (1.13f * std::min(dot(velocity - contact.otherVelocity, n), 0.0f));
        velocity *= 0.48f;
    } else if (stopped) {
        v.spinRate *= 0.34f;
        velocity = {};
    } else {
        pose.position = candidate;
        pose.heading = heading;
    }
    // A blocked car keeps its old heading, so its speeds are read in that frame.
    v.speed = dot(velocity, headingForward(pose.heading));
    v.lateralSpeed = -dot(velocity, headingRight(pose.heading));
    applyBuoyancy(game, pose, v, dt, false);
    alignVehicleToGround(pose, v, dt);

    if (v.stunTimer == 0.0f) {
        // A vehicle still rolling, spinning or afloat keeps coasting a little longer.
        if (dot(velocity, velocity) > 0.1024f || std::abs(v.spinRate) > 0.19f) {
            v.stunTimer = coastGrace;
        } else {
            v.spinRate = v.lateralSpeed = v.speed = 0;
        }
        if (v.submersion > 0.05f) {
            const bool sinking = v.flooding >= 0.99f;
            // A car in the water keeps coasting unless it is flooded and within 6 cm of the
            // ground.
            if (!sinking || pose.position.y > groundHeight(pose.position) + 0.06f) v.stunTimer = coastGrace;
        }
    }
    // The longitudinal acceleration comes from this step's change in speed.
    updateWheelContacts(game.world, pose, v, (v.speed - speedBefore) / dt, v.spinRate, dt);
}

void updateCoastingTraffic(Game& game, float dt) {
    const bool anyCoasting = std::any_of(game.trafficCars.begin(), game.trafficCars.end(),
                                         [](const TrafficCar& c) { return c.vehicle.stunTimer > 0.0f; });
    // Skips gathering proxies when no car is coasting.
    if (!anyCoasting) return;
    std::array<VehicleProxy, maxVehicleProxies> proxies;
    proxies.fill(VehicleProxy{});
    const int count = gatherVehicleProxies(game, proxies);
    for (int i = 0; i < trafficCarCount; ++i) {
        TrafficCar& car = game.trafficCars[size_t(i)];
        if (!(car.vehicle.stunTimer > 0.0f)) continue;
        car.transform.previousPosition = car.transform.position;
        car.transform.previousHeading = car.transform.heading;
        const int slot = firstTrafficSlot + i;
        stepAiVehicle(game, car.transform, car.vehicle, dt, proxies, count, slot);
        VehicleProxy& entry = proxies[size_t(slot)];
        // The entry is refreshed at once, so cars later in this loop collide with the new pose.
        entry = makeVehicleProxy(car.transform, car.vehicle);
        entry.trafficIndex = i;
        // Passenger checks resume on the car's first standing step.
        if (car.vehicle.stunTimer == 0.0f) car.timer = 0;
    }
}

void stepTrafficCars(Game& game, float dt) {
    const Transform* player = game.playerTransform();
    const Vec3 playerPosition = player ? player->position : Vec3{};
    for (int i = 0; i < trafficCarCount; ++i) {
        TrafficCar& car = game.trafficCars[size_t(i)];
        Vehicle& v = car.vehicle;
        Transform& pose = car.transform;
        // Coasting cars belong to updateCoastingTraffic. With no player, distances are measured
        // from the origin.
        if (v.stunTimer > 0.0f) continue;
        const float d2 = distanceSquared(pose.position, playerPosition);
        const bool boat = v.type == speedboatType;
        // A far boat floating quietly costs nothing.
        if (boat && d2 > farBoatRange2 && v.submersion > 0.08f && std::abs(v.speed) < 0.65f && v.flooding < 0.02f)
            continue;
        // Water areas get buoyancy every tick, but wheel contacts only within 120 m of the player.
        if (isWaterArea(pose.position)) {
            pose.previousPosition = pose.position;
            applyBuoyancy(game, pose, v, dt, false);
            if (d2 < wheelContactRange2) updateWheelContacts(game.world, pose, v, 0.0f, 0.0f, dt);
        }
        if (boat) continue;
        const BlockKind block = blockKindAt(pose.position);
        // Cars on flat city ground at height 0 skip ground alignment.
        if (pose.position.y > 0.0f || block == BlockKind::Hills || block == BlockKind::Wild)
            alignVehicleToGround(pose, v, dt);
        if (v.type == militaryBusType || isClimbTarget(game, firstTrafficSlot + i)) continue;
        thinkAboutPassengers(game, car, d2, dt);
    }
}

}
