#pragma once
// Events that watchers compare by serial (impacts, blows, shots), the player's
// weapons, street fights with vengeful pedestrians and the car thief.
#include <array>
#include <cstdint>

#include "core/math.h"

namespace dv {

constexpr int combatEventCount = 10;
constexpr int weaponSlotCount = 4;

enum class ImpactKind : int32_t { Body = 0, Vehicle = 1, Ejection = 2, Explosion = 3 };

// The game's last impact; watchers compare the serial with the last they saw.
struct ImpactEvent {
    int32_t serial = 0;
    Vec3 position;
    Vec3 direction;
    float strength = 0; // 0..1
    int32_t kind = int32_t(ImpactKind::Vehicle);
};

enum class RemarkKind : int32_t {
    None = 0,
    Gunshot,
    AimedAt,
    Melee,
    PedestrianHit,
    RaceCarCrawling,
    EmergencySpeeding,
    Loitering,
};

struct RemarkState {
    RemarkKind kind = RemarkKind::None;
    float showTimer = 0;       // s
    int32_t lastShotSerial = 0;
    int32_t lastMeleeSerial = 0;
    int32_t lastPedestrianHits = 0;
    uint8_t aimRemarkGiven = 0;
    int32_t voice = 0;         // 0..3
    float cooldown = 0;        // s
};

struct MeleeHitEvent {
    Vec3 position;
    float strength = 0;
    int32_t serial = 0;
};

enum class RevengeState : uint8_t {
    None = 0,
    Provoked,
    Glaring,
    Brawling,
    Swinging,
    ApproachingCar,
    AtDoor,
    PullingOut,
    Driving,
};

// One per pedestrian slot.
struct RevengeEncounter {
    RevengeState state = RevengeState::None;
    int32_t serial = 0;        // void when the slot's pedestrian has another serial
    float stepTimer = 0;       // s
    float giveUpTimer = 0;     // s
    float punchCooldown = 0;   // s
    float carMovingTimer = 0;  // s
    int32_t hits = 0;
};

struct TheftState {
    int32_t thief = -1;        // pedestrian slot, -1 none
    float driveTimer = 0;      // s since the thief took the car
    float pullOutBlend = 0;    // 0..1
    float noticeTimer = 0;     // s the stolen-car notice still shows
};

struct ThiefDrive {
    float throttle = 0;
    float steer = 0;
    uint8_t brake = 0;
};

struct WeaponSpec {
    const char* name;        // Portuguese, as stored
    const char* englishName;
    float damage;            // health per pellet
    int32_t pellets;
    float cooldown;          // s between shots
    float spread;            // half-width of the aim cone
    float range;             // m
    int32_t pack;            // rounds per ammunition purchase
};

constexpr std::array<WeaponSpec, weaponSlotCount> weaponTable = {{
    {"PUNHOS", "FISTS", 0, 0, 0, 0, 0, 0},
    {"PISTOLA", "PISTOL", 34, 1, 0.3f, 0.01f, 90, 60},
    {"SUBMETRALHADORA", "SMG", 17, 1, 0.085f, 0.035f, 70, 180},
    {"ESCOPETA", "SHOTGUN", 15, 8, 0.95f, 0.085f, 32, 30},
}};

// The row of a weapon slot, clamped to 0..3.
constexpr const WeaponSpec& weaponSpec(int slot) { return weaponTable[size_t(clamp(slot, 0, weaponSlotCount - 1))]; }

constexpr std::array<int32_t, weaponSlotCount> startingAmmo = {0, 60, 0, 0};

struct WeaponState {
    int32_t item = 1;          // selected inventory item
    int32_t slot = 1;          // weapon slot 0..3
    std::array<int32_t, weaponSlotCount> ammo = startingAmmo;
    float fireCooldown = 0;    // s
};

struct LastShot {
    uint64_t combatEventCursor = 0; // next slot of the combat-event ring
    int32_t serial = 0;
    Vec3 muzzle;
    uint8_t suppressed = 0;
    uint8_t suppressorFitted = 0;
};

// A muzzle flash and tracer, aged by the combat timers.
struct CombatEvent {
    Vec3 from;
    Vec3 to;
    float age = 1; // s
    uint8_t hitPerson = 0;
};

}
