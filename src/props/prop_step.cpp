// The rigid-body step of the props: waking near moving vehicles, gravity and
// buoyancy, contacts resolved by sequential impulses in two substeps, crates
// bursting, sleep, and the push the props give back to the vehicles.
#include <algorithm>
#include <array>
#include <cmath>

#include "core/game.h"
#include "core/geography.h"
#include "people/people.h"
#include "props/debris_steps.h"
#include "props/destruction.h"
#include "props/prop_contacts.h"
#include "vehicles/vehicles.h"
#include "water/splashes.h"
#include "water/water.h"

namespace dv {

namespace {

constexpr float gravity = 9.81f;   // m/s²
// Each tick's dt is split into this many equal substeps, and contacts are rebuilt and solved in
// each; with dt 1/60 s, h is 1/120 s.
constexpr int substepCount = 2;
// Passes of the sequential-impulse loop over every contact in one substep.
constexpr int iterationCount = 6;

// Waking: vehicles slower than this (speed², m²/s²) wake nothing; a faster one
// wakes props within one step of travel plus the prop's radius plus a margin.
constexpr float wakeSpeedSquared = 0.09f;
// Example: a vehicle at 10 m/s with dt 1/60 s travels about 0.17 m, so a prop of radius r wakes
// within 0.17 + r + 2.5 m in plan.
constexpr float wakeMargin = 2.5f;  // m
// Largest vertical gap between prop and vehicle centres for which the plan distance test counts.
constexpr float wakeHeight = 3.0f;  // m

// The player's car turns like a box whose width² + length² is 22.1 m².
constexpr float carInertiaFactor = 12.0f / 22.1f;

// Solver.
constexpr float bounceThreshold = 1.2f;   // m/s of approach before anything bounces
// Worked bias: depth 0.05 m at h 1/120 s gives (0.05 - 0.012) * 0.2 * 120 = 0.912 m/s of push-out
// speed, below the 2.6 m/s cap.
constexpr float allowedDepth = 0.012f;    // m left unresolved, so resting contacts stay
constexpr float depthCorrection = 0.2f;   // share of the depth removed per substep
constexpr float maxCorrectionSpeed = 2.6f; // m/s
constexpr float vehicleFriction = 0.55f;  // friction scale against vehicles

// Integration. The caps keep a bad contact from sending a prop to infinity.
constexpr float maxSpeed = 60.0f;   // m/s
constexpr float maxSpin = 28.0f;    // rad/s
constexpr float spinDamping = 0.35f; // 1/s
constexpr float worldLimit = 2229.0f; // m on x and z
// A prop leaving these bounds is deactivated rather than kept.
constexpr float floorLimit = -45.0f;  // m

// A prop nearly still at the start of a substep and fast at its end was launched.
constexpr float launchFromSpeed = 0.6f; // m/s
constexpr float launchToSpeed = 1.8f;   // m/s

// Sleep: still (0.15 |w|² + |v|² below the limit) while touching something,
// not floating, for longer than the delay.
constexpr float restEnergy = 0.035f;
constexpr float restSubmersion = 0.02f;
// With h 1/120 s, about 67 consecutive still substeps pass before a prop sleeps.
constexpr float sleepDelay = 0.55f; // s

// Water.
constexpr float splashSubmersion = 0.08f;
constexpr float splashSinkSpeed = 1.2f; // m/s downward

constexpr float breakSoundStrength = 0.55f;

// The player's car: speed changes by props above these (m/s) dent it, and
// make an impact with debris.
constexpr float crashDamageChange = 1.45f;
constexpr float impactChange = 4.0f;
constexpr float crashSoundChange = 0.05f;
constexpr int vehicleDebrisKind = 1;

// Path vehicles hit this hard (N s) by a prop frighten their driver.
constexpr float frightImpulse = 900.0f;
constexpr float driverFright = 0.7f;
// Example: a peak of 1200 N s adds 0.02 damage, with the total capped at 1.
constexpr float damagePerImpulse = 1.0f / 60000.0f;

// Chips of a broken prop.
constexpr int chipCount = 16;

// What one substep keeps per prop besides the prop itself.
struct SubstepState {
    // Rotation matrices of the active props, rebuilt from their orientations at the start of each
    // substep and read by every impulse.
    std::array<Mat3, propSlotCount> rotation;
    // Speed at the start of the substep, compared in integrate with the later speed to count
    // launches.
    std::array<float, propSlotCount> startSpeed{};
    // Set only for the prop that owns a contact (c.prop) and cleared for every slot each substep,
    // so resting time only grows while contacts keep appearing.
    std::array<uint8_t, propSlotCount> touched{};
};

struct StepContext {
    Game& game;
    ProxyBodies& bodies;
    PropVehicles vehicles;
    // dt divided by substepCount; the bias speeds divide by it.
    float h = 0; // substep, s
};

bool isAwake(const Prop& p) { return p.active && !p.asleep; }

// Must run before anything moves: drawing interpolates from previousPosition and
// previousOrientation to the new pose. Returns the active count, and zero ends updateProps at
// once.
int snapshotAndCount(Game& game) {
    int active = 0;
    for (Prop& p : game.props) {
        if (!p.active) continue;
        p.previousPosition = p.position;
        p.previousOrientation = p.orientation;
        ++active;
    }
    game.counters[Counter::activeProps] = active;
    return active;
}

// True when some prop is awake afterwards.
bool wakeNearVehicles(Game& game, float dt, std::span<const VehicleProxy> proxies) {
    bool anyAwake = false;
    for (Prop& p : game.props) {
        if (!p.active) continue;
        if (p.asleep) {
            const float r = propRadius(p.kind);
            for (const VehicleProxy& v : proxies) {
                float speed2 = dot(v.velocity, v.velocity);
                if (speed2 < wakeSpeedSquared) continue;
                // Reach covers one tick of travel, so a fast vehicle wakes props it could reach
                // before the next wake test.
                float reach = std::sqrt(speed2) * dt + r + wakeMargin;
                float dx = p.position.x - v.position.x, dz = p.position.z - v.position.z;
                // Squared distances in the x-z plane avoid a square root per pair; one waking
                // vehicle is enough, hence the break.
                if (reach * reach > dx * dx + dz * dz && std::fabs(p.position.y - v.position.y) < wakeHeight) {
                    p.asleep = 0;
                    p.restTimer = 0;
                    break;
                }
            }
        }
        // Props that were already awake count too, so false means nothing can move this tick.
        anyAwake = anyAwake || !p.asleep;
    }
    return anyAwake;
}

// Every proxy starts from its velocity; only proxy 0, taken as the player's car, gets a mass and
// inertia here, and only when that vehicle exists. Its inverse inertia 12 / (22.1 m) is the
// inverse of m (w² + l²) / 12, a solid box about its vertical axis.
void setUpBodies(const Game& game, std::span<const VehicleProxy> proxies, ProxyBodies& bodies) {
    for (size_t k = 0; k < proxies.size(); ++k) bodies[k] = ProxyBody{proxies[k].velocity};
    if (proxies.empty()) return;
    const Vehicle* car = game.entities.vehicle(game.entities.playerVehicleId);
    if (!car) return;
    float mass = vehicleMass(*car);
    // Negated because the body's yaw rate is about +y, opposite to the car's sense.
    bodies[0].yawRate = -(car->yawRate + car->spinRate);
    bodies[0].inverseMass = 1 / mass;
    bodies[0].inverseInertia = carInertiaFactor / mass;
}

// Applies gravity, then rebuilds submersion from zero: each of the eight corners carries an eighth
// of the buoyancy volume. Example: centre at y 0.2, corner at y -0.3, surface at 0 gives f = 0.3 /
// 0.5 = 0.6 of that corner's share.
void floatProp(Game& game, Prop& p, float h) {
    const PropKind& kind = propKind(p.kind);
    p.velocity.y -= gravity * h;
    const float previous = p.submersion;
    p.submersion = 0;
    // Only water areas are sampled; elsewhere the default sample is used.
    const WaterSample w = isWaterArea(p.position) ? waterAt(p.position, game.clock) : WaterSample{};
    if (w.valid) {
        const OrientedBox box = propBox(p);
        const Vec3 x = p.position;
        for (int k = 0; k < 8; ++k) {
            Vec3 c = box.corner(k);
            // The surface as the tangent plane at the prop's centre.
            float surface = w.height - ((c.x - x.x) * w.normal.x + (c.z - x.z) * w.normal.z) / w.normal.y;
            // The divisor floor of 0.05 m keeps a corner level with the centre from dividing by
            // zero.
            float f = clamp((surface - std::min(x.y, c.y)) / std::max(std::fabs(c.y - x.y), 0.05f), 0.0f, 1.0f);
            if (f <= 0) continue;
            float lift = w.density * gravity * kind.buoyancyVolume * 0.125f * f;
            p.velocity.y += h * lift / kind.mass;
            // The lever is half the centre-to-corner offset.
            Vec3 torque = cross((c - x) * 0.5f, Vec3{0, lift, 0});
            p.angularVelocity += propInverseInertia(p.kind, box.axes, torque) * h;
            p.submersion += 0.125f * f;
        }
    }
    if (p.submersion > 0) {
        // The water carries the prop along: drag grows with speed and wetted area.
        const Vec3 q = kind.halfExtents;
        // Example: the cone's 2000 * 0.19 * 0.19 / 3.2 is about 22.6 and is capped at 9, while the
        // barrier's 2000 * 1.45 * 0.26 / 2400 is about 0.31, so heavy props drift far less.
        float drag = (length(p.velocity) + 0.5f) * std::min(2000 * q.x * q.z / kind.mass, 9.0f);
        float e = std::exp(-drag * p.submersion * h);
        // An exponential blend toward the water's velocity; e stays in (0, 1] for any h, so the
        // step cannot overshoot it.
        p.velocity = w.velocity * (1 - e) + p.velocity * e;
        p.angularVelocity *= std::exp(-2.6f * p.submersion * h);
    }
    // Splashes only on the substep that crosses the threshold while sinking faster than 1.2 m/s.
    if (previous < splashSubmersion && p.submersion >= splashSubmersion && p.velocity.y < -splashSinkSpeed)
        spawnSplash(game, p.position, p.velocity, clamp(kind.mass / 90, 0.12f, 0.9f));
}

// Precomputes per contact the effective mass along the normal, the bounce target and the depth
// bias, all fixed for the substep. A sleeping other prop adds no mass term, matching applyImpulse,
// which leaves it unmoved; a vehicle proxy adds its inverse mass plus yaw inertia times the
// horizontal lever squared.
void prepareContacts(StepContext& s, std::vector<PropContact>& contacts, SubstepState& state) {
    Game& game = s.game;
    for (int i = 0; i < propSlotCount; ++i) {
        const Prop& p = game.props[size_t(i)];
        state.touched[size_t(i)] = 0;
        if (!p.active) continue;
        state.rotation[size_t(i)] = toMat3(p.orientation);
        state.startSpeed[size_t(i)] = length(p.velocity);
    }
    for (PropContact& c : contacts) {
        const Prop& a = game.props[size_t(c.prop)];
        const PropKind& ka = propKind(a.kind);
        state.touched[size_t(c.prop)] = 1;
        Vec3 rn = cross(c.point - a.position, c.normal);
        float k = 1 / ka.mass + dot(rn, propInverseInertia(a.kind, state.rotation[size_t(c.prop)], rn));
        float restitution = ka.restitution;
        if (c.otherProp >= 0) {
            const Prop& b = game.props[size_t(c.otherProp)];
            const PropKind& kb = propKind(b.kind);
            restitution = std::min(restitution, kb.restitution);
            if (!b.asleep) {
                Vec3 rbn = cross(c.point - b.position, c.normal);
                k += 1 / kb.mass + dot(rbn, propInverseInertia(b.kind, state.rotation[size_t(c.otherProp)], rbn));
            }
        } else if (c.proxy >= 0) {
            const ProxyBody& body = s.bodies[size_t(c.proxy)];
            float arm = cross(c.point - s.vehicles.proxies[size_t(c.proxy)].position, c.normal).y;
            k += body.inverseMass + body.inverseInertia * arm * arm;
        }
        c.normalMass = 1 / k;
        float vn = dot(propContactVelocity(game, c, s.vehicles), c.normal);
        // Bounce only past the threshold: an approach at -3 m/s with restitution 0.3 targets 0.9
        // m/s apart; slower approaches target zero, so resting props do not hop.
        c.bounceSpeed = vn < -bounceThreshold ? -restitution * vn : 0.0f;
        c.biasSpeed = std::min(std::max(c.depth - allowedDepth, 0.0f) * depthCorrection / s.h, maxCorrectionSpeed);
    }
}

// Pushes prop a along the impulse and the other body the opposite way; impulseSum gathers the
// total a vehicle received, for pushBackOnPlayerCar.
void applyImpulse(StepContext& s, const SubstepState& state, const PropContact& c, Vec3 impulse) {
    Prop& a = s.game.props[size_t(c.prop)];
    a.velocity += impulse / propKind(a.kind).mass;
    a.angularVelocity +=
        propInverseInertia(a.kind, state.rotation[size_t(c.prop)], cross(c.point - a.position, impulse));
    if (c.otherProp >= 0) {
        Prop& b = s.game.props[size_t(c.otherProp)];
        // A sleeping prop is a fixed support.
        if (b.asleep) return;
        b.velocity -= impulse / propKind(b.kind).mass;
        b.angularVelocity -=
            propInverseInertia(b.kind, state.rotation[size_t(c.otherProp)], cross(c.point - b.position, impulse));
    } else if (c.proxy >= 0) {
        ProxyBody& body = s.bodies[size_t(c.proxy)];
        body.velocity -= impulse * body.inverseMass;
        body.yawRate -= body.inverseInertia * cross(c.point - s.vehicles.proxies[size_t(c.proxy)].position, impulse).y;
        body.impulseSum -= impulse;
    }
}

// Each pass drives the normal velocity to the larger of the bounce and bias targets, then applies
// friction against whatever still slides.
void solveContacts(StepContext& s, std::vector<PropContact>& contacts, const SubstepState& state) {
    for (int iteration = 0; iteration < iterationCount; ++iteration)
        for (PropContact& c : contacts) {
            float vn = dot(propContactVelocity(s.game, c, s.vehicles), c.normal);
            // The accumulated impulse is clamped at zero, so a contact can take back what it
            // pushed earlier but never pulls bodies together; only the change is applied.
            float lambda =
                std::max((std::max(c.bounceSpeed, c.biasSpeed) - vn) * c.normalMass + c.normalImpulse, 0.0f);
            Vec3 p = c.normal * (lambda - c.normalImpulse);
            c.normalImpulse = lambda;
            applyImpulse(s, state, c, p);

            Vec3 vr = propContactVelocity(s.game, c, s.vehicles);
            Vec3 vt = vr - c.normal * dot(vr, c.normal);
            float slide = length(vt);
            if (slide < 0.0001f) continue;
            float mu = propKind(s.game.props[size_t(c.prop)].kind).friction * (c.proxy >= 0 ? vehicleFriction : 1.0f);
            // The friction impulse only grows within a substep.
            float delta = std::min(std::max(mu * c.normalImpulse - c.frictionImpulse, 0.0f), slide * c.normalMass);
            // Bounded by mu times the current normal impulse and by the impulse that would stop
            // the slide.
            c.frictionImpulse += delta;
            applyImpulse(s, state, c, vt * (-delta / slide));
        }
}

// Breaks when impulse / mass exceeds breakSpeed; in the table only the crate has one, so a 38 kg
// crate breaks above 38 * 13 = 494 N s. The active test keeps a prop already broken by an earlier
// contact from breaking twice.
void breakIfHitHard(Game& game, int index, float impulse, Vec3 point) {
    Prop& p = game.props[size_t(index)];
    const PropKind& kind = propKind(p.kind);
    if (!p.active || kind.breakSpeed <= 0 || impulse / kind.mass <= kind.breakSpeed) return;
    spawnPropChips(game, p, p.velocity);
    recordCrashSound(game.crashSound, point, breakSoundStrength);
}

// Uses the final accumulated impulses of the substep; the peak kept per proxy feeds
// frightenPathVehicles.
void peaksAndBreaking(StepContext& s, const std::vector<PropContact>& contacts) {
    for (const PropContact& c : contacts) {
        if (c.proxy >= 0) {
            float& peak = s.bodies[size_t(c.proxy)].peakImpulse;
            peak = std::max(peak, c.normalImpulse);
        }
        breakIfHitHard(s.game, c.prop, c.normalImpulse, c.point);
        if (c.otherProp >= 0) breakIfHitHard(s.game, c.otherProp, c.normalImpulse, c.point);
    }
}

// Caps speed and spin, damps spin, moves the prop, then handles leaving the world, launch counting
// and sleep.
void integrate(Game& game, const SubstepState& state, float h) {
    for (int i = 0; i < propSlotCount; ++i) {
        Prop& p = game.props[size_t(i)];
        if (!isAwake(p)) continue;
        const PropKind& kind = propKind(p.kind);
        // Measured before the cap, so the launch test sees the uncapped speed.
        const float speed = length(p.velocity);
        if (speed > maxSpeed) p.velocity *= maxSpeed / speed;
        const float spin = length(p.angularVelocity);
        if (spin > maxSpin) p.angularVelocity *= maxSpin / spin;
        p.angularVelocity *= std::exp(-spinDamping * h);

        p.position += p.velocity * h;
        p.orientation = integrateOrientation(p.orientation, p.angularVelocity, h);

        if (std::fabs(p.position.x) > worldLimit || std::fabs(p.position.z) > worldLimit || p.position.y < floorLimit) {
            p.active = 0;
            continue;
        }
        if (state.startSpeed[size_t(i)] < launchFromSpeed && speed > launchToSpeed) {
            game.counters.add(Counter::propsLaunched);
            game.counters.raiseValue(Counter::heaviestPropMoved, kind.mass);
        }
        // Spin counts at 0.15 of its square toward the rest energy.
        const float energy = 0.15f * dot(p.angularVelocity, p.angularVelocity) + dot(p.velocity, p.velocity);
        if (state.touched[size_t(i)] && energy < restEnergy && p.submersion < restSubmersion) {
            p.restTimer += h;
        } else {
            p.restTimer = 0;
        }
        if (p.restTimer > sleepDelay) {
            p.asleep = 1;
            // A sleeping prop is stored with zero velocity, so it starts from rest when woken.
            p.velocity = {};
            p.angularVelocity = {};
        }
    }
}

// Order matters: water forces first, then contacts built from the current positions, solved,
// checked for breaks, and only then integrated.
void substep(StepContext& s, SubstepState& state) {
    Game& game = s.game;
    for (Prop& p : game.props)
        if (isAwake(p)) floatProp(game, p, s.h);
    // The shared list is cleared, so no contact carries across substeps.
    std::vector<PropContact>& contacts = propContactList();
    contacts.clear();
    for (int i = 0; i < propSlotCount; ++i)
        if (isAwake(game.props[size_t(i)])) generatePropContacts(game, i, s.vehicles, contacts);
    prepareContacts(s, contacts, state);
    solveContacts(s, contacts, state);
    peaksAndBreaking(s, contacts);
    integrate(game, state, s.h);
}

// Hands the solver's effect on proxy 0 to the real car: the yaw change since setUpBodies, and the
// summed impulse as a velocity change split into forward and lateral speed.
void pushBackOnPlayerCar(Game& game, const ProxyBody& body, float startYawRate) {
    Transform* pose = game.entities.transform(game.entities.playerVehicleId);
    Vehicle* car = game.entities.vehicle(game.entities.playerVehicleId);
    if (!pose || !car) return;
    // The body's yaw rate is about +y, against the heading's sense.
    car->spinRate -= body.yawRate - startYawRate;
    // Impulse sums of 1 N s or less are ignored.
    if (dot(body.impulseSum, body.impulseSum) <= 1) return;
    const Vec3 change = body.impulseSum * body.inverseMass;
    // Taken before speed changes, so the damage sees the car's velocity before the push.
    const Vec3 velocity = vehicleVelocityVector(*pose, *car);
    car->speed += dot(change, headingForward(pose->heading));
    car->lateralSpeed -= dot(change, headingRight(pose->heading));
    const float d = length(change);
    if (d > crashDamageChange) {
        const Vec3 n = change / d;
        // The point lies 1.6 m from the car's centre on the side the push came from, raised 0.55
        // m.
        const Vec3 point = pose->position - n * 1.6f + Vec3{0, 0.55f, 0};
        car->hitThisTick = 1;
        applyCrashDamage(game, *car, *pose, velocity, n, point, d);
        if (d > impactChange) {
            // Example: a change of 6 m/s gives strength 0.2.
            const float strength = clamp(d / 30, 0.1f, 1.0f);
            registerImpact(game, ImpactKind::Vehicle, point, -n, d, strength);
            spawnDebris(game, point, n, 0.6f * strength, vehicleDebrisKind);
        }
    }
    if (d > crashSoundChange) recordCrashSound(game.crashSound, pose->position, clamp(0.22f * d + 0.12f, 0.0f, 1.0f));
}

void frightenPathVehicles(Game& game, std::span<const VehicleProxy> proxies, const ProxyBodies& bodies) {
    // Starts at 1 because proxy 0 is the player's car.
    for (size_t j = 1; j < proxies.size(); ++j) {
        const int path = proxies[j].pathIndex;
        const float peak = bodies[j].peakImpulse;
        if (peak < frightImpulse || path < 0 || path >= pathVehicleCount) continue;
        PathVehicle& v = game.pathVehicles[size_t(path)];
        v.shock = std::max(v.shock, driverFright);
        v.vehicle.damage = std::min(v.vehicle.damage + peak * damagePerImpulse, 1.0f);
    }
}

}

// First-order step q + h/2 (w, 0) q, then renormalised; a zero or NaN norm returns the default
// quaternion.
Quat integrateOrientation(Quat q, Vec3 w, float h) {
    const Quat turn = Quat{w.x, w.y, w.z, 0} * q;
    Quat r{q.x + 0.5f * h * turn.x, q.y + 0.5f * h * turn.y, q.z + 0.5f * h * turn.z, q.w + 0.5f * h * turn.w};
    float n = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
    if (!(n > 0)) return Quat{};
    return {r.x / n, r.y / n, r.z / n, r.w / n};
}

// Throws 16 chips as sparks into the ring, overwriting the oldest slots, then deactivates the prop
// and counts the break.
void spawnPropChips(Game& game, Prop& prop, Vec3 velocity) {
    const PropKind& kind = propKind(prop.kind);
    const Vec3 q = kind.halfExtents;
    // Seeded from the ring cursor: the same break always throws the same chips.
    uint32_t x = uint32_t(game.ringNext.sparks) * 2654435761u - 2119232319u;
    auto draw = [&x] {
        x = x * 1664525u + 1013904223u;
        // The top 24 bits as a fraction in [0, 1).
        return float(x >> 8) / 16777216.0f;
    };
    for (int n = 0; n < chipCount; ++n) {
        Spark& s = game.sparks[size_t(game.ringNext.sparks++ % sparkRingSize)];
        s = Spark{};
        float r[10];
        for (int k = 1; k <= 9; ++k) r[k] = draw();
        // x and z in [-1, 1] and y in [0, 1], so once scaled by the half extents the chips start
        // in the upper half of the box.
        Vec3 out{2 * r[3] - 1, r[2], 2 * r[1] - 1};
        s.position = prop.position + out * q;
        s.previousPosition = s.position;
        // Outward speed of 1.5 to 5 m/s, plus 0.55 of the given velocity and 2.2 m/s upward.
        s.velocity = out * (1.5f + 3.5f * r[4]) + velocity * 0.55f + Vec3{0, 2.2f, 0};
        s.life = 1.1f + 1.3f * r[5];
        s.spin = 14 * r[6];
        s.age = 0;
        s.size = {0.3f + 0.34f * r[8], 0.035f, 0.09f + 0.06f * r[7]};
        s.colour = kind.colour * (0.75f + 0.4f * r[9]);
        s.kind = kind.material;
    }
    prop.active = 0;
    game.counters.add(Counter::propsBroken);
}

// The whole tick: snapshot, wake, substeps only while something is awake, then the push back on
// the player's car and the frightening of path vehicles.
void updateProps(Game& game, float dt, ConstProxyList proxyList, int count) {
    if (snapshotAndCount(game) == 0) return;
    // count is clamped to 0..maxVehicleProxies before the first entries are taken.
    const auto proxies = std::span<const VehicleProxy>(proxyList).first(size_t(clamp(count, 0, maxVehicleProxies)));
    if (!wakeNearVehicles(game, dt, proxies)) return;
    ProxyBodies bodies;
    setUpBodies(game, proxies, bodies);
    // Kept to measure how much the substeps changed the car's yaw rate.
    const float startYawRate = bodies[0].yawRate;
    StepContext s{game, bodies, {proxies, &bodies}, dt / substepCount};
    SubstepState state;
    for (int n = 0; n < substepCount; ++n) substep(s, state);
    if (!proxies.empty()) pushBackOnPlayerCar(game, bodies[0], startYawRate);
    frightenPathVehicles(game, proxies, bodies);
}

}
