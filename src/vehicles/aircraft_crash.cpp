// An aircraft crashing: the wreck breaks into up to 30 pieces by a fixed
// template, smokes and burns on land or splashes into water, and throws its
// pilot out; single wings torn off in flight; and the pieces falling,
// bouncing, sliding and coming to rest.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/game.h"
#include "core/geography.h"
#include "core/ground.h"
#include "people/people.h"
#include "props/destruction.h"
#include "vehicles/aircraft_steps.h"
#include "vehicles/vehicles.h"
#include "vehicles/wheel_contacts.h"
#include "water/splashes.h"
#include "water/water.h"

namespace dv {

namespace {

constexpr float gravity = 9.81f;           // m/s^2
// Loaded into respawnTimer when the aircraft crashes.
constexpr float respawnDelay = 40.0f;      // s
// A pilot thrown out more than this above the ground falls free; lower, the pilot is launched as a
// ragdoll.
constexpr float freefallHeight = 18.0f;    // m above the ground
// At or above this height, movePiece casts no segment and probes no roofs, so pieces there only
// meet the ground or sea floor.
constexpr float debrisCastCeiling = 130.0f; // m; higher, pieces meet nothing
// pilotCrashDamage never takes health below this value.
constexpr float minimumPilotHealth = 6.0f;

// A template dimension: a factor of the aircraft's length L, wingspan W,
// fuselage thickness F = 0.1 L + 0.6, or plain metres.
enum class Unit : uint8_t { Metres, Length, Span, Body };
// A template length before scaling, turned into metres by Dimensions::of.
struct Term {
    float k = 0;
    Unit unit = Unit::Metres;
};
constexpr Term metres(float k) { return {k, Unit::Metres}; }
constexpr Term ofL(float k) { return {k, Unit::Length}; }
constexpr Term ofW(float k) { return {k, Unit::Span}; }
constexpr Term ofF(float k) { return {k, Unit::Body}; }
// Zero metres: an offset of none leaves that axis on the aircraft's centre.
constexpr Term none{};

// A fixed colour, or (paint > 0) that multiple of the aircraft's paint.
struct PieceColour {
    Vec3 rgb;
    // When above zero, the piece takes the aircraft colour times this factor and rgb is ignored.
    float paint = 0;
};
constexpr PieceColour paint(float k) { return {{}, k}; }
constexpr PieceColour dark{{0.05f, 0.045f, 0.04f}, 0};

// The same shape codes as AircraftPiece::shape.
enum : uint8_t { Box = 0, NoseCone = 1, TailCone = 2, Wheel = 3, Glass = 4 };

// One piece of the break-up: its offset along the aircraft's right, up and
// forward axes, its box, and when it is there: with the wing of its side
// (-1 left, +1 right), on types other than the trainer, and above a crash
// severity.
struct BreakUpEntry {
    std::array<Term, 3> offset;
    std::array<Term, 3> size;
    PieceColour colour;
    uint8_t shape = Box;
    int8_t wing = 0;
    bool notTrainer = false;
    // present() needs the crash severity to be strictly greater than this; the default 0 keeps an
    // entry in every crash because severity is at least 0.3.
    float severity = 0;
};

// The two fuselage halves come first: they are the heavy pieces.
constexpr int heavyEntries = 2;
// Thirty entries, fewer than the 36 piece slots, so a full break-up still fits after a torn-off
// wing has taken a slot.
constexpr std::array<BreakUpEntry, 30> breakUpTemplate{{
    {{none, none, ofL(0.22f)}, {ofF(1), ofF(1), ofL(0.45f)}, paint(0.18f)},
    {{none, none, ofL(-0.22f)}, {ofF(1), ofF(1), ofL(0.45f)}, dark},
    {{ofW(-0.28f), none, none}, {ofW(0.42f), metres(0.3f), ofF(1.1f)}, paint(0.18f), Box, -1},
    {{ofW(0.28f), none, none}, {ofW(0.42f), metres(0.3f), ofF(1.1f)}, paint(0.18f), Box, 1},
    {{none, ofF(1), ofL(-0.45f)}, {metres(0.4f), ofF(1.5f), ofF(1.2f)}, paint(0.4f)},
    {{ofW(0.15f), ofF(-0.4f), none}, {ofF(0.5f), ofF(0.5f), ofF(1)}, dark, Box, 1, true},
    {{none, ofF(0.5f), none}, {ofF(0.7f), ofF(0.14f), ofF(0.7f)}, paint(0.5f)},
    {{ofF(-0.72f), none, ofL(0.13f)}, {ofF(0.35f), ofF(0.67f), metres(0.15f)}, paint(0.65f)},
    {{ofF(0.63f), none, ofL(-0.13f)}, {ofF(0.37f), metres(0.12f), ofF(0.55f)}, dark},
    {{none, none, ofL(0.43f)}, {ofF(0.81f), ofF(0.74f), ofL(0.18f)}, paint(1), NoseCone},
    {{none, none, ofL(-0.42f)}, {ofF(0.67f), ofF(0.62f), ofL(0.18f)}, paint(0.18f), TailCone},
    {{none, ofF(0.45f), ofL(0.32f)}, {ofF(0.91f), ofF(0.18f), ofL(0.1f)}, {{0.32f, 0.47f, 0.51f}}},
    {{ofW(-0.38f), none, none}, {ofW(0.21f), metres(0.22f), ofF(1)}, paint(1), Box, -1},
    {{ofW(0.38f), none, none}, {ofW(0.21f), metres(0.22f), ofF(1)}, paint(1), Box, 1},
    {{none, ofF(-0.64f), ofL(0.12f)}, {ofF(0.32f), ofF(0.47f), ofF(0.5f)}, dark, Wheel},
    {{ofW(0.18f), ofF(-0.42f), none}, {ofF(0.44f), ofF(0.54f), ofF(0.52f)}, dark, Wheel},
    {{ofW(-0.18f), ofF(-0.42f), none}, {ofF(0.44f), ofF(0.54f), ofF(0.52f)}, dark, Wheel},
    {{ofF(-0.8f), none, ofL(-0.3f)}, {ofF(0.45f), metres(0.17f), ofF(0.64f)}, paint(0.18f), Box, 0, false, 0.48f},
    {{ofF(0.8f), none, ofL(0.2f)}, {ofF(0.66f), metres(0.12f), ofF(0.73f)}, paint(1), Box, 0, false, 0.48f},
    {{ofF(-0.8f), none, ofL(0.27f)}, {ofF(0.5f), metres(0.1f), ofF(0.8f)}, paint(1), Box, 0, false, 0.48f},
    {{ofF(0.8f), none, ofL(-0.24f)}, {ofF(0.73f), metres(0.19f), ofF(0.78f)}, paint(0.18f), Box, 0, false, 0.48f},
    {{none, ofF(0.62f), ofL(0.32f)}, {ofF(0.94f), ofF(0.43f), ofL(0.12f)}, {{0.24f, 0.38f, 0.42f}}, Glass, 0, false,
     0.6f},
    {{ofW(-0.15f), ofF(-0.4f), none}, {ofF(0.6f), ofF(0.62f), ofF(1.07f)}, dark, Box, -1, true},
    {{ofF(1.1f), none, ofL(-0.44f)}, {ofF(1.35f), metres(0.17f), ofF(0.95f)}, paint(1)},
    {{ofF(-1.1f), none, ofL(-0.44f)}, {ofF(1.35f), metres(0.17f), ofF(0.95f)}, paint(1)},
    {{none, ofF(-0.19f), ofL(0.45f)}, {ofF(0.52f), ofF(0.52f), ofF(0.34f)}, dark, Box, 0, false, 0.6f},
    {{none, ofF(-0.74f), ofL(0.18f)}, {ofF(0.12f), ofF(0.71f), ofF(0.14f)}, dark, Box, 0, false, 0.6f},
    {{ofW(0.18f), ofF(-0.48f), none}, {ofF(0.17f), ofF(0.84f), ofF(0.13f)}, dark, Box, 1, false, 0.6f},
    {{ofW(-0.18f), ofF(-0.48f), none}, {ofF(0.17f), ofF(0.84f), ofF(0.13f)}, dark, Box, -1, false, 0.6f},
    {{none, ofF(0.78f), ofL(-0.12f)}, {ofF(0.72f), metres(0.11f), ofF(0.88f)}, paint(1), Box, 0, false, 0.72f},
}};

struct Dimensions {
    float length, span, body;
    // For the type-0 row, L = 8.2 gives F = 0.1 * 8.2 + 0.6 = 1.42, so ofF(0.5) is 0.71 m and
    // ofL(0.45f) is 3.69 m.
    float of(Term t) const {
        switch (t.unit) {
        case Unit::Length: return t.k * length;
        case Unit::Span: return t.k * span;
        case Unit::Body: return t.k * body;
        default: return t.k;
        }
    }
    Vec3 of(const std::array<Term, 3>& t) const { return {of(t[0]), of(t[1]), of(t[2])}; }
};

// Skips a piece whose wing has already been detached, so a torn-off wing is not spawned again at
// the crash.
bool present(const BreakUpEntry& e, const Aircraft& a, float severity) {
    if (e.wing < 0 && !a.leftWing) return false;
    if (e.wing > 0 && !a.rightWing) return false;
    if (e.notTrainer && a.type == 0) return false;
    return severity > e.severity;
}

// Null once all 36 slots are active; callers then drop the piece.
AircraftPiece* firstFreePiece(Aircraft& a) {
    for (AircraftPiece& p : a.pieces)
        if (!p.active) return &p;
    return nullptr;
}

// The crash's own random numbers: a linear congruential generator seeded from
// the slot and the clock, each draw in -0.5..0.5.
struct CrashRandom {
    uint32_t seed;
    float next() {
        seed = seed * 1664525u + 1013904223u;
        // The top 24 bits of the seed divided by 2^24 give 0..1, shifted to -0.5..0.5.
        return float(seed >> 8) / 16777216.0f - 0.5f;
    }
};

void breakUp(Game& game, Aircraft& a, int slot, Vec3 contact, float severity) {
    const AircraftType& row = aircraftType(a.type);
    const Dimensions dim{row.length, row.wingspan, 0.1f * row.length + 0.6f};
    // The same slot and clock always give the same break-up; a slot of -1 simply wraps in the
    // unsigned seed.
    CrashRandom random{uint32_t(int64_t(slot) * 7919 + int64_t(std::trunc(1000.0f * game.clock)))};
    const Mat3 basis = basisFromYawPitchRoll(a.heading, a.pitch, a.roll);
    // The basis's third column points backwards, so its negative is the nose direction.
    const Vec3 right = column(basis, 0), up = column(basis, 1), forward = -column(basis, 2);
    // The velocity with its push into the struck surface turned back out.
    const Vec3 base = a.velocity - contact * (1.18f * std::min(dot(a.velocity, contact), 0.0f));
    const float m = severity;
    for (size_t i = 0; i < breakUpTemplate.size(); ++i) {
        const BreakUpEntry& e = breakUpTemplate[i];
        if (!present(e, a, m)) continue;
        AircraftPiece* piece = firstFreePiece(a);
        // continue rather than break, so the loop still runs through the remaining entries without
        // placing them.
        if (!piece) continue;
        AircraftPiece& p = *piece;
        // Resets every field left by the slot's previous use.
        p = AircraftPiece{};
        // The first two entries have no wing, type or severity condition, so they are present in
        // every break-up.
        const bool heavy = i < heavyEntries;
        p.shape = e.shape;
        p.active = 1;
        p.heavy = heavy;
        const Vec3 o = dim.of(e.offset);
        const Vec3 offset = right * o.x + up * o.y + forward * o.z;
        // Never inside a wall: back from the first thing between the
        // aircraft and the piece's place.
        Vec3 unused;
        float f = game.world.castSegmentWithNormal(a.previousPosition, a.previousPosition + offset, 0.2f, unused);
        // castSegmentWithNormal gives the free fraction of the offset; backing off 0.025 of it
        // keeps the piece just short of the surface, and the clamp stops a negative fraction when
        // the hit is at the start.
        p.position = p.previousPosition = a.previousPosition + offset * std::max(f - 0.025f, 0.0f);
        p.size = dim.of(e.size);
        p.colour = e.colour.paint > 0.0f ? a.colour * e.colour.paint : e.colour.rgb;
        // The draw order fixes which number each axis gets; reordering draws changes every
        // break-up for a given seed.
        const float u3 = random.next(), u2 = random.next(), u1 = random.next();
        // Heavy pieces draw no number here, so they keep 53% of base while light ones keep
        // 0.185..0.615, and the later draws shift accordingly.
        const float k = heavy ? 0.53f : 0.4f + 0.43f * random.next();
        // Adds a push off the surface, an outward burst along the piece's offset (the small x term
        // keeps normalize off a zero vector) and random scatter whose upward part is 1..7 times
        // severity.
        p.velocity = base * k + contact * (3.5f * m) + normalize(offset + Vec3{0.01f, 0.0f, 0.0f}) * (5.0f * m) +
                     Vec3{14.0f * m * u1, (6.0f * u2 + 4.0f) * m, 14.0f * m * u3};
        p.yaw = p.previousYaw = a.heading;
        p.pitch = p.previousPitch = a.pitch;
        // Pieces store roll with the opposite sign of the aircraft's, as detachWing does.
        p.roll = p.previousRoll = -a.roll;
        // Heavy halves tumble several times slower than light pieces.
        p.pitchSpin = random.next() * (heavy ? 2.0f : 8.0f);
        p.yawSpin = random.next() * (heavy ? 1.8f : 5.0f);
        p.rollSpin = random.next() * (heavy ? 2.6f : 9.0f);
    }
}

// Ten puffs on a ring 0.63 rad apart, covering about 5.7 rad; at severity 1 the ring has a 3.5 m
// radius and puffs leave at 6 m/s outwards.
void crashSmoke(Game& game, const Aircraft& a, Vec3 contact, float m) {
    for (int i = 0; i < 10; ++i) {
        const float angle = 0.63f * float(i);
        const float r = 2.5f * m + 1.0f, q = 4.0f * m + 2.0f;
        // Puff heights step through four levels, 0.32 m apart.
        const Vec3 at{a.position.x + r * std::cos(angle), a.position.y + 0.5f + 0.32f * float(i % 4),
                      a.position.z + r * std::sin(angle)};
        const Vec3 velocity{q * std::cos(angle), 2.0f * m + 2.4f, q * std::sin(angle)};
        // Above severity 0.55, every third puff (i = 0, 3, 6, 9) is flagged.
        spawnSmokePuff(game, at, velocity, 2.0f * m + 1.2f, 1.4f * m + 2.8f, m > 0.55f && i % 3 == 0);
    }
    // Debris is spawned with a count of 3 above severity 0.64 and 1 below.
    spawnDebris(game, a.position, contact, m, m > 0.64f ? 3 : 1);
}

// The pilot leaves by the left side (the right when that is blocked): falls
// free from high up, swims in water, or is thrown down as a ragdoll.
void throwPilotOut(Game& game, const Aircraft& a, float surface, float ground) {
    const float L = aircraftType(a.type).length;
    const float h = a.heading;
    // A level right vector from heading alone, so a banked wreck still puts the exit beside it
    // horizontally.
    const Vec3 right{std::cos(h), 0.0f, std::sin(h)};
    const float v = length(a.velocity);
    // Clears the piloted slot before the pilot is moved, so the aircraft no longer counts as
    // flown.
    game.pilotedAircraft = -1;
    game.powerUps.airCrashMessageTimer = 6.0f;
    // The left exit clears the fuselage by 0.12 L + 1 m; the right-hand fallback at 2.1 m is used
    // without a second overlap test.
    Vec3 exit = a.previousPosition - right * (0.12f * L + 1.0f);
    if (game.world.overlapsCapsule(exit, 0.29f, 1.65f, false)) exit = a.previousPosition + right * 2.1f;
    EntityStore& e = game.entities;
    Character* pilot = e.character(e.playerCharacterId);
    if (a.wreckInWater) {
        Transform* body = e.transform(e.playerCharacterId);
        // Placed 0.72 m below the water surface, as a swimmer.
        const Vec3 at{exit.x, surface - 0.72f, exit.z};
        if (body) *body = Transform{at, at, h, h};
        if (pilot) {
            pilot->swimming = 1;
            pilot->velocity = {};
            pilot->verticalSpeed = 0.0f;
            pilot->breath = 1.0f;
        }
    } else if (a.position.y - ground > freefallHeight) {
        startPlayerFreefall(game, exit, a.velocity * 0.52f, h);
    } else {
        // The throw keeps the flight direction but its speed is 0.65 * min(v, 26), at most 16.9
        // m/s.
        const Vec3 thrown = v > 0.1f ? a.velocity * (0.65f * std::min(v, 26.0f) / v) : Vec3{};
        launchPlayerRagdoll(game, exit, thrown, h, {-3.4f * std::cos(h), 2.0f, -3.4f * std::sin(h)}, false);
    }
    if (pilot) damagePlayer(game, pilotCrashDamage(v, a.wreckInWater, pilot->health), a.position, false);
}

// True when rate * clock crossed a whole number during the step, so an effect fires about rate
// times a second whatever dt is, but at most once per call.
bool newStep(float clock, float dt, float rate) { return std::trunc(rate * clock) != std::trunc(rate * (clock - dt)); }

// One piece falling, striking and coming to rest.
void movePiece(Game& game, Aircraft& a, AircraftPiece& p, float dt, bool& scraped) {
    p.velocity.y -= gravity * dt;
    // Air drag removes about 22% of the speed per second.
    p.velocity *= std::exp(-0.25f * dt);
    const Vec3 target = p.position + p.velocity * dt;
    float f = 1.0f;
    Vec3 n{0.0f, 1.0f, 0.0f};
    // Above the ceiling the piece moves its full step and the normal stays straight up.
    if (p.position.y < debrisCastCeiling) f = game.world.castSegmentWithNormal(p.position, target, 0.22f, n);
    p.position = p.position + (target - p.position) * f;
    if (f < 1.0f) {
        // Lifts the piece 4 cm off the surface so the next cast does not start inside it.
        p.position += n * 0.04f;
        // Turns the velocity's push into the surface into a 47% rebound, then keeps 73% of the
        // whole.
        p.velocity = (p.velocity - n * (1.47f * std::min(dot(p.velocity, n), 0.0f))) * 0.73f;
        // After the rebound the dot is not negative, so a harder hit adds more yaw spin.
        p.yawSpin += 0.21f * dot(p.velocity, n);
    }
    p.yaw += p.yawSpin * dt;
    p.pitch += p.pitchSpin * dt;
    p.roll += p.rollSpin * dt;

    // Water is checked only once the aircraft has crashed; a wing torn off in flight ignores it
    // until then.
    if (a.wrecked) {
        const WaterSample w = waterAt(p.position, game.clock);
        // Needs the piece under the surface in water more than 0.35 m deep over the ground.
        if (w.valid && w.height > p.position.y && w.height - groundHeight(p.position) > 0.35f) {
            // Only the first piece to enter splashes; the flag then stops further splashes and
            // puts the wreck fire out.
            if (!a.wreckInWater) spawnSplash(game, p.position, p.velocity, 1.1f);
            a.wreckInWater = 1;
            a.wreckFireTimer = 0.0f;
            p.velocity *= std::exp(-4.0f * dt);
        }
    }

    // In water areas pieces may sink to 2 m under the sea level; elsewhere -1000 leaves the ground
    // height, sampled from 40 m above, as the floor.
    float floor = isWaterArea(p.position) ? waterLevel(WaterKind::Sea) - 2.0f : -1000.0f;
    floor = std::max(floor, groundHeight(p.position + Vec3{0.0f, 40.0f, 0.0f}));
    const float cr = std::cos(p.roll), sr = std::sin(p.roll), cp = std::cos(p.pitch), sp = std::sin(p.pitch);
    // Half the piece's height after pitch and roll; unrotated this is half of size.y.
    const float half = 0.5f * (std::fabs(cr * cp) * p.size.y + std::fabs(sr * cp) * p.size.x + std::fabs(sp) * p.size.z);
    // Roofs are probed only while the piece is falling, from 6 cm above its previous bottom and at
    // least 12 cm down, or the distance fallen plus 5 cm.
    if (p.position.y < debrisCastCeiling && p.velocity.y <= 0.0f) {
        // Pieces land on roofs too.
        const float previousY = p.previousPosition.y;
        const Vec3 probe{p.position.x, previousY - half + 0.06f, p.position.z};
        floor = std::max(floor, groundHeightWithRoofs(game.world, probe,
                                                      std::max(previousY - p.position.y + 0.05f, 0.12f)));
    }
    // The negated test also returns when a position is NaN.
    if (!(p.position.y < floor + half)) return;
    p.position.y = floor + half;
    const float slide = std::hypot(p.velocity.x, p.velocity.z);
    // A landing faster than 3 m/s bounces back at 22% and loses horizontal speed, heavy halves
    // keeping more.
    if (std::fabs(p.velocity.y) > 3.0f) {
        p.velocity.y *= -0.22f;
        const float keep = p.heavy ? 0.76f : 0.48f;
        p.velocity.x *= keep;
        p.velocity.z *= keep;
        p.yawSpin *= 0.6f;
        p.pitchSpin *= 0.5f;
        p.rollSpin *= 0.4f;
    } else if (slide > 0.6f && !a.wreckInWater) {
        p.velocity.y = 0.0f;
        const float keep = std::exp(-(p.heavy ? 3.3f : 5.9f) * dt);
        p.velocity.x *= keep;
        p.velocity.z *= keep;
        p.yawSpin *= std::exp(-4.0f * dt);
        p.rollSpin *= std::exp(-5.0f * dt);
        p.pitchSpin *= std::exp(-6.0f * dt);
        p.pitch *= std::exp(-5.0f * dt);
        // A heavy half scraping along throws sparks and dust now and then.
        if (p.heavy && slide > 6.0f && !scraped && newStep(game.clock, dt, 12.0f)) {
            scraped = true;
            const Vec3 at{p.position.x, floor + 0.1f, p.position.z};
            spawnDebris(game, at, normalize(Vec3{p.velocity.x, 3.0f, p.velocity.z}), 0.25f, 1);
            spawnSmokePuff(game, at, {-0.12f * p.velocity.x, 1.2f - 0.12f * p.velocity.y, -0.12f * p.velocity.z},
                           1.4f, 1.6f, false);
        }
    } else {
        // Once resting, stepAircraftDebris never moves the piece again.
        p.velocity = {};
        p.yawSpin = p.pitchSpin = p.rollSpin = 0.0f;
        p.resting = 1;
    }
}

}

float pilotCrashDamage(float speed, bool inWater, float health) {
    // At 50 m/s on land: 0.3 * 50 + 30 = 45; health 100 loses 45, health 20 loses 14, and health
    // below 6 loses nothing.
    return std::max(0.0f, std::min(0.3f * speed + (inWater ? 15.0f : 30.0f), health - minimumPilotHealth));
}

void crashAircraft(Game& game, Aircraft& a, Vec3 contact) {
    // A wreck crashes only once; later contacts do nothing.
    if (a.wrecked) return;
    a.wrecked = 1;
    a.respawnTimer = respawnDelay;
    const int slot = aircraftSlot(game, a);
    const AircraftType& row = aircraftType(a.type);
    const WaterSample water = waterAt(a.position, game.clock);
    const float ground = groundHeight(a.position);
    // Counts as in water when the water is over 0.4 m deep and the aircraft is no more than gear
    // height plus 1 m above its surface.
    a.wreckInWater =
        water.valid && water.height - ground > 0.4f && a.position.y <= water.height + row.gearHeight + 1.0f;
    const float v = length(a.velocity);
    // Severity 0.3..1 from speed over 64 m/s: 32 m/s gives 0.5.
    const float m = std::min(1.0f, std::max(0.3f, v / 64.0f));
    if (a.wreckInWater) {
        registerImpact(game, ImpactKind::Vehicle, a.position, contact, v, 0.75f * m);
        spawnSplash(game, {a.position.x, water.height, a.position.z}, a.velocity, 1.2f * m + 0.8f);
    } else {
        registerImpact(game, ImpactKind::Explosion, a.position, contact, v, m);
        crashSmoke(game, a, contact, m);
    }
    // water.height is used only in the swimming branch, and that branch needs wreckInWater, which
    // requires a valid sample.
    if (slot >= 0 && slot == game.pilotedAircraft) throwPilotOut(game, a, water.height, ground);
    // breakUp reads the velocity and attitude, so it must run before they are reset below.
    breakUp(game, a, slot, contact, m);
    a.velocity = {};
    a.throttle = 0.0f;
    // Only a wreck on land burns, for 9 timer units that stepAircraftDebris spends at 0.25 a
    // second.
    a.wreckFireTimer = a.wreckInWater ? 0.0f : 9.0f;
    a.pitch = -0.12f;
    a.roll = 0.5f;
}

void detachWing(Game& game, Aircraft& a, bool left) {
    uint8_t& attached = left ? a.leftWing : a.rightWing;
    // Each wing is detached only once.
    if (!attached) return;
    attached = 0;
    const AircraftType& row = aircraftType(a.type);
    const float side = left ? -1.0f : 1.0f;
    const Vec3 right = column(basisFromYawPitchRoll(a.heading, a.pitch, a.roll), 0);
    if (AircraftPiece* piece = firstFreePiece(a)) {
        AircraftPiece& p = *piece;
        p = AircraftPiece{};
        p.active = 1;
        p.position = p.previousPosition = a.position + right * (0.3f * row.wingspan * side);
        p.size = {0.42f * row.wingspan, 0.3f, 0.1f * row.length + 0.8f};
        // A fixed light grey whatever the aircraft's paint.
        p.colour = {0.86f, 0.86f, 0.84f};
        p.velocity = right * (4.0f * side) + a.velocity * 0.8f + Vec3{0.0f, 2.0f, 0.0f};
        p.yaw = p.previousYaw = a.heading;
        p.pitch = p.previousPitch = a.pitch;
        p.roll = p.previousRoll = -a.roll;
        p.yawSpin = 1.5f;
        p.pitchSpin = 2.4f * side;
        p.rollSpin = 6.0f * side;
    }
    // The impact is placed 0.45 wingspan out along the torn side.
    const Vec3 root = a.position + right * (0.45f * row.wingspan * side);
    registerImpact(game, ImpactKind::Vehicle, root, right * side, length(a.velocity), 0.8f);
    spawnDebris(game, root, {0.0f, 1.0f, 0.0f}, 0.6f, 1);
    // A wingless aircraft trails smoke.
    a.wreckFireTimer = std::max(a.wreckFireTimer, 6.0f);
}

void stepAircraftDebris(Game& game, Aircraft& a, float dt) {
    bool scraped = false;
    for (AircraftPiece& p : a.pieces) {
        // Previous states are copied for every slot, inactive or resting, so they stop changing
        // once a piece stops.
        p.previousPosition = p.position;
        p.previousYaw = p.yaw;
        p.previousPitch = p.pitch;
        p.previousRoll = p.roll;
        if (p.active && !p.resting) movePiece(game, a, p, dt, scraped);
    }
    // Also stops when the timer is NaN.
    if (!(a.wreckFireTimer > 0.0f)) return;
    // A wreck's 9 units last 36 s; an intact aircraft's 6 units, at 0.05 a second, last 120 s.
    a.wreckFireTimer = std::max(a.wreckFireTimer - (a.wrecked ? 0.25f : 0.05f) * dt, 0.0f);
    if (!newStep(game.clock, dt, 8.0f)) return;
    // pieces[0] is the first slot: a wing torn off before the crash holds it, otherwise the front
    // heavy half does.
    const bool fromPiece = a.wrecked && a.pieces[0].active;
    const Vec3 at = (fromPiece ? a.pieces[0].position : a.position) + Vec3{0.0f, 1.0f, 0.0f};
    const Vec3 v = a.velocity;
    // Puffs shrink as the timer runs down; on a wreck they are flagged only while the timer is
    // above 6, the first 12 s.
    spawnSmokePuff(game, at, {-0.2f * v.x, 2.5f - 0.2f * v.y, -0.2f * v.z}, 0.2f * a.wreckFireTimer + 1.2f, 3.0f,
                   a.wrecked && a.wreckFireTimer > 6.0f);
}

}
