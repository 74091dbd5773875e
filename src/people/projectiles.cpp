// The eight projectiles shared by the interceptors, the player's armed
// aircraft and the tank: launching, the player's lock-on and triggers, and
// each tick's flight with its hits and explosions.
#include <algorithm>
#include <cmath>

#include "core/control_input.h"
#include "core/game.h"
#include "core/ground.h"
#include "people/people.h"
#include "people/sentinel_steps.h"
#include "props/destruction.h"
#include "vehicles/vehicles.h"

namespace dv {

namespace {

// A slot is free again once life reaches 0 or below: stepProjectile subtracts dt each tick and
// launchMissile reuses any slot at or below 0. At missileSpeed, 5.8 s is about 1009 m of flight.
constexpr float projectileLife = 5.8f;       // s
constexpr float missileSpeed = 174.0f;       // m/s, the player's
constexpr float lockedTurnRate = 2.8f;       // 1/s once the lock is firm
constexpr float looseTurnRate = 1.25f;
constexpr float guidedLock = 0.38f;          // lock level from which a missile homes
constexpr float firmLock = 0.9f;
constexpr float missileReload = 0.57f;       // s
constexpr float twinReload = 0.63f;          // s
constexpr float singleReload = 1.21f;        // s
constexpr float tankRecoil = 0.48f;          // m/s
constexpr float lockMinRange = 10.0f;        // m
constexpr float lockMaxRange = 540.0f;       // m
// A candidate must lie within about 45.6 degrees of the nose, since acos(0.7) is about 0.795 rad.
constexpr float lockCone = 0.7f;             // cosine
// A cosine below 0.21 means the target is more than about 78 degrees off the missile's course.
constexpr float hostileGiveUp = 0.21f;       // cosine beyond which a hostile missile stops homing
constexpr float inboundRange = 430.0f;       // m
constexpr float shellCarReach = 1.65f;       // m from a car's centre
constexpr float carCentreHeight = 1.15f;     // m
constexpr float piloteReach = 4.0f;          // m from the player's aircraft
constexpr float aircraftReach = 3.7f;        // m
constexpr float policeReach = 2.85f;         // m
constexpr float policeCentreHeight = 0.8f;   // m
// Ground below this height is raised to it in stepProjectile's hit test. Over ground at -5 m, a
// projectile at y = -0.8 has already hit.
constexpr float seaFloorLimit = -0.72f;      // m; lower ground counts as this
constexpr float blastDamage = 145.0f;        // at the centre of a shell's blast
constexpr float trailRate = 13.0f;           // smoke puffs per second
constexpr int fighterType = 1;
constexpr int militaryJetType = 3;
constexpr Vec3 up{0, 1, 0};

bool aircraftTargetable(const Aircraft& a) { return a.active && !a.wrecked; }

// A clear line: the move met no world, or the line from its start is free.
bool clearLine(const Game& game, float moved, Vec3 from, Vec3 to, float radius, float free) {
    // moved is the fraction of this tick's move that the world left free. When it is at least
    // 0.999 the swept path was clear, so no second cast is made; otherwise the line from the
    // step's start to the target must be free for at least `free` of its length.
    return moved >= 0.999f || game.world.castSegment(from, to, radius) >= free;
}

// The best target is searched again from scratch every tick. Only with lockMode on are candidates
// scored: aircraft slots from 8 up, except the piloted one, and every police unit. With lockMode
// off, search.best keeps whatever LockSearch starts with.
void lockOn(Game& game, const Aircraft& flown, float dt) {
    SentinelBase& base = game.sentinelBase;
    LockSearch search;
    search.aircraft = &flown;
    if (base.lockMode) {
        for (int j = 8; j < aircraftCount; ++j)
            if (j != game.pilotedAircraft) scoreLockCandidate(game, search, {SamTargetKind::Aircraft, j});
        for (int u = 0; u < policeUnitCount; ++u) scoreLockCandidate(game, search, {SamTargetKind::PoliceUnit, u});
    }
    // A change of target drops the lock level to 0, so the lock must build up again on the new
    // one.
    if (search.best.kind != base.lockTarget.kind || search.best.index != base.lockTarget.index) base.lockLevel = 0;
    base.lockTarget = search.best;
    if (search.best.kind != SamTargetKind::None)
        base.lockLevel = std::min(base.lockLevel + dt * (search.bestScore > 0.81f ? 0.96f : 0.4f), 1.0f);
}

void fireMissile(Game& game, const Aircraft& flown) {
    SentinelBase& base = game.sentinelBase;
    // Below guidedLock, or with lockMode off, an empty SamTarget{} is launched and the missile is
    // not steered.
    const bool guided = base.lockMode && base.lockLevel >= guidedLock;
    const SamTarget target = guided ? base.lockTarget : SamTarget{};
    const float turnRate = base.lockLevel >= firmLock ? lockedTurnRate : looseTurnRate;
    // The rails alternate: an even count fires from the right.
    const float side = base.missilesLeft % 2 == 0 ? 2.0f : -2.0f;
    const Vec3 nose = aircraftNose(flown);
    // This vector is horizontal and at right angles to the heading: at heading 0 it is +x.
    const Vec3 right{std::cos(flown.heading), 0, std::sin(flown.heading)};
    const Vec3 muzzle = flown.position + nose * 8.0f + right * side - Vec3{0, 0.62f, 0};
    // The ammunition and the reload timer are spent only when a free slot was found. With all
    // slots busy nothing is used, and the shot is tried again next tick while fire is held.
    if (!launchMissile(game, muzzle, nose, target, false, missileSpeed, turnRate, 0)) return;
    base.missilesLeft -= 1;
    base.reloadTimer = missileReload;
}

// r is f turned a quarter turn in the horizontal plane. In twin mode each shell is yawed by
// atan(0.055), about 3.1 degrees, toward its own side and leaves 1.14 m to that side. Single shots
// are faster and have a larger blast, and only they push the tank back.
void fireTank(Game& game, const Transform& pose, Vehicle& tank) {
    SentinelBase& base = game.sentinelBase;
    const Vec3 f = yawDirection(pose.heading);
    const Vec3 r{-f.z, 0, f.x};
    bool fired = false;
    if (base.twinCannon) {
        for (float s : {-1.0f, 1.0f}) {
            const Vec3 direction = normalizeOrForward(f + r * (0.055f * s));
            const Vec3 muzzle = pose.position + f * 3.1f + r * (1.14f * s) + Vec3{0, 1.88f, 0};
            // launchMissile comes first in the expression, so the second shell is still launched
            // after the first one succeeded; fired is true if either one left.
            fired = launchMissile(game, muzzle, direction, {}, false, 122, 0, 5.6f) || fired;
        }
    } else {
        fired = launchMissile(game, pose.position + f * 3.2f + Vec3{0, 1.83f, 0}, f, {}, false, 202, 0, 9.1f);
        if (fired) tank.speed -= tankRecoil;
    }
    if (!fired) return;
    base.reloadTimer = base.twinCannon ? twinReload : singleReload;
    // Every successful shot is reported, in either cannon mode.
    reportCrime(game, CrimeKind::PedestrianAssaulted, pose.position, pedestrianSlotCount);
}

// A shell detonates on the first car it passes close to.
void shellHitsCars(Game& game, Missile& m, float moved) {
    // Once m.life is 0 the remaining cars are skipped, so a shell stops at one car. The car's
    // centre is taken 1.15 m above its position. Moving m.position to that centre makes
    // stepProjectile's explodeShell blast from the car.
    auto tryCar = [&](Transform& pose, Vehicle& v) {
        if (m.life <= 0 || v.destroyed) return;
        const Vec3 centre = pose.position + Vec3{0, carCentreHeight, 0};
        if (segmentPointDistance(m.previousPosition, m.position, centre) > shellCarReach ||
            !clearLine(game, moved, m.previousPosition, centre, 0.025f, 0.99f))
            return;
        m.life = 0;
        m.position = centre;
        explodeVehicle(game, pose, v, false);
    };
    for (TrafficCar& car : game.trafficCars) tryCar(car.transform, car.vehicle);
    for (PathVehicle& car : game.pathVehicles)
        if (car.active) tryCar(car.transform, car.vehicle);
}

void hostileHitsPlayer(Game& game, Missile& m, float moved) {
    // Only the piloted aircraft is tested, and only when its index is a valid slot.
    if (game.pilotedAircraft < 0 || game.pilotedAircraft >= aircraftCount) return;
    Aircraft& a = game.aircraft[size_t(game.pilotedAircraft)];
    if (!aircraftTargetable(a) || segmentPointDistance(m.previousPosition, m.position, a.position) > piloteReach ||
        !clearLine(game, moved, m.previousPosition, a.position, 0.03f, 0.999f))
        return;
    crashAircraft(game, a, -normalizeOrForward(m.velocity));
    m.life = 0;
}

void friendlyHits(Game& game, Missile& m, float moved) {
    // The loop stops as soon as life drops, and the police loop then returns at once. A projectile
    // therefore brings down at most one target, and aircraft are tested before police units. Tank
    // shells reach this too, because they are not hostile.
    for (int j = 0; j < aircraftCount && m.life > 0; ++j) {
        Aircraft& a = game.aircraft[size_t(j)];
        if (j == game.pilotedAircraft || !aircraftTargetable(a) ||
            segmentPointDistance(m.previousPosition, m.position, a.position) > aircraftReach ||
            !clearLine(game, moved, m.previousPosition, a.position, 0.03f, 0.999f))
            continue;
        crashAircraft(game, a, -normalizeOrForward(m.velocity));
        m.life = 0;
    }
    for (PoliceUnit& unit : game.policeUnits) {
        if (m.life <= 0) return;
        if (!unit.active || unit.vehicle.destroyed) continue;
        const Vec3 centre = unit.transform.position + Vec3{0, policeCentreHeight, 0};
        if (segmentPointDistance(m.previousPosition, m.position, centre) > policeReach ||
            !clearLine(game, moved, m.previousPosition, centre, 0.03f, 0.999f))
            continue;
        explodeVehicle(game, unit.transform, unit.vehicle, false);
        reportCrime(game, CrimeKind::OfficerAssaulted, unit.transform.position, pedestrianSlotCount);
        m.life = 0;
    }
}

void explodeShell(Game& game, Missile& m) {
    // Damage falls off linearly, from 145 at the blast centre to 0 at blastRadius. A single-cannon
    // shell (radius 9.1) does 72.5 to a chest 4.55 m away. The chest is taken 1 m above the
    // pedestrian's position, and it must be more than 98% visible from the blast.
    for (int i = 0; i < pedestrianSlotCount; ++i) {
        const Pedestrian& p = game.pedestrians.slots[size_t(i)];
        if (!p.active || p.dead) continue;
        const Vec3 chest = p.position + up;
        const float r = distance(m.position, chest);
        if (r >= m.blastRadius || game.world.castSegment(m.position, chest, 0.015f) <= 0.98f) continue;
        damagePedestrian(game, i, blastDamage * (1.0f - r / m.blastRadius));
    }
    m.life = 0;
    registerImpact(game, ImpactKind::Explosion, m.position, up, 96, 0.94f);
    spawnDebris(game, m.position, up, 0.93f, 3);
}

// Order per tick: age the projectile, steer it, move it against the world, test for hits, then
// explode, leave an impact or leave a trail.
void stepProjectile(Game& game, Missile& m, float dt) {
    SentinelBase& base = game.sentinelBase;
    m.life -= dt;
    Vec3 x;
    // Steering happens only while the target still resolves. A destroyed or inactive target leaves
    // the projectile flying straight that tick.
    if (samTargetPosition(game, m.target, x)) {
        const float speed = length(m.velocity);
        const Vec3 u = normalizeOrForward(x - m.position);
        const Vec3 v = normalizeOrForward(m.velocity);
        if (m.hostile && dot(v, u) < hostileGiveUp) {
            // Overshot: it cannot turn back and flies on unguided for good.
            m.target = SamTarget{};
        } else {
            // This blends the current direction toward the target and then restores the old speed,
            // so turning never changes speed. At dt = 1/60 and turnRate 2.8, k is about 0.047 per
            // tick.
            const float k = std::min(dt * m.turnRate, 1.0f);
            m.velocity = normalizeOrForward(v * (1.0f - k) + u * k) * speed;
            // stepProjectiles clears this flag at the start of every tick, so it only shows
            // hostile missiles within 430 m this tick.
            if (m.hostile && distance(m.position, x) < inboundRange) base.missileInbound = 1;
        }
    }
    // The start of the move is saved first, because every hit test checks the whole swept segment
    // from previousPosition to the new position.
    m.previousPosition = m.position;
    const Vec3 next = m.position + m.velocity * dt;
    const float moved = game.world.castSegment(m.position, next, 0.07f);
    // The projectile advances only as far as the world lets it, stopping at the first obstacle.
    m.position += (next - m.position) * moved;

    if (m.blastRadius > 0 && m.life > 0) shellHitsCars(game, m, moved);
    if (m.hostile) {
        hostileHitsPlayer(game, m, moved);
    } else if (m.life > 0) {
        friendlyHits(game, m, moved);
    }
    // It has hit if the world blocked the move or it is at or below the ground, with ground
    // floored at seaFloorLimit.
    const bool hit = moved < 0.999f || std::max(groundHeight(m.position), seaFloorLimit) >= m.position.y;
    // Shells explode both on a hit and when their time runs out. A missile makes its own impact
    // only if it hits while still alive. An expired missile, or one already spent on an aircraft
    // or police unit, simply frees its slot.
    if (m.blastRadius > 0 && (m.life <= 0 || hit)) {
        explodeShell(game, m);
    } else if (m.life > 0 && hit) {
        m.life = 0;
        registerImpact(game, ImpactKind::Explosion, m.position, up, 70, 0.69f);
        spawnDebris(game, m.position, up, 0.62f, 3);
    } else if (m.life > 0) {
        const float t = game.clock;
        // A puff is made whenever floor(13 * clock) changes over the tick, which gives 13 a second
        // at any frame rate. At dt = 1/60 that is one puff about every 4.6 ticks.
        if (std::trunc(trailRate * t) != std::trunc(trailRate * (t - dt)))
            spawnSmokePuff(game, m.previousPosition, {0, 0.8f, 0}, 0.58f, 0.9f, false);
    }
}

}

Vec3 normalizeOrForward(Vec3 v) {
    const float l = length(v);
    // Vectors shorter than 0.001 return -z instead of being divided by nearly zero.
    return l > 0.001f ? v * (1.0f / l) : Vec3{0, 0, -1};
}

float segmentPointDistance(Vec3 a, Vec3 b, Vec3 p) {
    const Vec3 ab = b - a;
    // p is projected onto the segment and the position is clamped to it. The floor on the length
    // stops a division by zero, so a zero-length segment gives the distance to a. With a =
    // (0,0,0), b = (10,0,0) and p = (12,3,0), t clamps from 1.2 to 1 and the result is 3.6.
    const float t = clamp(dot(p - a, ab) / std::max(dot(ab, ab), 0.001f), 0.0f, 1.0f);
    return distance(p, a + ab * t);
}

// position is written only when true is returned. A police unit counts only while it is active and
// not destroyed, and it is aimed 0.8 m above its origin. Both aircraft kinds go through the same
// slot and targetable check.
bool samTargetPosition(const Game& game, SamTarget target, Vec3& position) {
    int slot = -1;
    switch (target.kind) {
    case SamTargetKind::Aircraft: slot = target.index; break;
    case SamTargetKind::PilotedAircraft: slot = game.pilotedAircraft; break;
    case SamTargetKind::PoliceUnit: {
        if (target.index < 0 || target.index >= policeUnitCount) return false;
        const PoliceUnit& unit = game.policeUnits[size_t(target.index)];
        if (!unit.active || unit.vehicle.destroyed) return false;
        position = unit.transform.position + Vec3{0, policeCentreHeight, 0};
        return true;
    }
    case SamTargetKind::None: return false;
    }
    if (slot < 0 || slot >= aircraftCount || !aircraftTargetable(game.aircraft[size_t(slot)])) return false;
    position = game.aircraft[size_t(slot)].position;
    return true;
}

void scoreLockCandidate(const Game& game, LockSearch& search, SamTarget candidate) {
    Vec3 x;
    if (!search.aircraft || !samTargetPosition(game, candidate, x)) return;
    const Vec3 from = search.aircraft->position;
    const float d = distance(x, from);
    if (d < lockMinRange || d > lockMaxRange) return;
    // This is the dot of the nose with the line to the target, divided by its length.
    const float c = dot(aircraftNose(*search.aircraft), x - from) / d;
    if (c < lockCone) return;
    const SamTarget held = game.sentinelBase.lockTarget;
    // The target already held is favoured a little, so the lock does not flicker.
    const float score = c - 0.00043f * d + (candidate.kind == held.kind && candidate.index == held.index ? 0.055f : 0);
    // An equal score replaces the best, so on a tie the later candidate wins. The line-of-sight
    // cast runs only for a score good enough to win.
    if (score < search.bestScore || game.world.castSegment(from, x, 0.07f) < 0.999f) return;
    search.bestScore = score;
    search.best = candidate;
}

bool launchMissile(Game& game, Vec3 origin, Vec3 direction, SamTarget target, bool hostile, float speed,
                   float turnRate, float blastRadius) {
    // The first slot whose life is 0 or below is reused, and every flight field is overwritten.
    // Returns false when all slots are flying.
    for (Missile& m : game.sentinelBase.missileSlots) {
        if (m.life > 0) continue;
        m.position = m.previousPosition = origin;
        m.velocity = direction * speed;
        m.target = target;
        m.hostile = hostile ? 1 : 0;
        m.turnRate = turnRate;
        m.blastRadius = blastRadius;
        m.life = projectileLife;
        const bool shell = blastRadius > 0;
        registerImpact(game, shell ? ImpactKind::Explosion : ImpactKind::Vehicle, origin, direction, 0,
                       shell ? 0.47f : 0.19f);
        return true;
    }
    return false;
}

void stepVehicleWeapons(Game& game, const SecurityFocus& focus, const ControlInput& input, float dt) {
    SentinelBase& base = game.sentinelBase;
    const Aircraft* flown = focus.aircraft;
    // While one of these two aircraft types is flown, the early return skips the tank path. A
    // weaponMode tick flips lockMode. Firing also needs the reload timer at 0 or below, missiles
    // left, and the aircraft off the ground.
    if (flown && (flown->type == fighterType || flown->type == militaryJetType)) {
        if (input.weaponMode) base.lockMode = base.lockMode ? 0 : 1;
        lockOn(game, *flown, dt);
        if (input.fireHeld && base.reloadTimer <= 0 && base.missilesLeft > 0 && !flown->landed) fireMissile(game, *flown);
        return;
    }
    // Outside those aircraft any lock is dropped, so it cannot carry over to the next flight.
    base.lockTarget = SamTarget{};
    base.lockLevel = 0;
    if (!game.isPlayerInVehicle()) return;
    Transform* pose = game.entities.transform(game.entities.playerVehicleId);
    Vehicle* tank = game.entities.vehicle(game.entities.playerVehicleId);
    if (!pose || !tank || tank->type != tankType) return;
    // A weaponMode tick switches between the twin and single cannon.
    if (input.weaponMode) base.twinCannon = base.twinCannon ? 0 : 1;
    if (input.fireHeld && base.reloadTimer <= 0 && !tank->destroyed) fireTank(game, *pose, *tank);
}

void stepProjectiles(Game& game, float dt) {
    game.sentinelBase.missileInbound = 0;
    for (Missile& m : game.sentinelBase.missileSlots)
        if (m.life > 0) stepProjectile(game, m, dt);
}

}
