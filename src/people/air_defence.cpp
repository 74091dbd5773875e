// The air defence: two interceptor jets scrambled against a stolen military
// jet, and two police helicopters over a player wanted at three stars. They
// are flown by a simple steering step of their own, not the flight model.
#include <algorithm>
#include <cmath>

#include "core/game.h"
#include "core/ground.h"
#include "people/people.h"
#include "people/sentinel_steps.h"

namespace dv {

namespace {

constexpr int militaryJetType = 3;
constexpr int firstInterceptor = 8;
constexpr int firstHelicopter = 10;
constexpr int helicopterSlotCount = 2;
constexpr int helicopterStars = 3;
constexpr float interceptorLeaveRange = 750.0f; // m from the player
constexpr float helicopterLeaveRange = 530.0f;  // m
constexpr float lockRise = 0.8f;                // enemy lock per second in the lock geometry
constexpr float lockFall = 1.35f;               // per second out of it
constexpr float interceptorMissileSpeed = 236.0f;
constexpr float interceptorMissileTurn = 1.04f;
constexpr float interceptorReload = 5.2f;       // s
constexpr float lockAfterLaunch = 0.45f;

// A slot the AI flies: not a wreck and not the player's.
bool aiFlies(const Game& game, int slot) {
    return !game.aircraft[size_t(slot)].wrecked && slot != game.pilotedAircraft;
}

// Flies an active slot away from the player and parks it once out of range.
void leave(Aircraft& a, Vec3 player, float ahead, float climb, float speed, float range, float dt) {
    if (!a.active) return;
    const Vec3 away = normalizeOrForward(a.position - player);
    aiFlyToward(a, a.position + away * ahead + Vec3{0, climb, 0}, speed, dt);
    if (distance(a.position, player) > range) a.active = 0;
}

void scramble(SentinelBase& base, const Aircraft* flown, float dt) {
    if (flown && flown->type == militaryJetType && !flown->landed && base.scrambleTimer > 0) base.scrambled = 1;
    // The hunt's clock waits while the stolen jet still stands on the ground.
    if (base.scrambled || !flown) base.scrambleTimer = std::max(base.scrambleTimer - dt, 0.0f);
    base.interceptorCooldown = std::max(base.interceptorCooldown - dt, 0.0f);
    base.reloadTimer = std::max(base.reloadTimer - dt, 0.0f);
}

// Holds formation behind the player's jet; true while it has the player locked.
bool hunt(Game& game, int slot, const Aircraft& target, float dt) {
    SentinelBase& base = game.sentinelBase;
    Aircraft& a = game.aircraft[size_t(slot)];
    const float side = slot == firstInterceptor ? -1.0f : 1.0f;
    const float order = float(slot - firstInterceptor);
    const Vec3 d = normalizeOrForward(target.velocity);
    const Vec3 across{-d.z, 0, d.x};
    if (!a.active) {
        const Vec3 spawn = target.position - d * (245.0f + 80.0f * order) + across * (83.0f * side) + Vec3{0, 44, 0};
        placeAiAircraft(a, spawn, target.position - spawn, 98);
    }
    const float back = 89.0f + 18.0f * order;
    Vec3 station = target.position - d * back + across * (20.0f * side);
    station.y = std::max(groundHeight({station.x, station.y, station.z}) + 36.0f, target.position.y - back * d.y + 12.0f);
    aiFlyToward(a, station, clamp(length(target.velocity) + 12.0f, 65.0f, 178.0f), dt);

    const Vec3 toTarget = target.position - a.position;
    const float range = length(toTarget);
    const Vec3 nose = aircraftNose(a);
    if (range <= 42.0f || range >= 285.0f || dot(nose, normalizeOrForward(toTarget)) <= 0.91f ||
        std::fabs(target.roll) >= 0.92f || game.world.castSegment(target.position, a.position, 0.08f) <= 0.999f)
        return false;
    if (base.enemyLock >= 1.0f && base.interceptorCooldown <= 0 &&
        launchMissile(game, a.position + nose * 8.0f, normalizeOrForward(toTarget),
                      {SamTargetKind::PilotedAircraft, 0}, true, interceptorMissileSpeed, interceptorMissileTurn, 0)) {
        base.interceptorCooldown = interceptorReload;
        base.enemyLock = lockAfterLaunch;
    }
    return true;
}

void stepInterceptors(Game& game, const SecurityFocus& focus, float dt) {
    SentinelBase& base = game.sentinelBase;
    const bool hunting = base.scrambled && base.scrambleTimer > 0 && focus.aircraft && !focus.aircraft->landed;
    bool locked = false;
    for (int j = firstInterceptor; j < firstHelicopter; ++j) {
        if (!aiFlies(game, j)) continue;
        if (hunting)
            locked = hunt(game, j, *focus.aircraft, dt) || locked;
        else
            leave(game.aircraft[size_t(j)], focus.position, 318, 65, 140, interceptorLeaveRange, dt);
    }
    base.enemyLock = clamp(base.enemyLock + dt * (locked ? lockRise : -lockFall), 0.0f, 1.0f);
}

// Slot 10 follows the player off the island and over it during an alarm;
// slot 11 joins only over the island during an alarm.
void stepHelicopters(Game& game, const SecurityFocus& focus, float dt) {
    const SentinelBase& base = game.sentinelBase;
    const Vec3 p = focus.position;
    const float t = game.clock;
    for (int k = 0; k < helicopterSlotCount; ++k) {
        const int j = firstHelicopter + k;
        if (!aiFlies(game, j)) continue;
        Aircraft& a = game.aircraft[size_t(j)];
        const float n = k == 0 ? 1.0f : -1.0f;
        const bool wanted = k == 0 ? (!base.inRegion || base.alarmTimer > 0) : (base.inRegion && base.alarmTimer > 0);
        if (game.wanted.stars < helicopterStars || !wanted || game.down.kind == DownKind::Died) {
            leave(a, p, 190, 54, 47, helicopterLeaveRange, dt);
            continue;
        }
        // The second helicopter keeps higher, out of the first one's way.
        const float above = n < 0 ? 18.0f : 0.0f;
        if (!a.active) {
            const Vec3 spawn = p + Vec3{-180.0f * n, 81.0f + above, 210.0f * n};
            placeAiAircraft(a, spawn, p - spawn, 34);
        }
        const Vec3 orbit = p + Vec3{73.0f * n * std::cos(0.41f * t), 48.0f + (n < 0 ? 27.0f : 0.0f),
                                    73.0f * n * std::sin(0.41f * t)};
        aiFlyToward(a, orbit, clamp(0.5f * distance(orbit, a.position), 8.0f, 53.0f), dt);
    }
}

}

void placeAiAircraft(Aircraft& a, Vec3 position, Vec3 direction, float speed) {
    a.position = a.previousPosition = position;
    a.landed = 0;
    a.wrecked = 0;
    a.active = 1;
    a.leftWing = a.rightWing = 1;
    a.velocity = normalizeOrForward(direction) * speed;
    a.throttle = 0.9f;
    a.pitch = a.roll = a.previousPitch = 0;
    a.heading = a.previousHeading = std::atan2(a.velocity.x, -a.velocity.z);
}

void aiFlyToward(Aircraft& a, Vec3 target, float speed, float dt) {
    const Vec3 u = normalizeOrForward(target - a.position);
    const Vec3 v = normalizeOrForward(a.velocity);
    a.previousPosition = a.position;
    a.previousHeading = a.heading;
    a.previousPitch = a.pitch;
    a.previousRoll = a.roll;
    a.previousPropellerPhase = a.propellerPhase;
    const float e = std::remainder(std::atan2(u.x, -u.z) - a.heading, 2.0f * pi);
    a.heading += clamp(e, -1.35f * dt, 1.35f * dt);
    a.pitch += (std::asin(clamp(u.y, -0.68f, 0.68f)) - a.pitch) * std::min(2.8f * dt, 1.0f);
    a.roll += (clamp(e, -0.88f, 0.88f) - a.roll) * std::min(4.6f * dt, 1.0f);
    const float k = std::min(5.0f * dt, 1.0f);
    const Vec3 nose = aircraftNose(a);
    a.velocity = normalizeOrForward(nose * k + v * (1.0f - k)) * speed;
    a.position += a.velocity * dt;
    a.propellerPhase += 37.0f * dt;
}

void stepAirDefence(Game& game, const SecurityFocus& focus, float dt) {
    scramble(game.sentinelBase, focus.aircraft, dt);
    stepInterceptors(game, focus, dt);
    stepHelicopters(game, focus, dt);
}

}
