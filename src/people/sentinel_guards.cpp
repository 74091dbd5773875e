// The island's guard posts, one security scan at a time: a post near the
// player is manned by a guard pedestrian, who looks for the player, listens
// for noises, finds fallen comrades, and patrols, investigates or chases.
#include <algorithm>
#include <cmath>

#include "core/game.h"
#include "core/ground.h"
#include "people/people.h"
#include "people/sentinel_steps.h"

namespace dv {

namespace {

constexpr float eyeHeight = 1.6f;          // m above a guard's feet
constexpr float sightHeightRange = 4.0f;   // m between the player and a guard
constexpr float closeRange = 3.0f;         // m; this near, a guard notices whatever he faces
constexpr float sightHalfAngle = 0.62f;    // rad
constexpr float bodySightRange = 20.0f;    // m
constexpr float bodyCloseRange = 4.0f;     // m
constexpr float bodySightCosine = 0.65f;
constexpr float blockedHearing = 0.63f;    // share of the radius heard through a wall
constexpr float loudNoise = 20.0f;         // m; a louder noise raises the alarm
constexpr float investigateSeconds = 6.5f;
constexpr float careerAlarmSeconds = 36.0f;
constexpr float sightingAlarmSeconds = 14.0f; // outside career mode
constexpr float bodyAlarmSeconds = 30.0f;
constexpr float careerChaseSeconds = 9.0f;
constexpr float careerChaseRange = 78.0f;  // m
constexpr float chaseRange = 44.0f;        // m, outside career mode
constexpr float shootingRange = 27.0f;     // m
constexpr float closeInRadius = 12.0f;     // m from a seen player
constexpr float arrivalRadius = 2.0f;      // m from the alarm's position
constexpr float chaseSpeed = 3.7f;         // m/s
constexpr float investigateSpeed = 2.15f;  // m/s
constexpr float patrolSpeed = 1.8f;        // m/s
constexpr float searchRadius = 3.0f;       // m; nearer, the guard circles the point
constexpr float searchOffset = 2.8f;       // m
constexpr float aimHeight = 1.15f;         // m above the player's feet

struct Guard {
    int slot = pedestrianSlotCount;
    Pedestrian* ped = nullptr;
};

Guard findGuard(Game& game, int32_t serial) {
    if (serial == 0) return {};
    for (int i = 0; i < pedestrianSlotCount; ++i) {
        Pedestrian& p = game.pedestrians.slots[size_t(i)];
        if (p.active && p.serial == serial) return {i, &p};
    }
    return {};
}

// The ground a post stands on; probed from high up so that a pad or a deck
// under the post counts.
Vec3 postPoint(int post) {
    const GuardPost& g = guardPosts[size_t(post)];
    return {g.x, groundHeight({g.x, securityCeiling, g.z}), g.z};
}

bool postActive(const Game& game, Vec3 player, Vec3 post, int j) {
    return distance(player, post) <= guardPostRange &&
           (j < permanentGuardPosts || game.sentinelBase.alarmTimer > 0);
}

// A post the player is far from (or an alarm post once the alarm is over)
// sends its standing guard away and is free to be manned again. A lying guard
// stays where he fell, and so does the post's claim on him.
void standDown(Game& game, int j, const Guard& g) {
    SentinelBase& base = game.sentinelBase;
    if (g.ped && g.ped->down) return;
    if (g.ped) {
        game.pursuits[size_t(g.slot)] = OfficerPursuit{};
        despawnPed(game.pedestrians, g.slot);
    }
    base.guardSerials[size_t(j)] = 0;
    base.investigations[size_t(j)] = GuardInvestigation{};
}

Guard manPost(Game& game, int j, Vec3 q) {
    const float heading = (j % 2 != 0) ? -0.5f * pi : 0.5f * pi;
    const int slot = game.pedestrians.spawnAt(q, heading, {}, 0);
    if (slot >= pedestrianSlotCount) return {};
    Pedestrian& p = game.pedestrians.slots[size_t(slot)];
    game.pedestrians.setOfficer(slot, true);
    p.guard = 1;
    // Staggered so that the guards of neighbouring posts do not fire as one.
    game.pursuits[size_t(slot)].fireCooldown = float(j % 5) * 0.16f + 0.4f;
    game.sentinelBase.guardSerials[size_t(j)] = p.serial;
    return {slot, &p};
}

bool mayDetect(const Game& game, const SecurityScan& scan) {
    return game.sentinelBase.inRegion && !scan.focus.aircraft && game.down.kind == DownKind::NotDown &&
           (!scan.safe || game.sentinelBase.alarmTimer > 0);
}

bool seesPlayer(const Game& game, const SecurityScan& scan, const Pedestrian& g, Vec3 eye) {
    if (!mayDetect(game, scan) || disguiseAcceptedBy(game, g.serial)) return false;
    const Vec3 p = scan.focus.position;
    const Vec3 d = p - g.position;
    const float dh = std::sqrt(d.x * d.x + d.z * d.z);
    if (std::fabs(d.y) >= sightHeightRange || dh >= guardDetectionRadius(game)) return false;
    const Vec3 f = yawDirection(g.heading);
    if (dh >= closeRange && f.x * d.x + f.z * d.z <= std::cos(sightHalfAngle) * dh) return false;
    const Vec3 target = p + Vec3{0, 1.14f - 0.35f * scan.crouch, 0};
    return game.world.castSegment(eye, target, 0.02f) >= 0.999f;
}

void listen(Game& game, const SecurityScan& scan, int j, const Pedestrian& g, Vec3 eye) {
    SentinelBase& base = game.sentinelBase;
    if (!base.inRegion || base.noiseTimer <= 0) return;
    const float d = distance(g.position, base.noisePoint);
    if (d >= base.noiseRadius) return;
    if (!scan.career) {
        raiseBaseAlarm(game, base.noisePoint, sightingAlarmSeconds);
        return;
    }
    const bool blocked = game.world.castSegment(eye, base.noisePoint, 0.025f) < 0.999f;
    if (d >= base.noiseRadius * (blocked ? blockedHearing : 1.0f)) return;
    if (base.noiseRadius > loudNoise) {
        raiseBaseAlarm(game, base.noisePoint, careerAlarmSeconds);
        return;
    }
    base.investigations[size_t(j)] = {base.noisePoint, game.clock + investigateSeconds};
    base.investigateUntil = game.clock + investigateSeconds;
}

// The first fallen guard this guard notices raises the alarm; each body is
// found only once.
void lookForBodies(Game& game, const SecurityScan& scan, const Pedestrian& g, Vec3 eye) {
    if (!scan.career || !game.sentinelBase.inRegion || game.sentinelBase.alarmTimer > 0) return;
    const Vec3 f = yawDirection(g.heading);
    for (int i = 0; i < pedestrianSlotCount; ++i) {
        std::optional<RagdollBody>& slot = game.pedRagdolls[size_t(i)];
        if (!slot || slot->discovered || !game.pedestrians.slots[size_t(i)].guard) continue;
        const Vec3 b = pelvisPosition(slot->ragdoll);
        const float l = distance(b, eye);
        if (l > bodySightRange) continue;
        if (l > bodyCloseRange && dot(f, b - eye) < bodySightCosine * l) continue;
        if (game.world.castSegment(eye, b, 0.03f) < 0.999f) continue;
        slot->discovered = 1;
        raiseBaseAlarm(game, b, bodyAlarmSeconds);
        return;
    }
}

float horizontalDistance(Vec3 a, Vec3 b) { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z)); }

void moveGuard(Game& game, const SecurityScan& scan, int j, const Guard& g, Vec3 post, bool saw) {
    SentinelBase& base = game.sentinelBase;
    OfficerPursuit& pursuit = game.pursuits[size_t(g.slot)];
    const Vec3 player = scan.focus.position;
    const float d3 = distance(player, g.ped->position);
    const bool chasing = base.inRegion && base.alarmTimer > 0 && !scan.focus.aircraft &&
                         game.down.kind == DownKind::NotDown &&
                         d3 < (scan.career ? careerChaseRange : chaseRange) && base.chaseUntil > game.clock;
    const bool closeSighting = saw && d3 < shootingRange;
    if (chasing) {
        const Transform* t = game.playerTransform();
        const Vec3 playerAt = t ? t->position : player;
        const Vec3 goal = closeSighting ? playerAt : base.alarmPosition;
        const float arrival = closeSighting ? closeInRadius : arrivalRadius;
        pursuit.alert = closeSighting ? 1.0f : 0.0f;
        game.pedestrians.setGoal(g.slot, goal, distance(g.ped->position, goal) > arrival ? chaseSpeed : 0.0f);
        pursuit.fireCooldown = std::max(pursuit.fireCooldown - scanInterval, 0.0f);
        if (closeSighting && pursuit.fireCooldown <= 0)
            officerShootsAtPlayer(game, g.slot, playerAt + Vec3{0, aimHeight, 0}, scan.speed);
        return;
    }
    pursuit.alert = 0;
    const GuardInvestigation& look = base.investigations[size_t(j)];
    const float t = game.clock;
    if (t < look.until) {
        // The point itself may be raised (a muzzle): only the ground distance counts.
        Vec3 goal = look.point;
        if (horizontalDistance(g.ped->position, look.point) <= searchRadius)
            goal = look.point + yawDirection(float(j) + 1.9f * t) * searchOffset;
        game.pedestrians.setGoal(g.slot, goal, investigateSpeed);
        return;
    }
    const Vec3 beat{post.x + 5.5f * std::sin(float(j) + 0.17f * t), post.y, post.z + 4.0f * std::cos(float(j) + 0.17f * t)};
    game.pedestrians.setGoal(g.slot, beat, patrolSpeed);
}

}

void stepGuardPost(Game& game, SecurityScan& scan, int j) {
    SentinelBase& base = game.sentinelBase;
    const Vec3 q = postPoint(j);
    Guard g = findGuard(game, base.guardSerials[size_t(j)]);
    if (!postActive(game, scan.focus.position, q, j)) {
        standDown(game, j, g);
        return;
    }
    if (!g.ped) {
        // A lost guard (killed and removed, or his slot taken) leaves the
        // post empty until the player has been away from it.
        if (base.guardSerials[size_t(j)] != 0) return;
        g = manPost(game, j, q);
        if (!g.ped) return;
    }
    if (g.ped->dead || g.ped->down) return;

    const Vec3 eye = g.ped->position + Vec3{0, eyeHeight, 0};
    const bool saw = seesPlayer(game, scan, *g.ped, eye);
    listen(game, scan, j, *g.ped, eye);
    lookForBodies(game, scan, *g.ped, eye);
    if (saw) {
        scan.anySaw = true;
        const Transform* t = game.playerTransform();
        const Vec3 playerAt = t ? t->position : scan.focus.position;
        if (scan.career) {
            // In career mode the alarm comes from the suspicion, after all posts.
            base.alarmPosition = playerAt;
            base.chaseUntil = game.clock + careerChaseSeconds;
        } else {
            raiseBaseAlarm(game, playerAt, sightingAlarmSeconds);
        }
    }
    moveGuard(game, scan, j, g, q, saw);
}

}
