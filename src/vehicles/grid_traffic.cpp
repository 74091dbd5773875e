// The moving city traffic: path vehicles 0..9 drive the 72 m street grid in
// the right-hand lane, turn at junctions, stop at red lights, keep their
// distance, pass stopped vehicles, yield to people and police, honk, panic and
// give up. The same per-tick pass hands the loop-road and bridge vehicles to
// their route driver.
#include <algorithm>
#include <array>
#include <cmath>

#include "core/collision.h"
#include "core/game.h"
#include "core/geography.h"
#include "people/people.h"
#include "vehicles/traffic_drive.h"
#include "vehicles/vehicle_slots.h"
#include "vehicles/wheel_contacts.h"
#include "water/water.h"

namespace dv {

namespace {

// Junction centres lie on multiples of this in x and z; nearestMultiple and junctionAhead snap to
// them.
constexpr float blockSize = 72.0f;       // m between junction centres
constexpr float laneOffset = 3.2f;       // m right of the centre line
// Curves start and end this far from the centre, and a straight approach stops here until it may
// enter.
constexpr float junctionReach = 9.0f;    // m from the centre where a junction begins and ends
constexpr float approachDistance = 27.0f; // m before the centre where the light matters
// Applied only while grid driving is on; farther vehicles are deactivated.
constexpr float removalDistance = 185.0f; // m from the player
// Beyond this range showSteering only advances the wheel angle instead of running full wheel
// contacts.
constexpr float fullWheelRange = 90.0f;   // m; farther, only the wheels turn
constexpr float hornRange = 70.0f;        // m
constexpr float hornAlarm = 0.27f;        // strength of the fright a horn gives
constexpr float walkerRadius = 0.29f;
constexpr float walkerHeight = 1.77f;
// Path vehicles from this index on are checked for activity when grid driving is off.
constexpr int firstRouteFollower = 10;

bool isBoxTruck(int type) { return type == 13 || type == 14; }

bool isGridDrivingOn(const Game& game) { return game.startMode == 0 || game.startMode == 4; }

// A non-negative route segment or distance hands the vehicle to drivePathVehicle instead of the
// grid driver.
bool isRouteFollower(const PathVehicle& v) { return v.routeSegment >= 0 || v.routeDistance >= 0.0f; }

// A stunned vehicle rolls under physics in coast until the stun ends.
bool isCoasting(const PathVehicle& v) { return v.active && v.vehicle.stunTimer > 0.0f; }

// 100 snaps to 72, and 110 snaps to 144.
float nearestMultiple(float x) { return std::round(x / blockSize) * blockSize; }

// The road point of a junction curve: a cubic from the entry line to the exit
// line, 7.8 m handles along the roads.
Vec3 junctionCurve(Vec3 j, int in, int out, float t) {
    // Each right vector turns its direction a quarter right. The curve runs from the entry lane 9
    // m before the centre to the exit lane 9 m past it, so a straight pass stays on the lane line.
    const Vec3 dIn = gridDirection(in), dOut = gridDirection(out);
    const Vec3 rIn{-dIn.z, 0.0f, dIn.x}, rOut{-dOut.z, 0.0f, dOut.x};
    const Vec3 p0 = j - dIn * junctionReach + rIn * laneOffset;
    const Vec3 p1 = p0 + dIn * 7.8f;
    const Vec3 p3 = j + dOut * junctionReach + rOut * laneOffset;
    const Vec3 p2 = p3 - dOut * 7.8f;
    const float u = 1.0f - t;
    return p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t);
}

// Heading 0 faces -z and π/2 faces +x, matching gridDirection, so direction d has heading d·π/2
// wrapped.
float headingOf(Vec3 w) { return std::atan2(w.x, -w.z); }

// Any other path vehicle crossing the same junction.
bool junctionOccupied(const Game& game, const PathVehicle& self, Vec3 j) {
    for (const PathVehicle& other : game.pathVehicles) {
        if (&other == &self || !other.active || other.turnProgress < 0.0f) continue;
        const Vec3 d = other.junction - j;
        // Junctions match when their centres are within about 0.32 m.
        if (dot(d, d) < 0.1f) return true;
    }
    return false;
}

// One tick of one grid vehicle with a driver at the wheel.
struct GridDriver {
    // Holds one vehicle's tick. Each stage can only lower the speed limit through lower(), so the
    // strictest stage wins and names the state. move then uses that limit.
    Game& game;
    PathVehicle& pv;
    int pathIndex = 0;
    ProxyList proxies;
    int count = 0;
    // Index of this vehicle in proxies; the other entries are the obstacles.
    int self = 0; // own list entry
    float dt = 0;

    // p, f, r are the pose and its forward and right; d and rd are the lane direction and its
    // right; j is the junction and dj the distance to its centre along d.
    Vec3 p, f, r, d, rd, j;
    float h = 0, dj = 0, hl = 0, hw = 0, v = 0;
    bool panicking = false, approaching = false, occupied = false, green = false;
    bool pullOver = false, blockedAhead = false, leftBusy = false;
    float limit = 0;
    DriveState state = DriveState::Cruising;

    // The strict test keeps the earlier stage's reason on a tie.
    void lower(float value, DriveState reason) {
        if (value < limit) {
            limit = value;
            state = reason;
        }
    }
    void drive();
    void begin();
    void checkPolice();
    void junctionLimits();
    void otherVehicles();
    void laneModes();
    void people();
    void holdAndHorn();
    void move();
    bool blocked(Vec3 to, float heading) const;
    void showSteering(float speedBefore, float step);
};

void GridDriver::begin() {
    Vehicle& veh = pv.vehicle;
    p = pv.transform.position;
    h = pv.transform.heading;
    f = headingForward(h);
    // Right of (0,0,-1) is (1,0,0).
    r = {-f.z, 0.0f, f.x};
    d = gridDirection(pv.direction);
    rd = {-d.z, 0.0f, d.x};
    j = pv.junction;
    dj = dot(j - p, d);
    hl = proxies[size_t(self)].halfLength;
    hw = proxies[size_t(self)].halfWidth;
    v = veh.speed;
    pv.panicTimer = std::max(pv.panicTimer - dt, 0.0f);
    pv.holdTimer = std::max(pv.holdTimer - dt, 0.0f);
    panicking = pv.panicTimer > 0.0f;
    approaching = pv.turnProgress < 0.0f && dj < approachDistance;
    // With cruiseFactor 1.1, the cruise speed is 12.54 m/s, or 20.9 when panicking; box trucks run
    // at 86% of that.
    const float cruise = panicking ? std::min(19.0f * pv.cruiseFactor, 21.0f) : std::min(11.4f * pv.cruiseFactor, 13.6f);
    limit = cruise * (isBoxTruck(veh.type) ? 0.86f : 1.0f);
    state = panicking ? DriveState::Panicking : DriveState::Cruising;
    occupied = junctionOccupied(game, pv, j);
    green = isTrafficLightGreen(j, d, game.clock);
}

// A police car closing from behind makes the driver pull over.
void GridDriver::checkPolice() {
    // Drivers pull over only while the player is wanted and never while panicking.
    if (game.wanted.stars < 1 || panicking) return;
    for (const PoliceUnit& unit : game.policeUnits) {
        if (!unit.active || unit.state == PoliceState::Leave) continue;
        const Vec3 velocity = vehicleVelocityVector(unit.transform, unit.vehicle);
        const Vec3 gap = unit.transform.position - p;
        // Skips police slower than 8 m/s or 42 m or more away.
        if (dot(velocity, velocity) < 64.0f || dot(gap, gap) >= 42.0f * 42.0f) continue;
        // The unit must be more than 3 m behind along the lane and heading within about 53° of the
        // lane direction.
        if (dot(gap, d) < -3.0f && dot(d, headingForward(unit.transform.heading)) > 0.6f) {
            pullOver = true;
            return;
        }
    }
}

void GridDriver::junctionLimits() {
    const bool turning = pv.nextDirection != pv.direction;
    if (pv.turnProgress >= 0.0f) {
        // In the junction: 9.2 m/s straight through, 6.1 m/s turning, or 4.8 m/s for box trucks.
        lower(!turning ? 9.2f : (isBoxTruck(pv.vehicle.type) ? 4.8f : 6.1f), DriveState::Turning);
    } else if (approaching) {
        if ((green || panicking) && !occupied) {
            // A turn approach slows along v² = 36 + 6·(dj − 9): 12 m/s at 27 m, down to 6 m/s at
            // the junction edge.
            if (turning) lower(std::sqrt(6.0f * std::max(dj - junctionReach, 0.0f) + 36.0f), DriveState::Turning);
        } else {
            // Braking to stand at the line, 9 m before the centre.
            lower(std::sqrt(7.5f * std::max(dj - 9.08f, 0.0f)), DriveState::Stopping);
        }
    }
}

void GridDriver::otherVehicles() {
    // At 10 m/s the driver looks 22 m ahead.
    const float followReach = v * v / 10.0f + 12.0f;
    for (int i = 0; i < count; ++i) {
        if (i == self) continue;
        const VehicleProxy& q = proxies[size_t(i)];
        const Vec3 gap = q.position - p;
        const float along = dot(gap, f), lat = dot(gap, r), side = dot(gap, rd);
        const bool still = dot(q.velocity, q.velocity) < 0.1f;
        // Blocked ahead means a stationary vehicle 1.5..10 m ahead in the lane and lying on the
        // right side of the road.
        if (along > 1.5f && along < 10.0f && std::abs(lat) < 1.96f && side > 0.65f && still) blockedAhead = true;
        // Anything from 4.8 m behind to 12 m ahead on the left within 3.75 m makes overtaking
        // unsafe.
        if (along > -4.8f && along < 12.0f && side > -3.75f && side < 0.4f) leftBusy = true;
        const bool passing = pv.overtaking && side > 0.65f && still;
        // Gap speed sqrt(6.6 × clear gap), with the clear gap measured between ends less 0.85 m. A
        // stationary vehicle being passed on the right is ignored.
        if (along > 0.0f && along < followReach && std::abs(lat) < q.halfWidth + hw + 0.04f && !passing)
            lower(std::sqrt(6.6f * std::max(along - hl - q.halfLength - 0.85f, 0.0f)), DriveState::Following);
    }
    // Counts time spent blocked below 1.3 m/s, and resets as soon as either stops.
    pv.stuckTimer = (blockedAhead && v < 1.3f) ? pv.stuckTimer + dt : 0.0f;
    // Overtaking starts only outside junctions, more than 24 m from the centre, after 1.25 s
    // stuck, with the left clear.
    if (!pv.overtaking && pv.turnProgress < 0.0f && dj > 24.0f && pv.stuckTimer > 1.25f && !leftBusy)
        pv.overtaking = 1;
}

void GridDriver::laneModes() {
    // Lateral position from the junction centre line, positive toward the lane.
    const float lo = dot(p - j, rd);
    if (pv.rejoiningLane) {
        lower(5.4f, DriveState::Held);
        // Rejoining ends within 0.14 m of the lane offset and 0.18 rad of the lane heading.
        if (std::abs(lo - laneOffset) < 0.14f && std::abs(std::remainder(h - headingOf(d), twoPi)) < 0.18f)
            pv.rejoiningLane = 0;
    }
    if (!pv.overtaking) return;
    bool beside = false;
    for (int i = 0; i < count && !beside; ++i) {
        if (i == self) continue;
        const VehicleProxy& q = proxies[size_t(i)];
        const Vec3 gap = q.position - p;
        const float ahead = dot(gap, d), side = dot(gap, rd);
        beside = dot(q.velocity, q.velocity) < 0.1f && ahead > -5.3f && ahead < 10.0f && side > 0.54f && side < 4.7f;
    }
    // Overtaking ends once no stationary vehicle is alongside.
    if (!beside) {
        pv.overtaking = 0;
        return;
    }
    // Wait in place while the left is busy; otherwise pass at 4.1 m/s.
    lower(leftBusy ? 0.0f : 4.1f, DriveState::Following);
}

void GridDriver::people() {
    const float reach = v * v / 10.0f + 7.0f;
    auto consider = [&](Vec3 position, Vec3 velocity) {
        const Vec3 gap = position - p;
        const float along = dot(gap, f), lat = dot(gap, r);
        if (along < 1.75f || along > reach || std::abs(lat) > 5.0f) return;
        // Where the person will be across the lane by the time the car is there.
        const float soon = clamp((along - hl + 0.05f) / std::max(v, 2.0f), 0.0f, 1.2f);
        // In the way if within 1.5 m now, or 1.6 m where they will be.
        const bool inTheWay = std::abs(lat) < 1.5f || std::abs(lat + dot(velocity, r) * soon) < 1.6f;
        if (inTheWay) lower(std::sqrt(8.0f * std::max(along - hl - 1.05f, 0.0f)), DriveState::Yielding);
    };
    for (const Pedestrian& ped : game.pedestrians.slots) {
        // People riding, or lying down without a solid body, do not stop cars.
        if (!ped.active || ped.riding || (ped.down && !ped.lyingSolid)) continue;
        // People more than 1.6 m above or below are on another level.
        if (std::abs(ped.position.y - p.y) > 1.6f) continue;
        consider(ped.position, ped.velocity);
    }
    if (const Transform* walker = playerOnFoot(game))
        consider(walker->position, game.entities.character(game.entities.playerCharacterId)->velocity);
}

void GridDriver::holdAndHorn() {
    // A hold, or damage of 0.93 and up, forces a stop and clears the honking wait.
    if ((pv.holdTimer > 0.0f || pv.vehicle.damage >= 0.93f) && limit > 0.0f) {
        limit = 0;
        state = DriveState::Held;
        pv.waitTimer = 0;
    } else if (state == DriveState::Following && limit < 0.5f && v < 1.1f && !pv.overtaking &&
               (dj > approachDistance || green)) {
        // Queued behind traffic, not at a red light.
        pv.waitTimer += dt;
    } else {
        pv.waitTimer = 0;
    }
    pv.targetSpeed = limit;
    pv.hornCooldown = std::max(pv.hornCooldown - dt, 0.0f);
    const Transform* player = game.playerTransform();
    // Honks after waiting 2.25 × cruiseFactor seconds, at most once per 3 × cruiseFactor + 6 s,
    // and only within hornRange of the player.
    if (pv.waitTimer > 2.25f * pv.cruiseFactor && pv.hornCooldown <= 0.0f && player &&
        distance(player->position, p) <= hornRange) {
        pv.hornCooldown = 3.0f * pv.cruiseFactor + 6.0f;
        game.glassSound.horn.position = p;
        ++game.glassSound.horn.serial;
        game.counters.add(Counter::horns);
        game.pedestrians.alarmNear(p, hornAlarm);
    }
    // Counters tick only on entering a state, not for each tick spent in it.
    if (state != pv.driveState) {
        if (state == DriveState::Stopping) game.counters.add(Counter::redLightStops);
        if (state == DriveState::Yielding) game.counters.add(Counter::pedestrianYields);
        pv.driveState = state;
    }
}

bool GridDriver::blocked(Vec3 to, float heading) const {
    const VehicleProxy& own = proxies[size_t(self)];
    // Water at the target point blocks like a wall.
    if (waterAt(to, game.clock).valid) return true;
    // Boxes are tested at least 1.6 m tall.
    if (game.world.boxBlocked(to, hw, hl, heading, std::max(own.height, 1.6f))) return true;
    for (int i = 0; i < count; ++i) {
        if (i != self && contactWithProxy(to, heading, hw, proxies[size_t(i)], hl).hit) return true;
    }
    if (const Transform* walker = playerOnFoot(game)) {
        // The player on foot is tested as a cylinder against the box at the new pose.
        VehicleProxy moved = own;
        moved.position = to;
        moved.heading = heading;
        if (moved.overlapsCylinder(walker->position, walkerRadius, walkerHeight)) return true;
    }
    return false;
}

void GridDriver::move() {
    Vehicle& veh = pv.vehicle;
    const float speedBefore = v;
    // Rises at up to 2.6 m/s² (4.4 when panicking) and drops at 5.5 (8.6 when yielding): at 60
    // ticks a second, a stop costs about 0.09 m/s per tick.
    const float accel = panicking ? 4.4f : 2.6f;
    const float brake = state == DriveState::Yielding ? 8.6f : 5.5f;
    v += clamp(limit - v, -brake * dt, accel * dt);
    const float step = v * dt;
    veh.speed = v;
    // Below a tenth of a millimetre the vehicle stays put and only its display updates.
    if (step < 0.0001f) {
        showSteering(speedBefore, 0.0f);
        return;
    }
    // 1.32 m from the centre line when passing, 4.7 m when pulling over.
    const float laneTarget = pv.overtaking ? 1.32f : (state == DriveState::PullingOver ? 4.7f : laneOffset);
    Vec3 to;
    float heading;
    float progress = pv.turnProgress;
    bool entering = false;
    if (pv.turnProgress < 0.0f) {
        const float lo = dot(p - j, rd);
        // Sideways drift is limited to 1.18 m/s.
        const float dLat = clamp(laneTarget - lo, -1.18f * dt, 1.18f * dt);
        // Step is floored at 0.12 m so a crawl does not swing the heading sharply toward the lane.
        heading = headingOf(d + rd * (dLat / std::max(step, 0.12f)));
        // While rejoining, the heading turns gradually at rate 3.7.
        if (pv.rejoiningLane) heading = lerpAngle(h, heading, 1.0f - std::exp(-3.7f * dt));
        to = p + d * step + rd * dLat;
        // A step that would cross the junction edge stops at the edge instead.
        if (dj - step <= junctionReach) {
            to = p + d * std::max(dj - junctionReach, 0.0f) + rd * dLat;
            if (occupied) {
                v = 0;
            } else if (green || panicking) {
                // Into the junction only from the lane; until then it waits at the line.
                entering = std::abs(lo + dLat - laneOffset) < 0.1f;
            } else {
                v = 0;
            }
        }
    } else {
        const bool straight = pv.nextDirection == pv.direction;
        // Progress assumes an 18 m path straight through and 20 m for a turn.
        progress = std::min(pv.turnProgress + step / (straight ? 18.0f : 20.0f), 1.0f);
        to = junctionCurve(j, pv.direction, pv.nextDirection, progress);
        // Curve points are at zero height, so the current height is kept.
        to.y = p.y;
        const Vec3 delta = to - p;
        // With no movement, the heading falls back to the lane heading.
        heading = dot(delta, delta) > 1e-6f ? headingOf(delta) : gridHeading(pv.direction);
    }
    bool stop = blocked(to, heading);
    if (!stop) {
        Vec3 velocity = f * v;
        const PedestrianSweep sweep =
            sweepPedestriansAhead(game, proxies[size_t(self)], p, to, heading, velocity, 0.72f);
        stop = sweep.stopped;
        // Knocking a person aside holds the car for 0.42 s and takes the slowed speed from the
        // sweep.
        if (!stop && sweep.launched > 0) {
            pv.holdTimer = 0.42f;
            v = length(velocity);
        }
    }
    if (stop) {
        // A sudden stop from above 2.5 m/s holds the car for 0.35 s.
        if (speedBefore > 2.5f) pv.holdTimer = 0.35f;
        veh.speed = 0;
        showSteering(speedBefore, 0.0f);
        return;
    }
    veh.speed = v;
    pv.transform.position = to;
    pv.transform.heading = heading;
    // Entering sets progress to 0 and the curve starts next tick; otherwise progress is stored
    // only when already in the curve.
    if (entering) pv.turnProgress = 0;
    if (pv.turnProgress >= 0.0f && !entering) pv.turnProgress = progress;
    VehicleProxy& entry = proxies[size_t(self)];
    // Refreshed at once, so vehicles later in this pass see the new pose.
    entry = makeVehicleProxy(pv.transform, veh);
    entry.pathIndex = pathIndex;
    if (pv.turnProgress >= 1.0f) {
        pv.direction = pv.nextDirection;
        ++pv.junctionsPassed;
        pv.turnProgress = -1;
        // The next junction is one block along the new direction.
        pv.junction = pv.junction + gridDirection(pv.direction) * blockSize;
        game.counters.add(Counter::junctionsCrossed);
        // Chosen after junctionsPassed increments, so the same junction can lead to a different
        // turn next time.
        pv.nextDirection = chooseTurn(pv, pathIndex);
    }
    showSteering(speedBefore, step);
}

// The drawn steering and wheels follow the turn the car made.
void GridDriver::showSteering(float speedBefore, float step) {
    Vehicle& veh = pv.vehicle;
    const Transform& pose = pv.transform;
    // Turn since last tick, wrapped to ±π.
    const float turn = std::remainder(pose.heading - pose.previousHeading, twoPi);
    // Low-pass toward 20 × turn: a 0.05 rad turn already steers fully.
    veh.steer = 0.88f * veh.steer + 0.12f * clamp(20.0f * turn, -1.0f, 1.0f);
    veh.frontSteerAngle = 0.35f * veh.steer;
    const Transform* player = game.playerTransform();
    if (player && distance(player->position, pose.position) <= fullWheelRange) {
        updateWheelContacts(game.world, pose, veh, (veh.speed - speedBefore) / dt, turn / dt, dt);
    } else {
        // Far away, only the wheel spin advances, by step over radius.
        veh.wheelAngle = std::remainder(veh.wheelAngle + step / wheelRadius(veh.type), twoPi);
    }
}

// begin must run first, because it fills the fields and limit the later stages read.
void GridDriver::drive() {
    begin();
    checkPolice();
    junctionLimits();
    otherVehicles();
    laneModes();
    people();
    // Pulling over only between junctions, more than 20 m before the centre.
    if (pullOver && pv.turnProgress < 0.0f && dj > 20.0f) lower(2.4f, DriveState::PullingOver);
    holdAndHorn();
    move();
}

// Back on the grid after a push: the next junction ahead, a fresh turn, and
// the driver's reaction to the blow.
void reseatAfterCoast(Game& game, PathVehicle& pv, int pathIndex) {
    pv.junction = junctionAhead(pv.transform.position, pv.direction);
    pv.nextDirection = chooseTurn(pv, pathIndex);
    pv.holdTimer = 0.36f;
    // A shock above 0.5 either panics a quick driver in a lightly damaged car for 9 s, or ejects
    // the driver from a car with damage above 0.18.
    if (!pv.driverGone && pv.shock > 0.5f) {
        if (pv.cruiseFactor > 1.02f && pv.vehicle.damage < 0.6f) {
            pv.panicTimer = 9;
            game.counters.add(Counter::driverPanics);
        } else if (pv.vehicle.damage > 0.18f) {
            ejectDriver(game, pv);
        }
    }
    pv.shock = 0;
}

void coast(Game& game, PathVehicle& pv, int pathIndex, ProxyList proxies, int count, int self, float dt) {
    pv.driveState = DriveState::Held;
    pv.targetSpeed = 0;
    pv.overtaking = 0;
    // Set so that after the push, laneModes caps speed at 5.4 m/s until the car is back in the
    // lane.
    pv.rejoiningLane = 1;
    pv.turnProgress = -1;
    stepAiVehicle(game, pv.transform, pv.vehicle, dt, proxies, count, self);
    // Reseated only once the stun has run out.
    if (pv.vehicle.stunTimer <= 0.0f) reseatAfterCoast(game, pv, pathIndex);
}

void rebuildEntry(ProxyList proxies, int index, const PathVehicle& pv, int pathIndex) {
    VehicleProxy& entry = proxies[size_t(index)];
    entry = makeVehicleProxy(pv.transform, pv.vehicle);
    entry.pathIndex = pathIndex;
}

}

// -1 gives 3, and 5 gives 1.
int wrapDirection(int d) { return ((d % 4) + 4) % 4; }

Vec3 gridDirection(int d) {
    // Each step up is a right turn: the right of (0,0,-1) is (1,0,0).
    static constexpr std::array<Vec3, 4> directions = {{{0, 0, -1}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}}};
    return directions[size_t(wrapDirection(d))];
}

float gridHeading(int d) { return headingOf(gridDirection(d)); }

Vec3 junctionAhead(Vec3 position, int d) {
    const Vec3 dir = gridDirection(d);
    // Looks 21 m ahead and snaps; a junction less than 10 m ahead is skipped for the next one.
    // From x 65 heading +x, 86 snaps to 72, which is 7 m ahead, so 144.
    Vec3 j{nearestMultiple(position.x + 21.0f * dir.x), 0.0f, nearestMultiple(position.z + 21.0f * dir.z)};
    if (dot(j - position, dir) < 10.0f) j = j + dir * blockSize;
    return j;
}

int chooseTurn(const PathVehicle& vehicle, int salt) {
    static constexpr std::array<int, 4> turns = {0, 0, 1, 3};
    const Vec3 j = vehicle.junction;
    const int ix = int((j.x + 2232.0f) / blockSize);
    const int iz = int((j.z + 2232.0f) / blockSize);
    // Mixes the junction cell, the salt and the junction count, so the choice repeats for the same
    // inputs.
    const int e = 7 * (salt + ix) + 11 * iz + 13 * vehicle.junctionsPassed;
    for (int k = 0; k < 4; ++k) {
        // The turn table gives straight twice, then right, then left. Candidates are tried in
        // order from e, and the first whose next junction is on city ground wins.
        const int candidate = wrapDirection(vehicle.direction + turns[size_t(wrapDirection(e + k))]);
        if (isCityGround(j + gridDirection(candidate) * blockSize)) return candidate;
    }
    // When no candidate leads onto city ground, the vehicle turns back.
    return wrapDirection(vehicle.direction + 2);
}

void updateGridTraffic(Game& game, float dt) {
    const bool gridOn = isGridDrivingOn(game);
    if (!gridOn) {
        // Outside the city modes the pass runs only while a route follower is active or some
        // vehicle is coasting.
        const bool anyFollower = std::any_of(game.pathVehicles.begin() + firstRouteFollower, game.pathVehicles.end(),
                                             [](const PathVehicle& v) { return v.active != 0; });
        if (!anyFollower && std::none_of(game.pathVehicles.begin(), game.pathVehicles.end(), isCoasting)) return;
    }
    std::array<VehicleProxy, maxVehicleProxies> proxies;
    proxies.fill(VehicleProxy{});
    const int count = gatherVehicleProxies(game, proxies);
    // Recounted from zero each tick.
    game.counters[Counter::civilianVehicles] = 0;
    const Transform* player = game.playerTransform();
    // Without a player, distances are measured from the origin.
    const Vec3 playerPosition = player ? player->position : Vec3{};
    for (int i = 0; i < count; ++i) {
        const int pathIndex = proxies[size_t(i)].pathIndex;
        // Entries without a path index are not path vehicles.
        if (pathIndex < 0) continue;
        PathVehicle& pv = game.pathVehicles[size_t(pathIndex)];
        // Saved before driving; showSteering reads the heading change from it.
        pv.transform.previousPosition = pv.transform.position;
        pv.transform.previousHeading = pv.transform.heading;
        if (isRouteFollower(pv)) {
            drivePathVehicle(game, pv, proxies, count, i, dt);
            rebuildEntry(proxies, i, pv, pathIndex);
            continue;
        }
        // Outside the city modes nobody drives the grid, but a car pushed along
        // it still rolls to rest.
        if (!gridOn && !isCoasting(pv)) continue;
        if (gridOn) {
            // Deactivated far vehicles are neither counted nor moved this tick.
            if (distance(pv.transform.position, playerPosition) > removalDistance) {
                pv.active = 0;
                continue;
            }
            game.counters.add(Counter::civilianVehicles);
        }
        if (isCoasting(pv)) {
            coast(game, pv, pathIndex, proxies, count, i, dt);
            rebuildEntry(proxies, i, pv, pathIndex);
        } else if (pv.driverGone) {
            // A car whose driver has gone stays put and holds.
            pv.vehicle.speed = 0;
            pv.driveState = DriveState::Held;
            pv.targetSpeed = 0;
        } else {
            GridDriver driver{game, pv, pathIndex, proxies, count, i, dt};
            driver.drive();
        }
    }
}

}
