#pragma once
// The entity store: one id indexes three parallel component arrays (pose,
// vehicle, person). Ids are handed out once and never reused or removed, so an
// id keeps naming the same slot for the life of the game.
#include <cstdint>
#include <optional>
#include <vector>

#include "core/math.h"
#include "core/transform.h"
#include "vehicles/vehicle.h"

namespace dv {

// The player on foot. Every field is a float unless noted.
struct Character {
    float walkPhase = 0;      // walk-cycle phase, kept within -pi..pi
    float walkAmount = 0;     // 0..1, how much of the walk pose shows
    float lean = 0;           // forward lean spring, 0..0.24
    float leanRate = 0;
    float sway = 0;           // sideways wobble spring after bumps
    float swayRate = 0;
    float kick = 0;           // 0..1 body jolt from wall bumps and recoil
    float kickCooldown = 0;   // s until a wall bump may add a jolt
    Vec3 velocity;            // walking velocity; y eases toward 0
    uint8_t inVehicle = 0;    // sits in the player's car entity
    uint8_t swimming = 0;
    float verticalSpeed = 0;  // m/s, negative down
    float crouch = 0;         // 0..1
    float stamina = 1;        // 0..1
    float sprintBoost = 0;    // 0..1 extra from sprint taps
    float sprintTapTimer = 0; // s
    float shovePhase = 0;     // 1 at a shove, falls to 0
    float shoveCooldown = 0;  // s
    float punchPhase = 0;     // 1 at a punch, falls to 0
    float health = 150;       // 0..150, 450 with a power-up
    float surrenderBlend = 0; // 0..1 surrender pose while arrested on foot
    float hurtFlash = 0;      // 0..1
    float hurtTimer = 0;      // s the hurt state lasts after a flash
    float heat = 0;           // 0..1 exposure to a nearby fire
    float burnTimer = 0;      // s of burning left
    float aimBlend = 0;       // 0..1
    float handsUpBlend = 0;   // 0..1
    float punchCooldown = 0;  // s
    float breath = 1;         // 0..1 air left while swimming
    float drowning = 0;       // 0..3.5, grows while out of breath
    float drownTimer = 0;     // s toward the next drowning damage
    float landingSquash = 0;  // 0..1
    float climbPose = 0;      // 0..1 the figure's climb: hips down, knees bent, arms up
    float landingTimer = 0;   // s of the figure's landing dip left
    float turnRate = 0;       // smoothed heading change, rad/s
    float airTime = 0;        // s since the feet left the ground
    float hitStagger = 0;     // s the player reels after a blow
};

struct EntityStore {
    uint32_t nextId = 0;
    std::vector<std::optional<Character>> characters;
    std::vector<std::optional<Vehicle>> vehicles;
    std::vector<std::optional<Transform>> transforms;
    uint32_t playerVehicleId = 0;
    uint32_t playerCharacterId = 0;

    // The component of an entity, or null when the id is past the end of that
    // array or the slot is empty. Valid until the array grows.
    Character* character(uint32_t id);
    const Character* character(uint32_t id) const;
    Vehicle* vehicle(uint32_t id);
    const Vehicle* vehicle(uint32_t id) const;
    Transform* transform(uint32_t id);
    const Transform* transform(uint32_t id) const;
};

// Grow the array to hold the id (new slots empty), store the value there and
// return it.
Transform& setTransform(EntityStore& store, uint32_t id, const Transform& value);
Vehicle& setVehicle(EntityStore& store, uint32_t id, const Vehicle& value);
Character& setCharacter(EntityStore& store, uint32_t id, const Character& value);

}
