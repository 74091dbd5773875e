// The player's health and the one sequence that follows death or arrest: the
// fade, the respawn at a clinic, the hospital or the police station, and the
// clean slate after it. Also the damage of falls and hard landings.
#include <cmath>
#include <numbers>

#include "core/game.h"
#include "core/geography.h"
#include "core/ground.h"
#include "people/people.h"

namespace dv {

namespace {

constexpr float normalMaxHealth = 150.0f;
constexpr float superdimensionMaxHealth = 450.0f;
constexpr float regenerationCap = 90.0f;
constexpr float regenerationRate = 1.2f; // health per second
constexpr float diedRespawnTime = 4.2f;  // s into the sequence
constexpr float arrestedRespawnTime = 2.0f;
constexpr float fadeInTime = 1.2f;       // s after the respawn
constexpr float afterMessageTime = 2.6f;
constexpr float fallDamageSpeed = 8.5f;  // m/s
constexpr float deadlyFallSpeed = 21.0f;
constexpr int playerBodyIndex = pedestrianSlotCount;
// Indices at or above 96 (pedestrianSlotCount) name the player's body rather than a pedestrian
// slot, as applyRagdollImpactDamage's isPlayer test assumes.
constexpr float tickRounding = 1e-4f;

struct RespawnPoint {
    Vec3 position;
    float heading;
};
constexpr float halfPi = 0.5f * std::numbers::pi_v<float>;
constexpr RespawnPoint amberPortClinic{{-999.0f, 0.14f, 1332.0f}, -halfPi};
constexpr RespawnPoint downtownHospital{{-10.05f, 0.14f, 36.0f}, halfPi};
constexpr RespawnPoint policeStation{{-10.05f, 0.14f, -27.0f}, halfPi};
// Within 220 m of the Amber Port district a death respawns at its clinic; farther away, at the
// downtown hospital.
constexpr float clinicReach = 220.0f; // m from the Amber Port district

Character& player(Game& game) { return *game.entities.character(game.entities.playerCharacterId); }

// Ends every officer's pursuit with the officers' chase goals.
void clearPursuits(Game& game) {
    // Only slots with a running pursuit have their chase goal ended, but every slot's pursuit
    // record is reset to its defaults.
    for (int i = 0; i < pedestrianSlotCount; ++i) {
        OfficerPursuit& p = game.pursuits[size_t(i)];
        if (p.state != PursuitState::None) endPedChase(game.pedestrians, i);
        p = OfficerPursuit{};
    }
}

void stopClimbing(Game& game) {
    game.climb.climbing = 0;
    game.roofRide.ridingRoof = 0;
}

// Without a player transform the position counts as the origin, so the distance test decides from
// there.
RespawnPoint deathRespawnPoint(const Game& game) {
    const Transform* t = game.playerTransform();
    const Vec3 p = t ? t->position : Vec3{};
    return amberPortDistance(p.x, p.z) < clinicReach ? amberPortClinic : downtownHospital;
}

// The moment of the respawn, a little early: sums of 1/120 s ticks drift
// from the exact moment by their rounding.
float respawnMoment(DownKind kind) {
    // For a death the moment is 4.2 - 0.0001 = 4.1999 s, so a sum of 1/120 s steps that lands just
    // under 4.2 by rounding still triggers the respawn in the intended tick.
    return (kind == DownKind::Died ? diedRespawnTime : arrestedRespawnTime) - tickRounding;
}

}

// True in exactly one tick per sequence, the one whose time crosses the moment: died, before
// 4.1917, after 4.2000, moment 4.1999, so true. NotDown never respawns.
bool respawnDue(DownKind kind, float before, float after) {
    if (kind == DownKind::NotDown) return false;
    const float moment = respawnMoment(kind);
    return before < moment && after >= moment;
}

float playerMaxHealth(const Game& game) {
    return game.powerUps.superdimension > 0 ? superdimensionMaxHealth : normalMaxHealth;
}

void damagePlayer(Game& game, float amount, Vec3 source, bool light) {
    (void)source;
    // The negated test also rejects a NaN amount; once dead, further damage is ignored.
    if (game.down.kind == DownKind::Died || !(amount > 0.0f)) return;
    // Iron skin keeps 30%: a 40 point hit becomes 12.
    if (game.powerUps.ironSkin > 0.0f) amount *= 0.3f;
    Character& c = player(game);
    c.health = std::max(c.health - amount, 0.0f);
    // A light hit only keeps the flash at 0.18 or more; a heavy 30 point hit adds 0.35 + 0.5 =
    // 0.85, capped at 1.
    c.hurtFlash = light ? std::max(c.hurtFlash, 0.18f) : std::min(c.hurtFlash + 0.35f + amount / 60.0f, 1.0f);
    if (c.health <= 0.0f) killPlayer(game);
}

void killPlayer(Game& game) {
    // Repeated calls during one death do nothing, so the death counter rises once.
    if (game.down.kind == DownKind::Died) return;
    Character& c = player(game);
    c.health = 0;
    c.surrenderBlend = 0;
    c.punchPhase = 0;
    c.shovePhase = 0;
    game.counters.add(Counter::playerDeaths);
    // The sequence starts at time 0; updateDownSequence advances it to the respawn.
    game.down = DownState{DownKind::Died, 0.0f, 0.0f, DownKind::Died};
    SurrenderState& s = game.surrender;
    s.handsUp = 0;
    s.struggleCount = 0;
    s.arrestProgress = 0;
    s.breakFreeTimer = 0;
    stopClimbing(game);
    // Only a player on foot becomes a ragdoll; one already thrown is reused rather than replaced.
    if (!c.inVehicle) {
        Transform& t = *game.entities.transform(game.entities.playerCharacterId);
        if (!game.playerRagdoll) {
            RagdollBody& body = emplacePlayerRagdoll(game, t.heading);
            launchRagdoll(body.ragdoll, t.position, t.heading, c.velocity,
                          headingForward(t.heading) * -1.1f + Vec3{0, 0.4f, 0}, t.position + Vec3{0, 1.3f, 0}, 0.18f,
                          0.0f);
        }
        // Marking the body dead stops applyFallDamage and the deceleration damage from hurting it
        // further.
        game.playerRagdoll->dead = 1;
        c.velocity = {};
        c.verticalSpeed = 0;
    }
    clearPursuits(game);
}

void respawnPlayer(Game& game, Vec3 position, float heading) {
    resetPlayerAirborne(game);
    game.pilotedAircraft = -1;
    game.playerRagdoll.reset();
    stopClimbing(game);
    player(game) = Character{};
    Transform& t = *game.entities.transform(game.entities.playerCharacterId);
    // Previous and current pose are set equal so the respawn is not drawn as a sweep from the old
    // spot; y is snapped to the ground.
    t.position = t.previousPosition = {position.x, groundHeight(position), position.z};
    t.heading = t.previousHeading = heading;

    game.surrender = SurrenderState{};
    CombatState& combat = game.combat;
    combat.surrendered = 0;
    combat.releasedControlsTime = 0;
    combat.gunpointTime = 0;
    combat.playerPose = 0;
    combat.playerPoseTimer = 0;

    clearPursuits(game);
    for (int i = 0; i < pedestrianSlotCount; ++i) {
        RevengeEncounter& e = game.encounters[size_t(i)];
        // A thief already driving off with the car keeps it.
        if (e.state == RevengeState::None || e.state == RevengeState::Driving) continue;
        e = RevengeEncounter{};
        endPedChase(game.pedestrians, i);
    }

    WantedState& w = game.wanted;
    w.stars = 0;
    w.heat = 0;
    w.lostTimer = 0;
    w.bustTimer = 0;
    w.holdTimer = 0;
    w.crimeCooldowns.fill(0.0f);
    // Active units are sent away rather than deactivated at once.
    for (PoliceUnit& u : game.policeUnits)
        if (u.active) u.state = PoliceState::Leave;
}

void updateDownSequence(Game& game, float dt) {
    Character& c = player(game);
    DownState& down = game.down;
    // The hurt flash and the after-message timer run down every tick, down or not.
    c.hurtFlash = std::max(c.hurtFlash - 1.6f * dt, 0.0f);
    down.afterTimer = std::max(down.afterTimer - dt, 0.0f);
    if (down.kind == DownKind::NotDown) return;
    const float before = down.time;
    down.time += dt;
    if (respawnDue(down.kind, before, down.time)) {
        if (down.kind == DownKind::Died) {
            const RespawnPoint r = deathRespawnPoint(game);
            respawnPlayer(game, r.position, r.heading);
        } else {
            respawnPlayer(game, policeStation.position, policeStation.heading);
            // One arrest, one count: the report, the HUD and the career read this slot.
            game.counters.add(Counter::arrests);
            game.wanted.arrested = true;
            game.wanted.bannerTimer = 4.0f;
        }
    }
    // The sequence ends 1.2 s after the respawn (about 5.4 s for a death, 3.2 s for an arrest),
    // once the fade-in has finished, leaving the 2.6 s message timer.
    if (down.time >= respawnMoment(down.kind) + fadeInTime) {
        down.kind = DownKind::NotDown;
        down.time = 0;
        down.afterTimer = afterMessageTime;
    }
}

float downFadeAlpha(const Game& game) {
    const float t = game.down.time;
    switch (game.down.kind) {
    case DownKind::Died:
        // Death fades in with a smoothstep: at 1.8 s, b = 0.5 gives 0.5. It stays black from 3.6 s
        // to the respawn, then clears over 1.2 s.
        if (t < 3.6f) {
            const float b = t / 3.6f;
            return b * b * (3.0f - 2.0f * b);
        }
        if (t < diedRespawnTime) return 1.0f;
        return clamp(1.0f - (t - diedRespawnTime) / fadeInTime, 0.0f, 1.0f);
    case DownKind::Arrested:
        // An arrest fades linearly over 1.4 s instead.
        if (t < 1.4f) return t / 1.4f;
        if (t < arrestedRespawnTime) return 1.0f;
        return clamp(1.0f - (t - arrestedRespawnTime) / fadeInTime, 0.0f, 1.0f);
    default: return 0.0f;
    }
}

void updatePlayerStatus(Game& game, float dt) {
    updateDownSequence(game, dt);
    if (game.down.kind != DownKind::NotDown) return;
    Character& c = player(game);
    // Regeneration runs only up to 90, below the 150 cap, and only while unhurt and not thrown;
    // from 0 it would take 75 s at 1.2 per second.
    if (c.health > 0.0f && c.health < regenerationCap && c.hurtFlash <= 0.0f && c.hurtTimer < 0.02f &&
        !game.playerRagdoll)
        c.health = std::min(c.health + regenerationRate * dt, regenerationCap);
}

void applyFallDamage(Game& game, float impactSpeed) {
    if (!game.playerRagdoll) return;
    RagdollBody& body = *game.playerRagdoll;
    // Fall damage applies once per body and only from 8.5 m/s up.
    if (body.fallDamageDone || body.dead || !(impactSpeed >= fallDamageSpeed)) return;
    body.fallDamageDone = 1;
    // Rainbow still marks the fall as handled, so the landing cannot hurt later in the same throw.
    if (game.powerUps.rainbow > 0.0f) return;
    body.hitCooldown = 0.55f;
    const Vec3 pelvis = pelvisPosition(body.ragdoll);
    registerImpact(game, ImpactKind::Body, pelvis, {0, 1, 0}, impactSpeed, std::min(impactSpeed / deadlyFallSpeed, 1.0f));
    const bool super = game.powerUps.superdimension > 0.0f;
    if (impactSpeed >= deadlyFallSpeed && !super) {
        killPlayer(game);
        return;
    }
    // 15 m/s gives (15 - 8) * 4.4 = 30.8; a 21 m/s landing under superdimension survives with 13 *
    // 5.6 = 72.8.
    damagePlayer(game, (impactSpeed - 8.0f) * (impactSpeed >= deadlyFallSpeed ? 5.6f : 4.4f), pelvis, false);
}

void applyRagdollImpactDamage(Game& game, RagdollBody& body, int index, float dt) {
    Ragdoll& r = body.ragdoll;
    const Vec3 pelvis = pelvisPosition(r);
    const float speed = length(pelvisVelocity(r));
    const float previous = body.lastSpeed;
    body.lastSpeed = speed;
    body.hitCooldown = std::max(body.hitCooldown - dt, 0.0f);
    const bool isPlayer = index >= playerBodyIndex;

    // A body thrown from free fall is judged only by its landing and skips the deceleration check
    // until that landing is handled. The speed is the faster of the ground impact and the
    // free-fall speed from the highest point: a 10 m drop gives sqrt(196.2) = 14 m/s.
    if (body.fromFreefall && !body.fallDamageDone) {
        body.highestPoint = std::max(body.highestPoint, pelvis.y);
        const float drop = body.highestPoint - pelvis.y;
        if (isPlayer && (r.groundImpactSpeed > 1.2f || (drop > 4.0f && r.asleep)))
            applyFallDamage(game, std::max(std::sqrt(19.62f * std::max(drop, 0.0f)), r.groundImpactSpeed));
        return;
    }
    // The first 0.12 s of a throw and the cooldown after a hit are ignored, so one impact is not
    // counted on consecutive steps.
    if (body.dead || r.clock < 0.12f || body.hitCooldown > 0.0f) return;
    const float limit = isPlayer ? 9.5f : 9.0f;
    const float loss = previous - speed;
    if (loss < limit) return;
    body.hitCooldown = 0.45f;
    // The speed lost in one step beyond the limit scales the damage: a player losing 12 m/s takes
    // 2.5 * 6 + 4 = 19, capped at 24 (45 for pedestrians).
    const float damage = (loss - limit) * 6.0f + 4.0f;
    if (isPlayer) {
        damagePlayer(game, std::min(damage, 24.0f), pelvis, false);
    } else {
        damagePedestrian(game, index, std::min(damage, 45.0f));
    }
}

}
