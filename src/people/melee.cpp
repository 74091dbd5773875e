// The player's punch and shove, the per-tick combat timers, and being dragged
// out of a car.
#include <cmath>

#include "core/game.h"
#include "core/ground.h"
#include "people/combat_steps.h"
#include "people/people.h"
#include "people/police_local.h"
#include "vehicles/vehicle.h"

namespace dv {

namespace {

// A target must be within maxDistance horizontally, and the dot of the player's forward with the
// unit direction to it must be at least minFacing.
struct Reach {
    float maxDistance;
    float minFacing;
    float sightHeight; // m above both feet
};
// A facing of 0.42 allows targets up to about 65° off forward; the shove reaches farther and
// wider, at 70°.
constexpr Reach punchReach{1.45f, 0.42f, 1.3f};
constexpr Reach shoveReach{1.75f, 0.34f, 1.1f};

constexpr float punchDamage = 17.0f;
constexpr float superPunchDamage = 85.0f;
// A punched pedestrian stays on its feet while this much health would be left.
constexpr float flinchHealth = 36.0f;

// Both helpers dereference without a check and assume the player's entity exists.
Character& player(Game& game) { return *game.entities.character(game.entities.playerCharacterId); }
Transform& playerBody(Game& game) { return *game.entities.transform(game.entities.playerCharacterId); }

// Returns the best reachable pedestrian slot, or -1 when the player cannot strike or nobody
// qualifies.
int findTarget(const Game& game, const Reach& reach) {
    const Character& c = *game.entities.character(game.entities.playerCharacterId);
    if (c.inVehicle || game.playerRagdoll || game.climb.climbing || c.swimming) return -1;
    const Transform& t = *game.entities.transform(game.entities.playerCharacterId);
    const Vec3 forward = headingForward(t.heading);
    const Vec3 eye{0, reach.sightHeight, 0};
    int best = -1;
    float bestScore = 0;
    for (int i = 0; i < pedestrianSlotCount; ++i) {
        const Pedestrian& p = game.pedestrians.slots[size_t(i)];
        // Pedestrians lying, riding or holding a body cannot be targeted.
        if (!p.active || p.down || p.riding || game.pedRagdolls[size_t(i)]) continue;
        // The feet may differ by at most 0.9 m in height.
        if (std::abs(p.position.y - t.position.y) > 0.9f) continue;
        const Vec3 offset{p.position.x - t.position.x, 0, p.position.z - t.position.z};
        const float d = length(offset);
        // Pedestrians closer than 5 cm are skipped, so the division below never uses a near-zero
        // length.
        if (d < 0.05f || d > reach.maxDistance) continue;
        const float facing = dot(offset / d, forward);
        if (facing < reach.minFacing) continue;
        // The sight line runs between points at sightHeight above both sets of feet and must be
        // clear.
        if (game.world.castSegment(t.position + eye, p.position + eye, 0.05f) < 0.999f) continue;
        // Lower scores win. A pedestrian at 1.0 m dead ahead scores 0.4, one at 0.8 m with facing
        // 0.5 scores 0.5, and the first is chosen. On a tie the earlier slot is kept.
        const float score = d - 0.6f * facing;
        if (best < 0 || score < bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

// The horizontal direction from the player to the pedestrian, which the
// player turns to face; the player's own facing when they stand on one spot.
Vec3 turnToward(Game& game, const Pedestrian& p) {
    Transform& t = playerBody(game);
    const Vec3 u = horizontalUnit(t.position, p.position, headingForward(t.heading));
    // With this atan2 form, a direction of −z gives heading 0.
    t.heading = std::atan2(u.x, -u.z);
    return u;
}

}

// A pursuit that is already running is left as it is.
void pursueAttacker(Game& game, int slot) {
    if (game.pursuits[size_t(slot)].state == PursuitState::None) startOfficerPursuit(game, slot);
}

Vec3 horizontalUnit(Vec3 from, Vec3 to, Vec3 fallback) {
    const Vec3 u{to.x - from.x, 0, to.z - from.z};
    const float d = length(u);
    // Points within 1 cm horizontally give the fallback instead of dividing by a near-zero length.
    return d < 0.01f ? fallback : u / d;
}

int findPunchTarget(const Game& game) { return findTarget(game, punchReach); }
int findShoveTarget(const Game& game) { return findTarget(game, shoveReach); }

// Only the slot range is checked here; whether the target is reachable is left to findPunchTarget.
void punchPedestrian(Game& game, int slot) {
    if (slot < 0 || slot >= pedestrianSlotCount) return;
    Pedestrian& p = game.pedestrians.slots[size_t(slot)];
    Character& c = player(game);
    const Vec3 u = turnToward(game, p);
    c.leanRate += 1.6f;
    game.counters.add(Counter::playerPunches);
    const bool super = game.powerUps.superdimension > 0.0f;
    registerMeleeHit(game, p.position + Vec3{0, 1.45f, 0}, super ? 1.0f : 0.42f);

    const bool officer = p.officer != 0;
    // Every punch reports a crime before any damage is applied.
    reportCrime(game, officer ? CrimeKind::OfficerAssaulted : CrimeKind::PedestrianAssaulted, p.position,
                pedestrianSlotCount);
    if (officer) {
        game.counters.add(Counter::officerAssaults);
        pursueAttacker(game, slot);
    }
    const float healthBefore = p.health;
    const bool killed = damagePedestrian(game, slot, super ? superPunchDamage : punchDamage);
    if (killed && officer) game.counters.add(Counter::officersKilled);
    // For an ordinary punch that kills, the body damagePedestrian made is kept. A super punch that
    // kills goes on to relaunch that body harder.
    if (killed && !super) return;
    if (!super) {
        game.pedestrians.alarmNear(p.position, 0.32f);
        // With 100 health, 83 would remain, above 36, so the pedestrian stays up in an attack
        // pose. With 50 health only 33 would remain, and the pedestrian is knocked down.
        if (healthBefore - punchDamage > flinchHealth) {
            game.pedestrians.setAttackPose(slot, 0.0f);
            // Officers never take revenge; they start a pursuit instead.
            if (!officer) provokeRevenge(game, slot, false);
            return;
        }
    } else {
        game.pedestrians.alarmNear(p.position, 0.85f);
    }

    std::optional<RagdollBody>& held = game.pedRagdolls[size_t(slot)];
    // Reuses the body a fatal super punch has just created; otherwise creates one.
    RagdollBody& body = held ? *held : emplaceRagdollBody(held);
    body.heading = p.heading;
    const float height = super ? 1.14f : 1.55f;
    const Vec3 impulse = super ? u * 29.0f + Vec3{0, 16, 0} : u * 3.6f + Vec3{0, 0.9f, 0} + c.velocity * 0.35f;
    const Vec3 velocity = super ? u * 14.0f + Vec3{0, 7, 0} : p.velocity;
    launchRagdoll(body.ragdoll, p.position, p.heading, velocity, impulse, p.position + Vec3{0, height, 0} - u * 0.1f,
                  super ? 1.0f : 0.2f, 0.0f);
    // A super punch that kills returns before the knock-down counters.
    if (killed) return;
    game.pedestrians.knockDown(slot);
    game.counters.add(Counter::punchKnockDowns);
    if (officer) {
        game.counters.add(Counter::officersKnockedDown);
    } else {
        provokeRevenge(game, slot, false);
    }
}

// A shove always knocks the target down; it has no flinch threshold like the punch. The slot range
// is the only check made here.
void shovePedestrian(Game& game, int slot) {
    if (slot < 0 || slot >= pedestrianSlotCount) return;
    Pedestrian& p = game.pedestrians.slots[size_t(slot)];
    Character& c = player(game);
    const Vec3 u = turnToward(game, p);
    c.leanRate += 2.4f;
    std::optional<RagdollBody>& held = game.pedRagdolls[size_t(slot)];
    RagdollBody& body = held ? *held : emplaceRagdollBody(held);
    body.heading = p.heading;
    launchRagdoll(body.ragdoll, p.position, p.heading, p.velocity, u * 5.4f + Vec3{0, 1.25f, 0} + c.velocity * 0.45f,
                  p.position + Vec3{0, 1.22f, 0} - u * 0.14f, 0.22f, 0.0f);
    game.pedestrians.knockDown(slot);
    game.pedestrians.alarmNear(p.position, 0.3f);
    game.counters.add(Counter::playerShoves);
    registerMeleeHit(game, p.position + Vec3{0, 1.2f, 0}, 0.32f);
    // The light damage comes after the launch, so a fatal shove keeps this body and marks it dead.
    damagePedestrian(game, slot, 6.0f);
    const bool officer = p.officer != 0;
    if (!officer) provokeRevenge(game, slot, false);
    reportCrime(game, officer ? CrimeKind::OfficerAssaulted : CrimeKind::PedestrianAssaulted, p.position,
                pedestrianSlotCount);
}

void tickCombatTimers(Game& game, float dt) {
    // Each recorded shot's event ages every tick; events are overwritten in ring order, never
    // removed.
    for (CombatEvent& e : game.combatEvents) e.age += dt;
    CombatState& combat = game.combat;
    combat.playerPoseTimer = std::max(combat.playerPoseTimer - dt, 0.0f);
    // The pose resets once its timer has run out.
    if (combat.playerPoseTimer <= 0.0f) combat.playerPose = 0;
    combat.officerAssaultTimer = std::max(combat.officerAssaultTimer - dt, 0.0f);
    for (float& s : game.pedStagger) s = std::max(s - dt, 0.0f);
    Character& c = player(game);
    // surrender.handsUp only keeps the hands rising once the blend has already started. The hands
    // rise fully in 0.25 s and drop in about 0.33 s.
    if (combat.surrendered || (c.handsUpBlend > 0.0f && game.surrender.handsUp)) {
        c.handsUpBlend = std::min(c.handsUpBlend + 4.0f * dt, 1.0f);
    } else {
        c.handsUpBlend = std::max(c.handsUpBlend - 3.0f * dt, 0.0f);
    }
    // A punch phase of 1.0 winds down to zero in 0.3 s.
    c.punchPhase = std::max(c.punchPhase - dt / 0.3f, 0.0f);
    c.punchCooldown = std::max(c.punchCooldown - dt, 0.0f);
    c.hitStagger = std::max(c.hitStagger - dt, 0.0f);
}

void pullPlayerOutOfCar(Game& game) {
    EntityStore& e = game.entities;
    const Transform& car = *e.transform(e.playerVehicleId);
    const Vehicle& v = *e.vehicle(e.playerVehicleId);
    const Vec3 forward = headingForward(car.heading), right = headingRight(car.heading);
    // The exit spot is beside the car's left side, 0.22 m clear of its half width and shifted back
    // by the cabin offset.
    Vec3 spot = car.position - right * (halfWidth(v.type) + 0.22f) - forward * cabinOffset(vehicleType(v.type), v.type);
    // The spot is snapped to the ground before the body is placed there.
    spot.y = groundHeight(spot);

    Character& c = player(game);
    c.inVehicle = 0;
    c.velocity = {};
    c.verticalSpeed = 0;
    c.airTime = 0;
    RagdollBody& body = emplacePlayerRagdoll(game, car.heading);
    // The body inherits the car's velocity and is thrown mostly leftward (4.4) and up (1.7).
    launchRagdoll(body.ragdoll, spot, car.heading, vehicleVelocityVector(car, v),
                  forward * 0.4f - right * 4.4f + Vec3{0, 1.7f, 0}, spot + right * 0.18f + Vec3{0, 1.32f, 0}, 0.24f,
                  0.0f);
    Transform& t = playerBody(game);
    // The transform follows the ragdoll's pelvis, and its heading matches the car so the player
    // does not turn on the first frame.
    t.position = t.previousPosition = pelvisPosition(body.ragdoll);
    t.heading = t.previousHeading = car.heading;
    game.pedestrians.alarmNear(car.position, 0.38f);
    registerMeleeHit(game, spot + Vec3{0, 1, 0}, 0.42f);
}

}
