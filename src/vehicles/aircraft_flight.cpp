// One tick of an aircraft: throttle, fuel and the engine failing beyond the
// map edge, then the ground roll or the arcade fixed-wing flight (attitude,
// bank-to-turn, airspeed, stall and lift), touchdown, the hull, wing and gear
// boxes against the world, and the respawn of a wreck once nobody watches.
#include <algorithm>
#include <cmath>

#include "core/collision.h"
#include "core/control_input.h"
#include "core/game.h"
#include "core/geography.h"
#include "core/ground.h"
#include "vehicles/aircraft_steps.h"
#include "vehicles/vehicles.h"
#include "water/water.h"

namespace dv {

namespace {

constexpr float gravity = 9.81f;         // m/s^2
constexpr float ceiling = 1600.0f;       // m
constexpr float mapEdge = 2232.0f;       // m
constexpr float respawnDistance = 120.0f; // m the player keeps from the parking spot
constexpr float gearOutHeight = 18.0f;   // m; lower, the wheels are down
constexpr Vec3 noSurface{0.0f, 1.0f, 0.0f};

// The tick's controls as the aircraft sees them: all zero for an aircraft
// nobody flies.
struct Controls {
    float pitchStick = 0; // positive pulls the nose up
    float lift = 0;       // throttle axis
    float yaw = 0;
    float side = 0;
    float steer = 0;      // the turn axis, else the stick
    bool brake = false;
    bool freeRoll = false;
};

Controls readControls(const ControlInput& in, bool piloted) {
    Controls c;
    if (!piloted) return c;
    c.pitchStick = -in.moveForward;
    c.lift = in.lift;
    c.yaw = in.yawInput;
    c.side = in.moveSide;
    c.brake = in.brake != 0;
    c.freeRoll = in.rollModifier != 0;
    c.steer = c.yaw != 0.0f ? c.yaw : c.side;
    return c;
}

float wrapAngle(float a) { return std::remainder(a, twoPi); }
float smooth01(float u) { return smoothstep(0.0f, 1.0f, u); }
// Where the nose points.
Vec3 noseDirection(float heading, float pitch) {
    return {std::cos(pitch) * std::sin(heading), std::sin(pitch), -std::cos(pitch) * std::cos(heading)};
}
// Ground under the aircraft, bridge decks included however high it flies.
float groundBelow(Vec3 p) { return groundHeight({p.x, p.y + 40.0f, p.z}); }
float seaLevel() { return waterLevel(WaterKind::Sea); }

BoxContact hitWorld(const Game& game, Vec3 base, float across, float along, float yaw, float height) {
    return game.world.collideBox(base, across, along, yaw, height, nullptr, false);
}

// The wheels' box while on the ground: a fast hit wrecks the aircraft (true:
// the tick ends there), a slow one stops it where the tick began.
bool gearBoxStops(Game& game, Aircraft& a, float speed) {
    const AircraftType& row = aircraftType(a.type);
    Vec3 base = a.position - Vec3{0.0f, row.gearHeight - 0.3f, 0.0f};
    BoxContact c = hitWorld(game, base, 0.35f * row.wingspan, 0.45f * row.length, a.heading, 2.0f);
    if (!c.hit) return false;
    if (speed > 9.0f) {
        crashAircraft(game, a, c.normal);
        return true;
    }
    a.position = a.previousPosition;
    a.velocity = {};
    return false;
}

void updateEngineFailure(Aircraft& a, float dt) {
    const float beyond = std::max(std::fabs(a.position.x), std::fabs(a.position.z)) - mapEdge;
    const float rate = beyond > 15.0f ? 0.1f + 0.39f * smooth01((beyond - 15.0f) / 345.0f) : -0.27f;
    a.engineFailure = clamp(a.engineFailure + rate * dt, 0.0f, 1.0f);
}

// The thrust fades and stutters at 24 rad/s as the engine fails.
float effectiveThrust(const Aircraft& a, float clock) {
    const float f = a.engineFailure;
    return a.throttle * (1.0f - f) * ((0.63f + 0.37f * std::sin(24.0f * clock)) * f + (1.0f - f));
}

void groundRoll(Game& game, Aircraft& a, const Controls& c, bool piloted, float thrust, float dt) {
    const AircraftType& row = aircraftType(a.type);
    const float v = length(a.velocity);
    const float drag = row.thrust / (row.topSpeed * row.topSpeed);
    float braking = 0.0f, scale = 1.0f;
    if (c.brake) {
        braking = 6.2f;
        scale = 0.12f;
    } else if (c.lift < 0.0f && a.throttle <= 0.0f) {
        // Pulling the throttle back at idle brakes too.
        braking = 3.6f;
    }
    const float G = std::max(v + (row.thrust * thrust * scale - drag * v * v - 0.35f - braking) * dt, 0.0f);

    // The nose wheel steers far at walking pace and barely at speed.
    const float s = smooth01((G - 9.0f) / 27.0f);
    const float k = std::exp(-11.0f * dt);
    a.noseWheelAngle = k * a.noseWheelAngle + (1.0f - k) * ((1.0f - s) * 0.78f + s * 0.035f) * c.steer;
    const float wheelbase = std::max(0.25f * row.length, 3.0f);
    a.heading += clamp(std::tan(a.noseWheelAngle) * G / wheelbase, -1.19f, 1.19f) * dt;
    a.roll *= std::exp(-6.0f * dt);
    if (G > row.rotateSpeed) {
        a.pitch = clamp(a.pitch + a.pitchCommand * row.pitchRate * 0.6f * dt, 0.0f, 0.32f);
    } else {
        a.pitch *= std::exp(-3.0f * dt);
    }

    a.velocity = yawDirection(a.heading) * G;
    if (G > 1.05f * row.stallSpeed && a.pitch > 0.08f) {
        a.landed = 0;
        a.velocity = noseDirection(a.heading, a.pitch) * G;
    }
    a.position += a.velocity * dt;
    const float ground = groundBelow(a.position);
    a.position.y = ground + row.gearHeight;
    if (isWaterArea(a.position) && seaLevel() > ground && G > 2.0f) {
        crashAircraft(game, a, noSurface);
        return;
    }
    // The wheels' box holds only while on the wheels: an aircraft that lifted
    // off in this tick is neither stopped nor wrecked by it.
    if (a.landed && gearBoxStops(game, a, G)) return;
    sweepAircraftCollisions(game, a, piloted, dt);
}

void updatePitch(Aircraft& a, const Controls& c, float authority, bool aerobatic, float dt) {
    const AircraftType& row = aircraftType(a.type);
    const float upright = std::cos(a.roll) * std::cos(a.pitch);
    if (std::fabs(a.pitch) <= 0.62f && !aerobatic && upright >= -0.55f) {
        // Attitude mode: the stick sets the nose angle.
        a.pitch += (0.46f * a.pitchCommand - a.pitch) * (1.0f - std::exp(-2.0f * row.pitchRate * authority * dt));
        return;
    }
    // Rate mode: the stick turns the nose; pushing is weak upside down, so
    // looping needs speed, height and a full pull.
    const float inverted = smooth01((-upright - 0.55f) / 0.37f);
    const float full = smooth01((std::fabs(c.pitchStick) - 0.65f) / 0.32f);
    const float command = a.pitchCommand - 0.94f * inverted * std::min(a.pitchCommand, 0.0f);
    a.pitch = wrapAngle(a.pitch + command * row.pitchRate * (1.0f + 0.52f * full) * authority * dt);
}

void updateRoll(Aircraft& a, const Controls& c, float authority, float dt) {
    const AircraftType& row = aircraftType(a.type);
    const float imbalance = (a.leftWing ? 0.0f : -1.0f) + (a.rightWing ? 0.0f : 1.0f);
    const float bankRate = 1.0f - std::exp(-5.6f * authority * dt);
    if (imbalance != 0.0f) {
        // One wing gone: the aircraft rolls and yaws toward it.
        a.roll = wrapAngle(lerpAngle(a.roll, 0.95f * c.steer + 0.9f * imbalance, 1.0f - std::exp(-2.35f * dt)));
        a.heading += 0.13f * imbalance * dt;
    } else if (c.yaw != 0.0f) {
        a.bankHold = 1;
        a.roll = wrapAngle(lerpAngle(a.roll, 0.96f * c.yaw, bankRate));
    } else if (std::fabs(c.side) > 0.05f && !c.freeRoll) {
        a.bankHold = 1;
        a.roll = wrapAngle(lerpAngle(a.roll, 1.08f * c.side, bankRate));
    } else if (std::fabs(c.side) > 0.05f) {
        a.bankHold = 0;
        a.roll = wrapAngle(a.roll + c.side * row.rollRate * 2.2f * authority * dt);
    } else if (a.bankHold) {
        a.roll *= std::exp(-2.45f * dt);
    } else if (std::fabs(a.roll) < 0.58f) {
        // A free roll left past 0.58 rad stays where it is.
        a.roll *= std::exp(-1.65f * dt);
    }
}

// The nose turned toward the way the aircraft flies; when the blend of the
// two vanishes (the nose straight against the motion) the nose wins.
Vec3 flightPath(Vec3 nose, Vec3 motion, float c) {
    Vec3 blend = nose * c + motion * (1.0f - c);
    float n = length(blend);
    return n > 1e-6f ? blend / n : nose;
}

// Touching the ground or the water: true when the aircraft crashed.
bool touchDown(Game& game, Aircraft& a) {
    const AircraftType& row = aircraftType(a.type);
    const float ground = groundBelow(a.position);
    const bool water = isWaterArea(a.position);
    const float floor = water ? std::max(ground, seaLevel()) : ground;
    if (a.position.y > floor + row.gearHeight) return false;
    const bool ditching = water && seaLevel() + 0.3f > ground;
    if (ditching || a.velocity.y < -7.0f || std::fabs(a.roll) > 0.45f || a.pitch < -0.2f || a.pitch > 0.5f ||
        !a.leftWing || !a.rightWing) {
        crashAircraft(game, a, noSurface);
        return true;
    }
    a.landed = 1;
    a.velocity.y = 0.0f;
    a.position.y = floor + row.gearHeight;
    a.pitch = std::max(a.pitch, 0.0f);
    return false;
}

// The hull against the world: true when it crashed. Then the wings, each
// torn off by a wall or by the ground above it.
bool hullAndWingsHit(Game& game, Aircraft& a) {
    const AircraftType& row = aircraftType(a.type);
    const Vec3 hull = a.position - Vec3{0.0f, 0.5f * row.gearHeight, 0.0f};
    BoxContact c = hitWorld(game, hull, std::max(0.06f * row.length, 1.2f), 0.45f * row.length, a.heading,
                            row.gearHeight + 1.2f);
    if (c.hit) {
        crashAircraft(game, a, c.normal);
        return true;
    }
    const Vec3 right = column(basisFromYawPitchRoll(a.heading, a.pitch, a.roll), 0);
    for (float side : {-1.0f, 1.0f}) {
        if (!(side < 0.0f ? a.leftWing : a.rightWing)) continue;
        const Vec3 wing = hull + right * (0.38f * row.wingspan * side);
        bool hit = hitWorld(game, wing, 0.11f * row.wingspan, 1.6f, a.heading, 1.2f).hit;
        if (hit || groundBelow(wing) > wing.y) detachWing(game, a, side < 0.0f);
    }
    return false;
}

void fly(Game& game, Aircraft& a, const Controls& c, bool piloted, float thrust, float dt) {
    const AircraftType& row = aircraftType(a.type);
    const float v = length(a.velocity);
    const float drag = row.thrust / (row.topSpeed * row.topSpeed);
    const float authority = clamp(v / row.stallSpeed, 0.25f, 1.0f);
    a.noseWheelAngle *= std::exp(-8.0f * dt);
    const bool aerobatic = std::fabs(c.pitchStick) > 0.86f && v > 1.15f * row.stallSpeed &&
                           a.position.y > groundBelow(a.position) + row.gearHeight + gearOutHeight;
    updatePitch(a, c, authority, aerobatic, dt);
    updateRoll(a, c, authority, dt);

    // Bank to turn, with a little rudder unless rolling freely.
    const float bank = clamp(std::asin(std::sin(a.roll)), -1.05f, 1.05f);
    const float rudder = (c.freeRoll && c.yaw == 0.0f) ? 0.0f : 0.115f * c.steer;
    a.heading += std::fabs(std::cos(a.pitch)) * (17.0f * std::tan(bank) / std::max(18.0f, v) + rudder) * dt;

    const float W = std::max(v + (thrust * row.thrust - drag * v * v - gravity * std::sin(a.pitch)) * dt, 0.0f);
    const float wings = 0.5f * float(a.leftWing + a.rightWing);
    const float L = wings * clamp((W - 0.55f * row.stallSpeed) / (0.6f * row.stallSpeed), 0.0f, 1.0f);
    if (W < 0.85f * row.stallSpeed && std::fabs(a.pitch) < 0.92f) {
        // Stalling: the nose drops.
        a.pitch += (-0.45f - a.pitch) * (1.0f - std::exp(-1.4f * (1.0f - L) * dt));
    }

    const Vec3 nose = noseDirection(a.heading, a.pitch);
    const Vec3 motion = v > 0.1f ? a.velocity / v : nose;
    const float s = smooth01((std::fabs(a.pitchCommand) - 0.3f) / 0.65f);
    const float follow = 1.0f - std::exp(-((1.0f - s) * 3.2f + s * 5.2f) * L * dt);
    a.velocity = flightPath(nose, motion, follow) * W;

    // Lift against gravity; upside down the lift pulls toward the ground
    // unless the pilot pushes.
    const float upright = std::cos(a.roll) * std::cos(a.pitch);
    float g = 1.0f;
    if (upright < 0.0f) {
        const float q = clamp(-1.18f * a.pitchCommand, 0.0f, 1.0f);
        g = 1.02f * q - 0.65f * (1.0f - q);
    }
    const float lift = std::min(std::fabs(upright) * (W / row.stallSpeed) * (W / row.stallSpeed), 1.0f) * g * wings;
    a.velocity.y -= (1.0f - lift) * gravity * dt;

    a.position += a.velocity * dt;
    // The ceiling stops the climb but leaves the vertical speed.
    a.position.y = std::min(a.position.y, ceiling);

    if (touchDown(game, a)) return;
    if (hullAndWingsHit(game, a)) return;
    if (a.landed && gearBoxStops(game, a, W)) return;
    sweepAircraftCollisions(game, a, piloted, dt);
}

// A wreck comes back new at its parking spot once its timer ran out and the
// player is not near enough to see it appear.
void respawnWhenUnseen(Game& game, int slot, float dt) {
    Aircraft& a = game.aircraft[size_t(slot)];
    a.respawnTimer -= dt;
    if (a.respawnTimer > 0.0f) return;
    const Transform* player = game.playerTransform();
    if (player && distance(player->position, a.homePosition) <= respawnDistance) return;
    a = parkedAircraft(slot, a.type, a.homePosition, a.homeHeading, a.colour);
}

}

Mat3 basisFromYawPitchRoll(float yaw, float pitch, float roll) {
    const float cy = std::cos(yaw), sy = std::sin(yaw), cp = std::cos(pitch), sp = std::sin(pitch);
    const float cr = std::cos(roll), sr = std::sin(roll);
    const Vec3 forward{sy * cp, sp, -cy * cp};
    const Vec3 right = Vec3{cy, 0.0f, sy} * cr - Vec3{-sy * sp, cp, cy * sp} * sr;
    const Vec3 up = cross(right, forward);
    Mat3 m;
    const Vec3 columns[3] = {right, up, -forward};
    for (int c = 0; c < 3; ++c) {
        m[3 * c] = columns[c].x;
        m[3 * c + 1] = columns[c].y;
        m[3 * c + 2] = columns[c].z;
    }
    return m;
}

float aircraftUprightness(const Aircraft& aircraft) { return std::cos(aircraft.roll) * std::cos(aircraft.pitch); }

bool segmentHitsBox(Vec3 from, Vec3 to, Vec3 halfExtents, float& fraction, Vec3& normal) {
    const float f[3] = {from.x, from.y, from.z};
    const float d[3] = {to.x - from.x, to.y - from.y, to.z - from.z};
    const float h[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    fraction = 0.0f;
    normal = {};
    float exit = 1.0f;
    int entered = -1;
    float enteredSign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-6f) {
            if (std::fabs(f[i]) > h[i]) return false;
            continue;
        }
        const float t1 = (-h[i] - f[i]) / d[i];
        const float t2 = (h[i] - f[i]) / d[i];
        if (std::min(t1, t2) > fraction) {
            fraction = std::min(t1, t2);
            entered = i;
            enteredSign = d[i] > 0.0f ? -1.0f : 1.0f;
        }
        exit = std::min(exit, std::max(t1, t2));
        if (fraction > exit) return false;
    }
    if (entered < 0) {
        // Starting inside: out through the nearest face, on from's side;
        // equal depths go to the later axis.
        float least = 0.0f;
        for (int i = 0; i < 3; ++i) {
            const float depth = h[i] - std::fabs(f[i]);
            if (entered < 0 || depth <= least) {
                least = depth;
                entered = i;
                enteredSign = f[i] < 0.0f ? -1.0f : 1.0f;
            }
        }
    }
    float n[3] = {0.0f, 0.0f, 0.0f};
    n[entered] = enteredSign;
    normal = {n[0], n[1], n[2]};
    return fraction >= 0.0f && fraction <= 1.0f;
}

void stepAircraft(Game& game, int slot, const ControlInput& input, bool piloted, float dt) {
    if (slot < 0 || slot >= aircraftCount) return;
    Aircraft& a = game.aircraft[size_t(slot)];
    if (!a.active) return;
    a.previousPosition = a.position;
    a.previousHeading = a.heading;
    a.previousPitch = a.pitch;
    a.previousRoll = a.roll;
    a.previousPropellerPhase = a.propellerPhase;
    stepAircraftDebris(game, a, dt);
    if (a.wrecked) {
        respawnWhenUnseen(game, slot, dt);
        return;
    }

    const Controls c = readControls(input, piloted);
    const float e = std::exp(-7.0f * dt);
    a.pitchCommand = e * a.pitchCommand + (1.0f - e) * c.pitchStick;
    a.throttle = clamp(a.throttle + 0.45f * c.lift * dt, 0.0f, 1.0f);
    if (piloted && a.fuel > 0.0f) a.fuel = std::max(a.fuel - (0.0022f * a.throttle + 0.00028f) * dt, 0.0f);
    if (a.fuel <= 0.0f) a.throttle = 0.0f;
    updateEngineFailure(a, dt);
    const float thrust = effectiveThrust(a, game.clock);
    if (piloted || a.throttle > 0.0f) a.propellerPhase += (60.0f * a.throttle + 4.0f) * dt;

    if (isHelicopter(a.type)) {
        stepHelicopter(game, a, input, piloted, dt, thrust);
    } else if (a.landed) {
        groundRoll(game, a, c, piloted, thrust, dt);
    } else {
        fly(game, a, c, piloted, thrust, dt);
    }
}

void stepHelicopter(Game& game, Aircraft& a, const ControlInput& input, bool piloted, float dt, float thrust) {
    const AircraftType& row = aircraftType(a.type);
    const float forwardStick = piloted ? input.moveForward : 0.0f;
    const float sideStick = piloted ? input.moveSide : 0.0f;
    // An effective thrust of 0.36 hovers; unpiloted, the helicopter sinks.
    float climb = -9.0f;
    if (piloted) {
        climb = clamp((thrust - 0.36f) * 31.0f, -9.0f, 17.0f);
        a.heading += input.yawInput * 1.65f * dt;
    }
    // On the ground it moves and tilts only once it climbs.
    const float fly = (piloted && (!a.landed || climb > 0.0f)) ? 1.0f : 0.0f;
    const Vec3 forward = yawDirection(a.heading);
    const Vec3 right{std::cos(a.heading), 0.0f, std::sin(a.heading)};
    const Vec3 target = (forward * (forwardStick * 47.0f) + right * (sideStick * 26.0f)) * fly + Vec3{0.0f, climb, 0.0f};
    const float rate = (piloted && input.brake) ? 5.0f : 2.6f;
    a.velocity += (target - a.velocity) * (1.0f - std::exp(-rate * dt));
    a.position.x += a.velocity.x * dt;
    a.position.z += a.velocity.z * dt;
    a.position.y = std::min(a.position.y + a.velocity.y * dt, ceiling);
    const float t = std::min(4.0f * dt, 1.0f);
    a.pitch += (-0.28f * forwardStick * fly - a.pitch) * t;
    a.roll += (0.34f * sideStick * fly - a.roll) * t;

    const float ground = groundBelow(a.position);
    const bool wet = isWaterArea(a.position) && ground < -0.62f;
    const float floor = wet ? std::max(ground, seaLevel()) : ground;
    a.landed = floor + row.gearHeight >= a.position.y;
    if (a.landed) {
        if (a.velocity.y < -5.5f || wet) {
            crashAircraft(game, a, noSurface);
            return;
        }
        a.position.y = floor + row.gearHeight;
        a.velocity.y = 0.0f;
    }

    const Vec3 hull = a.position - Vec3{0.0f, 0.94f, 0.0f};
    BoxContact c = hitWorld(game, hull, 1.15f, 2.95f, a.heading, 2.4f);
    if (c.hit) {
        if (length(a.velocity) > 8.0f) {
            crashAircraft(game, a, c.normal);
            return;
        }
        a.position = a.previousPosition;
        a.velocity = {};
    }
    sweepAircraftCollisions(game, a, piloted, dt);
}

}
