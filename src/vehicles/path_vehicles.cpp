// The twenty streamed path vehicles that keep the player's surroundings busy:
// 0..9 on the street grid around him, 10..13 on the loop road of Sentinel
// Island, 14..19 in the lanes of the nearest bridge. This file spawns them,
// drives the loop-road and bridge ones along their routes, puts drivers out
// and hands the player's car over to the traffic when a thief takes it.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "core/collision.h"
#include "core/game.h"
#include "core/geography.h"
#include "core/ground.h"
#include "core/roads.h"
#include "people/people.h"
#include "vehicles/traffic_drive.h"
#include "vehicles/vehicle_slots.h"
#include "vehicles/wheel_contacts.h"

namespace dv {

namespace {

// Each call to streamPathVehicles refills inactive slots of game.pathVehicles, in order: loop-road
// slots, then bridge-lane slots, then grid slots (grid only in start modes 0 and 4). The bridge
// and grid passes share one local proxy array, seeded by gatherVehicleProxies and extended by
// append after each of their spawns, so a new vehicle keeps its distance from existing ones and
// from those placed earlier in the same pass. drivePathVehicle moves a vehicle by route distance
// through routePoint and stops it when the move is blocked. ejectDriver leaves a vehicle
// driverless and may place its driver as a pedestrian, and recycleFarPathVehicle swaps the
// player's car with the farthest grid vehicle. routeSegment and routeDistance mark the kind: a
// non-negative segment means a bridge vehicle, while a negative segment with a non-negative
// distance means a loop vehicle.
constexpr int loopCount = 4;
constexpr int firstLoopSlot = 10;
constexpr int bridgeLaneCount = 6;
constexpr int firstBridgeSlot = 14;
constexpr int gridCount = 10;
constexpr int gridSpawnTries = 12;

constexpr float loopSpawnClearance = 14.0f;   // m from the player
constexpr float bridgeSearchRadius = 92.0f;   // m from the bridge's centre line
constexpr float bridgeHeightReach = 22.0f;    // m between the player and the deck
constexpr float bridgeSpawnClearance = 20.0f; // m from the player
constexpr float bridgeSpawnSpacing = 15.0f;   // m from any other vehicle
constexpr float bridgeEndMargin = 7.0f;       // m inside either end
constexpr float bridgeRemoval2 = 177.0f * 177.0f;
constexpr float bridgeOverrun = 13.0f;        // m past an end
constexpr float gridSpawnNear = 19.0f;        // m
constexpr float gridSpawnFar = 133.0f;        // m
constexpr float gridSpawnSpacing = 8.0f;      // m
constexpr float routeGiveUp = 3.5f;           // m off the route after a push

constexpr float driverRadius = 0.32f;
constexpr float walkerHeight = 1.77f;

constexpr Vec3 loopPaintOdd{0.37f, 0.38f, 0.25f};
constexpr Vec3 loopPaintEven{0.29f, 0.34f, 0.19f};

using Proxies = std::array<VehicleProxy, maxVehicleProxies>;

// Heading 0 faces negative z and pi/2 faces positive x; a target 1 m along -z gives atan2(0, 1) =
// 0.
float bearing(Vec3 from, Vec3 to) { return std::atan2(to.x - from.x, -(to.z - from.z)); }

float bridgeLength(const Bridge& b) { return std::hypot(b.x1 - b.x0, b.z1 - b.z0); }

bool isBridgeVehicle(const PathVehicle& v) { return v.routeSegment >= 0; }

bool isLoopVehicle(const PathVehicle& v) { return v.routeSegment < 0 && v.routeDistance >= 0.0f; }

// The island region the loop-road vehicles live in.
bool inIslandRegion(Vec3 p) { return onSentinelIsland(p.x, p.z) && p.y < 220.0f; }

void placeFresh(PathVehicle& slot, Vec3 position, float heading, int type) {
    // The whole slot is reset, so route fields, timers and flags left by the previous occupant do
    // not carry over.
    slot = PathVehicle{};
    initVehicle(slot.vehicle);
    slot.vehicle.type = type;
    // Current and previous pose are identical, so the fresh vehicle does not interpolate from the
    // old slot position.
    slot.transform = Transform{position, position, heading, heading};
    slot.active = 1;
}

void append(Proxies& proxies, int& count, const PathVehicle& v, int pathIndex) {
    // When the array is full the vehicle is not added, and later spacing checks cannot see it.
    if (count >= maxVehicleProxies) return;
    VehicleProxy& p = proxies[size_t(count++)];
    p = makeVehicleProxy(v.transform, v.vehicle);
    p.pathIndex = pathIndex;
}

void streamLoopRoad(Game& game, Vec3 player) {
    const bool inside = inIslandRegion(player);
    const float loop = sentinelLoopLength();
    for (int k = 0; k < loopCount; ++k) {
        PathVehicle& slot = game.pathVehicles[size_t(firstLoopSlot + k)];
        // Leaving the island region switches all four loop vehicles off at once, even if they are
        // still on the road.
        if (!inside) {
            slot.active = 0;
            continue;
        }
        if (slot.active) continue;
        // Four vehicles a quarter of the loop apart.
        const float w = loop * (float(k) + 0.11f) * 0.25f;
        const Vec3 point = sentinelLoopPoint(w);
        // A point too close to the player is skipped and tried again on a later call.
        if (distance(point, player) < loopSpawnClearance) continue;
        // The heading aims at the loop point 2 m further on; slot 1 gets type 13 and the others
        // type 8.
        placeFresh(slot, point, bearing(point, sentinelLoopPoint(w + 2.0f)), k == 1 ? 13 : 8);
        slot.routeDistance = w;
        slot.vehicle.paint = (k % 2 != 0) ? loopPaintOdd : loopPaintEven;
        slot.vehicle.speed = 4.4f;
    }
}

// The bridge whose centre line passes nearest the player, and the player's
// distance along it; -1 when none is near enough.
int nearestBridge(Vec3 player, float& along) {
    int best = -1;
    // Starting from the search radius means only bridges whose centre line is under 92 m away can
    // win.
    float bestDistance = bridgeSearchRadius;
    for (size_t i = 0; i < bridgeTable.size(); ++i) {
        const Bridge& b = bridgeTable[i];
        const float length = bridgeLength(b);
        const Vec2 u = normalize(Vec2{b.x1 - b.x0, b.z1 - b.z0});
        // s is the player's projection onto the centre line, clamped so that past either end the
        // distance is measured to that end point.
        const float s = clamp((player.x - b.x0) * u.x + (player.z - b.z0) * u.y, 0.0f, length);
        const float d = std::hypot(player.x - (b.x0 + u.x * s), player.z - (b.z0 + u.y * s));
        if (d >= bestDistance || std::abs(b.deckProfile(s) - player.y) > bridgeHeightReach) continue;
        best = int(i);
        bestDistance = d;
        along = s;
    }
    return best;
}

bool farFromAll(const Proxies& proxies, int count, Vec3 point, float spacing) {
    for (int i = 0; i < count; ++i)
        if (distance(proxies[size_t(i)].position, point) <= spacing) return false;
    return true;
}

void streamBridgeLanes(Game& game, Vec3 player, Proxies& proxies, int& count) {
    float s = 0;
    const int bridge = nearestBridge(player, s);
    if (bridge < 0) return;
    const Bridge& b = bridgeTable[size_t(bridge)];
    const float length = bridgeLength(b);
    for (int e = 0; e < bridgeLaneCount; ++e) {
        PathVehicle& slot = game.pathVehicles[size_t(firstBridgeSlot + e)];
        if (slot.active) continue;
        // Pairs at 31, 63 and 95 m ahead and behind, each in its lane.
        const float a = e % 2 == 0 ? 1.0f : -1.0f;
        // Slots e = 0..5 target s+31, s-31, s+63, s-63, s+95 and s-95, kept at least 7 m inside
        // the ends; near an end several can clamp to the same t, and the spacing check then
        // refuses the duplicates.
        const float t = clamp(s + a * (32.0f * float(e / 2) + 31.0f), bridgeEndMargin, length - bridgeEndMargin);
        const Vec3 point = highwayLanePoint(b, t, a);
        if (distance(point, player) < bridgeSpawnClearance || !farFromAll(proxies, count, point, bridgeSpawnSpacing))
            continue;
        // Gives types 4, 7, 10, 1, 4, 7 for e = 0..5.
        const int type = (3 * e + 4) % 12;
        placeFresh(slot, point, bearing(point, highwayLanePoint(b, t + a, a)), type);
        slot.routeSegment = bridge;
        // +1 drives toward increasing s in one lane, and -1 drives toward decreasing s in the
        // other.
        slot.direction = int32_t(a);
        slot.routeDistance = t;
        slot.vehicle.paint = pickPaint(type, unsigned(73 * e));
        slot.vehicle.speed = 8.6f;
        append(proxies, count, slot, firstBridgeSlot + e);
    }
}

int gridSpawnType(uint32_t j, int slot) {
    // The first matching rule wins; j = 2 gives 13 because 2 % 19 == 2. Otherwise the type comes
    // from the slot and j/3, modulo 12.
    if (j % 19 == 2) return 13;
    if (j % 23 == 9) return 14;
    if (j % 29 == 5) return 17;
    if (j % 31 == 11) return 19;
    if (j % 37 == 17) return 18;
    if (j % 27 == 13) return 20;
    if (j % 43 == 21) return 22;
    return int((uint32_t(slot) + j / 3) % 12);
}

// One try at a spawn point on the lane toward one of the nine junctions
// around the player; true when the slot was filled.
bool tryGridSpawn(Game& game, int m, uint32_t j, Vec3 player, Proxies& proxies, int& count) {
    // j sets everything: the direction is j % 4, the distance back from the junction is 24..55 m,
    // and the junction is one of a 3x3 block picked by (j/4)%3 and (j/12)%3. For j = 5: d = 1,
    // back = 29, column offset 0, row offset -72.
    const int d = int(j % 4);
    const Vec3 dir = gridDirection(d);
    const float back = float(j % 32) + 24.0f;
    // The player is snapped to the nearest 72 m grid line; x = 100 gives round(1.39) * 72 = 72.
    const float g = std::round(player.x / 72.0f) * 72.0f;
    const float h = std::round(player.z / 72.0f) * 72.0f;
    const Vec3 junction{g + 72.0f * (float((j / 4) % 3) - 1.0f), 0.0f, h + 72.0f * (float((j / 12) % 3) - 1.0f)};
    // The spawn sits behind the junction against the travel direction, shifted 3.2 m sideways into
    // a lane.
    const Vec3 spawn = junction - dir * back + Vec3{-dir.z, 0.0f, dir.x} * 3.2f;
    const float reach = distance(spawn, player);
    if (reach < gridSpawnNear || reach > gridSpawnFar) return false;
    if (!isCityGround(junction) || !isCityGround(spawn)) return false;
    const int type = gridSpawnType(j, m);
    const float heading = gridHeading(d);
    Vehicle trial;
    trial.type = type;
    const VehicleProxy box = makeVehicleProxy(Transform{spawn, spawn, heading, heading}, trial);
    // The box is given at least 1 m half width and 1.65 m height, so small types still need real
    // clearance.
    if (game.world.boxBlocked(spawn, std::max(box.halfWidth, 1.0f), box.halfLength + 0.03f, heading,
                              std::max(box.height, 1.65f)))
        return false;
    if (overlapsPedestrian(game.pedestrians, spawn, box.halfLength + 0.15f, pedestrianSlotCount, walkerHeight))
        return false;
    if (!farFromAll(proxies, count, spawn, gridSpawnSpacing)) return false;

    PathVehicle& slot = game.pathVehicles[size_t(m)];
    placeFresh(slot, spawn, heading, type);
    slot.direction = d;
    slot.junction = junction;
    // Cruise factors range from 0.82 to 1.24 in steps of 0.07.
    slot.cruiseFactor = 0.82f + 0.07f * float(j % 7);
    slot.vehicle.paint = pickPaint(type, 7 * j + 13 * unsigned(m));
    const float capacity = vehicleType(type).cargoCapacity;
    // Cargo carriers are empty when j % 3 is 0, loaded to 65% when it is 1 and to 95% when it is
    // 2.
    if (capacity > 0.0f && j % 3 != 0) slot.vehicle.cargoKg = capacity * (0.35f + 0.3f * float(j % 3));
    // Starting speed is 5 to 8 m/s.
    slot.vehicle.speed = 5.0f + float(j % 4);
    slot.nextDirection = chooseTurn(slot, m);
    append(proxies, count, slot, m);
    return true;
}

void streamGrid(Game& game, Vec3 player, Proxies& proxies, int& count) {
    // The epoch changes every 4 s of clock, so the same slot tries different seeds over time; a
    // negative clock counts as 0.
    const uint32_t epoch = uint32_t(std::max(game.clock, 0.0f) / 4.0f);
    for (int m = 0; m < gridCount; ++m) {
        if (game.pathVehicles[size_t(m)].active) continue;
        for (uint32_t n = 0; n < gridSpawnTries; ++n)
            if (tryGridSpawn(game, m, 11 * n + 17 * uint32_t(m) + epoch, player, proxies, count)) break;
    }
}

// A point on the route of a loop-road or bridge vehicle.
Vec3 routePoint(const PathVehicle& v, float x) {
    // For bridge vehicles the direction doubles as the lane sign.
    if (isBridgeVehicle(v)) return highwayLanePoint(bridgeTable[size_t(v.routeSegment)], x, float(v.direction));
    return sentinelLoopPoint(x);
}

// A driver spot beside one door: on the ground, free of the world, of
// pedestrians and of the player on foot.
bool freeDoorSpot(const Game& game, Vec3& spot) {
    const float ground = groundHeight(spot);
    // A height below -999 is treated as no ground here.
    if (ground < -999.0f) return false;
    spot.y = ground;
    if (game.world.overlapsCapsule(spot, driverRadius, walkerHeight, true)) return false;
    if (overlapsPedestrian(game.pedestrians, spot, driverRadius, pedestrianSlotCount, walkerHeight)) return false;
    // The player's walker is only checked while the player is on foot.
    if (game.isPlayerInVehicle()) return true;
    const Transform* walker = game.entities.transform(game.entities.playerCharacterId);
    // With no walker transform, the spot counts as free.
    return !walker || distance(walker->position, spot) >= 0.8f;
}

bool isCabForward(int type) { return type == 13 || type == 14 || (type >= 17 && type <= 20); }

}

Vec3 highwayLanePoint(const Bridge& bridge, float s, float laneSign) {
    // The lane is 3.2 m off the centre line, perpendicular to it, on the side given by laneSign;
    // the height follows the deck profile at s.
    const Vec2 u = normalize(Vec2{bridge.x1 - bridge.x0, bridge.z1 - bridge.z0});
    return {bridge.x0 + u.x * s - u.y * 3.2f * laneSign, bridge.deckProfile(s),
            bridge.z0 + u.y * s + u.x * 3.2f * laneSign};
}

void streamPathVehicles(Game& game) {
    const Transform* pose = game.playerTransform();
    // Without a player transform, all distances are measured from the origin.
    const Vec3 player = pose ? pose->position : Vec3{};
    // The loop road is streamed before the proxies are gathered and does no spacing check of its
    // own.
    streamLoopRoad(game, player);
    Proxies proxies;
    proxies.fill(VehicleProxy{});
    int count = gatherVehicleProxies(game, proxies);
    streamBridgeLanes(game, player, proxies, count);
    if (game.startMode == 0 || game.startMode == 4) streamGrid(game, player, proxies, count);
}

void drivePathVehicle(Game& game, PathVehicle& pv, ProxyList proxies, int count, int listIndex, float dt) {
    Transform& pose = pv.transform;
    Vehicle& v = pv.vehicle;
    const bool bridge = isBridgeVehicle(pv);
    const Transform* player = game.playerTransform();
    const Vec3 playerPosition = player ? player->position : Vec3{};
    const Vec3 gap = pose.position - playerPosition;
    // Bridge vehicles are dropped beyond 177 m; comparing squared lengths avoids a square root.
    if (bridge && dot(gap, gap) > bridgeRemoval2) {
        pv.active = 0;
        return;
    }
    if (v.stunTimer > 0.0f) {
        // While stunned the vehicle is moved by stepAiVehicle and its route distance does not
        // advance.
        stepAiVehicle(game, pose, v, dt, proxies, count, listIndex);
        // Pushed well off the route, the driver gives up and walks.
        if (v.stunTimer <= 0.0f && !pv.driverGone &&
            distance(pose.position, routePoint(pv, pv.routeDistance)) > routeGiveUp)
            ejectDriver(game, pv);
        return;
    }
    // A driverless vehicle, or one at 0.93 damage or more, stays stopped.
    if (pv.driverGone || v.damage >= 0.93f) {
        v.speed = 0;
        return;
    }
    const float sign = bridge ? float(pv.direction) : 1.0f;
    const float speedBefore = v.speed;
    // Speed rises by 2.8 m/s per second up to the cap; at 7.0 m/s with dt = 0.5 it would reach
    // 8.4, so the loop cap of 7.9 applies.
    const float cap = bridge ? 15.7f : (game.sentinelBase.alarmTimer > 0.0f ? 11.2f : 7.9f);
    v.speed = std::min(v.speed + 2.8f * dt, cap);
    float x = pv.routeDistance + v.speed * dt * sign;
    if (bridge) {
        const float length = bridgeLength(bridgeTable[size_t(pv.routeSegment)]);
        // A bridge vehicle is removed once it is more than 13 m past either end.
        if (x < -bridgeOverrun || x > length + bridgeOverrun) {
            pv.active = 0;
            return;
        }
    }
    // The heading turns toward the chord from 0.8 m behind x to 2.6 m ahead of it. The blend
    // factor 1 - exp(-8 dt) is about 0.125 at 1/60 s, so the turn rate does not depend on frame
    // rate.
    const float heading =
        lerpAngle(pose.heading, bearing(routePoint(pv, x - 0.8f * sign), routePoint(pv, x + 2.6f * sign)),
                  1.0f - std::exp(-8.0f * dt));
    // A vehicle pushed off its lane drifts back onto it.
    Vec3 off = pose.position - routePoint(pv, pv.routeDistance);
    // Each axis of the offset from the route is capped at 3.5 m.
    off = {clamp(off.x, -routeGiveUp, routeGiveUp), clamp(off.y, -routeGiveUp, routeGiveUp),
           clamp(off.z, -routeGiveUp, routeGiveUp)};
    // The offset shrinks by exp(-2 dt) per step, halving in about 0.35 s.
    const Vec3 to = routePoint(pv, x) + off * std::exp(-2.0f * dt);

    const VehicleProxy& own = proxies[size_t(listIndex)];
    // The world is checked first, then every other proxy, then the player on foot, then
    // pedestrians; each later check runs only if nothing has refused yet.
    bool refused = game.world.boxBlocked(to, own.halfWidth, own.halfLength, heading, own.height);
    for (int i = 0; i < count && !refused; ++i)
        refused = i != listIndex && contactWithProxy(to, heading, own.halfWidth, proxies[size_t(i)], own.halfLength).hit;
    if (!refused && !game.isPlayerInVehicle() && !game.playerRagdoll) {
        VehicleProxy moved = own;
        moved.position = to;
        moved.heading = heading;
        const Transform* walker = game.entities.transform(game.entities.playerCharacterId);
        refused = walker && moved.overlapsCylinder(walker->position, 0.36f, walkerHeight);
    }
    if (!refused)
        refused = overlapsPedestrian(game.pedestrians, to, 0.7f * own.halfLength, pedestrianSlotCount, own.height);
    if (refused) {
        // A refused move drops speed to zero and leaves route distance unchanged, so the vehicle
        // must accelerate again from rest.
        v.speed = 0;
        return;
    }
    if (!bridge) {
        const float loop = sentinelLoopLength();
        // fmod keeps the sign of x, so a negative result is shifted up by one loop length.
        x = std::fmod(x, loop);
        if (x < 0.0f) x += loop;
    }
    pv.routeDistance = x;
    pose.heading = heading;
    pose.position = to;
    // The remainder keeps a heading that crosses +-pi from reading as a full turn.
    const float turn = std::remainder(pose.heading - pose.previousHeading, twoPi);
    // Longitudinal acceleration and yaw rate are estimated from this step's changes divided by dt.
    updateWheelContacts(game.world, pose, v, (v.speed - speedBefore) / dt, turn / dt, dt);
}

// Returns the spawned pedestrian's slot, or pedestrianSlotCount when neither door has a free spot.
int ejectDriver(Game& game, PathVehicle& pv) {
    Vehicle& v = pv.vehicle;
    const Transform& pose = pv.transform;
    // The vehicle becomes driverless even if no pedestrian can be placed.
    pv.driverGone = 1;
    pv.targetSpeed = 0;
    pv.panicTimer = 0;
    v.speed = v.lateralSpeed = 0;
    game.counters.add(Counter::driversPutOut);

    Vec3 base = pose.position;
    // For cab-forward types the doors are taken to sit forward, so the base moves along the
    // heading by the type's cabin offset.
    if (isCabForward(v.type)) base = base - headingForward(pose.heading) * cabinOffset(vehicleType(v.type), v.type);
    const Vec3 right = headingRight(pose.heading);
    // Half the width plus 0.79 m puts the spot clear of the body.
    const float reach = halfWidth(v.type) + 0.79f;
    Vec3 spot;
    bool found = false;
    // The side opposite headingRight is tried first; the loop ends at the first free spot.
    for (float side : {-1.0f, 1.0f}) {
        spot = base + right * (reach * side);
        if (freeDoorSpot(game, spot)) {
            found = true;
            break;
        }
    }
    if (!found) return pedestrianSlotCount;

    const Transform* player = game.playerTransform();
    const int slot = game.pedestrians.spawnAt(spot, pose.heading, player ? player->position : Vec3{}, 0.9f);
    // Only drivers thrown from loop-road vehicles become guards and raise the alarm.
    if (slot >= 0 && slot < pedestrianSlotCount && isLoopVehicle(pv)) {
        // The island's vehicles are driven by soldiers: a driver thrown out
        // guards the base and calls in the alarm.
        game.pedestrians.setOfficer(slot, true);
        game.pedestrians.slots[size_t(slot)].guard = 1;
        // The alarm lasts at least 16 s, and the wanted level is raised to 2 only if it is lower.
        game.sentinelBase.alarmTimer = std::max(game.sentinelBase.alarmTimer, 16.0f);
        if (game.wanted.stars < 2) setWantedLevel(game, 2);
    }
    return slot;
}

bool recycleFarPathVehicle(Game& game) {
    // Swapping happens only in the start modes that stream the grid.
    if (game.startMode != 0 && game.startMode != 4) return false;
    EntityStore& e = game.entities;
    Transform& carPose = *e.transform(e.playerVehicleId);
    Vehicle& car = *e.vehicle(e.playerVehicleId);
    // Speedboats, overturned cars and stunned cars are never handed over.
    if (car.type == speedboatType || isOverturned(car) || car.stunTimer > 0.0f) return false;
    const Transform* walker = e.transform(e.playerCharacterId);
    int chosen = -1;
    // A candidate must be more than 85 m from both the car and the walker, and the farthest such
    // vehicle is chosen.
    float farthest = 85.0f;
    for (int m = 0; m < gridCount; ++m) {
        const PathVehicle& pv = game.pathVehicles[size_t(m)];
        if (!pv.active || isOverturned(pv.vehicle) || pv.vehicle.type == speedboatType) continue;
        float nearer = distance(pv.transform.position, carPose.position);
        if (walker) nearer = std::min(nearer, distance(pv.transform.position, walker->position));
        if (nearer > farthest) {
            farthest = nearer;
            chosen = m;
        }
    }
    if (chosen < 0) return false;

    PathVehicle& slot = game.pathVehicles[size_t(chosen)];
    // The far vehicle's pose and state are copied out before the slot is reset.
    const Transform farPose = slot.transform;
    const Vehicle farVehicle = slot.vehicle;
    slot = PathVehicle{};
    slot.active = 1;
    slot.transform = carPose;
    slot.transform.previousPosition = slot.transform.position;
    slot.transform.previousHeading = slot.transform.heading;
    slot.vehicle = car;
    // The heading is rounded to a quarter turn; 1.5 rad gives 1.5 / 1.571 = 0.95, so direction 1.
    slot.direction = wrapDirection(int(std::lround(carPose.heading / (pi / 2))));
    slot.junction = junctionAhead(carPose.position, slot.direction);
    slot.nextDirection = chooseTurn(slot, chosen);
    slot.rejoiningLane = 1;
    slot.cruiseFactor = 1.18f;
    // The taken car drives off panicking for 14, faster than normal cruise because of the 1.18
    // factor.
    slot.panicTimer = 14;
    slot.driveState = DriveState::Panicking;
    slot.vehicle.lateralSpeed = 0;
    slot.vehicle.stunTimer = 0;
    // A reversing car's negative speed is clamped to zero.
    slot.vehicle.speed = std::max(0.0f, car.speed);
    game.counters.add(Counter::driverPanics);

    // The player's car takes the far vehicle's place and state, with motion zeroed and the police
    // flag cleared; previous pose is set to current so it does not streak there.
    carPose = farPose;
    carPose.previousPosition = carPose.position;
    carPose.previousHeading = carPose.heading;
    car = farVehicle;
    car.prevRoll = car.roll;
    car.spinRate = car.yawRate = car.lateralSpeed = car.speed = 0;
    car.isPolice = 0;
    return true;
}

}
