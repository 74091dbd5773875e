// What a standing pedestrian wants in this tick: the velocity it aims for,
// from its goal, beat, bridge or sidewalk path, held back at red crossings,
// turned aside or into a dive by a car about to hit it, or bent away from a
// fear source; and whether it stands calling in a crime it saw.
#include <algorithm>
#include <cmath>

#include "core/geography.h"
#include "core/ground.h"
#include "core/world_grid.h"
#include "people/pedestrian_body.h"
#include "people/pedestrian_steps.h"
#include "vehicles/traffic.h"
#include "vehicles/vehicle.h"

namespace dv {

namespace {

constexpr float goalSlowRadius = 5.0f;    // 1/s: speed = 5 x distance near the goal
constexpr float beatHalfLength = 2.35f;   // m a scripted pacer walks either way
constexpr float bridgeTurnMargin = 6.0f;  // m from a bridge end
constexpr float nodeReachSq = 0.1764f;    // (0.42 m)^2
// A pedestrian stops for a light only while farther than this from the crossing's midpoint along
// its walking axis; once inside this distance it keeps walking whatever the light shows.
constexpr float crossingWait = 6.5f;      // m before the middle of a crossing
constexpr float threatRange = 32.0f;      // m
constexpr float fastVehicle = 3.0f;       // m/s
constexpr float diveCooldown = 6.0f;      // s
constexpr float sidestepLimit = 0.55f;    // m of ground height change
constexpr float reportFearDistance = 12.0f; // m

bool isWaiting(const PedStep& s) { return s.waitingAtLight; }

// The horizontal unit direction to the next path node, or zero.
Vec3 pathDirection(const PedStep& s) {
    const PedestrianBrain& b = s.brain;
    if (b.pathCursor >= b.path.size()) return {};
    Vec3 d = flat(s.tick.system.navGraph[size_t(b.path[b.pathCursor])].position - s.ped.position);
    float l = length(d);
    return l > 0.1f ? d / l : Vec3{};
}

// Speed is the smaller of 5 times the remaining distance and goalSpeed. With goalSpeed 1.4 m/s and
// 0.2 m left it walks at 1.0 m/s, and inside 0.04 m it stops.
void walkToGoal(PedStep& s) {
    Vec3 d = flat(s.brain.goal - s.ped.position);
    float l = length(d);
    s.desired = l > 0.04f ? d * (std::min(goalSlowRadius * l, s.brain.goalSpeed) / l) : Vec3{};
}

// b.offset is refreshed by getUnstuck after each move, so the turn at either end uses the position
// from the previous tick.
void pace(PedStep& s) {
    PedestrianBrain& b = s.brain;
    if (b.offset >= beatHalfLength) b.direction = -1;
    if (b.offset <= -beatHalfLength) b.direction = 1;
    s.desired = b.walkAxis * (float(b.direction) * b.walkSpeed);
}

// Position is measured along walkAxis from the (x0, z0) corner, and the far end is taken as the
// sum of the x and z extents. Direction turns to +1 within 6 m of the start and to -1 within 6 m
// of that far end.
void walkBridge(PedStep& s) {
    PedestrianBrain& b = s.brain;
    const Bridge& bridge = bridgeTable[size_t(b.bridge)];
    const float length = (bridge.x1 - bridge.x0) + (bridge.z1 - bridge.z0);
    const float along = dot(s.ped.position - Vec3{bridge.x0, 0.0f, bridge.z0}, b.walkAxis);
    if (along < bridgeTurnMargin) b.direction = 1;
    if (along > length - bridgeTurnMargin) b.direction = -1;
    s.desired = b.walkAxis * (float(b.direction) * b.walkSpeed);
}

// Stands before a crossing while the traffic across it has green.
void waitForLight(PedStep& s) {
    const PedestrianBrain& b = s.brain;
    const float clock = s.tick.update.clock;
    if (clock < 0.0f || b.node < 0 || b.pathCursor >= b.path.size()) return;
    const int32_t next = b.path[b.pathCursor];
    const int cellA = b.node / navNodesPerCell;
    const int cellB = next / navNodesPerCell;
    if (cellA == cellB) return;
    const std::vector<NavNode>& graph = s.tick.system.navGraph;
    const Vec3 mid = (graph[size_t(b.node)].position + graph[size_t(next)].position) * 0.5f;
    // The midpoint is snapped to the nearest multiple of navCellSize on each axis, which gives the
    // crossing's position as passed to the light query.
    const Vec3 crossing{std::round(mid.x / navCellSize) * navCellSize, 0.0f, std::round(mid.z / navCellSize) * navCellSize};
    // Walking along z (same column) crosses the road that runs along x.
    const bool alongZ = cellA % navGridSize == cellB % navGridSize;
    const Vec3 traffic = alongZ ? Vec3{1.0f, 0.0f, 0.0f} : Vec3{0.0f, 0.0f, 1.0f};
    const float before = alongZ ? std::abs(s.ped.position.z - mid.z) : std::abs(s.ped.position.x - mid.x);
    if (before > crossingWait && isTrafficLightGreen(crossing, traffic, clock)) {
        s.desired = {};
        s.waitingAtLight = true;
    }
}

// A new destination is picked only when the path is used up and the pause has run out. Coming
// within 0.42 m of the next node advances the cursor, and reaching the last node starts a pause of
// 0.18 s plus 0.76 times pedRandomUnit, with no wish this tick.
void wander(PedStep& s) {
    PedestrianSystem& system = s.tick.system;
    PedestrianBrain& b = s.brain;
    b.pauseTimer = std::max(b.pauseTimer - s.tick.dt, 0.0f);
    if (b.pathCursor >= b.path.size() && b.pauseTimer == 0.0f) pickWanderDestination(system, b);
    if (b.pathCursor >= b.path.size()) return;
    const int32_t next = b.path[b.pathCursor];
    if (flatDistanceSq(system.navGraph[size_t(next)].position, s.ped.position) < nodeReachSq) {
        b.node = next;
        ++b.pathCursor;
        if (b.pathCursor >= b.path.size()) {
            b.pauseTimer = 0.18f + 0.76f * pedRandomUnit(system);
            return;
        }
    }
    s.desired = pathDirection(s) * b.walkSpeed;
    waitForLight(s);
}

// The vehicles near the pedestrian: the fastest-closing one that would hit
// it is its threat; slow ones alongside it make it step out of their way.
void watchVehicles(PedStep& s) {
    const Pedestrian& p = s.ped;
    for (int k = 0; k < int(s.tick.proxies.size()); ++k) {
        const VehicleProxy& v = s.tick.proxies[size_t(k)];
        // The vehicle is considered only while the pedestrian's feet are no more than 1.6 m below
        // its base and no more than its height plus 0.24 m above it.
        const float dy = p.position.y - v.position.y;
        if (dy < -1.6f || dy > v.height + 0.24f) continue;
        const Vec3 offset = flat(p.position - v.position);
        const float d2 = dot(offset, offset);
        if (d2 >= threatRange * threatRange) continue;
        const Vec3 f = headingForward(v.heading);
        const Vec3 r = headingRight(v.heading);
        const Vec3 velocity = flat(v.velocity);
        const float speed = length(velocity);
        // A vehicle moving at 3 m/s or less, within 4 m and beside its box (half width plus 0.74
        // m, 3.3 m along its length), adds 1.75 m/s along its right axis on the pedestrian's side.
        if (speed <= fastVehicle) {
            if (d2 <= 0.01f || d2 >= 16.0f) continue;
            const float lateral = dot(offset, r);
            if (std::abs(lateral) <= v.halfWidth + 0.74f && std::abs(dot(offset, f)) <= 3.3f)
                s.desired += r * std::copysign(1.75f, lateral);
            continue;
        }
        const Vec3 relative = velocity - flat(p.velocity);
        const float closing = length(relative);
        if (closing <= 2.0f) continue;
        const Vec3 n = relative / closing;
        // n is the vehicle's motion relative to the pedestrian, so a positive ahead means the
        // pedestrian lies in its path. Time is how long the box face, at reach from its centre
        // along n, takes to meet the pedestrian's radius.
        const float ahead = dot(offset, n);
        if (ahead <= 0.0f) continue;
        const float reach = std::abs(dot(n, f)) * v.halfLength + std::abs(dot(n, r)) * v.halfWidth;
        const float time = std::max(0.0f, (ahead - reach - pedRadius) / closing);
        const Vec3 perpendicular{-n.z, 0.0f, n.x};
        const float lateral = dot(offset, perpendicular);
        const float clearance = std::abs(dot(perpendicular, f)) * v.halfLength +
                                std::abs(dot(perpendicular, r)) * v.halfWidth + pedRadius;
        // Only a hit sooner than the current threat's time and within the box's sideways half
        // extent plus 0.18 m replaces it. A vehicle also counts only if the segment from head
        // height to the vehicle is clear.
        if (time >= s.threat.time || std::abs(lateral) >= clearance + 0.18f) continue;
        const Vec3 head = p.position + Vec3{0.0f, 1.05f, 0.0f};
        if (!(s.tick.world.castSegment(head, v.position + Vec3{0.0f, 0.65f, 0.0f}, 0.035f) > 0.999f)) continue;
        s.threat = {k, time, perpendicular, lateral, clearance, speed,
                    dot(yawDirection(p.heading), flat(v.position - p.position)) < 0.0f};
    }
    // The extra 0.16 m on the chosen threat is added margin for the sidestep distance worked out
    // in dodge.
    if (s.threat.proxy >= 0) s.threat.clearance += 0.16f;
}

// A spot beside the pedestrian it can step to, out of the threat's way.
bool sidestepClear(const PedStep& s, Vec3 spot) {
    const Pedestrian& p = s.ped;
    const float ground = groundHeight(Vec3{spot.x, p.position.y, spot.z});
    if (std::abs(ground - p.position.y) > sidestepLimit) return false;
    spot.y = ground;
    if (pedWaterAt(spot)) return false;
    if (s.tick.world.firstBlockedFraction(p.position, spot, pedRadius, pedHeight, true) < 0.999f) return false;
    for (int k = 0; k < int(s.tick.proxies.size()); ++k)
        if (k != s.threat.proxy && s.tick.proxies[size_t(k)].overlapsCylinder(spot, pedRadius, pedHeight))
            return false;
    return true;
}

template <typename T, size_t N>
void pushDropping(std::array<T, N>& queue, uint64_t& count, const T& entry) {
    // A full queue drops the new entry; the pedestrian acts as if it went out.
    if (count < N) queue[size_t(count++)] = entry;
}

// threatMeasure is 1 - time, so a hit due within 1 s gives a positive value. Reaction waits until
// threatBuildUp reaches needed. With temperament 0.5, a 15 m/s car from behind: 0.17 + 0.07 +
// 0.215 + 0.095 = 0.55 s.
void dodge(PedStep& s) {
    Pedestrian& p = s.ped;
    PedestrianBrain& b = s.brain;
    const VehicleThreat& t = s.threat;
    const float dt = s.tick.dt;
    s.threatMeasure = 1.0f - t.time;
    b.threatBuildUp = std::min(b.threatBuildUp + dt, 0.75f);
    const float needed = 0.17f + 0.14f * (1.0f - p.temperament) + (t.speed < 20.0f ? 0.215f : 0.0f) +
                         (t.behind ? 0.095f : 0.0f);
    const bool reacting = b.threatBuildUp >= needed;
    float side = 0.0f;
    if (reacting) {
        const float first = std::copysign(1.0f, t.lateral);
        for (float sign : {first, -first}) {
            // The side the pedestrian already leans to is tried first. With clearance 1.5 and
            // lateral 0.4, that step is 1.1 m and the other side's is 1.9 m; neither is shorter
            // than 0.55 m.
            const float step = std::max(t.clearance - sign * t.lateral, 0.55f);
            if (sidestepClear(s, p.position + t.perpendicular * (sign * step))) {
                side = sign;
                break;
            }
        }
    }
    // With no free side, the pedestrian freezes to 35% of its wish once it reacts, or at once when
    // the hit is under 0.2 s away. Otherwise it keeps walking.
    if (side == 0.0f) {
        if (reacting || t.time < 0.2f) {
            p.state = PedState::Startled;
            s.desired = s.desired * 0.35f;
        }
        return;
    }
    p.state = PedState::Fleeing;
    s.desired = t.perpendicular * (side * (2.1f * s.threatMeasure + 2.55f)) + s.desired * 0.18f;
    const bool inDiveWindow = t.time >= 0.16f && t.time <= 0.39f;
    // A dive is queued only when running at 3.6 m/s could not cover the distance still needed
    // (plus 0.29 m) before the hit, the hit is 0.16 to 0.39 s away and the car is faster than 11
    // m/s.
    if (inDiveWindow && 3.6f * t.time < t.clearance - side * t.lateral + 0.29f && t.speed > 11.0f &&
        b.diveCooldown <= 0.0f) {
        PedestrianSystem& system = s.tick.system;
        pushDropping(system.diveQueue, system.diveCount, DiveRequest{s.index, t.perpendicular * side});
        b.diveCooldown = diveCooldown;
        p.state = PedState::Diving;
    }
}

void fleeFromSource(PedStep& s) {
    Pedestrian& p = s.ped;
    PedestrianBrain& b = s.brain;
    p.state = PedState::Fleeing;
    // The flag asks for one repath and is cleared only once it runs. Repaths share the tick's
    // budget, so when the budget is spent the request waits for a later tick.
    if (b.fleeing && s.tick.repathBudget > 0) {
        repathPed(s.tick.system, b, p.position);
        --s.tick.repathBudget;
        b.fleeing = 0;
    }
    const Vec3 along = pathDirection(s);
    s.desired = along * (b.walkSpeed * 1.9f);
    const Vec3 away = flat(p.position - b.fearSource);
    const float l = length(away);
    // along is either a unit vector or zero. The push away from the source is 1.3 m/s with a path
    // and 2.9 m/s without one.
    if (l > 0.1f) s.desired += away * ((dot(along, along) > 0.5f ? 1.3f : 2.9f) / l);
}

// Runs only when no vehicle threatens, so threatBuildUp drains at 2 per second here. Startle comes
// first, then flight, which officers never take and the calmest (temperament 0.85 or more) take
// only above 0.85 fear, then wariness.
void reactToFear(PedStep& s) {
    Pedestrian& p = s.ped;
    PedestrianBrain& b = s.brain;
    b.threatBuildUp = std::max(b.threatBuildUp - 2.0f * s.tick.dt, 0.0f);
    if (b.startleTimer > 0.0f) {
        p.state = (p.temperament < 0.3f && b.fearLevel > 0.6f) ? PedState::Cowering : PedState::Startled;
        s.desired = {};
    } else if (b.fearTimer > 0.0f && b.fearLevel > 0.5f && !p.officer &&
               (p.temperament < 0.85f || b.fearLevel > 0.85f)) {
        fleeFromSource(s);
    } else if (b.fearTimer > 0.22f) {
        p.state = PedState::Wary;
        s.desired = s.desired * 0.19f;
    } else if (isWaiting(s)) {
        p.state = PedState::WaitingAtLight;
    }
}

// A witness stands on the phone until its report goes out; the first report
// of a crime silences every other witness of it.
void report(PedStep& s) {
    Pedestrian& p = s.ped;
    PedestrianBrain& b = s.brain;
    // No call while startled, while a hit is due within 0.88 s, or while an active fear source is
    // within 12 m.
    if (!(b.witnessTimer > 0.0f) || b.startleTimer != 0.0f || s.threatMeasure > 0.12f) return;
    if (b.fearTimer != 0.0f && distance(b.fearSource, p.position) <= reportFearDistance) return;
    p.state = PedState::Reporting;
    s.desired = {};
    b.witnessTimer -= s.tick.dt;
    if (b.witnessTimer > 0.0f) return;
    PedestrianSystem& system = s.tick.system;
    pushDropping(system.witnessQueue, system.witnessCount, WitnessReport{b.witnessLevel, p.position});
    const int32_t tag = b.alarmTag;
    // Every brain sharing the alarm tag, this one included, has its countdown cleared, so a crime
    // is reported once.
    for (PedestrianBrain& other : system.brains)
        if (other.alarmTag == tag) other.witnessTimer = 0;
    b.witnessTimer = 0;
}

}

// The state is reset to Walking each tick and the later steps overwrite it. report runs last, so
// it reads the threatMeasure set by dodge and can override any state with Reporting.
void choosePedIntent(PedStep& s) {
    s.ped.state = PedState::Walking;
    if (s.brain.hasGoal) {
        walkToGoal(s);
    } else if (s.brain.scripted) {
        pace(s);
    } else if (s.brain.bridge >= 0 && s.brain.bridge < int(bridgeTable.size())) {
        walkBridge(s);
    } else {
        wander(s);
    }
    watchVehicles(s);
    if (s.threat.proxy >= 0) {
        dodge(s);
    } else {
        reactToFear(s);
    }
    report(s);
}

}
