// Who is frightened by what: the alarm of a loud event around it, the
// witnesses of a crime who may report it later, and the short remark that a
// nearby pedestrian makes when something happens around the player.
#include <cmath>

#include "core/control_input.h"
#include "core/game.h"
#include "people/people.h"

namespace dv {

namespace {

// Pedestrians farther than this straight-line distance from a crime are never counted as
// witnesses.
constexpr float witnessRange = 46.0f;       // m
// Such pedestrians still add to the count that alarmWitnesses returns; only their brains stay
// untouched.
constexpr float reportTemperament = 0.22f;  // below: sees, never reports
// Below this temperament, a fright stronger than 0.6 has its startle time multiplied by 3.5 in
// alarmNear.
constexpr float timidTemperament = 0.3f;

// A pedestrian that can notice things: standing in the street of its own will.
bool canNotice(const PedestrianSystem& system, int i) {
    const Pedestrian& p = system.slots[size_t(i)];
    // Down, riding and scripted pedestrians are left out, so neither alarmNear nor alarmWitnesses
    // changes their brains.
    return p.active && !p.down && !p.riding && !system.brains[size_t(i)].scripted;
}

// The nearest standing, living civilian within radius of centre that can see
// from (clear to 1.44 m above its feet); -1 none. inView limits it to those
// ahead of the camera.
int nearestRemarkWitness(const Game& game, Vec3 centre, float radius, Vec3 from, const ControlInput* inView) {
    int best = -1;
    float bestDistance = radius;
    for (int i = 0; i < pedestrianSlotCount; ++i) {
        const Pedestrian& p = game.pedestrians.slots[size_t(i)];
        // Officers and guards never make remarks. Dead pedestrians are rejected here too, but
        // scripted ones are not.
        if (!p.active || p.dead || p.down || p.riding || p.officer || p.guard) continue;
        const float d = distance(p.position, centre);
        // The negated test also rejects a NaN distance. Because the test uses <=, a later slot at
        // exactly the best distance replaces the earlier one.
        if (!(d <= bestDistance)) continue;
        if (inView) {
            const Vec3 seen = p.position - inView->cameraEye;
            // With a unit cameraForward, this keeps only pedestrians whose direction from the eye
            // has a cosine of at least 0.44 with the forward vector.
            if (dot(seen, inView->cameraForward) < 0.44f * length(seen)) continue;
        }
        // Sight runs from the given point to 1.44 m above the pedestrian's feet, and a result
        // under 0.99 counts as blocked.
        if (game.world.castSegment(from, p.position + Vec3{0.0f, 1.44f, 0.0f}, 0.04f) < 0.99f) continue;
        best = i;
        bestDistance = d;
    }
    return best;
}

// A ragdolled or airborne player body makes updateWitnessRemarks skip the ambient remark.
bool playerIsRagdoll(const Game& game) { return game.playerRagdoll.has_value() || game.airborneBody.has_value(); }

// The ambient remark that fits what the player does now: its kind and radius.
struct AmbientRemark {
    RemarkKind kind = RemarkKind::None;
    float radius = 0;
};

// Vehicle type and absolute speed pick the remark, so reversing counts as well. A missing player
// vehicle, or any other type, yields None. On foot, only standing nearly still without aiming
// gives a remark.
AmbientRemark ambientRemark(const Game& game, const Character& c) {
    if (game.isPlayerInVehicle()) {
        const Vehicle* car = game.entities.vehicle(game.entities.playerVehicleId);
        if (!car) return {};
        const float speed = std::abs(car->speed);
        if ((car->type == 21 || car->type == 22) && speed < 9.0f) return {RemarkKind::RaceCarCrawling, 13.0f};
        if ((car->type == 17 || car->type == 18) && speed > 8.0f) return {RemarkKind::EmergencySpeeding, 24.0f};
        return {};
    }
    if (!game.aiming && length(c.velocity) < 2.2f) return {RemarkKind::Loitering, 3.4f};
    return {};
}

}

void PedestrianSystem::alarmNear(Vec3 position, float strength) {
    // Strength 1 reaches 21 m, 0.83 reaches 18.28 m and 0.61 reaches 14.76 m.
    const float radius = 16.0f * strength + 5.0f;
    for (int i = 0; i < pedestrianSlotCount; ++i) {
        if (!canNotice(*this, i)) continue;
        const float d = distance(slots[size_t(i)].position, position);
        if (!(d <= radius)) continue;
        PedestrianBrain& b = brains[size_t(i)];
        // Fright falls linearly from strength at the centre to 0.45 × strength at the edge.
        // Example: strength 1 at 10.5 m of 21 m gives 1 − 0.275 = 0.725.
        const float e = (1.0f - 0.55f * d / radius) * strength;
        // A fresher, stronger fright is not replaced by a weaker one.
        if (b.fearTimer > 0.0f && b.fearLevel > e + 0.1f) continue;
        b.fearSource = position;
        b.fearLevel = e;
        // The 0.725 example lasts 2.1 × 0.725 + 0.85 ≈ 2.37 s.
        b.fearTimer = 2.1f * e + 0.85f;
        // A fright of 0.42 or less gives no startle. The 0.725 example gives 0.364 s, or 1.274 s
        // for a timid pedestrian.
        float startle = e <= 0.42f ? 0.0f : 0.24f * e + 0.19f;
        if (slots[size_t(i)].temperament < timidTemperament && e > 0.6f) startle *= 3.5f;
        b.startleTimer = startle;
        // Because the fright is overwritten, a fresh one of 0.5 or less also clears an earlier
        // fleeing.
        b.fleeing = e > 0.5f;
    }
}

void setPedAlarm(PedestrianSystem& system, int index, float level) {
    // Unlike alarmWitnesses, this skips the canNotice and sight checks and overwrites any pending
    // report.
    if (index < 0 || index >= pedestrianSlotCount || !system.slots[size_t(index)].active) return;
    // Raising a zero sequence to 1 keeps the tag written here from being 0. The sequence is not
    // advanced, so the tag matches the latest alarmWitnesses call.
    if (system.alarmSequence == 0) system.alarmSequence = 1;
    PedestrianBrain& b = system.brains[size_t(index)];
    b.witnessLevel = level;
    b.witnessTimer = 3.6f;
    b.alarmTag = system.alarmSequence;
}

int alarmWitnesses(PedestrianSystem& system, const StaticWorld& world, Vec3 crime, float level) {
    // Each crime gets a new sequence number, and every report queued by this call shares it.
    ++system.alarmSequence;
    int count = 0;
    const Vec3 seen = crime + Vec3{0.0f, 1.0f, 0.0f};
    for (int i = 0; i < pedestrianSlotCount; ++i) {
        if (!canNotice(system, i)) continue;
        const Pedestrian& p = system.slots[size_t(i)];
        if (!(distance(p.position, crime) <= witnessRange)) continue;
        // Sight runs from 1.5 m above each pedestrian to 1 m above the crime point.
        if (world.castSegment(p.position + Vec3{0.0f, 1.5f, 0.0f}, seen, 0.05f) < 0.999f) continue;
        // The count covers every pedestrian in range with a clear view, including timid ones,
        // officers and those with a report already pending.
        ++count;
        PedestrianBrain& b = system.brains[size_t(i)];
        // The timid keep quiet, and one pending report is enough per person.
        if (p.temperament < reportTemperament || b.witnessTimer != 0.0f || p.officer) continue;
        b.witnessLevel = level;
        b.witnessTimer = 3.2f + 1.6f * pedRandomUnit(system);
        b.alarmTag = system.alarmSequence;
    }
    return count;
}

void updateWitnessRemarks(Game& game, const ControlInput& input, float dt) {
    if (!game.career.enabled) return;
    RemarkState& r = game.remarks;
    r.showTimer = std::max(r.showTimer - dt, 0.0f);
    r.cooldown = std::max(r.cooldown - dt, 0.0f);
    // An event is new when its serial differs from the one stored last tick. Suppressed shots
    // still update the stored serial, so they are never remarked on later.
    const bool gunshot = game.lastShot.serial != r.lastShotSerial && !game.lastShot.suppressed;
    const bool melee = game.lastMeleeHit.serial != r.lastMeleeSerial;
    const int32_t hits = game.counters[Counter::pedestriansHit];
    const bool pedestrianHit = hits != r.lastPedestrianHits;
    r.lastShotSerial = game.lastShot.serial;
    r.lastMeleeSerial = game.lastMeleeHit.serial;
    // The stored values are updated before any early return, so each event is weighed only on the
    // tick it appears.
    r.lastPedestrianHits = hits;
    if (!game.aiming) r.aimRemarkGiven = 0;
    // While a remark is showing, only an unsuppressed gunshot can replace it.
    if (r.showTimer > 0.0f && !gunshot) return;

    const Transform* pose = game.playerTransform();
    const Vec3 player = pose ? pose->position : Vec3{};
    RemarkKind kind = RemarkKind::None;
    Vec3 centre;
    float radius = 0;
    // The order sets priority: gunshot, then melee, then pedestrian hit, then aiming.
    if (gunshot) {
        kind = RemarkKind::Gunshot, centre = game.lastShot.muzzle, radius = 34.0f;
    } else if (melee) {
        kind = RemarkKind::Melee, centre = game.lastMeleeHit.position, radius = 16.0f;
    } else if (pedestrianHit) {
        kind = RemarkKind::PedestrianHit, centre = game.lastImpact.position, radius = 27.0f;
    } else if (game.aiming && !r.aimRemarkGiven) {
        kind = RemarkKind::AimedAt, centre = player, radius = 12.0f;
    }
    if (kind != RemarkKind::None) {
        // The sight line starts 0.38 m above the event point. Only the aimed-at remark also
        // requires the witness to be ahead of the camera.
        const int w = nearestRemarkWitness(game, centre, radius, centre + Vec3{0.0f, 0.38f, 0.0f},
                                           kind == RemarkKind::AimedAt ? &input : nullptr);
        // With no witness, the event is dropped, since its serial is already consumed, and no
        // ambient remark is tried this tick.
        if (w < 0) return;
        const Pedestrian& p = game.pedestrians.slots[size_t(w)];
        // This stays set while the player keeps aiming, so each aim earns at most one aimed-at
        // remark.
        r.aimRemarkGiven = game.aiming;
        r.kind = kind;
        r.showTimer = 2.35f;
        // The low two bits of the witness's serial choose one of four voices, so the same
        // pedestrian keeps the same voice.
        r.voice = p.serial & 3;
        // An event raises the cooldown to at least 8 s. The cooldown holds back only ambient
        // remarks, not later events.
        r.cooldown = std::max(r.cooldown, 8.0f);
        if (kind == RemarkKind::Gunshot) game.pedestrians.alarmNear(centre, 1.0f);
        else if (kind == RemarkKind::AimedAt) game.pedestrians.alarmNear(p.position, 0.83f);
        else game.pedestrians.alarmNear(centre, 0.61f);
        return;
    }

    const Character* c = game.entities.character(game.entities.playerCharacterId);
    if (r.cooldown > 0.0f || !c || game.career.isDialogueActive() || game.down.kind == DownKind::Died ||
        playerIsRagdoll(game) || game.pilotedAircraft >= 0 || game.airborneMode != AirborneMode::Grounded)
        return;
    const AmbientRemark ambient = ambientRemark(game, *c);
    const int w = ambient.kind == RemarkKind::None
                      ? -1
                      : nearestRemarkWitness(game, player, ambient.radius, player + Vec3{0.0f, 1.2f, 0.0f}, nullptr);
    // When there is no ambient remark or no witness, the next try waits 1.2 s.
    if (w < 0) {
        r.cooldown = 1.2f;
        return;
    }
    r.kind = ambient.kind;
    r.showTimer = 2.6f;
    r.voice = game.pedestrians.slots[size_t(w)].serial & 3;
    r.cooldown = ambient.kind == RemarkKind::Loitering ? 26.0f : 14.0f;
}

}
