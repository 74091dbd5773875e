// Loud things scare people: every crash, fall, hit and blast becomes the
// game's last impact, throws debris, frightens pedestrians and drivers nearby;
// vehicles knock pedestrians down; the pedestrian job's queued dives, witness
// reports and shoves take effect here on the main thread.
#include <cmath>

#include "core/game.h"
#include "people/people.h"

namespace dv {

namespace {

// Straight up, used as the blast's direction and as the fallback for a direction that cancels out.
constexpr Vec3 up{0.0f, 1.0f, 0.0f};
constexpr Vec3 testBlastCentre{0.0f, 0.65f, -25.0f};
// Only a chest or waist within this distance of the centre is thrown; the force falloff below
// divides by 8.6 m instead, so even the edge of the radius keeps some force.
constexpr float testBlastRadius = 7.2f; // m

// The unit of v, or straight up where v has (nearly) no length: a blow or a
// debris direction that cancels out still has to go somewhere.
Vec3 unitOrUp(Vec3 v) {
    float l = length(v);
    return l > 1e-6f ? v / l : up;
}

// Every public entry point checks a slot index against the pedestrian array with this before
// indexing.
bool validSlot(int index) { return index >= 0 && index < pedestrianSlotCount; }

// False when the ragdoll array is absent; true when the slot already holds a body, lying or dead.
bool hasBody(const Game& game, int index) { return game.pedRagdolls && game.pedRagdolls[size_t(index)].has_value(); }

// A standing pedestrian that a blow can reach: active, not lying, not riding.
bool standing(const Pedestrian& p) { return p.active && !p.down && !p.riding; }

// Knocks a standing pedestrian over: a fresh body, facing as it stood, moving
// at its own velocity and struck by impulse at point.
RagdollBody& throwPedestrian(Game& game, int index, Vec3 impulse, Vec3 point, float limpness) {
    Pedestrian& p = game.pedestrians.slots[size_t(index)];
    // applyDives and applyShoves call this only after hasBody has reported the slot empty.
    RagdollBody& body = emplaceRagdollBody(game.pedRagdolls[size_t(index)]);
    body.heading = p.heading;
    launchRagdoll(body.ragdoll, p.position, p.heading, p.velocity, impulse, point, limpness, 0.0f);
    // The pedestrian is marked down only after its body is launched from its standing state.
    game.pedestrians.knockDown(index);
    return body;
}

// A pedestrian who dived or was shoved has not been hit by a vehicle yet: the
// first hard vehicle contact while lying counts as that hit, and such a fall
// is short.
void throwFromQueue(Game& game, int index, Vec3 impulse, Vec3 point, float limpness) {
    throwPedestrian(game, index, impulse, point, limpness).pendingVehicleHit = 1;
}

// The driver of a path vehicle reacts to an impact: stops when it is close
// ahead, panics when a strong one is near and the driver is in a hurry.
void frightenDriver(Game& game, PathVehicle& v, Vec3 position, float strength) {
    // Inactive vehicles and vehicles whose driver has left ignore impacts.
    if (!v.active || v.driverGone) return;
    const Vec3 offset = position - v.transform.position;
    const float d = length(offset);
    // "Ahead" means within 12 m and anywhere in the half-plane in front of the vehicle's heading.
    if (d <= 12.0f && dot(offset, yawDirection(v.transform.heading)) > 0.0f) {
        // The hold only grows: a strength of 1.0 asks for 1.14 s and a strength of 0.0 for 0.32 s,
        // and a longer hold already running is kept.
        v.holdTimer = std::max(v.holdTimer, 0.82f * strength + 0.32f);
    } else if (strength > 0.6f && v.cruiseFactor > 1.1f && v.panicTimer == 0.0f && d <= 24.0f &&
               v.vehicle.stunTimer == 0.0f) {
        // The panic branch is reached only when the impact is not close ahead, it is stronger than
        // 0.6, the driver cruises faster than 1.1, it lies within 24 m and the vehicle is not
        // stunned. Because panicTimer must be zero, each panic is counted once, when it starts.
        v.panicTimer = 7.0f;
        game.counters.add(Counter::driverPanics);
    }
}

// Drains the whole witness queue; each report adds heat at its own level and position.
void applyWitnessReports(Game& game) {
    float level = 0;
    Vec3 position;
    while (popWitnessReport(game.pedestrians, level, position)) {
        game.counters.add(Counter::witnessReports);
        addHeat(game, level, position);
    }
}

// Drains the dive queue. Events with an index outside the slots, or for a pedestrian that is no
// longer standing or already has a body, are dropped without effect.
void applyDives(Game& game) {
    int64_t index = 0;
    Vec3 direction;
    while (popPedEvent(game.pedestrians, index, direction)) {
        if (index < 0 || index >= pedestrianSlotCount) continue;
        const int i = int(index);
        const Pedestrian& p = game.pedestrians.slots[size_t(i)];
        if (hasBody(game, i) || !standing(p)) continue;
        // The dive pushes along direction at 5.75 times its length plus 2 straight up, struck 1.1
        // m above the feet, with low limpness.
        throwFromQueue(game, i, direction * 5.75f + Vec3{0.0f, 2.0f, 0.0f}, p.position + Vec3{0.0f, 1.1f, 0.0f},
                       0.12f);
        game.counters.add(Counter::pedestrianDives);
    }
}

void applyShoves(Game& game) {
    ShoveEvent e;
    while (popShoveEvent(game.pedestrians, e)) {
        // Both indices come from the queue and are range-checked before either slot is read.
        if (!validSlot(int(e.shover)) || !validSlot(int(e.victim))) continue;
        const int victim = int(e.victim);
        const Pedestrian& shover = game.pedestrians.slots[size_t(e.shover)];
        const Pedestrian& p = game.pedestrians.slots[size_t(victim)];
        // The shover must still be active and upright, and the victim must be standing with no
        // body.
        if (!shover.active || shover.down || !standing(p) || hasBody(game, victim)) continue;
        // Push strength rises with closing speed and then caps: 0 or less gives 3.4, 2 gives 4.3,
        // and about 4.9 or more gives the maximum of 5.6.
        const float k = clamp(0.45f * e.closingSpeed, 0.0f, 2.2f) + 3.4f;
        // The blow lands at chest height, offset 0.13 m back toward the side the push comes from.
        const Vec3 point = p.position + Vec3{0.0f, 1.22f, 0.0f} - e.direction * 0.13f;
        throwFromQueue(game, victim, e.direction * k + Vec3{0.0f, 1.05f, 0.0f}, point, 0.18f);
        // Each shove that lands also records a light melee hit at the blow point.
        registerMeleeHit(game, point, 0.28f);
        game.counters.add(Counter::pedestrianShoves);
    }
}

}

// Every impact bumps lastImpact.serial. spawnDebris seeds from that serial, so registering the
// impact first gives each new impact its own scatter.
void registerImpact(Game& game, ImpactKind kind, Vec3 position, Vec3 direction, float value, float strength) {
    game.counters.add(Counter::impacts);
    game.counters.setValue(Counter::lastImpactSpeed, value);
    game.lastImpact = {game.lastImpact.serial + 1, position, direction, strength, int32_t(kind)};
    // Every impact alarms nearby pedestrians; only impacts stronger than 0.42 reach drivers.
    game.pedestrians.alarmNear(position, strength);
    if (strength > 0.42f)
        for (PathVehicle& v : game.pathVehicles) frightenDriver(game, v, position, strength);
    // Shake keeps the strongest impact so far, not the latest.
    game.impactShake = std::max(game.impactShake, strength);
}

void spawnDebris(Game& game, Vec3 position, Vec3 direction, float strength, int kind) {
    // Explosions always throw 84 pieces. Other impacts throw 45 × strength + 7, truncated: 1.0
    // gives 52, 0.16 gives 14 and 0 gives 7. A strength below about −0.16 throws none.
    const int n = kind == int(ImpactKind::Explosion) ? 84 : int(45.0f * strength + 7.0f);
    if (n <= 0) return;
    // Seeded by the impact's serial: the same impact always scatters alike.
    uint32_t state = uint32_t(game.lastImpact.serial) * 1664525u + 1013904223u;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        // Takes the top 24 bits of the state as a value in [0, 1).
        return float(state >> 8) * (1.0f / 16777216.0f);
    };
    // Explosions scatter evenly; other impacts lean 0.6 along their direction.
    const Vec3 bias = kind == int(ImpactKind::Explosion) ? Vec3{} : direction * 0.6f;
    for (int i = 0; i < n; ++i) {
        // The spark ring overwrites its oldest entries once more than sparkRingSize pieces are
        // alive.
        Spark& s = game.sparks[size_t(game.ringNext.sparks++ % sparkRingSize)];
        // Seven draws are taken per piece whether or not its kind uses them all, so each piece
        // always consumes the same stretch of the sequence.
        const float r1 = next(), r2 = next(), r3 = next(), r4 = next(), r5 = next(), r6 = next(), r7 = next();
        // Before the bias, the vertical part is at least 0.3, so unbiased debris always leaves
        // upward.
        const Vec3 u = unitOrUp({2.0f * r1 - 1.0f + bias.x, r2 + 0.3f + bias.y, 2.0f * r3 - 1.0f + bias.z});
        s.position = s.previousPosition = position + u * 0.12f + Vec3{0.0f, 0.04f, 0.0f};
        // At strength 1.0, speeds run from 3 to 24 m/s.
        s.velocity = u * (3.0f + r4 * (12.0f * strength + 9.0f));
        s.age = 0;
        // Pieces 0, 4, 8 and so on are slow-fading grey chunks; the rest are short hot sparks. An
        // explosion therefore makes 21 chunks.
        if (i % 4 == 0) {
            s.life = 0.95f + 0.92f * r5;
            s.size = Vec3{0.06f, 0.04f, 0.11f} * (r7 + 1.0f);
            s.colour = {0.31f, 0.42f, 0.46f};
            s.kind = sparkKindChunk;
        } else {
            s.life = 0.24f + 0.62f * r5;
            s.size = {0.027f, 0.027f, 0.09f + 0.15f * r7};
            s.colour = {1.65f, 0.37f, 0.035f};
            s.kind = sparkKindHot;
        }
        s.spin = 15.0f * r6;
    }
}

// Each melee hit replaces the last one and advances its serial.
void registerMeleeHit(Game& game, Vec3 position, float strength) {
    game.lastMeleeHit = {position, strength, game.lastMeleeHit.serial + 1};
}

void staggerPedestrian(Game& game, int index, bool killed) {
    if (!validSlot(index)) return;
    // Each call overwrites the timer, so a death after a stagger shortens it to 1.3 s.
    game.pedStagger[size_t(index)] = killed ? 1.3f : 4.5f;
}

// Returns true only when this damage killed the pedestrian. Inactive or already dead pedestrians
// take nothing.
bool damagePedestrian(Game& game, int index, float amount) {
    if (!validSlot(index)) return false;
    Pedestrian& p = game.pedestrians.slots[size_t(index)];
    if (!p.active || p.dead) return false;
    if (amount > 0.5f) staggerPedestrian(game, index, false);
    // Taking damage stills a pedestrian; a body thrown at death keeps its motion.
    const Vec3 velocity = p.velocity;
    // A false result from applyDamage means the pedestrian survived, and nothing more happens.
    if (!game.pedestrians.applyDamage(index, amount)) return false;
    staggerPedestrian(game, index, true);
    game.counters.add(Counter::pedestrianDeaths);
    std::optional<RagdollBody>& slot = game.pedRagdolls[size_t(index)];
    // A pedestrian already lying keeps the body it has. Otherwise a new body falls backward and
    // slightly up, struck 1.3 m above the feet.
    if (!slot) {
        RagdollBody& body = emplaceRagdollBody(slot);
        body.heading = p.heading;
        const Vec3 impulse = -yawDirection(p.heading) + Vec3{0.0f, 0.4f, 0.0f};
        launchRagdoll(body.ragdoll, p.position, p.heading, velocity, impulse, p.position + Vec3{0.0f, 1.3f, 0.0f},
                      0.18f, 0.0f);
    }
    slot->dead = 1;
    slot->getUpTimer = -1;
    // A dead pedestrian drops any revenge encounter and officer pursuit held in its slot.
    game.encounters[size_t(index)] = RevengeEncounter{};
    game.pursuits[size_t(index)] = OfficerPursuit{};
    return true;
}

// Returns true only for a slow push (below 2.35), where the vehicle should stop. A throw, or a
// pedestrian who cannot be hit, returns false.
bool hitPedestrianWithVehicle(Game& game, const PedestrianHit& hit, Vec3 velocity, bool playerDriving) {
    const int index = hit.pedestrian;
    if (!validSlot(index)) return false;
    const Pedestrian& p = game.pedestrians.slots[size_t(index)];
    if (hasBody(game, index) || !standing(p)) return false;
    const float v = hit.impactSpeed;
    // A slow push: the person stands firm and the vehicle stops.
    if (v < 2.35f) return true;
    // Limpness grows with speed: 2.35 clamps up to 0.1, 14.5 gives 0.5 and 29 or more gives 1.0.
    const float limpness = clamp(v / 29.0f, 0.1f, 1.0f);
    const Vec3 relative = velocity - p.velocity;
    // The tangent is the relative velocity with its part along the contact normal removed, so a
    // glancing hit also drags the body sideways.
    const Vec3 tangent = relative - hit.normal * dot(relative, hit.normal);
    const float t = length(tangent);
    // Worked example for v = 10 and t = 20: 5.7 along the normal, a tangential part of min(2.5,
    // 3.2) = 2.5, and 0.95 up. The normal part caps at 23, from about 40 m/s.
    Vec3 launch = hit.normal * std::min(0.57f * v, 23.0f);
    if (t > 0.001f) launch = launch + tangent * (std::min(0.25f * v, 0.16f * t) / t);
    launch.y += std::min(0.075f * v + 0.2f, 2.7f);
    RagdollBody& body = emplaceRagdollBody(game.pedRagdolls[size_t(index)]);
    body.heading = hit.heading;
    // The body starts at the hit's position and heading but keeps the pedestrian's own velocity;
    // the launch comes in as the impulse.
    launchRagdoll(body.ragdoll, hit.position, hit.heading, p.velocity, launch, hit.point, limpness, 0.0f);
    game.pedestrians.knockDown(index);
    applyPedHit(game, index, hit.point, unitOrUp(launch), v, playerDriving);
    return false;
}

void applyPedHit(Game& game, int index, Vec3 point, Vec3 direction, float speed, bool byPlayer) {
    // Impact strength uses the same speed mapping as the limpness in hitPedestrianWithVehicle.
    registerImpact(game, ImpactKind::Body, point, direction, speed, clamp(speed / 29.0f, 0.1f, 1.0f));
    game.counters.add(Counter::pedestriansHit);
    // Damage grows with the square of speed: 5.5 gives about 17.9 and 10 gives 47.
    const bool killed = damagePedestrian(game, index, 0.32f * speed * speed + 1.5f * speed);
    // Only hits by the player report crimes or provoke revenge. The slot is checked again because
    // this can be called without going through hitPedestrianWithVehicle.
    if (!byPlayer || !validSlot(index)) return;
    if (killed) {
        // A killing is reported the same for officers and others, and a dead pedestrian provokes
        // no revenge.
        reportCrime(game, CrimeKind::PedestrianKilled, point, pedestrianSlotCount);
        return;
    }
    // Below 5.5 no crime is reported, but the struck pedestrian still turns on the player.
    if (speed >= 5.5f) {
        const bool officer = game.pedestrians.slots[size_t(index)].officer;
        reportCrime(game, officer ? CrimeKind::OfficerAssaulted : CrimeKind::PedestrianStruck, point,
                    pedestrianSlotCount);
    }
    provokeRevenge(game, index, false);
}

// Witness reports come first, then dives, then shoves, each queue drained in full.
void applyPedestrianHitEvents(Game& game) {
    applyWitnessReports(game);
    applyDives(game);
    applyShoves(game);
}

void triggerTestBlast(Game& game) {
    const Vec3 c = testBlastCentre;
    registerImpact(game, ImpactKind::Explosion, c, up, 0.0f, 1.0f);
    spawnDebris(game, c, up, 1.0f, int(ImpactKind::Explosion));
    for (int i = 0; i < pedestrianSlotCount; ++i) {
        const Pedestrian& p = game.pedestrians.slots[size_t(i)];
        if (!standing(p)) continue;
        const Vec3 chest = p.position + Vec3{0.0f, 0.9f, 0.0f};
        const float d = distance(chest, c);
        // Written as a negated test, so a non-finite distance is also skipped.
        if (!(d <= testBlastRadius)) continue;
        // Force falls off with chest distance: 2 m gives about 0.77, and 7.2 m gives 0.16, which
        // is clamped up to 0.22.
        const float f = clamp(1.0f - d / 8.6f, 0.22f, 1.0f);
        const Vec3 away = unitOrUp(chest - c);
        const Vec3 hitPoint = p.position + Vec3{0.0f, 0.8f, 0.0f} - away * 0.17f;
        // At f = 1.0 the push is 27 outward and 6.4 up; at f = 0.22 it is about 13 outward and 4.1
        // up.
        throwPedestrian(game, i, away * (18.0f * f + 9.0f) + Vec3{0.0f, 3.0f * f + 3.4f, 0.0f}, hitPoint, f);
        // Damage comes after the throw, so a pedestrian killed here keeps the blast's body, which
        // is then marked dead.
        damagePedestrian(game, i, 40.0f * f);
    }
    // A player already ragdolled or inside a vehicle is left untouched by the blast.
    if (game.playerRagdoll || game.isPlayerInVehicle()) return;
    Transform* t = game.entities.transform(game.entities.playerCharacterId);
    Character* character = game.entities.character(game.entities.playerCharacterId);
    if (!t || !character) return;
    const Vec3 waist = t->position + Vec3{0.0f, 0.8f, 0.0f};
    if (!(distance(waist, c) <= testBlastRadius)) return;
    const Vec3 away = unitOrUp(waist - c);
    RagdollBody& body = emplacePlayerRagdoll(game, t->heading);
    launchRagdoll(body.ragdoll, t->position, t->heading, character->velocity, away * 11.0f + Vec3{0.0f, 5.0f, 0.0f},
                  waist, 0.85f, 0.0f);
    character->velocity = {};
    character->verticalSpeed = 0;
    // The player's transform jumps to the ragdoll's pelvis, with previousPosition matched to it.
    t->position = t->previousPosition = pelvisPosition(body.ragdoll);
    damagePlayer(game, 35.0f, c, false);
}

}
