/*
 * Moves one vehicle through water for one step. applyBuoyancy returns early for a vehicle that is
 * dry on land. Otherwise it samples the water at six hull points into a HullWater and records the
 * submersion. Crossing the entry threshold triggers the entry splash and crash damage. It then
 * updates flooding by the boat or car rules, integrates vertical motion, then water pitch and
 * roll, and finally the drag toward the current. The waterPitch and waterRoll from the last step
 * tilt the hull sample heights, and flooding lowers the displaced volume from the next step on.
 */
#include <algorithm>
#include <cmath>

#include "core/game.h"
#include "core/geography.h"
#include "core/ground.h"
#include "vehicles/car_dynamics.h"
#include "water/splashes.h"
#include "water/water.h"

namespace dv {

namespace {

constexpr float gravity = 9.81f;             // m/s^2
constexpr float entrySubmersion = 0.045f;    // counts as entering the water
constexpr float splashWitnessRange = 55.0f;  // m

// Six hull samples: two sides (outer) at three stations along the body.
constexpr float sampleAcross[2] = {-0.78f, 0.78f};
// Negative stations lie ahead, because samples sit at p - fwd * along; cars count them as the
// front.
constexpr float sampleAlong[3] = {-1.51f, 0.0f, 1.51f};

// Sums over the valid hull samples, read by the vertical, tilt and drag steps.
struct HullWater {
    float immersion = 0;   // sum of the samples' immersion 0..6
    Vec3 current;          // immersion-weighted mean surface velocity
    float front = 0;       // immersion of the front samples, cars only
    float force = 0;       // N, total buoyant force
    float rollTorque = 0;
    float pitchTorque = 0;
    float surfaceSum = 0;  // boat: sum of the valid samples' surface heights
    // The number of samples that found water.
    int valid = 0;
};

// Every condition must hold. A vehicle still flooded, moving vertically or carrying engine damage
// keeps being processed, so those values can return to zero.
bool isDry(const Transform& pose, const Vehicle& v) {
    const Vec3 p = pose.position;
    return landCellAt(p) == LandClass::Land && inBasinSquare(p) < 0 && !isInlandWater(p) && v.submersion == 0.0f &&
           v.waterVerticalSpeed == 0.0f && v.flooding == 0.0f && v.engineDamage == 0.0f && p.y >= 0.0f;
}

float displacedVolume(const Vehicle& v, bool boat) {
    const VehicleType& row = vehicleType(v.type);
    if (boat) return (1.0f - 0.82f * v.flooding) * row.hullBuoyancy;
    // A car blends from a dry to a flooded volume. A 1500 kg car gives 2.545 dry and 0.51 fully
    // flooded. A flooded boat keeps 18% of its hull buoyancy.
    return (row.mass * 0.95f / 1000.0f + 1.12f) * (1.0f - v.flooding) + (row.mass * 0.1f / 1000.0f + 0.36f) * v.flooding;
}

HullWater sampleHull(const Game& game, const Transform& pose, const Vehicle& v, float volume, bool boat) {
    HullWater w;
    const Vec3 p = pose.position;
    const Vec3 fwd = yawDirection(pose.heading);
    const Vec3 right{-fwd.z, 0.0f, fwd.x};
    for (float across : sampleAcross) {
        for (float along : sampleAlong) {
            const WaterSample s = waterAt(p + right * across - fwd * along, game.clock);
            if (!s.valid) continue;
            // This is the hull height at the sample: 0.2 m above the origin, tilted by the current
            // water pitch and roll.
            float hull = p.y + 0.2f - along * v.waterPitch + across * v.waterRoll;
            // Immersion runs from 0 to 1 over 0.71 m. Water 0.355 m above the hull point gives
            // 0.5.
            float d = clamp((s.height - hull) / 0.71f, 0.0f, 1.0f);
            w.immersion += d;
            w.current = w.current + s.velocity * d;
            if (!boat && along < 0.0f) w.front += 0.5f * d;
            // Each sample carries a sixth of the volume, so six fully immersed samples give
            // density * g * volume.
            float f = s.density * gravity * (volume / 6.0f) * d;
            w.force += f;
            w.rollTorque += f * across;
            // Pitch torque is negated, so a deeper front sample (negative along) pushes pitch
            // positive.
            w.pitchTorque -= f * along;
            // Summed for every valid sample, immersed or not, to estimate the boat's height above
            // the surface.
            w.surfaceSum += s.height;
            ++w.valid;
        }
    }
    // The current is an immersion-weighted mean; with nothing immersed it keeps its default.
    if (w.immersion > 0.0f) w.current = w.current / w.immersion;
    return w;
}

float distanceToPlayer(const Game& game, Vec3 p) {
    const Transform* player = game.playerTransform();
    // Without a player the distance is huge, so no splash is spawned for a witness.
    return player ? length(player->position - p) : 1e9f;
}

void enterWater(Game& game, const Transform& pose, Vehicle& v, bool isPlayer, bool boat) {
    const Vec3 p = pose.position;
    if (isPlayer) game.counters.add(Counter::waterEntries);
    if (isPlayer || distanceToPlayer(game, p) < splashWitnessRange)
        spawnSplash(game, p + yawDirection(pose.heading) * 0.6f, vehicleVelocityVector(pose, v),
                    clamp(0.062f * std::abs(v.speed), 0.22f, 1.0f));
    // A car hitting the water fast is hurt like a crash.
    if (!boat && std::abs(v.speed) > 15.0f) {
        // At 25 m/s, impact is 0.14: damage rises by 0.14, the first dent by about 0.1 and shake
        // by 0.364.
        float impact = 0.014f * (std::abs(v.speed) - 15.0f);
        v.damage = std::min(v.damage + impact, 1.0f);
        v.dents[0] = std::min(v.dents[0] + 0.72f * impact, 1.0f);
        v.shake = std::min(v.shake + 2.6f * impact, 1.5f);
    }
}

// Returns the planing speed.
float floodBoat(Vehicle& v, float submersion, float seaLimit, float dt) {
    // A badly damaged boat takes on water in proportion to its damage.
    if (v.damage > 0.55f && submersion > 0.1f) v.flooding += dt * 0.06f * v.damage;
    if (seaLimit > 0.0f && submersion > 0.02f) {
        // The open sea swamps the boat, faster the farther out.
        v.flooding += dt * (0.045f + 0.11f * smooth01(seaLimit / 150.0f));
    } else if (seaLimit < -150.0f && v.flooding > 0.0f && v.damage < 0.55f) {
        // More than 150 inside the sea limit, a lightly damaged boat drains slowly.
        v.flooding -= 0.012f * dt;
    }
    v.flooding = clamp(v.flooding, 0.0f, 1.0f);
    v.engineDead = v.flooding > 0.62f;
    // Planing speed is forward speed above 3.5 m/s; reversing gives 0.
    return std::max(v.speed - 3.5f, 0.0f);
}

void floodCar(Vehicle& v, float submersion, float front, float dt) {
    if (submersion > 0.21f) {
        float openings = (v.windscreenBroken ? 0.48f : 0.0f) + v.damage + (v.doorLost ? 0.35f : 0.0f);
        // Openings raise the rate. With submersion 0.5 and no openings it is 0.0295 per second.
        v.flooding = std::min(v.flooding + dt * submersion * (0.059f + 0.23f * openings), 1.0f);
    } else if (submersion < 0.065f) {
        v.flooding = std::max(v.flooding - 0.1f * dt, 0.0f);
    }
    // The intake rises with roof height, so taller vehicles tolerate deeper water at the front.
    const float intake = clamp((vehicleType(v.type).roofHeight - 1.4f) * 0.13f, -0.025f, 0.12f);
    // Damage grows once front immersion passes intake + 0.2. It heals at the full 0.41 per second
    // when the front is at or below 0.06.
    v.engineDamage += dt * (smooth01((front - intake - 0.2f) / 0.43f) * (0.23f + 0.16f * v.damage) -
                            0.41f * (1.0f - smooth01((front - 0.06f) / 0.12f)));
    v.engineDamage = clamp(v.engineDamage, 0.0f, 1.0f);
    if (v.engineDamage >= 1.0f) v.engineDead = 1;
    // The engine dies at full damage and restarts only at 0.43 damage or less with flooding under
    // 0.62.
    if (v.engineDamage <= 0.43f && v.flooding < 0.62f) v.engineDead = 0;
}

void moveVertically(Transform& pose, Vehicle& v, const HullWater& w, float submersion, float planing, float mass,
                    float ground, bool boat, float dt) {
    const float k = smooth01((planing - 4.0f) / 9.0f);
    // Lift grows with planing speed squared: 10 m/s gives 4.7, reaching the 6.2 cap near 11.5 m/s.
    // Cars pass planing 0 and get no lift.
    const float lift = std::min(0.047f * planing * planing, 6.2f);
    // Vertical speed is pulled toward the current's vertical part, less so while planing.
    const float target = (1.0f - 0.76f * k) * w.current.y;
    const float accel = smooth01((submersion - 0.012f) / 0.148f) * lift + w.force / mass - gravity;
    float damping = 3.7f * submersion;
    if (boat) {
        // e is the hull height above the mean surface, taken as 1 when no sample found water.
        float e = w.valid > 0 ? pose.position.y + 0.2f - w.surfaceSum / float(w.valid) : 1.0f;
        damping = (1.0f - smooth01((e - 0.35f) / 0.45f)) * 8.0f * k + 15.0f * submersion * (1.0f - k);
    }
    v.waterVerticalSpeed += (accel - (v.waterVerticalSpeed - target) * damping) * dt;
    pose.position.y += v.waterVerticalSpeed * dt;
    // The ground below is a floor: the vehicle stops there and loses its vertical speed.
    if (pose.position.y <= ground) {
        pose.position.y = ground;
        v.waterVerticalSpeed = 0;
    }
}

void tilt(Vehicle& v, float pitchTorque, float rollTorque, float mass, float dt) {
    // Each axis is a damped spring back to level driven by buoyant torque, with more mass-scaled
    // inertia in pitch than in roll.
    v.waterPitchRate += (pitchTorque / (1.58f * mass) - 4.4f * v.waterPitchRate - 4.0f * v.waterPitch) * dt;
    v.waterPitch = clamp(v.waterPitch + v.waterPitchRate * dt, -0.32f, 0.32f);
    v.waterRollRate += (rollTorque / (0.56f * mass) - 4.9f * v.waterRollRate - 4.0f * v.waterRoll) * dt;
    v.waterRoll = clamp(v.waterRoll + v.waterRollRate * dt, -0.43f, 0.43f);
}

// True in a step in which int(rate * clock) changes.
bool crossed(const Game& game, float rate, float dt) {
    // At rate 16, clock 1.07 and dt 0.02, floor(17.12) differs from floor(16.8), so it fires; it
    // fires about 16 times a second.
    return std::floor(rate * game.clock) != std::floor(rate * (game.clock - dt));
}

void dragCar(Game& game, Transform& pose, Vehicle& v, const HullWater& w, float submersion, float mass, bool isPlayer,
             float dt) {
    if (submersion <= 0.01f) return;
    const Vec3 fwd = yawDirection(pose.heading);
    const Vec3 right{-fwd.z, 0.0f, fwd.x};
    // The pull toward the current grows with submersion and speed and weakens for heavier cars.
    // The powers 1.35 and 1.7 make side motion and yaw decay faster.
    const float p = std::exp(-submersion * (0.26f * std::abs(v.speed) + 1.05f) * dt * 1520.0f / mass);
    const float pSide = std::pow(p, 1.35f);
    const float pYaw = std::pow(p, 1.7f);
    v.speed = p * v.speed + (1.0f - p) * dot(w.current, fwd);
    v.lateralSpeed = pSide * v.lateralSpeed - (1.0f - pSide) * dot(w.current, right);
    v.yawImpulse *= pYaw;
    v.yawRate *= pYaw;
    // Wake splashes come for the player only, at most once per 1/16 s.
    if (isPlayer && std::abs(v.speed) > 2.4f && crossed(game, 16.0f, dt))
        spawnSplash(game, pose.position - fwd * 0.86f, vehicleVelocityVector(pose, v) * 0.42f,
                    0.033f * std::abs(v.speed) + 0.2f);
}

void dragBoat(Game& game, Transform& pose, Vehicle& v, const HullWater& w, float submersion, float seaLimit,
              bool isPlayer, float dt) {
    if (seaLimit > 0.0f) {
        // Beyond the sea limit the boat slows to a crawl, less when flooded.
        float x = smooth01(seaLimit / 110.0f);
        // The cap falls from 20 m/s at the limit toward 3.5 m/s beyond it, and full flooding cuts
        // it by 70%.
        float limit = (20.0f * (1.0f - x) + 3.5f * x) * (1.0f - 0.7f * v.flooding);
        // Only the excess over the cap is pulled in, by about 22% per 0.1 s.
        if (std::abs(v.speed) > limit)
            v.speed += (std::copysign(limit, v.speed) - v.speed) * (1.0f - std::exp(-2.5f * dt));
    }
    if (submersion <= 0.01f) return;
    const Vec3 fwd = yawDirection(pose.heading);
    const Vec3 right{-fwd.z, 0.0f, fwd.x};
    // Boat drag is far gentler than a car's and depends on neither speed nor mass.
    const float p = std::exp(-0.35f * submersion * dt);
    v.speed = p * v.speed + (1.0f - p) * dot(w.current, fwd);
    v.lateralSpeed = p * v.lateralSpeed - (1.0f - p) * dot(w.current, right);
    if (isPlayer && std::abs(v.speed) > 4.0f && crossed(game, 20.0f, dt))
        spawnSplash(game, pose.position - fwd * 2.1f, vehicleVelocityVector(pose, v) * 0.35f,
                    0.03f * std::abs(v.speed) + 0.24f);
}

}

void applyBuoyancy(Game& game, Transform& pose, Vehicle& v, float dt, bool isPlayer) {
    if (isDry(pose, v)) return;
    const bool boat = v.type == speedboatType;
    const float volume = displacedVolume(v, boat);
    const float mass = vehicleMass(v);
    const float ground = groundHeight(pose.position);

    HullWater w = sampleHull(game, pose, v, volume, boat);
    const float submersion = w.immersion / 6.0f;
    const float previous = v.submersion;
    v.submersion = submersion;
    // Fires once, when submersion rises through 0.045.
    if (submersion > entrySubmersion && previous <= entrySubmersion) enterWater(game, pose, v, isPlayer, boat);

    float planing = 0;
    float seaLimit = 0;
    if (boat) {
        seaLimit = seaLimitDistance(pose.position);
        planing = floodBoat(v, submersion, seaLimit, dt);
    } else {
        floodCar(v, submersion, w.front, dt);
    }
    moveVertically(pose, v, w, submersion, planing, mass, ground, boat, dt);
    if (boat && v.flooding > 0.05f) {
        // The water inside tilts the flooded boat.
        float weight = v.flooding * mass * gravity;
        // With flooding 0.5, half the vehicle's weight scales these torques.
        w.rollTorque += 0.1f * weight;
        w.pitchTorque += 0.42f * weight;
    }
    tilt(v, w.pitchTorque, w.rollTorque, mass, dt);
    if (boat) {
        dragBoat(game, pose, v, w, submersion, seaLimit, isPlayer, dt);
    } else {
        dragCar(game, pose, v, w, submersion, mass, isPlayer, dt);
    }
}

}
