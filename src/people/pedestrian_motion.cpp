// How a standing pedestrian gets where it wants to: it keeps apart from the
// people around it, eases its velocity toward the wish, may shove someone in
// its way, moves one axis at a time against walls, water, people, the player
// and vehicles, gets itself unstuck, and turns to face where it goes.
#include <algorithm>
#include <cmath>

#include "core/geography.h"
#include "core/ground.h"
#include "core/world_grid.h"
#include "people/pedestrian_body.h"
#include "people/pedestrian_steps.h"

namespace dv {

namespace {

constexpr float neighbourReachSq = 1.5f * 1.5f; // m^2
constexpr float calmTopSpeed = 3.35f;           // m/s
constexpr float alarmedTopSpeed = 4.5f;         // m/s
constexpr float shoveReachSq = 64.0f * 64.0f;   // m^2 from the player
constexpr float shoverSpeed = 1.12f;            // m/s
constexpr float shoveCooldown = 4.5f;           // s
constexpr float shovedCooldown = 2.0f;          // s
constexpr float bumpSpeed = 0.55f;              // m/s
constexpr float wandererStuckTime = 0.65f;      // s
constexpr float pacerStuckTime = 0.4f;          // s
constexpr float bridgeStuckTime = 0.85f;        // s

// People who are inactive, riding, or lying where others can pass are left out. The list feeds
// keepApart, shove and blockingNeighbour.
void findNeighbours(PedStep& s) {
    const PedestrianSystem& system = s.tick.system;
    for (int j = 0; j < pedestrianSlotCount; ++j) {
        const Pedestrian& o = system.slots[size_t(j)];
        if (j == s.index || !o.active || o.riding || !blocksOthers(o)) continue;
        if (flatDistanceSq(o.position, s.ped.position) < neighbourReachSq) s.neighbours[size_t(s.neighbourCount++)] = j;
    }
}

// Each neighbour adds offset × 0.75 / (d² + 0.18). At 0.5 m that is 0.5 × 0.75 / 0.43 ≈ 0.87 m/s
// away. Goal walkers react only within 0.7 m, others within 1.1 m, and pacers not at all.
void keepApart(PedStep& s) {
    if (s.brain.scripted) return;
    const float reachSq = s.brain.hasGoal ? 0.49f : 1.21f;
    for (int n = 0; n < s.neighbourCount; ++n) {
        const Vec3 offset = flat(s.ped.position - s.tick.system.slots[size_t(s.neighbours[size_t(n)])].position);
        const float d2 = dot(offset, offset);
        if (d2 > 0.0001f && d2 < reachSq) s.desired += offset * (0.75f / (d2 + 0.18f));
    }
}

float alarmTarget(PedState state) {
    switch (state) {
    case PedState::Startled: return 0.92f;
    case PedState::Cowering: return 1.0f;
    case PedState::Fleeing: return 0.38f;
    default: return 0.0f;
    }
}

void setPosesAndVelocity(PedStep& s) {
    Pedestrian& p = s.ped;
    PedestrianBrain& b = s.brain;
    const float dt = s.tick.dt;
    b.bumpAmount = std::max(b.bumpAmount - 3.8f * dt, 0.0f);
    // The alarm pose eases toward the larger of the fading bump amount and the state's target, so
    // a bump briefly shows as alarm.
    p.alarmPose = relax(p.alarmPose, std::max(b.bumpAmount, alarmTarget(p.state)), 10.0f, dt);
    p.reportingPose = relax(p.reportingPose, p.state == PedState::Reporting ? 1.0f : 0.0f, 6.0f, dt);
    float cap;
    if (b.hasGoal) {
        cap = std::max(b.goalSpeed, 0.05f);
    } else if (b.scripted) {
        cap = b.walkSpeed;
    } else {
        // Wanderers get the higher cap while afraid or while a hit is due within 0.88 s. Fear also
        // scales the wish by 1.52 before the cap is applied.
        cap = (b.fearTimer > 0.0f || s.threatMeasure > 0.12f) ? alarmedTopSpeed : calmTopSpeed;
        if (b.fearTimer > 0.0f) s.desired = s.desired * 1.52f;
    }
    const float l = length(s.desired);
    if (l > cap) s.desired = s.desired * (cap / l);
    // The velocity closes a fraction 1 - e^(-10 dt) of the gap each tick, about 0.15 at dt = 1/60
    // s. The push impulse from bump is added on top once and then cleared.
    const float k = 1.0f - std::exp(-10.0f * dt);
    p.velocity = p.velocity + (s.desired - p.velocity) * k + b.pushImpulse;
    b.pushImpulse = {};
}

void shove(PedStep& s) {
    Pedestrian& p = s.ped;
    PedestrianBrain& b = s.brain;
    PedestrianSystem& system = s.tick.system;
    if (p.officer || b.scripted || b.shoveCooldown > 0.0f || p.attackPose > 0.0f) return;
    if (distanceSq(p.position, s.tick.update.playerPosition) > shoveReachSq) return;
    if (length(flat(p.velocity)) <= shoverSpeed) return;
    // The push needed against the other's velocity is 2.3 m/s when fleeing, 1.65 m/s when vengeful
    // and 3.3 m/s otherwise.
    const float needed = p.state == PedState::Fleeing ? 2.3f : (p.vengeful ? 1.65f : 3.3f);
    for (int n = 0; n < s.neighbourCount; ++n) {
        const int j = s.neighbours[size_t(n)];
        Pedestrian& o = system.slots[size_t(j)];
        PedestrianBrain& ob = system.brains[size_t(j)];
        if (o.down || o.officer || ob.shoveCooldown > 0.0f) continue;
        if (std::abs(o.position.y - p.position.y) > 0.35f) continue;
        const float d2 = flatDistanceSq(o.position, p.position);
        // The target must be 0.1 to 0.85 m away, within 0.35 m in height, and visible at chest
        // height. Only the first neighbour that qualifies is shoved.
        if (d2 < 0.01f || d2 > 0.85f * 0.85f) continue;
        const Vec3 direction = flat(o.position - p.position) / std::sqrt(d2);
        const float closing = dot(p.velocity, direction);
        const float relative = dot(p.velocity - o.velocity, direction);
        if (closing < shoverSpeed || relative < needed) continue;
        const Vec3 lift{0.0f, 1.16f, 0.0f};
        if (!(s.tick.world.castSegment(p.position + lift, o.position + lift, 0.09f) > 0.999f)) continue;
        // A full queue drops the event; the shove itself still happens.
        if (system.shoveCount < system.shoveQueue.size())
            system.shoveQueue[size_t(system.shoveCount++)] = ShoveEvent{s.index, j, direction, relative};
        b.shoveCooldown = shoveCooldown;
        ob.shoveCooldown = shovedCooldown;
        p.shovePose = 1;
        p.heading = headingAlong(direction);
        // The shover faces its target and loses its closing speed plus 0.55 m/s along the line, so
        // it recoils.
        p.velocity = p.velocity - direction * (closing + 0.55f);
        return;
    }
}

// Two people walking into each other push each other apart, once per update.
void bump(PedStep& s, int j, Vec3 velocityBefore) {
    PedestrianSystem& system = s.tick.system;
    const Pedestrian& o = system.slots[size_t(j)];
    if (s.tick.bumped[size_t(s.index)] || s.tick.bumped[size_t(j)]) return;
    const Vec3 line = flat(o.position - s.ped.position);
    const float l = length(line);
    if (!(l > 0.0f)) return;
    const Vec3 unit = line / l;
    const float speed = dot(velocityBefore - o.velocity, unit);
    if (speed < bumpSpeed) return;
    const float push = std::min(1.55f, 0.44f * speed);
    PedestrianBrain& ob = system.brains[size_t(j)];
    s.brain.pushImpulse += unit * -push;
    ob.pushImpulse += unit * push;
    s.brain.bumpAmount = std::min(0.23f * speed, 0.75f);
    ob.bumpAmount = std::max(ob.bumpAmount, s.brain.bumpAmount);
    s.tick.bumped[size_t(s.index)] = 1;
    s.tick.bumped[size_t(j)] = 1;
}

// True when a move of one axis does not take the mover farther from what it
// touches along that axis.
bool closesIn(float from, float to, float other) { return std::abs(to - other) <= std::abs(from - other); }

// The neighbour that blocks the move, -1 none.
int blockingNeighbour(const PedStep& s, Vec3 candidate, float Vec3::*axis) {
    for (int n = 0; n < s.neighbourCount; ++n) {
        const int j = s.neighbours[size_t(n)];
        const Pedestrian& o = s.tick.system.slots[size_t(j)];
        if (!spansOverlap(candidate.y, pedHeight, o.position.y, bodyHeight(o))) continue;
        const float reach = pedRadius + bodyRadius(o);
        if (flatDistanceSq(candidate, o.position) >= reach * reach) continue;
        if (closesIn(s.ped.position.*axis, candidate.*axis, o.position.*axis)) return j;
    }
    return -1;
}

// 0.36 is (0.6 m)²: the player blocks only while free on foot, measured at playerStart.
bool playerBlocks(const PedStep& s, Vec3 candidate, float Vec3::*axis) {
    const PedestrianUpdate& u = s.tick.update;
    if (!u.playerFreeOnFoot) return false;
    const Vec3 q = u.playerStart;
    if (!spansOverlap(candidate.y, pedHeight, q.y, playerBodyHeight)) return false;
    if (flatDistanceSq(candidate, q) >= 0.36f) return false;
    return closesIn(s.ped.position.*axis, candidate.*axis, q.*axis);
}

// Checks run in order: water (skipped on a deck), the world sweep, neighbours and the player, then
// vehicles. A blocked axis loses its velocity. Only a standing neighbour is bumped; a solid lying
// body just blocks.
void moveAxis(PedStep& s, float Vec3::*axis) {
    Pedestrian& p = s.ped;
    const float v = p.velocity.*axis;
    if (!(std::abs(v) > 0.00001f)) return;
    Vec3 candidate = p.position;
    candidate.*axis += v * s.tick.dt;
    candidate.y = groundHeight(candidate);
    const bool onDeck = bridgeDeckHeight(candidate) > -999.0f;
    bool blocked = !onDeck && pedWaterAt(candidate);
    if (!blocked) {
        // Raised a little on a deck, so that the deck's own edge is no wall.
        const Vec3 lift{0.0f, onDeck ? 0.035f : 0.0f, 0.0f};
        blocked = s.tick.world.firstBlockedFraction(p.position + lift, candidate + lift, pedRadius, pedHeight, true) <
                  0.9999f;
    }
    int blocker = -1;
    if (!blocked) {
        blocker = blockingNeighbour(s, candidate, axis);
        blocked = blocker >= 0 || playerBlocks(s, candidate, axis);
    }
    for (size_t k = 0; k < s.tick.proxies.size() && !blocked; ++k)
        blocked = s.tick.proxies[k].overlapsCylinder(candidate, pedRadius, pedHeight);
    if (!blocked) {
        p.position.*axis = candidate.*axis;
        p.position.y = candidate.y;
        return;
    }
    const Vec3 velocityBefore = p.velocity;
    p.velocity.*axis = 0;
    if (blocker >= 0 && !s.tick.system.slots[size_t(blocker)].down) bump(s, blocker, velocityBefore);
}

void getUnstuck(PedStep& s, Vec3 before) {
    Pedestrian& p = s.ped;
    PedestrianBrain& b = s.brain;
    const float dt = s.tick.dt;
    const float moved = flatDistanceSq(p.position, before);
    const float wish = dot(s.desired, s.desired);
    if (b.scripted) {
        // The pacer keeps its stuck time in the pause timer.
        b.offset = dot(p.position - b.origin, b.walkAxis);
        const bool stalled = wish > 0.1f && dot(flat(p.velocity), flat(p.velocity)) < 0.04f;
        b.pauseTimer = stalled ? b.pauseTimer + dt : 0.0f;
        if (b.pauseTimer > pacerStuckTime) {
            b.direction = -b.direction;
            b.pauseTimer = 0;
        }
    } else if (b.hasGoal) {
        return;
    } else if (b.bridge >= 0) {
        // On a bridge, moving slower than about 0.17 m/s for 0.85 s reverses the direction,
        // whatever the wish.
        b.stuckTimer = moved < 0.03f * dt * dt ? b.stuckTimer + dt : 0.0f;
        if (b.stuckTimer > bridgeStuckTime) {
            b.direction = -b.direction;
            b.stuckTimer = 0;
        }
    } else {
        // A wanderer that wishes to move but stays below about 0.14 m/s for 0.65 s snaps to its
        // nearest node and drops its path. wander then picks a new destination after the short
        // pause.
        b.stuckTimer = (wish > 0.2f && moved < 0.02f * dt * dt) ? b.stuckTimer + dt : 0.0f;
        if (b.stuckTimer > wandererStuckTime) {
            b.node = nearestNavNode(s.tick.system.navGraph, p.position);
            b.path.clear();
            b.pathCursor = 0;
            b.pauseTimer = 0.2f + 0.3f * pedRandomUnit(s.tick.system);
            b.stuckTimer = 0;
        }
    }
}

void turnAndStride(PedStep& s) {
    Pedestrian& p = s.ped;
    const PedestrianBrain& b = s.brain;
    const float dt = s.tick.dt;
    const float speed = length(flat(p.velocity));
    const Vec3 toGoal = flat(b.goal - p.position);
    const Vec3 toFear = flat(b.fearSource - p.position);
    const bool facesFear =
        p.state == PedState::Startled || p.state == PedState::Wary || p.state == PedState::Reporting;
    auto turnToward = [&](Vec3 d, float rate) {
        p.heading = lerpAngle(p.heading, headingAlong(d), 1.0f - std::exp(-rate * dt));
    };
    // Facing priority: a slow goal walker turns to its goal, a moving pedestrian turns to its
    // velocity, and a still pedestrian that is startled, wary or reporting turns to the fear
    // source.
    if (b.hasGoal && speed < 0.6f) {
        if (dot(toGoal, toGoal) > 0.02f * 0.02f) turnToward(toGoal, 9.0f);
    } else if (speed > 0.08f) {
        turnToward(p.velocity, 11.0f);
    } else if (facesFear && dot(toFear, toFear) > 0.1f * 0.1f) {
        turnToward(toFear, 7.0f);
    }
    // The phase advances 3 radians per metre walked and is wrapped to [-π, π] by remainder.
    p.walkPhase = std::remainder(p.walkPhase + 3.0f * speed * dt, twoPi);
    p.strideAmount = relax(p.strideAmount, std::min(1.0f, speed / 3.2f), 10.0f, dt);
}

}

void movePed(PedStep& s) {
    findNeighbours(s);
    keepApart(s);
    // The timers drop after the intent was chosen, so this tick's intent saw their values from
    // before the decrement.
    s.brain.fearTimer = std::max(s.brain.fearTimer - s.tick.dt, 0.0f);
    s.brain.startleTimer = std::max(s.brain.startleTimer - s.tick.dt, 0.0f);
    setPosesAndVelocity(s);
    // Shove runs after the velocity is eased so that its recoil lands in the velocity used for the
    // move. x moves before z, and the start position is kept for the stuck test.
    shove(s);
    const Vec3 before = s.ped.position;
    moveAxis(s, &Vec3::x);
    moveAxis(s, &Vec3::z);
    getUnstuck(s, before);
    turnAndStride(s);
}

void stepPedestrian(PedTickContext& tick, int index) {
    PedStep step{tick, index, tick.system.slots[size_t(index)], tick.system.brains[size_t(index)]};
    choosePedIntent(step);
    movePed(step);
}

}
