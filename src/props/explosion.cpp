// A vehicle blowing up: its parts fly off, a fireball of smoke and flame
// puffs, and a blast that throws people and props and hurts the vehicles
// within 8.5 m. What is left is a wreck that the fire step burns out.
#include <algorithm>
#include <cmath>

#include "core/game.h"
#include "people/people.h"
#include "props/debris_steps.h"
#include "props/destruction.h"
#include "vehicles/vehicles.h"

namespace dv {

namespace {

// Props, pedestrians, the player on foot and other vehicles are all reached only within this
// distance, with strength k = 1 - d / 8.5, which is half at 4.25 m.
constexpr float blastRadius = 8.5f;   // m
constexpr float blastHeight = 0.85f;  // m, blast centre above the vehicle's base
constexpr int fireballSmoke = 26;
constexpr int fireballFlames = 18;
// The push factor is m = min(220 / mass, 1). For example, a 440 kg prop gets half the push.
constexpr float propBlastMass = 220;  // kg; lighter props take the full push
// Mirrors and lamps are lost in the blast without pieces of their own.
constexpr uint32_t shatteredParts = MirrorLeft | MirrorRight | HeadlampLeft | HeadlampRight | TailLampLeft |
                                    TailLampRight;

// tearOffParts normalises f·forward + r·right + up into the part's throw direction. For example,
// the front left wheel goes 0.4 forward, 1 to the left and 0.9 up.
struct FlyingPart {
    uint32_t bit;
    // Direction as along-forward, along-right and up shares.
    float forward;
    float right;
    float up;
};

// In the order they are torn off.
constexpr FlyingPart flyingParts[] = {
    {WheelFrontLeft, 0.4f, -1, 0.9f},
    {WheelRearLeft, -0.4f, -1, 0.9f},
    {WheelFrontRight, 0.4f, 1, 0.9f},
    {WheelRearRight, -0.4f, 1, 0.9f},
    {Bonnet, 0, 0, 1},
    {DoorLeft, 0, -1, 0},
    {DoorRight, 0, 1, 0},
    {BootLid, 0, 0, 1},
    {BumperFront, 1, 0, 0},
    {BumperRear, -1, 0, 0},
    {WingLeft, 1, -1, 0},
    {WingRight, 1, 1, 0},
};

// Setting destroyed makes later calls to explodeVehicle and applyExplosionToVehicle skip this
// vehicle. Motion is zeroed and the burn and wreck timers start from 0.
void wreckVehicle(Vehicle& v) {
    v.destroyed = 1;
    v.health = 0;
    v.burnTime = 0;
    v.wreckAge = 0;
    v.yawImpulse = 0;
    v.yawRate = 0;
    v.spinRate = 0;
    v.lateralSpeed = 0;
    v.speed = 0;
    v.windscreenBroken = 1;
}

// r is the vehicle's right vector. The mirror and lamp bits are marked detached only after the
// twelve flying parts have been thrown.
void tearOffParts(Game& game, const Transform& pose, Vehicle& v, Vec3 velocity, Vec3 f, Vec3 r) {
    for (const FlyingPart& part : flyingParts) {
        const Vec3 d = normalize(f * part.forward + r * part.right + Vec3{0, part.up, 0});
        detachVehiclePart(game, v, pose, part.bit, velocity, d, 1);
    }
    v.detachedParts |= shatteredParts;
}

void throwFireball(Game& game, Vec3 c) {
    const uint32_t explosions = uint32_t(game.counters[Counter::explosions]);
    // explodeVehicle counts this explosion before the call, so the seed mixes the running
    // explosion count with the clock in hundredths of a second. Two blasts in the same tick
    // therefore still get different streams.
    LcgStream random{mixHash32(explosions * 977u + uint32_t(int32_t(std::trunc(game.clock * 100.0f))))};
    for (int i = 0; i < fireballSmoke + fireballFlames; ++i) {
        float u[7];
        // Six draws are taken per puff, u[1]..u[6], whatever its kind. The 44 puffs consume 264
        // draws before the props take theirs.
        for (int k = 1; k <= 6; ++k) u[k] = random.next();
        if (i < fireballSmoke) {
            // The smoke's upward share lies in [0.4, 1.4), so every puff rises. Its speed is 2.5
            // to 6.5 times d.
            const Vec3 d{2 * u[3] - 1, u[2] + 0.4f, 2 * u[1] - 1};
            spawnSmokePuff(game, c + d * 0.6f, d * (2.5f + 4 * u[6]), 0.9f + 0.8f * u[5], 1.8f + 1.6f * u[4], false);
        } else {
            const Vec3 d{2 * u[3] - 1, u[2] + 0.2f, 2 * u[1] - 1};
            spawnSmokePuff(game, c + d * 0.4f, d * (4 + 5 * u[6]), 0.7f + 0.6f * u[5], 0.45f + 0.5f * u[4], true);
        }
    }
    // The props' spin draws go on from the same stream.
    for (Prop& p : game.props) {
        if (!p.active) continue;
        const Vec3 toProp = p.position - c;
        const float d = length(toProp);
        // A prop closer than 1 cm is skipped, because the push divides by d.
        if (!(d >= 0.01f && d <= blastRadius)) continue;
        const float k = 1 - d / blastRadius;
        const float m = std::min(propBlastMass / propKind(p.kind).mass, 1.0f);
        p.asleep = 0;
        p.restTimer = 0;
        // The push is 12k along the unit direction plus 6k upward, scaled by m. At d = 4.25 m a
        // light prop gains 6 m/s outward and 3 m/s upward.
        p.velocity += (toProp * (12 * k / d) + Vec3{0, 6 * k, 0}) * m;
        // Spin draws go z, y, x for each prop in slot order, so the same seed reproduces the same
        // spins.
        p.angularVelocity.z += m * 10 * k * (random.next() - 0.5f);
        p.angularVelocity.y += m * 10 * k * (random.next() - 0.5f);
        p.angularVelocity.x += m * 10 * k * (random.next() - 0.5f);
    }
}

// Unit direction from the blast to a point, straight up when they nearly meet.
Vec3 awayFrom(Vec3 offset, float d) { return d > 0.05f ? offset / d : Vec3{0, 1, 0}; }

void throwPedestrians(Game& game, Vec3 c) {
    for (int i = 0; i < pedestrianSlotCount; ++i) {
        const Pedestrian& p = game.pedestrians.slots[size_t(i)];
        if (!p.active || p.riding || p.dead) continue;
        // Distance is measured from 0.9 m above the feet, roughly the body's middle.
        const Vec3 offset = p.position + Vec3{0, 0.9f, 0} - c;
        const float d = length(offset);
        if (!(d <= blastRadius)) continue;
        const Vec3 n = awayFrom(offset, d);
        const float k = 1 - d / blastRadius;
        // At the blast centre (k = 1) the impulse is 24 outward and 7 up; at the edge it is 7 and
        // 3.
        const Vec3 impulse = n * (17 * k + 7) + Vec3{0, 4 * k + 3, 0};
        std::optional<RagdollBody>& slot = game.pedRagdolls[size_t(i)];
        // A pedestrian already limp takes 60% of the impulse at the pelvis. Otherwise a ragdoll is
        // launched and the pedestrian knocked down. Either way the damage is 140k + 12.
        if (slot) {
            applyRagdollHit(slot->ragdoll, impulse * 0.6f, pelvisPosition(slot->ragdoll));
        } else {
            RagdollBody& body = emplaceRagdollBody(slot);
            body.heading = p.heading;
            launchRagdoll(body.ragdoll, p.position, p.heading, p.velocity, impulse,
                          p.position - n * 0.17f + Vec3{0, 0.8f, 0}, clamp(k + 0.2f, 0.2f, 1.0f), 0);
            game.pedestrians.knockDown(i);
        }
        damagePedestrian(game, i, 140 * k + 12);
    }
}

// The player sitting in the exploding car is thrown out of its left side, dead.
void throwPlayerFromCar(Game& game, const Transform& pose, Vec3 velocity, Vec3 r) {
    Character& c = *game.entities.character(game.entities.playerCharacterId);
    c.inVehicle = 0;
    c.velocity = {};
    c.verticalSpeed = 0;
    RagdollBody& body = emplacePlayerRagdoll(game, pose.heading);
    // Subtracting r puts the start 0.9 m to the left. The impulse -7r + 8 up throws the player
    // leftward and upward.
    const Vec3 start = pose.position - r * 0.9f + Vec3{0, 0.6f, 0};
    launchRagdoll(body.ragdoll, start, pose.heading, velocity, r * -7.0f + Vec3{0, 8, 0}, start + Vec3{0, 1.1f, 0}, 1,
                  0);
    Transform& t = *game.entities.transform(game.entities.playerCharacterId);
    // Setting previousPosition as well keeps interpolation from drawing a streak from the seat to
    // the ragdoll.
    t.position = t.previousPosition = pelvisPosition(body.ragdoll);
    killPlayer(game);
}

void throwPlayerOnFoot(Game& game, Vec3 c) {
    Character& ch = *game.entities.character(game.entities.playerCharacterId);
    const Transform& t = *game.entities.transform(game.entities.playerCharacterId);
    const Vec3 offset = t.position + Vec3{0, 0.9f, 0} - c;
    const float d = length(offset);
    // The test is strict, unlike the pedestrians' d ≤ 8.5.
    if (!(d < blastRadius)) return;
    game.climb.climbing = 0;
    game.roofRide.ridingRoof = 0;
    const float k = 1 - d / blastRadius;
    const Vec3 impulse = awayFrom(offset, d) * (14 * k + 8) + Vec3{0, 4 * k + 3.5f, 0};
    if (game.playerRagdoll) {
        applyRagdollHit(game.playerRagdoll->ragdoll, impulse * 0.6f, pelvisPosition(game.playerRagdoll->ragdoll));
    } else {
        RagdollBody& body = emplacePlayerRagdoll(game, t.heading);
        launchRagdoll(body.ragdoll, t.position, t.heading, ch.velocity, impulse, t.position + Vec3{0, 0.8f, 0},
                      clamp(k + 0.3f, 0.3f, 1.0f), 0);
        ch.velocity = {};
    }
    damagePlayer(game, 140 * k + 10, c, false);
}

// In the exploding car the player is thrown out. In another vehicle the player only loses up to 35
// health, scaled by that vehicle's distance. On foot the player is thrown, unless piloting an
// aircraft or already dead.
void hurtPlayer(Game& game, const Transform& pose, Vec3 velocity, Vec3 r, Vec3 c, bool isPlayerCar) {
    const EntityStore& e = game.entities;
    if (game.isPlayerInVehicle()) {
        if (isPlayerCar) {
            throwPlayerFromCar(game, pose, velocity, r);
            return;
        }
        const float g = distance(e.transform(e.playerVehicleId)->position, pose.position);
        if (g <= blastRadius) damagePlayer(game, 35 * (1 - g / blastRadius), c, false);
        return;
    }
    if (game.pilotedAircraft < 0 && game.down.kind != DownKind::Died) throwPlayerOnFoot(game, c);
}

void blastVehicles(Game& game, const Transform& pose, const Vehicle& exploding) {
    EntityStore& e = game.entities;
    const Vec3 at = pose.position;
    // The player's vehicle is passed unconditionally. applyExplosionToVehicle skips it by address
    // when it is the exploding one, and skips any wreck.
    applyExplosionToVehicle(exploding, at, *e.transform(e.playerVehicleId), *e.vehicle(e.playerVehicleId));
    for (TrafficCar& car : game.trafficCars) applyExplosionToVehicle(exploding, at, car.transform, car.vehicle);
    for (PathVehicle& pv : game.pathVehicles)
        if (pv.active) applyExplosionToVehicle(exploding, at, pv.transform, pv.vehicle);
    for (PoliceUnit& unit : game.policeUnits)
        if (unit.active) applyExplosionToVehicle(exploding, at, unit.transform, unit.vehicle);
}

}

void explodeVehicle(Game& game, const Transform& pose, Vehicle& vehicle, bool isPlayerCar) {
    // The early return and wreckVehicle setting destroyed make each vehicle explode at most once.
    if (vehicle.destroyed) return;
    const Vec3 f = yawDirection(pose.heading);
    // f rotated a quarter turn in the ground plane: the vehicle's right.
    const Vec3 r{-f.z, 0, f.x};
    const Vec3 velocity = vehicleVelocityVector(pose, vehicle);
    const Vec3 c = pose.position + Vec3{0, blastHeight, 0};
    wreckVehicle(vehicle);
    tearOffParts(game, pose, vehicle, velocity, f, r);
    const Vec3 up{0, 1, 0};
    registerImpact(game, ImpactKind::Explosion, c, up, 0, 1);
    spawnDebris(game, c, up, 1, 3);
    game.counters.add(Counter::explosions);
    game.impactShake = 1;
    throwFireball(game, c);
    // A crime is reported only when the player had hit this vehicle.
    if (vehicle.hitByPlayer) reportCrime(game, CrimeKind::Explosion, c, pedestrianSlotCount);
    throwPedestrians(game, c);
    hurtPlayer(game, pose, velocity, r, c, isPlayerCar);
    blastVehicles(game, pose, vehicle);
}

void applyExplosionToVehicle(const Vehicle& exploding, Vec3 blast, const Transform& pose, Vehicle& v) {
    if (&v == &exploding || v.destroyed) return;
    const float d = distance(pose.position, blast);
    if (!(d <= blastRadius)) return;
    // h falls linearly from 1 at the blast to 0 at 8.5 m; health drops by up to 55.
    const float h = 1 - d / blastRadius;
    // A close blast sets other cars on fire; the boat always stays afloat.
    v.health = std::max(v.health - 55 * h, v.type == speedboatType ? 1.0f : 0.0f);
    v.shake = std::min(v.shake + 0.8f * h, 1.65f);
    v.impactValue += 1.6f * h;
    // Cars tip away from the blast.
    const Vec3 n = normalize(pose.position - blast + Vec3{0.01f, 0, 0});
    // The projection on the right vector sets the roll direction, so the vehicle tips away from
    // the side the blast came from.
    v.bodyRollRate += 4 * h * dot(n, headingRight(pose.heading));
    v.damage = std::min(v.damage + 0.35f * h, 1.0f);
    for (float& dent : v.dents) dent = std::min(dent + 0.25f * h, 1.0f);
}

}
