// Patrol cars: a small state machine per car (respond, chase with one of three
// tactics, search, back up, leave, hold a roadblock) driving its own kinematic
// model along the 72 m street grid, blocked by the world, the water, other
// vehicles, the player and pedestrians, and ramming the player's car.
#include <algorithm>
#include <array>
#include <cmath>

#include "core/collision.h"
#include "core/game.h"
#include "core/geography.h"
#include "core/ground.h"
#include "people/people.h"
#include "people/police_local.h"
#include "vehicles/traffic_drive.h"
#include "vehicles/vehicle_collision.h"
#include "vehicles/vehicle_slots.h"
#include "vehicles/wheel_contacts.h"
#include "water/water.h"

namespace dv {

namespace {

using Proxies = std::array<VehicleProxy, maxVehicleProxies>;

// Indexed 0..3 in the order -z, +x, +z, -x. Index 0 matches heading 0 under the atan2(dx, -dz)
// convention.
constexpr std::array<Vec3, 4> gridDirections = {{{0, 0, -1}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}}};
constexpr Vec3 policePaint{0.105f, 0.15f, 0.24f};
constexpr float carHalfWidth = 0.96f;  // m, the patrol car's box
constexpr float carHalfLength = 2.15f; // m
// This box is checked when a car is placed. It is slightly larger than the driving box above.
constexpr float spawnHalfWidth = 1.0f; // m, room a new or parked car needs
constexpr float spawnHalfLength = 2.2f;
constexpr float spawnHeight = 1.6f;
// Used both to keep driving cars to the right of the line between intersections and to place
// spawned cars in their lane.
constexpr float laneOffset = 3.2f;     // m right of the road's centre line
constexpr float sightRange = 95;       // m
// Applies to a disabled car as well as a leaving one.
constexpr float dropRange = 150;       // m beyond which a leaving or wrecked car vanishes
// A touch of the player's car that closes slower than this is treated as a plain block, not a ram.
constexpr float contactSpeed = 1.2f;   // m/s closing speed of a real contact
constexpr float damageSpeed = 1.45f;   // m/s closing speed that dents
constexpr float contactPause = 1.8f;   // s
// Stuck for 0.8 s triggers 1.3 s of reversing.
constexpr float stuckTime = 0.8f;      // s
constexpr float reverseTime = 1.3f;    // s

// What the units read of the player, gathered once per tick.
struct PlayerView {
    Vec3 position;
    Vec3 velocity;
    float speed = 0;
    bool inVehicle = false;
    bool aloft = false;    // piloting an aircraft or airborne
    Vec3 carForward;
    Vec3 carRight;
};

// The player vehicle's pose is read even when the player is on foot. carForward and carRight then
// follow that parked car, while velocity comes from the character.
PlayerView viewPlayer(const Game& game) {
    PlayerView p;
    const Transform* t = game.playerTransform();
    p.position = t ? t->position : Vec3{};
    p.inVehicle = game.isPlayerInVehicle();
    const Transform& carPose = *game.entities.transform(game.entities.playerVehicleId);
    const Vehicle& car = *game.entities.vehicle(game.entities.playerVehicleId);
    p.velocity = p.inVehicle ? vehicleVelocityVector(carPose, car)
                             : game.entities.character(game.entities.playerCharacterId)->velocity;
    p.speed = length(p.velocity);
    p.aloft = game.pilotedAircraft >= 0 || game.airborneMode != AirborneMode::Grounded;
    p.carForward = yawDirection(carPose.heading);
    p.carRight = {-p.carForward.z, 0, p.carForward.x};
    return p;
}

// 36 m/s at up to 2 stars, plus 2.5 per star above that. At 5 stars the cap is 43.5 m/s.
float maxChaseSpeed(int stars) { return 36.0f + 2.5f * float(std::max(stars - 2, 0)); }

bool isDisabled(const Vehicle& v) {
    return v.damage >= 0.93f || isOverturned(v) || v.submersion > 0.3f || v.health <= 0 || v.destroyed;
}

// Returns -1 when the unit has no entry in this tick's proxy list.
int listIndexOf(const Proxies& proxies, int count, int unit) {
    for (int i = 0; i < count; ++i)
        if (proxies[size_t(i)].policeIndex == unit) return i;
    return -1;
}

// Writes the unit's new pose into its list entry. Units stepped later in the tick then collide
// with where it is now, not where it was.
void rewriteProxy(Proxies& proxies, int listIndex, const PoliceUnit& unit, int index) {
    if (listIndex < 0) return;
    VehicleProxy& p = proxies[size_t(listIndex)];
    p = makeVehicleProxy(unit.transform, unit.vehicle);
    p.policeIndex = index;
}

void stopUnit(PoliceUnit& u) {
    u.vehicle.speed = 0;
    u.vehicle.lateralSpeed = 0;
}

// Step 7: the state before driving; false when the unit is gone.
bool changeState(Game& game, PoliceUnit& u, float dt, float m, const PlayerView& player) {
    const WantedState& w = game.wanted;
    switch (u.state) {
    case PoliceState::Leave:
        if (m > dropRange) {
            stopUnit(u);
            u.active = false;
            return false;
        }
        return true;
    case PoliceState::Roadblock:
        if (w.stars == 0) {
            u.state = PoliceState::Leave;
        } else if (dot(player.position - u.roadblockPoint, u.roadblockAxis) > 18.0f ||
                   flatDistance(u.roadblockPoint, player.position) > 340.0f) {
            u.state = u.seesPlayer ? PoliceState::Chase : PoliceState::Respond;
        }
        return true;
    case PoliceState::Reverse:
        u.reverseTimer = std::max(u.reverseTimer - dt, 0.0f);
        if (u.reverseTimer == 0) u.state = PoliceState::Respond;
        return true;
    default: break;
    }
    // Priority order: no stars, then sight, then search. Search sticks once entered, because the
    // last branch leaves it alone until stars drop to 0 or the player is seen.
    if (w.stars == 0) {
        u.state = PoliceState::Leave;
    } else if (u.seesPlayer) {
        u.state = PoliceState::Chase;
    } else if (w.searching || flatDistance(u.transform.position, w.lastKnownPosition) < 26.0f) {
        u.state = PoliceState::Search;
    } else if (u.state != PoliceState::Search) {
        u.state = PoliceState::Respond;
    }
    return true;
}

struct DriveGoal {
    Vec3 target;
    float speed = 0;
    // When true, followWaypoints replaces target with the next grid intersection and may lower
    // speed.
    bool waypoints = false;
};

// Counts the unit being stepped as well, if it is chasing.
int unitsInChase(const Game& game) {
    return int(std::count_if(game.policeUnits.begin(), game.policeUnits.end(), [](const PoliceUnit& u) {
        return u.active && u.state == PoliceState::Chase;
    }));
}

// The three chase tactics of a car whose player drives, at 2 stars or more.
void applyTactic(const Game& game, const PoliceUnit& u, const PlayerView& player, float top, DriveGoal& goal) {
    const Vec3 f = player.carForward;
    const Vec3 r = player.carRight;
    const Vec3 offset = u.transform.position - player.position;
    const float along = dot(offset, f);
    const float side = dot(offset, r);
    const int role = u.role % 3;
    const float ps = player.speed;
    if (ps < 5 && unitsInChase(game) >= 2) {
        Vec3 spot = player.position - f * 6.2f;
        if (role == 1) spot = player.position + f * 6.4f;
        if (role == 2) spot = player.position + r * (3.4f * (side >= 0 ? 1.0f : -1.0f));
        const float d = flatDistance(u.transform.position, spot);
        goal.speed = clamp((d - 1.2f) * 1.3f, 0.0f, 12.0f);
        goal.target = d < 4 ? u.transform.position + yawDirection(u.transform.heading) * 10.0f : spot;
    } else if (role == 1 && along < 20) {
        goal.target = player.position + f * (0.5f * ps + 11.0f);
        goal.speed = std::min(ps + 9.0f, top);
    } else if (role == 0 && ps > 11) {
        // Role 0 sits right behind: under 5 m back and within 3.4 m sideways. It then pushes at ps
        // + 3 towards a point just behind the car, the setup for the PIT in contactPlayerCar. Role
        // 2 at speed keeps chaseGoal's goal unchanged.
        if (along > -5 && along < 1.5f && std::abs(side) < 3.4f) {
            goal.target = player.position - f * 1.3f + player.velocity * 0.2f;
            goal.speed = ps + 3.0f;
        } else {
            goal.target = player.position - f * 2.4f + r * (2.3f * (side >= 0 ? 1.0f : -1.0f)) + player.velocity * 0.35f;
            goal.speed = std::min(ps + (along < -5 ? 7.0f : 2.0f), top);
        }
    }
}

// Far away (over 38 m) and off the player's street lines by 9 m on both axes, the unit routes
// through the grid. Otherwise it aims at a led position: velocity times m/22 s, capped at 1.3 s,
// so 1 s at 22 m.
DriveGoal chaseGoal(const Game& game, const PoliceUnit& u, const PlayerView& player, float m) {
    const int stars = game.wanted.stars;
    const float top = maxChaseSpeed(stars);
    const Vec3 p = u.transform.position;
    DriveGoal goal;
    if (player.inVehicle && m > 38 && std::abs(player.position.x - p.x) >= 9 &&
        std::abs(player.position.z - p.z) >= 9 && onCityStreet(p)) {
        goal.target = player.position;
        goal.speed = std::min(player.speed + 10.0f, top);
        goal.waypoints = true;
        return goal;
    }
    goal.target = player.position + player.velocity * clamp(m / 22.0f, 0.0f, 1.3f);
    if (!player.inVehicle) {
        // On foot, the unit stops 5.5 m short, or 12 m when the player is aloft. At m = 10 it goes
        // (10 - 5.5) * 1.4 = 6.3 m/s.
        const float keep = player.aloft ? 12.0f : 5.5f;
        goal.speed = clamp((m - keep) * 1.4f, 0.0f, 13.0f);
        return goal;
    }
    // At 3 stars with the player at 20 m/s and 30 m away: 6 + 20 + 5 + 8 = 39, capped to top 38.5.
    // contactCooldown makes the car ease off for 1.8 s after a ram.
    if (stars >= 2 && u.contactCooldown == 0) {
        goal.speed = std::min(2.0f * float(stars) + player.speed + 5.0f + (m > 25 ? 8.0f : 0.0f), top);
    } else {
        // Closes at 7 m/s faster than the player beyond 9 m. Within 9 m it trails at 1 m/s slower.
        goal.speed = m > 9 ? std::min(player.speed + 7.0f, top - 2.0f) : std::max(player.speed - 1.0f, 0.0f);
    }
    if (stars >= 2 && m < 70) applyTactic(game, u, player, top, goal);
    return goal;
}

// Search: a cell near the last known position, changing every 7 s.
Vec3 searchTarget(const Game& game, int index) {
    const WantedState& w = game.wanted;
    const int p = std::max(int(w.searchRadius / gridStep), 1);
    const uint32_t n = uint32_t(int64_t(game.clock / 7.0f)) * 104729u + uint32_t(index) * 7919u;
    const uint32_t span = uint32_t(2 * p + 1);
    const int dx = int(n % span) - p;
    const int dz = int((n / 13u) % span) - p;
    const Vec3 base = nearestIntersection(w.lastKnownPosition);
    const Vec3 cell = base + Vec3{gridStep * float(dx), 0, gridStep * float(dz)};
    return onCityStreet(cell) ? cell : base;
}

// Roadblock keeps speed 0, so the car brakes and holds with its target 10 m straight ahead. Leave
// heads 400 m away from the player; the 0.01 in x keeps the vector non-zero when the two positions
// coincide. Respond heads for the last known position at 24 m/s.
DriveGoal goalOf(const Game& game, const PoliceUnit& u, int index, const PlayerView& player, float m) {
    DriveGoal goal;
    switch (u.state) {
    case PoliceState::Roadblock:
        goal.target = u.transform.position + yawDirection(u.transform.heading) * 10.0f;
        return goal;
    case PoliceState::Chase: return chaseGoal(game, u, player, m);
    case PoliceState::Search:
        goal = {searchTarget(game, index), 12, true};
        return goal;
    case PoliceState::Leave: {
        const Vec3 away = normalize(u.transform.position - player.position + Vec3{0.01f, 0, 0});
        goal = {u.transform.position + away * 400.0f, 13, true};
        return goal;
    }
    default:
        goal = {game.wanted.lastKnownPosition, 24, true};
        return goal;
    }
}

// Step 10: drive through the grid's intersections.
void followWaypoints(PoliceUnit& u, DriveGoal& goal) {
    const Vec3 p = u.transform.position;
    if (flatDistance(p, u.waypoint) < 10.0f)
        u.waypoint = nextIntersection(u.waypoint, goal.target, yawDirection(u.transform.heading));
    if (u.state == PoliceState::Respond && nearestIntersection(goal.target) == u.waypoint &&
        flatDistance(p, goal.target) < 72.0f)
        return;
    const float d = flatDistance(p, u.waypoint);
    Vec3 aim = u.waypoint;
    // Beyond 14 m the unit aims 3.2 m to the right of the line to the waypoint. Nearer than that
    // it aims at the intersection itself and slows to 9.5 m/s for the turn.
    if (d > 14.0f) {
        const Vec3 line = (u.waypoint - p) / d;
        aim = u.waypoint + Vec3{-line.z, 0, line.x} * laneOffset;
    }
    goal.target = aim;
    if (d < 17.0f) goal.speed = std::min(goal.speed, 9.5f);
}

// Slows for pedestrians standing or lying in the car's path.
float pedestrianCap(const Game& game, const PoliceUnit& u, float target) {
    const Vec3 f = yawDirection(u.transform.heading);
    const Vec3 r{-f.z, 0, f.x};
    const float reach = 0.6f * u.vehicle.speed + 7.0f;
    for (const Pedestrian& q : game.pedestrians.slots) {
        if (!q.active || q.riding || (q.down && !q.lyingSolid)) continue;
        const Vec3 o = q.position - u.transform.position;
        const float a = dot(o, f);
        if (a > 1.8f && a < reach && std::abs(dot(o, r)) < 1.6f)
            target = std::min(target, std::sqrt(8.0f * std::max(a - 3.2f, 0.0f)));
    }
    return target;
}

// Step 13: a real contact with the player's car, with a PIT when the car came
// from behind.
void contactPlayerCar(Game& game, PoliceUnit& u, const BoxContact& c, float g, const PlayerView& player) {
    Transform& carPose = *game.entities.transform(game.entities.playerVehicleId);
    Vehicle& car = *game.entities.vehicle(game.entities.playerVehicleId);
    const Vec3 policeVelocity = vehicleVelocityVector(u.transform, u.vehicle);
    const Vec3 carVelocity = vehicleVelocityVector(carPose, car);
    resolveVehicleCollision(u.transform, u.vehicle, carPose, car, c);
    car.stunTimer = 0;
    game.counters.add(Counter::policeContacts);
    u.contactCooldown = contactPause;
    if (u.role % 3 == 0 && game.wanted.stars >= 2 && player.inVehicle && player.speed > 11 &&
        dot(c.point - carPose.position, player.carForward) < -0.4f) {
        const float k = dot(u.transform.position - carPose.position, player.carRight) >= 0 ? 1.0f : -1.0f;
        car.lateralSpeed += k * std::min(0.35f * g, 4.0f);
        car.yawRate += k * clamp(0.32f * g, 0.9f, 2.6f);
        game.counters.add(Counter::pitManoeuvres);
        sayOnRadio(game, radioPit);
    }
    // Dents start above 1.45 m/s of closing speed. Strength is g/43, clamped to 0.1..1, and the
    // police car takes 0.85 of the impact.
    if (g > damageSpeed) {
        const float strength = clamp(g / 43.0f, 0.1f, 1.0f);
        applyCrashDamage(game, u.vehicle, u.transform, policeVelocity, c.normal, c.point, 0.85f * g);
        applyCrashDamage(game, car, carPose, carVelocity, -c.normal, c.point, g);
        const float moving = length(policeVelocity);
        const Vec3 along = moving > 1e-4f ? policeVelocity / moving : yawDirection(u.transform.heading);
        registerImpact(game, ImpactKind::Vehicle, c.point, along, g, strength);
        spawnDebris(game, c.point, c.normal, strength, 1);
    }
}

// Step 12: whether the move to (to, heading) is refused.
bool moveBlocked(Game& game, PoliceUnit& u, int index, int listIndex, Vec3 to, float heading, Proxies& proxies,
                 int count, const PlayerView& player) {
    if (waterAt(to, game.clock).valid) return true;
    if (game.world.boxBlocked(to, carHalfWidth, carHalfLength, heading, 1.5f)) return true;
    const Vec3 velocity = vehicleVelocityVector(u.transform, u.vehicle);
    for (int i = 0; i < count; ++i) {
        if (i == listIndex) continue;
        const BoxContact c = contactWithProxy(to, heading, carHalfWidth, proxies[size_t(i)], carHalfLength);
        if (!c.hit) continue;
        if (i != 0) return true;
        // Closing speed along the contact normal; positive when the unit moves into the car.
        const float g = -dot(velocity - proxies[0].velocity, c.normal);
        if (g < contactSpeed) return true;
        // Ramming the player's car is no block by itself: another vehicle in the way still stops the unit.
        contactPlayerCar(game, u, c, g, player);
    }
    // A copy moved to the trial pose. The shared list entry is only rewritten after driving, in
    // rewriteProxy.
    VehicleProxy moved = listIndex >= 0 ? proxies[size_t(listIndex)] : makeVehicleProxy(u.transform, u.vehicle);
    moved.position = to;
    moved.heading = heading;
    moved.height = 1.35f;
    moved.halfWidth = carHalfWidth;
    moved.halfLength = carHalfLength;
    // The player on foot is tested as a 0.29 m radius, 1.77 m tall cylinder. No test is made while
    // ragdolled.
    if (!game.isPlayerInVehicle() && !game.playerRagdoll) {
        const Transform& body = *game.entities.transform(game.entities.playerCharacterId);
        if (moved.overlapsCylinder(body.position, 0.29f, 1.77f)) return true;
    }
    Vec3 sweepVelocity = yawDirection(heading) * u.vehicle.speed;
    const PedestrianSweep sweep =
        sweepPedestriansAhead(game, moved, u.transform.position, to, heading, sweepVelocity, 0.96f);
    if (sweep.stopped) return true;
    // Each pedestrian knocked aside costs 4% of speed; two cost 1 - 0.96² ≈ 7.8%.
    for (int k = 0; k < sweep.launched; ++k) u.vehicle.speed *= 0.96f;
    (void)index;
    return false;
}

// The car is driven kinematically: lateral speed and yaw rate are zeroed each tick. Heading error
// is wrapped into -pi..pi. Above 0.55 rad of error speed is capped at 8 m/s, and above 1.3 rad at
// 4.5 m/s.
void driveUnit(Game& game, PoliceUnit& u, int index, int listIndex, float dt, float m, Proxies& proxies, int count,
               const PlayerView& player) {
    DriveGoal goal = goalOf(game, u, index, player, m);
    if (goal.waypoints) followWaypoints(u, goal);
    Transform& pose = u.transform;
    Vehicle& v = u.vehicle;
    const float desired = std::atan2(goal.target.x - pose.position.x, -(goal.target.z - pose.position.z));
    const float error = std::remainder(desired - pose.heading, twoPi);
    float target = goal.speed;
    if (std::abs(error) > 0.55f) target = std::min(target, 8.0f);
    if (std::abs(error) > 1.3f) target = std::min(target, 4.5f);
    target = pedestrianCap(game, u, target);
    if (u.state == PoliceState::Reverse) target = -5.5f;

    const float speedBefore = v.speed;
    v.lateralSpeed = 0;
    v.yawRate = 0;
    // Braking is up to 12 m/s². Speeding up is 6.8 m/s² plus 1.4 per star above two, so 9.6 m/s²
    // at 4 stars.
    const float rise = v.speed > target ? 12.0f : 6.8f + 1.4f * float(std::max(game.wanted.stars - 2, 0));
    v.speed += clamp(target - v.speed, -12.0f * dt, rise * dt);
    float turn = 0;
    if (std::abs(v.speed) >= 0.25f) {
        // Turn rate is capped at 10.5/|speed| rad/s (speed floored at 4 m/s) and never above 1.55,
        // so 0.525 rad/s at 20 m/s. Below 0.25 m/s the car does not turn.
        const float c = std::min(10.5f / std::max(std::abs(v.speed), 4.0f), 1.55f);
        turn = clamp(2.8f * error, -c, c);
    }
    const float heading = pose.heading + turn * dt;
    const Vec3 to = pose.position + yawDirection(heading) * (v.speed * dt);
    const bool blocked = moveBlocked(game, u, index, listIndex, to, heading, proxies, count, player);
    if (!blocked) {
        pose.position = to;
        pose.heading = heading;
    } else if (v.stunTimer <= 0) {
        v.speed = std::abs(v.speed) > 3.0f ? 0.2f * v.speed : 0.0f;
    }

    // The stuck timer builds while the car wants more than 3 m/s either way but is blocked or
    // crawling, and decays otherwise. Reverse's -5.5 m/s target counts too, so a blocked reverse
    // flips back to Respond after another 0.8 s.
    if (std::abs(target) > 3.0f && (blocked || std::abs(v.speed) < 0.7f)) {
        u.stuckTimer += dt;
    } else {
        u.stuckTimer = std::max(u.stuckTimer - dt, 0.0f);
    }
    if (u.stuckTimer > stuckTime) {
        u.stuckTimer = 0;
        if (u.state == PoliceState::Reverse) {
            u.state = PoliceState::Respond;
        } else {
            u.state = PoliceState::Reverse;
            u.reverseTimer = reverseTime;
        }
    }

    // Steering is low-passed by 15% per tick towards 0.9 * turn. The front wheel angle follows at
    // 0.35 of it.
    v.steer = 0.85f * v.steer + 0.15f * clamp(0.9f * turn, -1.0f, 1.0f);
    v.frontSteerAngle = 0.35f * v.steer;
    alignVehicleToGround(pose, v, dt);
    // Wheel contacts are only updated within sight range. Acceleration is passed as the speed
    // change divided by dt.
    if (m <= sightRange) updateWheelContacts(game.world, pose, v, (v.speed - speedBefore) / dt, turn, dt);
    rewriteProxy(proxies, listIndex, u, index);
}

// Requires stars, less than 95 m of flat distance and less than 24 m of height difference. A ray
// from 1.3 m above the car to 1.2 m above the player must reach over 0.999 of its length.
bool seesPlayer(const Game& game, const PoliceUnit& u, float m, const PlayerView& player) {
    if (game.wanted.stars <= 0 || m >= sightRange || std::abs(u.transform.position.y - player.position.y) >= 24.0f)
        return false;
    return game.world.castSegment(u.transform.position + Vec3{0, 1.3f, 0}, player.position + Vec3{0, 1.2f, 0},
                                  0.05f) > 0.999f;
}

// A stunned car is handed to stepAiVehicle and skips the state machine and sight-driven driving. A
// disabled car stops, never sees the player, and is freed past dropRange.
void stepUnit(Game& game, int index, float dt, Proxies& proxies, int count, const PlayerView& player) {
    PoliceUnit& u = game.policeUnits[size_t(index)];
    u.transform.previousPosition = u.transform.position;
    u.transform.previousHeading = u.transform.heading;
    u.contactCooldown = std::max(u.contactCooldown - dt, 0.0f);
    u.timeActive += dt;
    game.counters.add(Counter::policeUnitsUpdated);
    const float m = flatDistance(u.transform.position, player.position);
    const bool disabled = isDisabled(u.vehicle);
    u.seesPlayer = !disabled && seesPlayer(game, u, m, player);
    const int listIndex = listIndexOf(proxies, count, index);
    if (u.vehicle.stunTimer > 0) {
        stepAiVehicle(game, u.transform, u.vehicle, dt, proxies, count, listIndex);
        rewriteProxy(proxies, listIndex, u, index);
        return;
    }
    if (disabled) {
        stopUnit(u);
        if (m > dropRange) u.active = false;
        return;
    }
    if (!changeState(game, u, dt, m, player)) return;
    driveUnit(game, u, index, listIndex, dt, m, proxies, count, player);
}

// A spot 26 m behind the player's car, on its heading.
void spawnBehindPlayer(Game& game, PoliceUnit& unit, int role) {
    const Transform& car = *game.entities.transform(game.entities.playerVehicleId);
    Vec3 spot = car.position - yawDirection(car.heading) * 26.0f;
    const BlockKind kind = blockKindAt(spot);
    spot.y = (kind == BlockKind::Hills || kind == BlockKind::Wild) ? groundHeight(spot) : 0.0f;
    initPoliceUnit(unit, spot, car.heading, role);
    unit.vehicle.speed = 10;
}

struct RoadSpot {
    Vec3 position;
    float heading = 0;
};

// A free spot on the road two blocks from the player, hidden from the player
// when one is; false when none.
bool findRoadSpot(const Game& game, int index, RoadSpot& chosen) {
    Proxies proxies;
    proxies.fill(VehicleProxy{});
    const int count = gatherVehicleProxies(game, proxies);
    const Transform* t = game.playerTransform();
    const Vec3 player = t ? t->position : Vec3{};
    const Vec3 c = nearestIntersection(player);
    const int s = 5 * index + int(7.0f * game.clock);
    bool haveVisible = false;
    for (int i = 0; i < 16; ++i) {
        const int w = s + i;
        const Vec3 d = gridDirectionVector(w % 4);
        const Vec3 e = gridDirectionVector((w & 4) == 0 ? (w + 1) % 4 : (w + 3) % 4);
        const float offset = (w & 8) != 0 ? gridStep : 0.0f;
        const Vec3 node = c + d * (2 * gridStep) + e * offset;
        if (!onCityStreet(node)) continue;
        // A zero forward vector gives no turn-back penalty, so the step is chosen by distance
        // alone.
        const Vec3 next = nextIntersection(node, c, Vec3{});
        if (next == node) continue;
        const Vec3 u = normalize(next - node);
        const Vec3 spot = node + u * 14.0f + Vec3{-u.z, 0, u.x} * laneOffset;
        const float heading = std::atan2(u.x, -u.z);
        if (game.world.boxBlocked(spot, spawnHalfWidth, spawnHalfLength, heading, spawnHeight)) continue;
        if (overlapsPedestrian(game.pedestrians, spot, 2.4f, pedestrianSlotCount, 1.77f)) continue;
        bool nearVehicle = false;
        for (int k = 0; k < count && !nearVehicle; ++k) nearVehicle = distance(proxies[size_t(k)].position, spot) <= 8.0f;
        if (nearVehicle) continue;
        const float free = game.world.castSegment(spot + Vec3{0, 1.3f, 0}, player + Vec3{0, 1.3f, 0}, 0.05f);
        if (free < 0.999f) {
            chosen = {spot, heading};
            return true;
        }
        // The first visible spot is kept only as a fallback. Any hidden spot found later replaces
        // it and returns at once.
        if (!haveVisible) {
            chosen = {spot, heading};
            haveVisible = true;
        }
    }
    return haveVisible;
}

}

// Wraps any integer into 0..3: -1 gives 3 (-x), and 5 gives 1 (+x).
Vec3 gridDirectionVector(int d) { return gridDirections[size_t(((d % 4) + 4) % 4)]; }

// Height is always 0. x = 100 gives round(1.39) * 72 = 72.
Vec3 nearestIntersection(Vec3 p) {
    return {std::round(p.x / gridStep) * gridStep, 0, std::round(p.z / gridStep) * gridStep};
}

bool onCityStreet(Vec3 p) { return isCityGround(p) && isCityGround(p + Vec3{0, 0, 6}); }

// Both the neighbour and the halfway point must be street. Score is Manhattan distance to target,
// plus 108 m (1.5 blocks) when the step points back against forward (dot below -0.7). Ties keep
// the earlier direction in -z, +x, +z, -x order. Returns from itself when no neighbour qualifies.
Vec3 nextIntersection(Vec3 from, Vec3 target, Vec3 forward) {
    Vec3 best = from;
    float bestScore = 0;
    bool found = false;
    for (const Vec3& d : gridDirections) {
        const Vec3 candidate = from + d * gridStep;
        const Vec3 half = from + d * (0.5f * gridStep);
        if (!onCityStreet(candidate) || !onCityStreet(half)) continue;
        float score = std::abs(candidate.z - target.z) + std::abs(candidate.x - target.x);
        if (dot(d, forward) < -0.7f) score += 108;
        if (!found || score < bestScore) {
            best = candidate;
            bestScore = score;
            found = true;
        }
    }
    return best;
}

void initPoliceUnit(PoliceUnit& unit, Vec3 position, float heading, int role) {
    // Resetting the whole struct first clears every timer, the roadblock fields and seesPlayer
    // before the new values are set.
    unit = PoliceUnit{};
    initVehicle(unit.vehicle);
    unit.role = role;
    unit.active = true;
    unit.transform.position = position;
    unit.transform.previousPosition = position;
    unit.transform.heading = heading;
    unit.transform.previousHeading = heading;
    unit.vehicle.type = 1;
    unit.vehicle.isPolice = 1;
    unit.vehicle.paint = policePaint;
    unit.waypoint = nearestIntersection(position + yawDirection(heading) * 20.0f);
    unit.state = PoliceState::Respond;
}

// The first free slot is taken. role counts the active units that are neither leaving nor holding
// a roadblock, so with two already chasing the new car gets role 2 (beside). When no road spot is
// found the slot stays inactive.
void spawnPoliceCar(Game& game, bool behindPlayer) {
    int index = -1;
    int role = 0;
    for (int i = 0; i < policeUnitCount; ++i) {
        const PoliceUnit& u = game.policeUnits[size_t(i)];
        if (!u.active && index < 0) index = i;
        if (u.active && u.state != PoliceState::Leave && u.state != PoliceState::Roadblock) ++role;
    }
    if (index < 0) return;
    PoliceUnit& unit = game.policeUnits[size_t(index)];
    if (behindPlayer) {
        spawnBehindPlayer(game, unit, role);
        return;
    }
    RoadSpot spot;
    if (!findRoadSpot(game, index, spot)) return;
    initPoliceUnit(unit, spot.position, spot.heading, role);
    unit.vehicle.speed = 8;
}

// Proxies are gathered once per tick, and each unit rewrites its own entry as it moves, so units
// are stepped in slot order against current positions.
void updatePoliceUnits(Game& game, float dt) {
    // Counted afresh every tick, so a tick without units reads 0 too.
    game.counters[Counter::policeUnitsUpdated] = 0;
    if (std::none_of(game.policeUnits.begin(), game.policeUnits.end(), [](const PoliceUnit& u) { return u.active; })) {
        for (PoliceUnit& u : game.policeUnits) u.seesPlayer = false;
        return;
    }
    Proxies proxies;
    proxies.fill(VehicleProxy{});
    const int count = gatherVehicleProxies(game, proxies);
    const PlayerView player = viewPlayer(game);
    for (int i = 0; i < policeUnitCount; ++i)
        if (game.policeUnits[size_t(i)].active) stepUnit(game, i, dt, proxies, count, player);
}

// Uses 3D distance and skips leaving units; roadblock cars count. Returns -1 when none qualifies.
int nearestPoliceUnit(const Game& game, Vec3 point) {
    int best = -1;
    float bestDistance = 0;
    for (int i = 0; i < policeUnitCount; ++i) {
        const PoliceUnit& u = game.policeUnits[size_t(i)];
        if (!u.active || u.state == PoliceState::Leave) continue;
        const float d = distance(u.transform.position, point);
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

}
