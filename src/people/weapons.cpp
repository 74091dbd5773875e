// The player's firearms: choosing a weapon, aiming along the camera, and shots
// whose pellets stop at the first person, vehicle, glass pane or wall.
#include <cmath>

#include "core/control_input.h"
#include "core/game.h"
#include "people/combat_steps.h"
#include "people/people.h"
#include "props/destruction.h"

namespace dv {

namespace {

// Seconds the weapon banner stays up after a switch or a suppressor toggle.
constexpr float bannerSeconds = 1.6f;
constexpr int pistolSlot = 1;
constexpr int shotgunSlot = 3;
constexpr int headPart = 4;
// Seconds a shot's noise stays at the sentinel base's noise point.
constexpr float shotNoiseSeconds = 0.36f;
// Seconds before a car shot to 0 health explodes: it blows up on its next
// fire update rather than burning through a fuse first.
constexpr float shotCarExplosionDelay = 0.0f;

// The linear congruential generator of the spread; a number in [0, 1).
float nextSpread(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    // The top 24 bits of the state are scaled by 2^-24, so the result lies in [0, 1) and never
    // reaches 1.
    return float(state >> 8) * (1.0f / 16777216.0f);
}

// Distance along a unit ray to a sphere ahead of its origin, or -1.
float raySphere(Vec3 origin, Vec3 direction, Vec3 centre, float radius) {
    // `along` is the centre's projection on the ray and `across` its squared distance from the
    // ray. With the origin at 0, direction +x, centre (5, 0.1, 0) and radius 0.18: along = 5,
    // across = 0.01, and the hit is at 5 − √0.0224 ≈ 4.85.
    const Vec3 oc = centre - origin;
    const float along = dot(oc, direction);
    if (along < 0.0f) return -1.0f;
    const float across = dot(oc, oc) - along * along;
    if (across > radius * radius) return -1.0f;
    // A centre behind the origin misses even if the origin is inside the sphere. An origin inside
    // a sphere ahead hits at the floor of 0.001.
    return std::max(along - std::sqrt(radius * radius - across), 0.001f);
}

bool weaponsUsable(const Game& game, const Character& c) {
    return !c.inVehicle && game.pilotedAircraft < 0 && game.airborneMode == AirborneMode::Grounded &&
           !game.alleyShopOpen && !game.playerRagdoll && game.down.kind == DownKind::NotDown &&
           !game.isPlayerBusy() && !c.swimming && !game.climb.climbing && !game.roofRide.ridingRoof;
}

// The nearest thing one pellet reaches.
struct PelletHit {
    // Distance along the pellet to the nearest hit so far. It starts at the wall distance, and
    // each test only replaces it with something closer.
    float t = 0;
    int pedestrian = -1;
    bool headshot = false;
    Vehicle* vehicle = nullptr;
    PathVehicle* path = nullptr;
    bool police = false;
};

void pelletAgainstPedestrians(const Game& game, Vec3 o, Vec3 d, PelletHit& hit) {
    for (int i = 0; i < pedestrianSlotCount; ++i) {
        const Pedestrian& p = game.pedestrians.slots[size_t(i)];
        if (!p.active || p.dead || p.riding) continue;
        auto take = [&](float t, bool head) {
            if (t >= 0.0f && t < hit.t) {
                hit.t = t;
                hit.pedestrian = i;
                hit.headshot = head;
                // A closer pedestrian clears any vehicle found earlier, and a closer vehicle
                // replaces the whole hit. Whichever is nearest wins, whatever the order of the
                // tests.
                hit.vehicle = nullptr;
            }
        };
        const std::optional<RagdollBody>& body = game.pedRagdolls[size_t(i)];
        if (body) {
            // A ragdoll whose pelvis is more than 2 m beyond the current nearest hit cannot be
            // reached first, so its parts are not tested.
            if (distance(pelvisPosition(body->ragdoll), o) > hit.t + 2.0f) continue;
            for (int k = 0; k < ragdollPartCount; ++k) {
                // Head radius 0.17 m, parts 0 to 3 radius 0.25 m, and the rest 0.145 m.
                const float r = k == headPart ? 0.17f : (k <= 3 ? 0.25f : 0.145f);
                take(raySphere(o, d, body->ragdoll.parts[size_t(k)].position, r), k == headPart);
            }
        } else {
            // A standing pedestrian is a head sphere 1.64 m up plus a body cylinder 0.33 m wide
            // and 1.47 m tall. The nearer of the two decides whether the hit is a headshot.
            take(raySphere(o, d, p.position + Vec3{0, 1.64f, 0}, 0.18f), true);
            take(rayCylinder(o, d, p.position, 0.33f, 1.47f), false);
        }
    }
}

void pelletAgainstVehicles(Game& game, Vec3 o, Vec3 d, PelletHit& hit) {
    auto test = [&](const Transform& t, Vehicle& v, PathVehicle* path, bool police) {
        // Every vehicle is tested as the same upright cylinder, 1.15 m in radius and 1.6 m tall,
        // starting 0.1 m below its transform.
        const float s = rayCylinder(o, d, t.position - Vec3{0, 0.1f, 0}, 1.15f, 1.6f);
        if (s >= 0.0f && s < hit.t) hit = PelletHit{s, -1, false, &v, path, police};
    };
    for (PathVehicle& v : game.pathVehicles)
        if (v.active) test(v.transform, v.vehicle, &v, false);
    for (TrafficCar& v : game.trafficCars) test(v.transform, v.vehicle, nullptr, false);
    for (PoliceUnit& u : game.policeUnits)
        if (u.active) test(u.transform, u.vehicle, nullptr, true);
}

void shootPedestrian(Game& game, const PelletHit& hit, Vec3 direction, Vec3 end, bool suppressed) {
    const WeaponSpec& info = weaponSpec(game.weapons.slot);
    const int i = hit.pedestrian;
    const Pedestrian& p = game.pedestrians.slots[size_t(i)];
    const bool officer = p.officer != 0;
    // A silenced kill of a guard goes unnoticed until the base is alarmed.
    const bool reported = !(suppressed && p.guard && game.sentinelBase.inRegion && game.sentinelBase.alarmTimer <= 0.0f);
    if (reported)
        reportCrime(game, officer ? CrimeKind::OfficerAssaulted : CrimeKind::PedestrianAssaulted, p.position,
                    pedestrianSlotCount);
    if (officer) {
        pursueAttacker(game, i);
        game.counters.add(Counter::officerAssaults);
        game.combat.officerAssaultTimer = 40.0f;
    }
    const bool hadBody = game.pedRagdolls[size_t(i)].has_value();
    // The position is copied before damage, so the kill is reported where the victim stood.
    const Vec3 position = p.position;
    // A headshot deals the victim's full health, so it always kills; other hits deal the weapon's
    // damage per pellet.
    if (damagePedestrian(game, i, hit.headshot ? p.health : info.damage)) {
        if (reported) reportCrime(game, CrimeKind::PedestrianKilled, position, pedestrianSlotCount);
        if (officer) game.counters.add(Counter::officersKilled);
        return;
    }
    // Only a weapon whose pellets together deal more than 25 knocks a standing survivor into a
    // ragdoll: 8 pellets of 4 give 32. Every survivor is staggered either way.
    if (!hadBody && float(info.pellets) * info.damage > 25.0f) {
        RagdollBody& body = emplaceRagdollBody(game.pedRagdolls[size_t(i)]);
        body.heading = p.heading;
        launchRagdoll(body.ragdoll, p.position, p.heading, p.velocity, direction * 3.0f + Vec3{0, 0.6f, 0}, end, 0.2f,
                      0.0f);
        game.pedestrians.knockDown(i);
    }
    staggerPedestrian(game, i, false);
}

void shootVehicle(Game& game, const PelletHit& hit, Vec3 end) {
    Vehicle& v = *hit.vehicle;
    if (!v.destroyed) {
        // A car already at 0 health has its explosion scheduled, so only the pellet that takes it
        // to 0 schedules one.
        const bool fuseRunning = v.health <= 0.0f;
        // Each pellet takes 0.35 × weapon damage from health and adds 0.012 of visible damage,
        // capped at 1.
        v.health = std::max(v.health - 0.35f * weaponSpec(game.weapons.slot).damage, 0.0f);
        v.damage = std::min(v.damage + 0.012f, 1.0f);
        if (v.health <= 0.0f && !fuseRunning) scheduleVehicleExplosion(v, shotCarExplosionDelay);
    }
    if (hit.path) {
        hit.path->panicTimer = 7.0f;
        hit.path->holdTimer = 1.0f;
    }
    // Hitting a police car counts as assaulting an officer, reported at the impact point.
    if (hit.police) reportCrime(game, CrimeKind::OfficerAssaulted, end, pedestrianSlotCount);
}

}

// Intersects an infinite upright cylinder in the x–z plane and keeps only the near root. A
// near-vertical ray, or an origin inside the cylinder, misses. The height check is made only at
// the entry point, so a ray entering through the top or bottom misses as well.
float rayCylinder(Vec3 o, Vec3 d, Vec3 base, float radius, float height) {
    const float ox = o.x - base.x, oz = o.z - base.z;
    const float a = d.x * d.x + d.z * d.z;
    if (a < 0.000001f) return -1.0f;
    const float b = 2.0f * (ox * d.x + oz * d.z);
    const float k = ox * ox + oz * oz - radius * radius;
    const float disc = b * b - 4.0f * a * k;
    if (disc < 0.0f) return -1.0f;
    const float t = (-b - std::sqrt(disc)) / (2.0f * a);
    if (t < 0.0f) return -1.0f;
    const float y = o.y + d.y * t;
    if (y < base.y || y > base.y + height) return -1.0f;
    return t;
}

void fireWeapon(Game& game, Vec3 origin, Vec3 direction) {
    WeaponState& w = game.weapons;
    const WeaponSpec& info = weaponSpec(w.slot);
    LastShot& shot = game.lastShot;
    const bool suppressed = w.slot == pistolSlot && shot.suppressorFitted;
    const Transform& body = *game.entities.transform(game.entities.playerCharacterId);
    const float h = body.heading;
    // The muzzle is only where the tracer starts. Pellets are cast from `origin`, the camera eye
    // passed in.
    const Vec3 muzzle = body.position + Vec3{0, 1.38f, 0} + headingForward(h) * 0.55f + headingRight(h) * 0.18f;

    // Seeded by the shot's serial: a replay spreads alike, the next shot not.
    uint32_t state = uint32_t(shot.serial) * 0x9E3779B1u + 0x9E3779B9u;
    const float s = info.spread;
    bool anyHit = false;
    for (int k = 0; k < info.pellets; ++k) {
        // Three draws per pellet, in z, y, x order. Each axis is offset by up to ±s, vertically
        // ±0.7·s, and then normalized.
        const float z1 = nextSpread(state), y1 = nextSpread(state), x1 = nextSpread(state);
        const Vec3 d =
            normalize(direction + Vec3{2.0f * s * (x1 - 0.5f), 1.4f * s * (y1 - 0.5f), 2.0f * s * (z1 - 0.5f)});
        const float range = info.range;
        PelletHit hit;
        // castSegment gives a fraction of the segment, so a pellet that meets no wall has its
        // distance start at the full range.
        hit.t = game.world.castSegment(origin, origin + d * range, 0.02f) * range;
        pelletAgainstPedestrians(game, origin, d, hit);
        pelletAgainstVehicles(game, origin, d, hit);
        const Vec3 end = origin + d * hit.t;
        // The combat events form a ring buffer. The cursor wraps modulo combatEventCount, and the
        // flag is 1 when a person was hit.
        game.combatEvents[size_t(shot.combatEventCursor++ % combatEventCount)] =
            CombatEvent{muzzle, end, 0.0f, uint8_t(hit.pedestrian >= 0 ? 1 : 0)};
        if (hit.pedestrian >= 0) {
            anyHit = true;
            shootPedestrian(game, hit, d, end, suppressed);
        } else if (hit.vehicle) {
            anyHit = true;
            shootVehicle(game, hit, end);
        } else if (hit.t < range - 0.015f && breakGlassPanel(game, end, d, nullptr)) {
            anyHit = true;
        }
    }

    // The serial advances once per shot, after all pellets, so every pellet of a shot shares one
    // seeded sequence.
    shot.serial += 1;
    shot.muzzle = muzzle;
    shot.suppressed = suppressed ? 1 : 0;
    SentinelBase& base = game.sentinelBase;
    if (base.inRegion) {
        base.noisePoint = muzzle;
        // Base noise reaches 7 m for a silenced shot and 85 m otherwise, only while the player is
        // in the base's region.
        base.noiseRadius = suppressed ? 7.0f : 85.0f;
        base.noiseTimer = shotNoiseSeconds;
    }
    // Only an unsilenced shot alarms bystanders, and only an unsilenced miss is reported as a
    // crime of its own.
    if (!suppressed) {
        game.pedestrians.alarmNear(muzzle, 0.9f);
        // A shot into the air or a wall is still a crime of its own.
        if (!anyHit) reportCrime(game, CrimeKind::PedestrianAssaulted, muzzle, pedestrianSlotCount);
    }
    // Slot 0, the fists, spends no ammo, and a count never goes below 0.
    if (w.slot > 0) w.ammo[size_t(w.slot)] = std::max(w.ammo[size_t(w.slot)] - 1, 0);
    if (game.career.enabled) {
        // In career mode the ammo counts are copied to the career and marked to be saved.
        game.career.ammo = w.ammo;
        game.career.dirty = 1;
    }
}

void updateWeapons(Game& game, const ControlInput& input, float dt) {
    WeaponState& w = game.weapons;
    Character& c = *game.entities.character(game.entities.playerCharacterId);
    w.fireCooldown = std::max(w.fireCooldown - dt, 0.0f);
    const bool usable = weaponsUsable(game, c);
    float& banner = game.shopMessages.weaponDisplayTimer;
    banner = std::max(banner - dt, 0.0f);

    if (usable && (input.nextWeapon || input.weaponStep != 0)) {
        // Only a negative step goes backward; `nextWeapon` on its own steps forward.
        const int direction = input.weaponStep < 0 ? -1 : 1;
        // The loop visits every other slot once. Slot 0 is always accepted, so a choice is always
        // made: stepping back from slot 0 gives ((0 − 1) % N + N) % N = N − 1.
        for (int i = 1; i <= weaponSlotCount; ++i) {
            // Stepping back from the fists wraps to the last slot, never below 0.
            const int candidate = ((w.slot + i * direction) % weaponSlotCount + weaponSlotCount) % weaponSlotCount;
            if (candidate == 0 || w.ammo[size_t(candidate)] > 0) {
                w.slot = candidate;
                break;
            }
        }
        if (game.career.enabled) w.item = w.slot;
        banner = bannerSeconds;
    }
    // A slot that has run dry falls back to the fists.
    if (w.slot > 0 && w.ammo[size_t(w.slot)] <= 0) w.slot = 0;

    game.aiming = usable && w.slot > 0 && input.aim;
    if (usable && w.slot == pistolSlot && input.toggleSuppressor) {
        game.lastShot.suppressorFitted = game.lastShot.suppressorFitted ? 0 : 1;
        banner = bannerSeconds;
    }
    // The aim blend eases toward 1 while aiming and toward 0 otherwise, at rate 14.
    c.aimBlend = relax(c.aimBlend, game.aiming ? 1.0f : 0.0f, 14.0f, dt);

    const Vec3 forward = input.cameraForward;
    // Without aiming or a valid camera direction (length 0.5 or less), the body neither turns nor
    // fires.
    if (!game.aiming || length(forward) <= 0.5f) return;
    Transform& body = *game.entities.transform(game.entities.playerCharacterId);
    // Aiming straight up or down keeps the heading the player had.
    if (std::hypot(forward.x, forward.z) > 0.01f) body.heading = body.previousHeading = std::atan2(forward.x, -forward.z);
    // A shot needs the cooldown spent and ammo in the slot. The shotgun adds 0.9 kick, other
    // weapons 0.35, capped at 1.
    if (input.fire && w.fireCooldown <= 0.0f && w.ammo[size_t(w.slot)] > 0) {
        fireWeapon(game, input.cameraEye, normalize(forward));
        w.fireCooldown = weaponSpec(w.slot).cooldown;
        c.kick = std::min(c.kick + (w.slot == shotgunSlot ? 0.9f : 0.35f), 1.0f);
    }
}

}
