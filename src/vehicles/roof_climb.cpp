// The timed four-leg path of a climb onto a roof, a door entry or a climb in
// through the upper door; standing and riding on roofs, and landing on them
// from above.
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/control_input.h"
#include "core/game.h"
#include "core/ground.h"
#include "vehicles/body_pose.h"
#include "vehicles/vehicle_slots.h"
#include "vehicles/vehicles.h"

namespace dv {

namespace {

// The whole climb's length: climbKeyframe divides time by it, updateClimb caps elapsed time at it
// and finishes the climb when it is reached.
constexpr float climbDuration = 1.58f;   // s
// startClimb begins its search with this as the best distance and succeeds only if some ground
// point beside a car is nearer.
constexpr float climbReach = 1.65f;      // m from the player to the ground point
// A square test on x and z apart, not a true distance.
constexpr float climbSearch = 3.7f;      // m in x and z to a vehicle
constexpr float stillVehicle = 1.05f;    // m/s
// The rise from the ground point to the roof centre must lie between this and highestRoof.
constexpr float lowestRoof = 0.45f;      // m above the ground point
constexpr float highestRoof = 1.92f;     // m
// Used for the final standing spot and for landings; each leg of the path is tested with the lower
// climbing height.
constexpr float standingHeight = 1.77f;  // m, the player's capsule
constexpr float climbingHeight = 0.9f;   // m, the capsule while climbing
constexpr float abortCrouch = 0.8f;
// rideRoof drops the rider when the roof point moves farther than this in one tick or its velocity
// changes by more than rideJerk.
constexpr float rideJolt = 0.5f;         // m moved in one tick throws the rider off
constexpr float rideJerk = 6.8f;         // m/s change of velocity in one tick
constexpr float landReach = 2.6f;        // m in x and z to a vehicle
// Legs of the path: start -> path 0 -> path 1 -> path 2 -> path 3, as shares
// of the whole climb.
constexpr float legEnds[4] = {0.23f, 0.56f, 0.77f, 1.0f};

Character& playerCharacter(Game& game) { return *game.entities.character(game.entities.playerCharacterId); }
Transform& playerBody(Game& game) { return *game.entities.transform(game.entities.playerCharacterId); }

float smooth(float u) { return smoothstep(0.0f, 1.0f, u); }

float vehicleSpeed(const Transform& pose, const Vehicle& v) { return length(vehicleVelocityVector(pose, v)); }

// Only death and arrest count; other kinds of being down do not block a climb here.
bool downForGood(const Game& game) { return game.down.kind == DownKind::Died || game.down.kind == DownKind::Arrested; }

// The player leaves the roof he rode, keeping its horizontal velocity.
void leaveRoof(Game& game) {
    RoofRide& ride = game.roofRide;
    // Vertical velocity is dropped here; rideRoof sets the upward speed itself before calling when
    // the vehicle is lost.
    game.ground.slot = ride.slot;
    game.ground.velocity = {ride.velocity.x, 0.0f, ride.velocity.z};
    ride.ridingRoof = 0;
}

// Puts the player back on the ground point beside the car only if the way there is free and that
// spot is outside the vehicle's proxy cylinder; otherwise he stays where he is. A ragdoll is never
// moved. The climb always ends.
void abortClimb(Game& game, const ConstVehicleRef& vehicle) {
    EnterCandidate& c = game.climb.candidate;
    if (!game.playerRagdoll) {
        Transform& body = playerBody(game);
        const Vec3 back = c.path[0];
        bool clear = spotIsFree(game, c.slot, body.position, back, climbingHeight);
        if (clear && vehicle.vehicle)
            clear = !makeVehicleProxy(*vehicle.transform, *vehicle.vehicle).overlapsCylinder(back, 0.29f, standingHeight);
        if (clear) body.position = body.previousPosition = back;
        playerCharacter(game).crouch = abortCrouch;
    }
    game.climb.climbing = 0;
}

// roof is the projection from the climb's last tick; it is read only for a roof climb, and
// updateClimb reaches here on such a climb only with a present vehicle and a valid roof.
void finishClimb(Game& game, const ConstVehicleRef& vehicle, const RoofPoint& roof, ProxyList proxies) {
    EnterCandidate& c = game.climb.candidate;
    if (c.ontoRoof) {
        playerBody(game).position = roof.point;
        game.roofRide = {c.slot, roof.across, roof.along, roof.point,
                         vehicleVelocityVector(*vehicle.transform, *vehicle.vehicle), 1};
    } else {
        takeOverVehicle(game, c.slot, proxies);
    }
    // Roof climbs and entries not made through the door are counted; a door entry is not.
    if (c.ontoRoof || !c.throughDoor) game.counters.add(Counter::climbs);
    game.climb.climbing = 0;
}

}

// Speedboats never qualify; the car must not be tumbling or righting, must be within 0.42 rad of
// upright and not destroyed.
bool isBoardable(const Vehicle& v) {
    return v.type != speedboatType && !(v.rollTimer > 0.0f) && !v.righting &&
           std::abs(std::remainder(v.roll, twoPi)) <= 0.42f && !v.destroyed;
}

RoofPoint projectOntoRoof(const Transform& pose, const Vehicle& v, Vec3 p) {
    RoofPoint result;
    if (!isBoardable(v)) return result;
    const Mat4 body = vehicleMatrix(pose, v);
    // The body matrix columns give the car's side, up and length axes and its origin.
    const Vec3 x{body[0], body[1], body[2]};
    const Vec3 y{body[4], body[5], body[6]};
    const Vec3 z{body[8], body[9], body[10]};
    const Vec3 origin{body[12], body[13], body[14]};
    // A body tilted this far has no roof to stand on.
    if (y.y < 0.72f) return result;
    const RoofBox roof = roofBox(v);
    const Vec3 centre = origin + y * roof.height;
    // Keeps p's x and z and solves for the height on the roof plane through the centre with normal
    // y; on a level car y is (0, 1, 0) and q.y is just centre.y. The tilt test above keeps y.y at
    // least 0.72, so the division is never by near zero.
    const Vec3 q{p.x, centre.y - ((p.z - centre.z) * y.z + (p.x - centre.x) * y.x) / y.y, p.z};
    result.point = q;
    result.across = dot(q - centre, x);
    result.along = dot(q - centre, z);
    // The point must lie 0.05 m inside the roof's sides, while 0.01 m past its front or back still
    // counts.
    result.valid = std::abs(result.across) <= roof.halfWidth - 0.05f && result.along >= roof.front - 0.01f &&
                   result.along <= roof.back + 0.01f;
    return result;
}

// Also demands the player be within 0.2 m of the ground and nearly still vertically. For each
// nearby, boardable, slow vehicle it builds a ground point 0.39 m outside the car's rolled side
// nearest the player, then a path up to the height just over the roof edge, onto the edge and to
// the roof centre, each leg tested for room. out is overwritten by each nearer candidate, so it
// ends with the nearest.
bool startClimb(const Game& game, EnterCandidate& out) {
    const Character& c = *game.entities.character(game.entities.playerCharacterId);
    if (game.playerRagdoll || c.inVehicle || game.climb.climbing || game.roofRide.ridingRoof || downForGood(game) ||
        game.isPlayerBusy() || game.combat.surrendered || c.swimming || std::abs(c.verticalSpeed) > 0.5f)
        return false;
    const Vec3 player = game.entities.transform(game.entities.playerCharacterId)->position;
    if (std::abs(player.y - groundHeight(player)) > 0.2f) return false;
    float best = climbReach;
    for (int slot = 0; slot < vehicleSlotCount; ++slot) {
        const ConstVehicleRef ref = vehicleBySlot(game, slot);
        if (!ref.vehicle) continue;
        const Transform& pose = *ref.transform;
        const Vehicle& v = *ref.vehicle;
        const Vec3 position = pose.position;
        if (std::abs(position.x - player.x) > climbSearch || std::abs(position.z - player.z) > climbSearch) continue;
        if (!isBoardable(v) || vehicleSpeed(pose, v) > stillVehicle) continue;
        const Vec3 f = headingForward(pose.heading);
        const Vec3 r = headingRight(pose.heading);
        const RoofBox roof = roofBox(v);
        // The player's place along the car, kept 0.13 m inside the roof's front and back so the
        // path ends on the roof.
        const float along = clamp(-dot(player - position, f), roof.front + 0.13f, roof.back - 0.13f);
        const float side = dot(player - position, r) < 0.0f ? -1.0f : 1.0f;
        Vec3 g = position + r * ((rolledHalfWidth(v, v.roll) + 0.39f) * side) - f * along;
        g.y = groundHeight(g);
        // Rejects a ground point no nearer than the best so far, or one more than 0.34 m above or
        // below the player.
        if (distance(g, player) >= best || std::abs(player.y - g.y) > 0.34f) continue;
        const Mat4 body = vehicleMatrix(pose, v);
        const Vec3 centre = transformPoint(body, {0.0f, roof.height, along});
        const float rise = centre.y - g.y;
        if (rise < lowestRoof || rise > highestRoof) continue;
        Vec3 edge = transformPoint(body, {(roof.halfWidth - 0.13f) * side, roof.height, along});
        // Lifted 0.07 m over the higher of edge and centre, so the body clears the roof edge on a
        // tilted car.
        edge.y = std::max(edge.y, centre.y) + 0.07f;
        const Vec3 aboveGround{g.x, edge.y, g.z};
        const float handAcross = (roof.halfWidth - 0.025f) * side;
        const Vec3 hand1 = transformPoint(body, {handAcross, roof.height, along + 0.2f});
        const Vec3 hand2 = transformPoint(body, {handAcross, roof.height, along - 0.2f});
        if (!spotIsFree(game, slot, player, g, 1.58f) || !spotIsFree(game, slot, g, aboveGround, climbingHeight) ||
            !spotIsFree(game, slot, aboveGround, edge, climbingHeight) ||
            !spotIsFree(game, slot, edge, centre, climbingHeight) ||
            !spotIsFree(game, slot, centre, centre, standingHeight))
            continue;
        out = EnterCandidate{};
        out.slot = slot;
        out.ontoRoof = 1;
        out.side = side;
        out.start = player;
        out.path = {g, aboveGround, edge, centre};
        out.hands = {hand1, hand2};
        best = distance(g, player);
    }
    return best < climbReach;
}

// Example: t = 0.79 gives x = 0.5, inside leg 1 (0.23 to 0.56); u = 0.818 eases to about 0.913, so
// the body is 91% of the way from path[0] to path[1]. The last leg also takes any x at or past its
// end.
Vec3 climbKeyframe(const EnterCandidate& c, float t) {
    const float x = clamp(t / climbDuration, 0.0f, 1.0f);
    const Vec3 points[5] = {c.start, c.path[0], c.path[1], c.path[2], c.path[3]};
    float legStart = 0.0f;
    for (int leg = 0; leg < 4; ++leg) {
        if (x < legEnds[leg] || leg == 3) {
            const float u = (x - legStart) / (legEnds[leg] - legStart);
            return mix(points[leg], points[leg + 1], smooth(u));
        }
        legStart = legEnds[leg];
    }
    return c.path[3];
}

// The eased weights clamp outside 0 to 1. For a climb onto a roof at x = 0.5 the weight is about
// 0.61; its fade-out runs past the end, so at x = 1 it is still about 0.33.
float climbPoseWeight(const EnterCandidate& c, float t) {
    const float x = t / climbDuration;
    float in, out;
    if (c.throughDoor) {
        in = (x - 0.19f) / 0.23f;
        out = (x - 0.79f) / 0.21f;
    } else {
        in = (x - 0.34f) / 0.28f;
        out = (x - 0.81f) / 0.31f;
    }
    return smooth(in) * (1.0f - smooth(out));
}

// Each tick it first takes the roof point at the path's end, then ends the climb on ragdoll,
// aborts on the enter or climb control, and aborts if the vehicle is gone, the roof moved more
// than 0.24 m up or down, the car's overturned state no longer fits the entry, the car is wrecked
// or moving, or the way to the next keyframe is blocked. Only then does it advance time and move
// the body.
void updateClimb(Game& game, const ControlInput& input, float dt, ProxyList proxies) {
    EnterCandidate& c = game.climb.candidate;
    const ConstVehicleRef vehicle = vehicleBySlot(std::as_const(game), c.slot);
    const float t = std::min(c.elapsed + dt, climbDuration);
    const Vec3 key = climbKeyframe(c, t);
    // A vehicle that left its slot (recycled, driven off by the police) is not
    // read: the climb ends without it.
    RoofPoint roof;
    bool roofLost = false;
    if (c.ontoRoof && vehicle.vehicle) {
        roof = projectOntoRoof(*vehicle.transform, *vehicle.vehicle, c.path[3]);
        roofLost = !roof.valid || std::abs(roof.point.y - c.path[3].y) > 0.24f;
    }
    if (game.playerRagdoll) {
        game.climb.climbing = 0;
        return;
    }
    if (input.enterExit || input.climb) {
        abortClimb(game, vehicle);
        return;
    }
    bool goesOn = vehicle.vehicle && !roofLost;
    if (goesOn) {
        const Vehicle& v = *vehicle.vehicle;
        // A door entry needs an upright car, a climb-in an overturned one.
        if (!c.ontoRoof && isOverturned(v) == (c.throughDoor != 0)) goesOn = false;
        if (v.destroyed || v.damage >= 0.97f || vehicleSpeed(*vehicle.transform, v) > stillVehicle) goesOn = false;
    }
    Transform& body = playerBody(game);
    if (goesOn) goesOn = spotIsFree(game, c.slot, body.position, key, climbingHeight);
    if (!goesOn) {
        abortClimb(game, vehicle);
        return;
    }
    c.previousElapsed = c.elapsed;
    c.elapsed = t;
    body.position = key;
    const Vec3 facing = vehicle.transform->position - c.path[0];
    // At 60 ticks a second the blend factor is 1 - exp(-0.2), about 0.18 of the remaining turn
    // toward the car each tick.
    body.heading = lerpAngle(body.heading, std::atan2(facing.x, -facing.z), 1.0f - std::exp(-12.0f * dt));
    if (t >= climbDuration) finishClimb(game, vehicle, roof, proxies);
}

// Carries the player with the roof point he stands on. Being in a vehicle, ragdolled, down for
// good or busy ends the ride without handing over any velocity. A zero time step is skipped
// because the velocity below divides by it.
void rideRoof(Game& game, float dt) {
    RoofRide& ride = game.roofRide;
    if (!ride.ridingRoof) return;
    if (game.isPlayerInVehicle() || game.playerRagdoll || downForGood(game) || game.isPlayerBusy()) {
        ride.ridingRoof = 0;
        return;
    }
    if (!(dt > 0.0f)) return;
    const ConstVehicleRef vehicle = vehicleBySlot(std::as_const(game), ride.slot);
    Character& c = playerCharacter(game);
    if (!vehicle.vehicle || !isBoardable(*vehicle.vehicle)) {
        c.verticalSpeed = std::max(ride.velocity.y, 0.0f);
        leaveRoof(game);
        return;
    }
    const RoofBox roof = roofBox(*vehicle.vehicle);
    const Vec3 now = transformPoint(vehicleMatrix(*vehicle.transform, *vehicle.vehicle), {ride.across, roof.height, ride.along});
    const Vec3 delta = now - ride.point;
    Transform& body = playerBody(game);
    // Crouching lowers the tested height: a full crouch of 1 gives 1.14 m.
    const float height = standingHeight - 0.63f * c.crouch;
    // Example at 60 ticks a second: a 0.2 m move is 12 m/s, so if the last velocity was 4 m/s the
    // change of 8 exceeds rideJerk and the rider is thrown off.
    if (length(delta) > rideJolt || length(delta / dt - ride.velocity) > rideJerk ||
        !spotIsFree(game, ride.slot, body.position, body.position + delta, height)) {
        leaveRoof(game);
        return;
    }
    body.position += delta;
    ride.point = now;
    ride.velocity = delta / dt;
}

// While riding, reprojects the player's own position onto the roof and stores it as the ride's
// anchor, so walking on the roof moves the point rideRoof follows; stepping off the roof ends the
// ride.
float heightUnderPlayer(Game& game) {
    const Vec3 p = playerBody(game).position;
    RoofRide& ride = game.roofRide;
    if (!ride.ridingRoof) return groundHeight(p);
    const ConstVehicleRef vehicle = vehicleBySlot(std::as_const(game), ride.slot);
    if (vehicle.vehicle) {
        const RoofPoint roof = projectOntoRoof(*vehicle.transform, *vehicle.vehicle, p);
        if (roof.valid) {
            ride.across = roof.across;
            ride.along = roof.along;
            ride.point = roof.point;
            return roof.point.y;
        }
    }
    leaveRoof(game);
    return groundHeight(p);
}

bool landOnRoof(Game& game, float previousHeight) {
    Transform& body = playerBody(game);
    const Vec3 p = body.position;
    int bestSlot = -1;
    RoofPoint best;
    for (int slot = 0; slot < vehicleSlotCount; ++slot) {
        const ConstVehicleRef ref = vehicleBySlot(std::as_const(game), slot);
        if (!ref.vehicle) continue;
        const Vec3 position = ref.transform->position;
        if (std::abs(position.x - p.x) > landReach || std::abs(position.z - p.z) > landReach) continue;
        const RoofPoint roof = projectOntoRoof(*ref.transform, *ref.vehicle, p);
        if (!roof.valid) continue;
        const float y = roof.point.y;
        if (y > previousHeight + 0.012f || y < p.y) continue;
        if (bestSlot >= 0 && !(y > best.point.y)) continue;
        if (!spotIsFree(game, slot, roof.point, roof.point, standingHeight)) continue;
        bestSlot = slot;
        best = roof;
    }
    if (bestSlot < 0) return false;
    const ConstVehicleRef ref = vehicleBySlot(std::as_const(game), bestSlot);
    game.roofRide = {bestSlot, best.across, best.along, best.point, vehicleVelocityVector(*ref.transform, *ref.vehicle),
                     1};
    body.position.y = best.point.y;
    playerCharacter(game).verticalSpeed = 0;
    return true;
}

}
