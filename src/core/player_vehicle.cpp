/*
 * Moves the player's vehicle in two phases, drivePlayerVehicle and then settlePlayerVehicle, with
 * VehicleStepResult carrying the speed before the dynamics and the yaw change between them.
 * Driving builds a DriveInput from the controls, from the car thief's input, or as a locked brake
 * for a destroyed car. It then burns fuel, runs boat or car dynamics, slope roll and rollover,
 * writes the car's proxy into slot 0, and moves the car through the world in sub-steps with
 * CarMove. Each sub-step bisects to the first contact, sweeps pedestrians, and then deals with
 * glass, lamp posts, trees, rammed vehicles, crashes and rebounds. Settling applies buoyancy,
 * ground alignment, the exit from a sinking boat and the wheel contacts.
 */
#include "core/player_vehicle.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/control_input.h"
#include "core/game.h"
#include "core/game_collision.h"
#include "core/ground.h"
#include "core/step_trace.h"
#include "people/people.h"
#include "props/destruction.h"
#include "vehicles/car_dynamics.h"
#include "vehicles/vehicle_collision.h"
#include "vehicles/vehicle_slots.h"
#include "vehicles/vehicles.h"
#include "vehicles/wheel_contacts.h"
#include "water/splashes.h"
#include "water/water.h"
#include "world/trees.h"

namespace dv {

namespace {

// Above this, crash runs. A vehicle contact at or below it ends the sub-steps after the ram.
constexpr float crashSpeed = 1.45f;      // m/s into an obstacle; slower contacts only rebound
constexpr float glassBreakSpeed = 4.8f;  // m/s
constexpr float ejectionSpeed = 25.0f;   // m/s
constexpr float rollLaunchSpeed = 15.0f; // m/s
constexpr int maxSubSteps = 64;          // a quarter metre each: 16 m in one tick
// Seven halvings find the contact time to within 1/128 of a sub-step.
constexpr int bisectionRounds = 7;

// References to the player vehicle's transform and vehicle and to the player character; carRefs
// dereferences them without a check.
struct CarRefs {
    Transform& pose;
    Vehicle& car;
    Character& character;
};

CarRefs carRefs(Game& game) {
    EntityStore& e = game.entities;
    return {*e.transform(e.playerVehicleId), *e.vehicle(e.playerVehicleId), *e.character(e.playerCharacterId)};
}

// An overturned car loses throttle and steering and keeps the brake on. The thief's input replaces
// everything when the player is not driving and the car is not a speedboat. A destroyed car gets a
// fixed input last of all, overriding both.
DriveInput driveInput(Game& game, const ControlInput& in, const Vehicle& car, bool overturned, bool driving,
                      float dt) {
    DriveInput d;
    if (driving) {
        // A dead engine (drowned, or a swamped boat) answers no pedal: it neither
        // drives, selects reverse nor burns fuel for it.
        d.throttle = (overturned || car.engineDead || car.engineOff) ? 0.0f : in.throttle;
        d.steer = overturned ? 0.0f : in.steer;
        d.brake = overturned || in.brake;
        d.handbrake = in.handbrake;
    } else {
        // Nobody at the wheel: the car holds still once nearly stopped.
        d.brake = overturned || std::abs(car.speed) < 0.15f;
    }
    if (game.theft.thief >= 0 && !driving && car.type != speedboatType) {
        d = DriveInput{};
        traceStep("carThiefDriveInput");
        carThiefDriveInput(game, d, dt);
    }
    if (car.destroyed) d = DriveInput{0.0f, 0.0f, 1, 0};
    return d;
}

void burnFuel(Vehicle& car, DriveInput& d, bool driving, float dt) {
    if (driving && !car.destroyed && car.fuel > 0.0f) {
        // A usage rate per second: at 20 m/s and full throttle it is 5.4e-4 + 0.0017 + 2.2e-4 ≈
        // 0.00246. An empty tank zeroes throttle for any driver, including the thief.
        float use = std::abs(car.speed) * 2.7e-5f + std::abs(d.throttle) * 0.0017f + 2.2e-4f;
        car.fuel = std::max(car.fuel - use * dt, 0.0f);
    }
    if (car.fuel <= 0.0f) d.throttle = 0;
}

void runDynamics(Game& game, Transform& pose, Vehicle& car, const DriveInput& d, bool overturned, float dt) {
    if (car.type == speedboatType) {
        // The boat counts as grounded within 0.04 m of the ground.
        bool grounded = pose.position.y <= groundHeight(pose.position) + 0.04f;
        stepBoatDynamics(car, d, grounded, dt);
        return;
    }
    WheelGrip grip = computeWheelGrip(game.world, pose, car, game.wetness);
    int tip = stepCarDynamics(car, d, overturned, grip, dt);
    // A nonzero tip from the dynamics starts a roll at 3.9 rad/s in its sign for 1.15 s, but only
    // when no roll is running and the car sits nearly flat.
    if (tip != 0 && car.rollTimer == 0.0f && std::abs(car.roll) < 0.2f) {
        car.rollRate = 3.9f * float(tip);
        car.rollTimer = 1.15f;
    }
}

// A car on a slope rolls down it unless the brakes hold it nearly still.
void applySlope(Vehicle& car, const DriveInput& d, bool overturned, float dt) {
    const float pitch = car.terrainPitch;
    if (car.type == speedboatType || std::abs(pitch) <= 0.01f || overturned) return;
    // Brakes with speed below 1.2 m/s and no throttle hold the car, with speed falling by a factor
    // e^-6 each second. Otherwise gravity acts along the slope at 92%: a pitch of 0.1 rad gives
    // about 0.9 m/s².
    if ((d.brake || d.handbrake) && std::abs(car.speed) < 1.2f && std::abs(d.throttle) < 0.05f) {
        car.speed *= std::exp(-6.0f * dt);
    } else {
        car.speed -= std::sin(pitch) * 9.81f * dt * 0.92f;
    }
}

// The other vehicle of a contact, or two nulls for the static world.
VehicleRef otherVehicle(Game& game, const BoxContact& c) {
    // A slot is the kind's first slot plus the index, checked in the order path, traffic, police.
    if (c.pathIndex >= 0) return vehicleBySlot(game, firstPathSlot + c.pathIndex);
    if (c.trafficIndex >= 0) return vehicleBySlot(game, firstTrafficSlot + c.trafficIndex);
    if (c.policeIndex >= 0) return vehicleBySlot(game, firstPoliceSlot + c.policeIndex);
    return {};
}

bool isVehicleContact(const BoxContact& c) { return c.pathIndex >= 0 || c.trafficIndex >= 0 || c.policeIndex >= 0; }

// One step of the car through the world, cut into sub-steps.
struct CarMove {
    Game& game;
    Transform& pose;
    Vehicle& car;
    Character& character;
    VehicleBoxQuery query;
    // Reset at the start of each run; while set, the query skips that collider unless it is
    // deeper.
    BoxContact previous;  // the contact the car was pushed out of in this sub-step
    float halfLength = 0; // m, the car's own, for the pedestrian sweep
    // Each sub-step turns by yawChange / subSteps.
    float yawChange = 0;  // rad over the whole step
    float dt = 0;
    int subSteps = 1;

    BoxContact test(Vec3 base, float yaw) const { return collideBoxWithWorldAndVehicles(query, base, yaw); }
    bool run(int i);
    void pushOutOfCollider(Vec3& p, Vec3& q);
    bool sweepPedestrians(Vec3 from, Vec3& to, float heading, Vec3 v, int i, float t);
    void ramVehicle(const BoxContact& c, float m);
    void crash(const BoxContact& c, Vec3 v, float m);
    void eject(const BoxContact& c, Vec3 d, float m, float strength, bool rollLaunch);
    void rebound(const BoxContact& c, Vec3 v, float m);
};

// Moves both the start and the target along the contact normal by depth + 6 mm, capped at 7.5 cm:
// a 0.02 m overlap moves 0.026 m. The move is kept only if the new spot is clear of the world and
// of every other proxy. The contact is recorded as previous either way.
void CarMove::pushOutOfCollider(Vec3& p, Vec3& q) {
    const StaticWorld& world = *query.world;
    BoxContact here = world.collideBox(p, query.halfWidth, query.halfLength, pose.heading, query.height, nullptr, true);
    if (!here.hit || here.depth <= 0.0005f) return;
    const float d = std::min(here.depth + 0.006f, 0.075f);
    const Vec3 out = p + here.normal * d;
    // The same collider counts again only where it is deeper.
    bool free = !world.collideBox(out, query.halfWidth, query.halfLength, pose.heading, query.height, &here, true).hit;
    for (const VehicleProxy& other : query.others) {
        if (!free) break;
        free = !contactWithProxy(out, pose.heading, query.halfWidth, other, query.halfLength).hit;
    }
    if (free) {
        p = out;
        q = q + here.normal * d;
    }
    previous = here;
    query.previous = &previous;
}

// The span is this sub-step's share of the whole step, from i/n to (i+t)/n, and the yaw rate is
// per second. Each hit that does not stop the car takes 4% off its speed. A stopping hit pulls to
// back to just before the hit fraction, zeroes the speeds and ends the sub-steps.
bool CarMove::sweepPedestrians(Vec3 from, Vec3& to, float heading, Vec3 v, int i, float t) {
    VehicleProxy box;
    box.halfWidth = query.halfWidth;
    box.halfLength = halfLength;
    box.height = query.height;
    const VehicleSweep sweep = makeVehicleSweep(box, from, to, heading, v, float(i) / float(subSteps),
                                                (float(i) + t) / float(subSteps), yawChange / dt);
    std::array<PedestrianHit, pedestrianSlotCount> hits;
    traceStep("sweepVehicle");
    const int n = sweepVehicle(game.pedestrians, sweep, hits);
    for (int k = 0; k < n; ++k) {
        if (hitPedestrianWithVehicle(game, hits[size_t(k)], v, character.inVehicle != 0)) {
            // A person in the way stops a slow car just short of him.
            to = mix(from, to, std::max(hits[size_t(k)].fraction - 0.008f, 0.0f));
            car.speed = car.lateralSpeed = 0;
            return true;
        }
        car.speed *= 0.96f;
    }
    return false;
}

void CarMove::ramVehicle(const BoxContact& c, float m) {
    VehicleRef other = otherVehicle(game, c);
    if (!other.vehicle) return;
    // A crime is reported only when the player is inside and closing at 8 m/s or more; striking a
    // police unit is reported as assaulting an officer.
    if (character.inVehicle && m >= 8.0f) {
        traceStep("reportCrime");
        reportCrime(game, c.policeIndex >= 0 ? CrimeKind::OfficerAssaulted : CrimeKind::VehicleRammed, c.point,
                    pedestrianSlotCount);
        other.vehicle->hitByPlayer = 1;
    }
    traceStep("resolveVehicleCollision");
    resolveVehicleCollision(pose, car, *other.transform, *other.vehicle, c);
}

void CarMove::eject(const BoxContact& c, Vec3 d, float m, float strength, bool rollLaunch) {
    const float h = pose.heading;
    const Vec3 p = pose.position;
    const Vec3 r = headingRight(h);
    // The body exits on the side away from the contact: a hit on the right offsets it 0.28 m to
    // the left.
    const float side = dot(c.point - p, r) > 0.0f ? -0.28f : 0.28f;
    WindscreenHit screen;
    if (!rollLaunch) {
        traceStep("shatterWindscreen");
        screen = shatterWindscreen(game, car, pose, d, strength, side);
    }
    const bool through = screen.hit != 0;
    const float pitch = through ? -1.01f : 0.0f;
    // Forward speed is 0.43 * m clamped to 10..26, sideways 2.24 m/s, and up 0.064 * m + 3.6. At m
    // = 30 that is 12.9 forward and 5.52 up. launchRagdoll receives 68% and 32% of it.
    const Vec3 launch = d * clamp(0.43f * m, 10.0f, 26.0f) + r * (8.0f * side) + Vec3{0, 0.064f * m + 3.6f, 0};
    Vec3 start, impulsePoint;
    if (through) {
        // The body's reach above the seat, tipped forward and turned with the car.
        const float up = 1.3f * std::cos(pitch), ahead = 1.3f * std::sin(pitch);
        // At pitch -1.01 the reach is 0.69 m up and -1.10 m ahead, so the start lies that far from
        // the shattered screen.
        const Vec3 reach{-ahead * std::sin(h), up, ahead * std::cos(h)};
        start = screen.point + d * 0.14f - reach;
        impulsePoint = screen.point;
    } else {
        start = p + d * 0.55f + r * side + Vec3{0, 0.87f, 0};
        impulsePoint = start - d * 0.16f + Vec3{0, 1.23f, 0};
    }
    character.inVehicle = 0;
    character.velocity = {};
    character.verticalSpeed = 0;
    RagdollBody& body = emplacePlayerRagdoll(game, h);
    traceStep("launchRagdoll");
    launchRagdoll(body.ragdoll, start, h, launch * 0.68f, launch * 0.32f, impulsePoint, strength, pitch);
    Transform& t = *game.entities.transform(game.entities.playerCharacterId);
    // The previous values are set equal to the new ones, so the step shows no motion from the
    // seat.
    t.position = t.previousPosition = pelvisPosition(body.ragdoll);
    t.heading = t.previousHeading = h;
    game.counters.add(Counter::ejections);
}

// Damages both vehicles and turns the blow into body pitch and roll. A roll launch needs m ≥ 15, a
// mostly side-on hit (|dot(r, n)| > 0.61), no roll already running and a car that is not a boat.
// Ejection needs the player inside and either m ≥ 25 or a roll launch. Strength is m / 43 clamped
// to 0.1..1, so 21.5 gives 0.5.
void CarMove::crash(const BoxContact& c, Vec3 v, float m) {
    const Vec3 n = c.normal;
    const Vec3 f = headingForward(pose.heading);
    const Vec3 r = headingRight(pose.heading);
    car.hitThisTick = 1;
    traceStep("applyCrashDamage");
    applyCrashDamage(game, car, pose, v, n, c.point, m);
    VehicleRef other = otherVehicle(game, c);
    if (other.vehicle) {
        const bool path = c.pathIndex >= 0;
        // The struck car's share of the closing speed: 0.93 for a path vehicle,
        // 0.9 for a parked car or a police unit, deliberately in this order.
        const float share = path ? 0.93f : 0.9f;
        // Its torn parts fly on with the struck car itself, which the blow has just set moving.
        const Vec3 struck = vehicleVelocityVector(*other.transform, *other.vehicle);
        applyCrashDamage(game, *other.vehicle, *other.transform, struck, -n, c.point, m * share);
        if (path) {
            PathVehicle& pv = game.pathVehicles[size_t(c.pathIndex)];
            pv.panicTimer = std::max(pv.panicTimer, 0.6f + 0.065f * m);
            pv.shock = std::max(pv.shock, m / 12.0f);
        }
    }
    car.bodyPitchRate += clamp(-dot(f, n) * m * 0.17f, -5.0f, 5.0f);
    car.bodyRollRate += clamp(dot(r, n) * m * 0.19f, -6.0f, 6.0f);
    const float side = dot(r, n);
    const bool rollLaunch = m >= rollLaunchSpeed && std::abs(side) > 0.61f && car.rollTimer == 0.0f &&
                            std::abs(car.roll) < 0.2f && car.type != speedboatType;
    if (rollLaunch) {
        car.rollRate = std::copysign(clamp(0.43f * m, 6.4f, 11.8f), side);
        car.rollTimer = 1.45f;
    }
    const bool ejected = character.inVehicle && (m >= ejectionSpeed || rollLaunch);
    const float strength = clamp(m / 43.0f, 0.1f, 1.0f);
    const float speed = length(v);
    // The impact direction is the car's velocity, or the reversed normal when the car is nearly
    // still.
    const Vec3 d = speed > 0.001f ? v / speed : -n;
    traceStep("registerImpact");
    registerImpact(game, ejected ? ImpactKind::Ejection : ImpactKind::Vehicle, c.point, d, m, strength);
    traceStep("spawnDebris");
    spawnDebris(game, c.point, n, strength, 1);
    const Vec3 p = pose.position;
    if (!isVehicleContact(c) && !rollLaunch && m > 5.0f) {
        // An off-centre hit on a wall spins the car.
        float lever = (c.point.x - p.x) * n.z - (c.point.z - p.z) * n.x;
        car.spinRate += clamp(-lever * m * 0.055f, -2.4f, 2.4f);
    }
    if (m > 7.0f) {
        // One puff per 5 m/s up to 7, spread sideways around the hit: m = 12 gives 2 puffs at u =
        // -1 and 0.
        const int puffs = std::min(int(m / 5.0f), 7);
        for (int j = 0; j < puffs; ++j) {
            const float u = float(j) - float(puffs) / 2.0f;
            spawnSmokePuff(game, c.point + n * 0.3f + Vec3{0, 0.35f + 0.08f * float(j), 0} + r * (0.18f * u),
                           n * 0.8f + Vec3{0, 0.9f, 0} + r * (0.3f * u), 0.45f + 0.005f * m, 1.4f + 0.1f * float(j),
                           false);
        }
    }
    if (ejected) eject(c, d, m, strength, rollLaunch);
    if (character.inVehicle || ejected) {
        traceStep("damagePlayer");
        // (m - 12) * 1.8, capped at 55: m = 20 gives 14.4, and nothing below 12. This applies
        // after an ejection too.
        damagePlayer(game, std::min(std::max(m - 12.0f, 0.0f) * 1.8f, 55.0f), c.point, false);
    }
}

// Splits the velocity into its part along the normal and the rest. The rest keeps 0.96 at m ≤ 1,
// falling to 0.7 at m ≥ 12; the bounce grows beyond m = 2. The flattened result goes back into
// speed and lateralSpeed with the same sign rule as run. Yaw is damped, and the car is nudged 8 mm
// out when that spot is clear.
void CarMove::rebound(const BoxContact& c, Vec3 v, float m) {
    const Vec3 n = c.normal;
    const Vec3 f = headingForward(pose.heading);
    const Vec3 r = headingRight(pose.heading);
    const float a = dot(v, n);
    const float keep = mix(0.96f, 0.7f, smooth01((m - 1.0f) / 11.0f));
    const float bounce = smooth01((m - 2.0f) / 9.0f) * 0.16f * m + std::max(a, 0.0f);
    Vec3 out = (v - n * a) * keep + n * bounce;
    out.y = 0;
    car.speed = dot(out, f);
    car.lateralSpeed = -dot(out, r);
    car.yawRate *= mix(0.76f, 0.35f, smooth01((m - 1.0f) * 0.125f));
    const Vec3 clear = pose.position + n * 0.008f;
    if (!test(clear, pose.heading).hit) pose.position = clear;
}

// One sub-step; false ends the sub-steps.
bool CarMove::run(int i) {
    const float s = car.speed, lateral = car.lateralSpeed;
    // Returning true lets the later sub-steps run; they skip too while the car stays still.
    if (std::abs(s) + std::abs(lateral) + std::abs(yawChange) < 1e-4f) return true;
    Vec3 p = pose.position;
    const float h = pose.heading;
    float h2 = h + yawChange / float(subSteps);
    // The velocity is taken at the end-of-sub-step heading h2, with lateral speed counted against
    // the right vector.
    const Vec3 v = headingForward(h2) * s - headingRight(h2) * lateral;
    Vec3 q = p + v * (dt / float(subSteps));

    previous = BoxContact{};
    query.previous = nullptr;
    BoxContact c = test(q, h2);
    // Only static colliders get pushed out of; a vehicle contact is left to the bisection.
    if (c.hit && !isVehicleContact(c)) {
        // A car that starts inside a box can drive out of it.
        pushOutOfCollider(p, q);
        c = test(q, h2);
    }
    if (c.hit && c.box && std::abs(h2 - h) > 1e-4f && std::hypot(s, lateral) < 6.0f) {
        // Turning into a box at low speed: try the move without the turn.
        Transform straight = pose;
        straight.position = p;
        const Vec3 q2 = p + vehicleVelocityVector(straight, car) * (dt / float(subSteps));
        if (!test(q2, h).hit) {
            q = q2;
            h2 = h;
            c = BoxContact{};
        }
    }
    // t ends as the last free fraction and c as the earliest hit found: with first contact at 0.3,
    // low ends near 0.297.
    float t = 1;
    if (c.hit) {
        float low = 0, high = 1;
        for (int k = 0; k < bisectionRounds; ++k) {
            const float mid = (low + high) * 0.5f;
            BoxContact at = test(mix(p, q, mid), mix(h, h2, mid));
            if (at.hit) {
                high = mid;
                c = at;
            } else {
                low = mid;
            }
        }
        t = low;
    }
    Vec3 moved = mix(p, q, t);
    const float heading = mix(h, h2, t);
    // The sweep covers only the shortened move.
    const bool stopped = sweepPedestrians(p, moved, heading, v, i, t);
    pose.position = moved;
    pose.heading = heading;
    // No contact lets the next sub-step run; a stopping pedestrian ends them.
    if (stopped || !c.hit) return !stopped;

    // The speed at which the car closes on what it hit: a vehicle that moves
    // the same way takes only the difference, and one pressed at rest none.
    const float m = std::max(-dot(v - c.otherVelocity, c.normal), 0.0f);
    // Above 4.8 m/s against a box the pane breaks and the car drives on, losing 10% of its speed.
    if (m > glassBreakSpeed && c.box) {
        traceStep("breakGlassPanel");
        if (breakGlassPanel(game, c.point, -c.normal, c.box)) {
            // The car drives on through the pane.
            car.speed *= 0.9f;
            return true;
        }
    }
    const bool vehicle = isVehicleContact(c);
    if (!vehicle) {
        traceStep("knockDownLampPost");
        // A lamp post or tree that handles the hit ends only this sub-step's response.
        if (knockDownLampPost(game, pose, car, c, v, m)) return true;
        traceStep("hitTreeWithVehicle");
        if (hitTreeWithVehicle(game, pose, car, c, v, m)) return true;
    } else {
        ramVehicle(c, m);
        // A vehicle contact at a low closing speed is a push and ends the sub-steps; vehiclePushes
        // counts only those above crashSpeed.
        if (m <= crashSpeed) return false;
        game.counters.add(Counter::vehiclePushes);
    }
    if (m > crashSpeed) crash(c, v, m);
    // Static contacts rebound here; vehicle contacts have already been resolved by
    // resolveVehicleCollision.
    if (!vehicle) rebound(c, v, m);
    return false;
}

}

VehicleSweep makeVehicleSweep(const VehicleProxy& box, Vec3 from, Vec3 to, float heading, Vec3 velocity,
                              float spanStart, float spanEnd, float yawRate) {
    VehicleSweep sweep;
    sweep.from = from;
    sweep.to = to;
    sweep.heading = heading;
    // 6 cm wider on each side than the box.
    sweep.halfWidth = box.halfWidth + 0.06f;
    // The vehicle's own length, so that a long vehicle meets people at its ends.
    sweep.halfLength = box.halfLength;
    sweep.velocity = velocity;
    sweep.spanStart = spanStart;
    sweep.spanEnd = spanEnd;
    sweep.height = box.height;
    sweep.yawRate = yawRate;
    return sweep;
}

int collisionSubSteps(float speed, float lateralSpeed, float dt) {
    // Non-finite speeds count as zero. stepCount gets (|s| + |l|) * dt * 4, with 1 and maxSubSteps
    // as its other arguments.
    const float s = std::isfinite(speed) ? std::abs(speed) : 0.0f;
    const float l = std::isfinite(lateralSpeed) ? std::abs(lateralSpeed) : 0.0f;
    return stepCount((s + l) * dt * 4.0f, 1.0f, maxSubSteps);
}

VehicleStepResult drivePlayerVehicle(Game& game, const ControlInput& input, float dt,
                                     std::span<VehicleProxy, maxVehicleProxies> proxies, int count) {
    auto [pose, car, character] = carRefs(game);
    VehicleStepResult result;
    // hitThisTick is reset first and may be set again by crash. overturned is measured before the
    // dynamics, and speedBefore is taken after burning fuel but before the dynamics.
    car.hitThisTick = 0;
    const bool overturned = isOverturned(car);
    const bool driving = character.inVehicle != 0;
    DriveInput drive = driveInput(game, input, car, overturned, driving, dt);
    burnFuel(car, drive, driving, dt);
    result.speedBefore = car.speed;
    runDynamics(game, pose, car, drive, overturned, dt);
    applySlope(car, drive, overturned, dt);
    game.counters.raiseValue(Counter::peakLateral, std::abs(car.lateralG));
    result.yawChange = (car.yawRate + car.spinRate) * dt;

    traceStep("updateRollover");
    updateRollover(game, input, dt, proxies, count);
    // Rewritten after rollover, so collisions use the current pose. The other vehicles are proxies
    // 1 to count - 1.
    proxies[0] = makeVehicleProxy(pose, car);

    CarMove move{game, pose, car, character, {}, {}, proxies[0].halfLength, result.yawChange, dt, 1};
    move.query.world = &game.world;
    move.query.halfWidth = proxies[0].halfWidth;
    move.query.halfLength = proxies[0].halfLength;
    // The query treats the car as at least 1.4 m tall.
    move.query.height = std::max(proxies[0].height, 1.4f);
    move.query.others = std::span<const VehicleProxy>(proxies.data() + 1, size_t(std::max(count - 1, 0)));
    // Counted from the speeds after dynamics and slope.
    move.subSteps = collisionSubSteps(car.speed, car.lateralSpeed, dt);
    for (int i = 0; i < move.subSteps; ++i)
        if (!move.run(i)) break;
    return result;
}

void settlePlayerVehicle(Game& game, const VehicleStepResult& step, float dt) {
    auto [pose, car, character] = carRefs(game);
    traceStep("applyBuoyancy");
    applyBuoyancy(game, pose, car, dt, true);
    traceStep("alignVehicleToGround");
    alignVehicleToGround(pose, car, dt);
    // The driver leaves a boat once it floods above 0.8 and sits 0.55 m under the surface. He is
    // placed 0.95 m under the water, the depth at which moveVertically holds a swimmer.
    if (car.type == speedboatType && character.inVehicle && car.flooding > 0.8f) {
        const Vec3 p = pose.position;
        const WaterSample water = waterAt(p, game.clock);
        if (water.valid && p.y < water.height - 0.55f) {
            // The sunk boat leaves its driver swimming off its right side.
            const float h = pose.heading;
            character.inVehicle = 0;
            character.swimming = 1;
            character.velocity = {};
            character.verticalSpeed = 0;
            Transform& body = *game.entities.transform(game.entities.playerCharacterId);
            body.position = {p.x + 1.4f * std::cos(h), water.height - 0.95f, p.z + 1.4f * std::sin(h)};
            body.heading = h;
            game.counters.add(Counter::boatsSunk);
            game.boatSankTimer = 4.0f;
        }
    }
    traceStep("updateWheelContacts");
    // updateWheelContacts gets the acceleration as the speed change over dt (and the yaw rate),
    // measured from before the dynamics.
    updateWheelContacts(game.world, pose, car, (car.speed - step.speedBefore) / dt, step.yawChange / dt, dt);
}

}
