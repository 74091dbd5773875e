// The roll of the player's car about its long axis: the free tumble after it
// tips, settling on a side, the roof or the wheels at the nearest quarter
// turn, rocking it by steering left and right in turn, and the assisted
// righting while the right-car control is held. Every lying or righting
// motion is tested against the world and the other vehicles, so a car never
// turns into a wall or another car; the free tumble is not.
#include "vehicles/rollover.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/collision.h"
#include "core/control_input.h"
#include "core/game.h"
#include "vehicles/vehicles.h"

namespace dv {

namespace {

constexpr float quarterTurn = pi / 2;
constexpr float digAllowance = 0.024f; // m deeper than at rest that still counts as room
constexpr int sweepSteps = 24;
constexpr float stillNeeded = 2.5f;    // s nearly still before the hold counts
constexpr float holdNeeded = 0.35f;    // s of holding the right-car control
constexpr float onRoof = 2.6f;         // |rest angle| beyond which the car lies on its roof
constexpr float nudgeTime = 0.45f;     // s to slide a blocked car away from a wall
constexpr std::array<float, 4> nudgeDistances = {0.4f, 0.8f, 1.2f, 1.6f};

float restAngleOf(float roll) { return std::round(roll / quarterTurn) * quarterTurn; }

float signOf(float x) { return x > 0.0f ? 1.0f : (x < 0.0f ? -1.0f : 0.0f); }

BoxContact rolledContact(const RollContext& c, Vec3 base, float angle) {
    return c.world.collideBox(base, rolledHalfWidth(c.car, angle), c.halfLength, c.pose.heading,
                              2.0f * rolledHalfHeight(c.car, angle), nullptr, true);
}

// The smallest overlap of the two boxes over the four axes of both; at most 0
// when they are apart.
float leastOverlap(const RollContext& c, float halfWidth, const VehicleProxy& other) {
    const Vec3 f = headingForward(c.pose.heading), r = headingRight(c.pose.heading);
    const Vec3 of = headingForward(other.heading), orr = headingRight(other.heading);
    const Vec3 gap = other.position - c.pose.position;
    float least = 1e9f;
    for (Vec3 axis : {r, f, orr, of}) {
        const float overlap = std::abs(dot(r, axis)) * halfWidth + std::abs(dot(f, axis)) * c.halfLength +
                              std::abs(dot(of, axis)) * other.halfLength + std::abs(dot(orr, axis)) * other.halfWidth -
                              std::abs(dot(gap, axis));
        least = std::min(least, overlap);
    }
    return least;
}

bool worldBlocks(const RollContext& c, float angle) {
    const BoxContact at = rolledContact(c, c.pose.position, angle);
    if (!at.hit) return false;
    const BoxContact rest = rolledContact(c, c.pose.position, c.car.restRoll);
    return !rest.hit || at.depth > rest.depth + digAllowance;
}

bool vehicleBlocks(const RollContext& c, float angle) {
    const float widthAt = rolledHalfWidth(c.car, angle);
    const float widthAtRest = rolledHalfWidth(c.car, c.car.restRoll);
    for (size_t i = 1; i < c.proxies.size(); ++i) {
        const VehicleProxy& other = c.proxies[i];
        if (distance(other.position, c.pose.position) > c.halfLength + other.halfLength + 1.0f) continue;
        const float now = leastOverlap(c, widthAt, other);
        if (now <= 0.0f) continue;
        if (now > std::max(leastOverlap(c, widthAtRest, other), 0.0f) + digAllowance) return true;
    }
    return false;
}

struct RolloverStep {
    Game& game;
    const ControlInput& input;
    Transform& pose;
    Vehicle& car;
    RollContext room;
    bool driverInside = false;
    float dt = 0;

    void freeRoll();
    void lying();
    void startRighting(float target, bool assisted);
    bool tryAssistedRighting();
    void seekNudge();
    bool rock();
    void restSpring();
    void righting();
    void finishRighting();
};

void RolloverStep::freeRoll() {
    Vehicle& v = car;
    if (std::abs(std::remainder(v.roll, twoPi)) < 0.95f && driverInside) {
        // Steering against the tumble slows it; throttle blunts the effect.
        const float sense = signOf(v.rollRate);
        const float c = std::max(-sense * input.steer, 0.0f);
        const float k = input.throttle > 0.3f ? 0.55f : 1.0f;
        v.rollRate -= sense * c * k * 9.5f * dt;
        if (signOf(v.rollRate) == -sense && sense != 0.0f) v.rollRate = clamp(v.rollRate, -1.6f, 1.6f);
    }
    v.roll += v.rollRate * dt;
    v.rollTimer = std::max(v.rollTimer - dt, 0.0f);
    v.rollRate *= std::exp(-1.8f * dt);
    if (v.rollTimer == 0.0f) {
        v.roll = std::remainder(v.roll, twoPi);
        v.restRoll = restAngleOf(v.roll);
        v.rollRate = clamp(0.25f * v.rollRate, -1.2f, 1.2f);
    }
    v.stillTimer = 0;
}

void RolloverStep::startRighting(float target, bool assisted) {
    Vehicle& v = car;
    v.rightingTarget = target;
    v.rightingStart = v.roll;
    v.rightingElapsed = 0;
    v.rightingDuration = clamp(0.42f * std::abs(target - v.roll), 0.62f, 1.45f);
    v.righting = 1;
    v.rightingAssisted = assisted ? 1 : 0;
}

// The turn back to the wheels, and over the far side when lying on the roof.
int rightingTargets(const Vehicle& v, std::array<float, 2>& targets) {
    targets[0] = 0;
    if (std::abs(v.restRoll) <= onRoof) return 1;
    targets[1] = std::copysign(twoPi, v.restRoll);
    return 2;
}

bool RolloverStep::tryAssistedRighting() {
    std::array<float, 2> targets{};
    const int n = rightingTargets(car, targets);
    for (int i = 0; i < n; ++i) {
        if (rollSweepClear(room, car.roll, targets[size_t(i)])) {
            startRighting(targets[size_t(i)], true);
            return true;
        }
    }
    car.rightBlocked = 1;
    seekNudge();
    return false;
}

// A spot a little way off from which the righting has room, reachable in a
// straight slide.
void RolloverStep::seekNudge() {
    const Vehicle& v = car;
    const float h = pose.heading;
    const std::array<Vec3, 4> directions = {headingRight(h), -headingRight(h), headingForward(h), -headingForward(h)};
    std::array<float, 2> targets{};
    const int n = rightingTargets(v, targets);
    const float halfWidth = rolledHalfWidth(v, v.roll);
    const float height = 2.0f * rolledHalfHeight(v, v.roll);
    const Vec3 up{0.0f, 0.6f, 0.0f};
    for (float d : nudgeDistances) {
        for (Vec3 dir : directions) {
            const Vec3 spot = pose.position + dir * d;
            if (room.world.boxBlocked(spot, halfWidth, room.halfLength, h, height)) continue;
            if (!(room.world.castSegment(pose.position + up, spot + up, 0.2f) > 0.999f)) continue;
            Transform moved = pose;
            moved.position = spot;
            const RollContext there{room.world, v, moved, room.halfLength, room.proxies};
            for (int i = 0; i < n; ++i) {
                if (!rollSweepClear(there, v.roll, targets[size_t(i)])) continue;
                car.nudgeOffset = dir * d;
                car.nudgeTimer = nudgeTime;
                car.rightHoldTimer = 0;
                return;
            }
        }
    }
    car.rightHoldTimer = 0.2f;
    car.rockBlocked = 1;
}

// One push of the rocking; true when it started a righting.
bool RolloverStep::rock() {
    Vehicle& v = car;
    v.rockTimer += dt;
    v.rockEffort = std::max(v.rockEffort - (driverInside ? 0.13f : 0.6f) * dt, 0.0f);
    float d = 0;
    if (input.steer > 0.56f) {
        d = 1;
    } else if (input.steer < -0.56f) {
        d = -1;
    } else if (input.throttle > 0.56f) {
        d = 1;
    } else if (input.throttle < -0.56f || input.brake) {
        d = -1;
    }
    const bool canPush = driverInside && std::abs(v.speed) < 2.5f && std::abs(v.lateralSpeed) < 2.5f &&
                         std::abs(v.restRoll) > 0.4f && d != 0.0f && d != v.rockDirection;
    if (!canPush) return false;
    float effort;
    if (v.rockDirection == 0.0f || v.rockTimer >= 0.88f) {
        effort = std::max(v.rockEffort, 0.16f);
    } else if (v.rockTimer < 0.115f) {
        return false;
    } else {
        effort = std::min(v.rockEffort + 0.28f, 1.0f);
    }
    v.rockTimer = 0;
    v.rockDirection = d;
    v.rockBlocked = 0;
    v.rockEffort = effort;
    v.rollRate += (4.0f * effort + 2.3f) * d;
    if (effort < 0.99f) return false;
    const float target = (std::abs(v.restRoll) > onRoof && v.restRoll * d > 0.0f) ? std::copysign(twoPi, v.restRoll) : 0.0f;
    if (rollSweepClear(room, v.roll, target)) {
        startRighting(target, false);
        return true;
    }
    v.rockEffort = 0.56f;
    v.rockBlocked = 1;
    return false;
}

void RolloverStep::restSpring() {
    Vehicle& v = car;
    const float e = v.roll - v.restRoll;
    const bool far = std::abs(e) > 0.31f;
    const float spring = far ? 150.0f : 64.0f;
    const float damping = far ? 16.0f : 7.1f;
    v.rollRate += (-spring * e - damping * v.rollRate) * dt;
    if (far && v.rollRate * e > 0.0f) v.rollRate *= std::exp(-12.0f * dt);
    float next = v.roll + v.rollRate * dt;
    if (std::abs(next - v.restRoll) > 0.45f) {
        next = clamp(next, v.restRoll - 0.45f, v.restRoll + 0.45f);
        v.rollRate *= 0.3f;
    }
    if (rolledBoxClear(room, next)) {
        v.roll = next;
    } else {
        v.rollRate = 0;
    }
    if (std::abs(v.roll - v.restRoll) < 0.0025f && std::abs(v.rollRate) < 0.03f &&
        (v.rockDirection == 0.0f || v.rockTimer > 0.9f)) {
        v.roll = v.restRoll;
        v.rollRate = 0;
    }
}

void RolloverStep::lying() {
    Vehicle& v = car;
    if (v.rockDirection == 0.0f) v.restRoll = restAngleOf(v.roll);

    // Out of a wall the car lies in, a little each tick.
    const BoxContact c = rolledContact(room, pose.position, v.roll);
    if (c.hit && c.depth >= 0.03f && c.depth <= 1.2f) {
        const Vec3 moved = pose.position + c.normal * std::min(c.depth, 1.8f * dt);
        const bool blocked = room.world.boxBlocked(moved, rolledHalfWidth(v, v.roll), room.halfLength, pose.heading,
                                                   2.0f * rolledHalfHeight(v, v.roll));
        if (!blocked || c.depth > 0.12f) pose.position = moved;
    }

    const bool still = driverInside && std::abs(v.speed) < 0.5f && std::abs(v.lateralSpeed) < 0.5f;
    v.stillTimer = still ? v.stillTimer + dt : std::max(v.stillTimer - 2.0f * dt, 0.0f);
    const bool holding = driverInside && input.rightCar && v.stillTimer >= stillNeeded;
    v.rightHoldTimer = holding ? v.rightHoldTimer + dt : 0.0f;

    // A nudge is under way only while its timer runs; an offset left with no
    // time would divide by zero.
    const bool nudging = v.nudgeTimer > 0.0f;
    if (nudging) {
        const float f = std::min(dt / v.nudgeTimer, 1.0f);
        pose.position += v.nudgeOffset * f;
        v.nudgeOffset *= 1.0f - f;
        v.nudgeTimer = std::max(v.nudgeTimer - dt, 0.0f);
    }
    if (v.rightHoldTimer >= holdNeeded && !nudging && tryAssistedRighting()) return;
    if (rock()) return;
    restSpring();
}

void RolloverStep::finishRighting() {
    Vehicle& v = car;
    const bool assisted = v.rightingAssisted != 0;
    v.roll = v.rollRate = v.restRoll = v.rightingTarget = 0;
    v.rockEffort = v.rockTimer = v.rockDirection = 0;
    v.stillTimer = v.rightHoldTimer = 0;
    v.righting = v.rockBlocked = v.rightingAssisted = v.rightBlocked = 0;
    // The car drops back onto its wheels.
    v.bodyPitchRate -= 0.75f;
    v.bodyRollRate += 0.85f;
    for (float& s : v.suspensionVelocity) s -= 0.53f;
    game.counters.add(Counter::unflips);
    if (assisted) game.counters.add(Counter::assistedUnflips);
}

void RolloverStep::righting() {
    Vehicle& v = car;
    v.rightingElapsed += dt;
    const float u = clamp(v.rightingElapsed / v.rightingDuration, 0.0f, 1.0f);
    const float s = u * u * u * (u * (6.0f * u - 15.0f) + 10.0f);
    const float angle = v.rightingStart + (v.rightingTarget - v.rightingStart) * s;
    const float step = std::max(dt, 0.0001f);
    if (rolledBoxClear(room, angle)) {
        v.rollRate = (angle - v.roll) / step;
        v.roll = angle;
        if (u >= 1.0f) finishRighting();
        return;
    }
    // Something came in the way: the car falls back.
    v.righting = 0;
    v.rockBlocked = 1;
    v.rightingAssisted = 0;
    v.rightBlocked = 1;
    v.rockEffort = 0.2f;
    v.rollRate = -0.3f * (angle - v.roll) / step;
}

}

bool rolledBoxClear(const RollContext& context, float angle) {
    return !worldBlocks(context, angle) && !vehicleBlocks(context, angle);
}

bool rollSweepClear(const RollContext& context, float from, float to) {
    for (int i = 1; i <= sweepSteps; ++i)
        if (!rolledBoxClear(context, from + (to - from) * float(i) / float(sweepSteps))) return false;
    return true;
}

void updateRollover(Game& game, const ControlInput& input, float dt, ProxyList proxies, int count) {
    EntityStore& e = game.entities;
    Transform& pose = *e.transform(e.playerVehicleId);
    Vehicle& car = *e.vehicle(e.playerVehicleId);
    const std::span<const VehicleProxy> others(proxies.data(), size_t(clamp(count, 0, maxVehicleProxies)));
    RolloverStep step{game, input, pose, car, RollContext{game.world, car, pose, halfLength(car.type), others},
                      game.isPlayerInVehicle(), dt};
    if (car.rollTimer > 0.0f) {
        step.freeRoll();
        return;
    }
    const bool upright = std::abs(std::remainder(car.roll, twoPi)) <= 0.42f;
    if (!car.righting && upright && car.rockDirection == 0.0f && std::abs(car.restRoll) < 0.01f) {
        car.stillTimer = car.rightHoldTimer = 0;
        car.rightBlocked = 0;
        car.roll *= std::exp(-9.0f * dt);
        return;
    }
    if (car.righting) {
        step.righting();
        return;
    }
    step.lying();
}

}
