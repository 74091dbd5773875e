#pragma once
// Loose things of the street: props in a fixed pool, car parts torn off in
// crashes, glass shards and smoke, and the sound records their crashes leave.
#include <array>
#include <cstdint>

#include "core/math.h"

namespace dv {

constexpr int propSlotCount = 96;
constexpr int propKindCount = 11;
constexpr int carPartRingSize = 48;
constexpr int glassShardRingSize = 96;
constexpr int smokePuffRingSize = 220;

struct PropKind {
    const char* name;
    Vec3 halfExtents;     // m; y is the half height
    float mass;           // kg
    float friction;
    float restitution;
    float buoyancyVolume; // m^3
    float breakSpeed;     // m/s velocity change that breaks it; 0 never breaks
    Vec3 colour;
    int material;
};

// Rows of the prop table: street props, a knocked-down lamp post, fallen trees.
enum PropKindRow : uint8_t {
    PropCone,
    PropCrate,
    PropDrum,
    PropLitterBin,
    PropTyre,
    PropSkip,
    PropBarrier,
    PropLampPost,
    PropBirch,
    PropPine,
    PropOak,
};

constexpr std::array<PropKind, propKindCount> propKindTable = {{
    {"CONE", {0.19f, 0.33f, 0.19f}, 3.2f, 0.55f, 0.30f, 0.012f, 0, {1.0f, 0.33f, 0.05f}, 3},
    {"CAIXOTE", {0.42f, 0.42f, 0.42f}, 38, 0.62f, 0.12f, 0.13f, 13, {0.42f, 0.27f, 0.13f}, 3},
    {"TAMBOR", {0.30f, 0.46f, 0.30f}, 62, 0.50f, 0.22f, 0.21f, 0, {0.07f, 0.20f, 0.38f}, 4},
    {"LIXEIRA", {0.26f, 0.46f, 0.26f}, 24, 0.55f, 0.18f, 0.045f, 0, {0.075f, 0.25f, 0.19f}, 3},
    {"PNEU", {0.33f, 0.13f, 0.33f}, 11, 0.85f, 0.55f, 0.03f, 0, {0.045f, 0.051f, 0.056f}, 7},
    {"CACAMBA", {0.95f, 0.62f, 0.58f}, 430, 0.58f, 0.08f, 0.30f, 0, {0.10f, 0.24f, 0.20f}, 4},
    {"BARREIRA", {1.45f, 0.42f, 0.26f}, 2400, 0.74f, 0.04f, 1.05f, 0, {0.50f, 0.50f, 0.47f}, 0},
    {"POSTE", {0.12f, 2.6f, 0.12f}, 150, 0.60f, 0.10f, 0.09f, 0, {0.16f, 0.20f, 0.21f}, 4},
    {"BIRCH", {0.16f, 3.15f, 0.16f}, 95, 0.70f, 0.08f, 0.18f, 0, {0.80f, 0.78f, 0.70f}, 14},
    {"PINE", {0.24f, 5.35f, 0.24f}, 420, 0.76f, 0.06f, 1.25f, 0, {0.19f, 0.11f, 0.062f}, 14},
    {"OAK", {0.30f, 3.8f, 0.30f}, 635, 0.78f, 0.05f, 1.7f, 0, {0.16f, 0.09f, 0.042f}, 14},
}};

// The row of a kind byte; callers pass a valid kind (spawnProp places no other).
constexpr const PropKind& propKind(uint8_t kind) { return propKindTable[kind]; }

struct Prop {
    Vec3 position;          // box centre
    Vec3 previousPosition;
    Vec3 velocity;
    Vec3 angularVelocity;   // world frame, rad/s
    Quat orientation;
    Quat previousOrientation;
    uint8_t kind = 0;
    uint8_t active = 0;
    uint8_t asleep = 0;
    float restTimer = 0;    // s nearly still while touching something
    float submersion = 0;   // 0..1
    int32_t cell = -1;      // streaming cell i + 62 j that owns it; -1 none
};

// A part torn off a vehicle.
struct CarPart {
    Vec3 position;
    Vec3 previousPosition;
    Vec3 velocity;
    Vec3 size;            // full box size
    Vec3 colour;
    Vec3 angularVelocity;
    Quat orientation;
    Quat previousOrientation;
    float mass = 0;       // kg
    float restTimer = 0;
    float age = 0;        // s since it came off
    int32_t partBit = 0x8000;
    int32_t material = 3; // 7 marks a wheel
    uint8_t active = 0;
    uint8_t asleep = 0;
};

// Live while age < lifetime; an all-zero slot is dead.
struct GlassShard {
    Vec3 position;
    Vec3 previousPosition;
    Vec3 velocity;
    Vec3 normal{0, 1, 0};
    float age = 0;
    float lifetime = 0;
    float size = 0;      // edge, m
    float spinAngle = 0; // rad about the normal
    float spinRate = 0;
};

// Live while age < lifetime.
struct SmokePuff {
    Vec3 position;
    Vec3 previousPosition;
    Vec3 velocity;
    float age = 0;
    float lifetime = 0;
    float size = 0;   // m
    uint8_t isFire = 0;
};

// The last crash into a prop, tree or lamp post; the sound mix watches the serial.
struct CrashSound {
    Vec3 position;
    float strength = 0; // 0..1
    int32_t serial = 0;
};

// A writer stores the crash and raises the serial.
inline void recordCrashSound(CrashSound& sound, Vec3 position, float strength) {
    sound.position = position;
    sound.strength = strength;
    ++sound.serial;
}

struct SoundEvent {
    Vec3 position;
    int32_t serial = 0;
};

// The last glass break and the last traffic horn.
struct GlassSound {
    SoundEvent glass;
    SoundEvent horn;
};

struct WindscreenHit {
    Vec3 point;
    uint8_t hit = 0;
};

// A tree a vehicle has hit, wobbling or falling.
struct KnockedTree {
    int32_t tree = 0;     // index into the world's trees
    Vec3 axis{1, 0, 0};   // horizontal tilt axis
    float angle = 0;      // rad
    float rate = 0;       // rad/s
    float damage = 0;     // 0..1.6
    uint8_t falling = 0;
    Quat orientation;
};

constexpr int maxKnockedTrees = 24;

}
