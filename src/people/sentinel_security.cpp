// Sentinel Island's ground security: the searchlights, the guard posts (in
// sentinel_guards.cpp), the base alarm with its stars, the worn uniform and,
// in career mode, the island's suspicion. The air defence follows each tick.
#include <algorithm>
#include <cmath>

#include "core/game.h"
#include "core/geography.h"
#include "people/people.h"
#include "people/sentinel_steps.h"

namespace dv {

namespace {

constexpr float searchlightRange = 43.0f;      // m, horizontal
constexpr float searchlightHalfAngle = 0.49f;  // rad
constexpr float searchlightCeiling = 9.0f;     // m; above it the beams pass under the player
constexpr float searchlightRise = 0.22f;       // alert per scan while lit
constexpr float searchlightFall = 0.28f;       // alert per scan while dark
constexpr float litPointHeight = 0.9f;         // m above the feet
constexpr float careerAlarmSeconds = 36.0f;
constexpr float searchlightAlarmSeconds = 18.0f; // outside career mode
constexpr float chaseSeconds = 10.0f;
constexpr float conspicuousSpeed = 4.1f;       // m/s on foot
constexpr float crouchedBlend = 0.55f;
constexpr float crouchedRadius = 25.92f;       // m
constexpr float standingRadius = 36.0f;        // m
constexpr float suspicionFall = 0.22f;         // per scan unseen
constexpr int careerAlarmStars = 3;
constexpr int alarmStars = 2;

// Suspicion per scan in sight, by uniform worn and uniform seen through.
constexpr float suspicionRise[2][2] = {
    {0.102f, 0.167f}, // no uniform: unremarkable, carrying cargo
    {0.06f, 0.096f},  // in uniform
};

// The career's safe zone around the island's harbour offices.
bool inCareerSafeZone(Vec3 p) {
    return (p.x >= 748 && p.x < 1119 && p.z >= 1628 && p.z < 1802) ||
           (p.x >= 501 && p.x <= 1122 && p.z >= 1643 && p.z <= 1693);
}

bool playerDown(const Game& game) { return game.down.kind != DownKind::NotDown; }

const Character* playerCharacter(const Game& game) { return game.entities.character(game.entities.playerCharacterId); }

// The player's own speed gives the uniform away on foot; in a vehicle it does not.
bool movesConspicuously(const Game& game) {
    const Character* c = playerCharacter(game);
    return c && !c->inVehicle && length(c->velocity) > conspicuousSpeed;
}

bool conspicuous(const Game& game) {
    return game.sequence.carryingCargo || game.aiming || movesConspicuously(game);
}

bool searchlightSees(const Game& game, int index, Vec3 target) {
    const Searchlight& light = searchlights[size_t(index)];
    const float dx = target.x - light.x;
    const float dz = target.z - light.z;
    const float d = std::sqrt(dx * dx + dz * dz);
    if (d > searchlightRange) return false;
    const Vec3 f = yawDirection(searchlightYaw(index, game.clock));
    if (f.x * dx + f.z * dz < std::cos(searchlightHalfAngle) * d) return false;
    return game.world.castSegment({light.x, light.height, light.z}, target, 0.03f) >= 0.999f;
}

void sweepSearchlights(Game& game, const SecurityScan& scan) {
    SentinelBase& base = game.sentinelBase;
    const Vec3 p = scan.focus.position;
    const bool test = base.inRegion && !scan.focus.aircraft && !playerDown(game) && !game.career.camerasDisabled &&
                      !scan.safe && !scan.disguised && p.y < searchlightCeiling;
    bool lit = false;
    for (int i = 0; test && !lit && i < int(searchlights.size()); ++i)
        lit = searchlightSees(game, i, p + Vec3{0, litPointHeight, 0});
    base.searchlightAlert = clamp(base.searchlightAlert + (lit ? searchlightRise : -searchlightFall), 0.0f, 1.0f);
    // A full alert keeps the alarm going for as long as the player stays lit.
    if (base.searchlightAlert >= 1.0f)
        raiseBaseAlarm(game, p, scan.career ? careerAlarmSeconds : searchlightAlarmSeconds);
}

void updateSuspicion(Game& game, const SecurityScan& scan) {
    SentinelBase& base = game.sentinelBase;
    float& suspicion = game.sequence.guardSuspicion;
    const float rise = suspicionRise[game.sequence.uniformOn ? 1 : 0][game.sequence.carryingCargo ? 1 : 0];
    suspicion = clamp(suspicion + (scan.anySaw ? rise : -suspicionFall), 0.0f, 1.0f);
    if (suspicion < 1.0f) return;
    if (base.alarmTimer <= 0 && game.wanted.stars < careerAlarmStars) setWantedLevel(game, careerAlarmStars);
    base.alarmTimer = std::max(base.alarmTimer, careerAlarmSeconds);
    base.alarmPosition = scan.focus.position;
    base.chaseUntil = game.clock + chaseSeconds;
}

void runScan(Game& game, const SecurityFocus& focus) {
    SecurityScan scan;
    scan.focus = focus;
    scan.character = playerCharacter(game);
    scan.career = game.career.enabled != 0;
    scan.onFoot = !game.isPlayerInVehicle();
    scan.safe = scan.career && inCareerSafeZone(focus.position);
    scan.disguised = scan.career && game.sequence.uniformOn && !conspicuous(game);
    if (scan.character) {
        scan.crouch = scan.character->crouch;
        scan.speed = length(scan.character->velocity);
    }
    sweepSearchlights(game, scan);
    for (int j = 0; j < guardPostCount; ++j) stepGuardPost(game, scan, j);
    if (scan.career) updateSuspicion(game, scan);
}

}

bool inSecurityRegion(Vec3 p) { return onSentinelIsland(p.x, p.z) && p.y < securityCeiling; }

SecurityFocus securityFocus(Game& game) {
    SecurityFocus focus;
    if (game.pilotedAircraft >= 0 && game.pilotedAircraft < aircraftCount) {
        focus.aircraft = &game.aircraft[size_t(game.pilotedAircraft)];
        focus.position = focus.aircraft->position;
    } else if (const Transform* t = game.playerTransform()) {
        focus.position = t->position;
    }
    return focus;
}

void raiseBaseAlarm(Game& game, Vec3 position, float duration) {
    SentinelBase& base = game.sentinelBase;
    // Only the start of an alarm calls for the police.
    if (base.alarmTimer <= 0) {
        const int stars = game.career.enabled ? careerAlarmStars : alarmStars;
        if (game.wanted.stars < stars) setWantedLevel(game, stars);
    }
    base.alarmTimer = std::max(base.alarmTimer, duration);
    base.alarmPosition = position;
    base.chaseUntil = game.clock + chaseSeconds;
}

bool disguiseHolds(const Game& game) {
    return game.career.enabled && game.sequence.uniformOn && !game.sequence.carryingCargo && !game.aiming &&
           game.sentinelBase.alarmTimer <= 0 && !movesConspicuously(game);
}

bool disguiseAcceptedBy(const Game& game, int32_t serial) {
    if (serial == 0 || !disguiseHolds(game)) return false;
    const SentinelBase& base = game.sentinelBase;
    for (int k = 0; k < permanentGuardPosts; ++k) {
        if (base.guardSerials[size_t(k)] != serial) continue;
        // Every fourth post, from post 1, has a guard who knows every face;
        // an investigating guard looks too closely to be fooled.
        return k % 4 != 1 && game.clock >= base.investigations[size_t(k)].until;
    }
    return false;
}

float guardDetectionRadius(const Game& game) {
    const Character* c = playerCharacter(game);
    const bool crouching = c && !c->inVehicle && c->crouch > crouchedBlend;
    return crouching && game.sentinelBase.alarmTimer <= 0 ? crouchedRadius : standingRadius;
}

void updateSentinelBase(Game& game, const ControlInput& input, float dt) {
    SentinelBase& base = game.sentinelBase;
    const SecurityFocus focus = securityFocus(game);
    base.inRegion = inSecurityRegion(focus.position) ? 1 : 0;
    base.alarmTimer = std::max(base.alarmTimer - dt, 0.0f);
    base.scanTimer -= dt;
    base.noiseTimer = std::max(base.noiseTimer - dt, 0.0f);
    if (base.scanTimer <= 0) {
        // Set, not added: a long tick does not queue up scans.
        base.scanTimer = scanInterval;
        runScan(game, focus);
    }
    stepAirDefence(game, focus, dt);
    stepVehicleWeapons(game, focus, input, dt);
    stepProjectiles(game, dt);
}

}
