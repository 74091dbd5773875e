#pragma once
#include <cstdint>

#include "core/math.h"

namespace dv {

// The whole input of one simulation tick. Held controls are the same for every
// tick of a frame; one-shot presses (marked "edge") reach exactly one tick.
// Byte fields hold 0 or 1.
struct ControlInput {
    float moveForward = 0;   // -1..1
    float moveSide = 0;      // -1..1
    float throttle = 0;      // -1..1
    float steer = 0;         // -1..1
    float cameraYaw = 0;     // radians
    std::uint8_t brake = 0;
    std::uint8_t enterExit = 0;  // edge
    std::uint8_t sprint = 0;
    std::uint8_t jump = 0;  // edge
    std::uint8_t crouch = 0;
    std::uint8_t handbrake = 0;
    std::uint8_t sprintTap = 0;  // edge
    std::uint8_t shove = 0;      // edge
    std::uint8_t punch = 0;      // edge
    std::uint8_t rightCar = 0;
    float lift = 0;      // -2..2
    float yawInput = 0;  // -1..1
    std::uint8_t rollModifier = 0;
    std::uint8_t aim = 0;
    std::uint8_t fire = 0;
    std::uint8_t nextWeapon = 0;
    std::uint8_t toggleSuppressor = 0;  // edge
    std::int32_t weaponStep = 0;        // edge, +1 or -1
    std::uint8_t refuel = 0;            // edge
    std::uint8_t rise = 0;
    Vec3 cameraEye;      // eye of the previous frame's shaken view
    Vec3 cameraForward;  // unit view direction of the previous frame's shaken view
    std::uint8_t climb = 0;  // edge
    std::uint8_t fireHeld = 0;
    std::uint8_t weaponMode = 0;  // edge
    std::uint8_t interactive = 0;
    std::uint8_t confirm = 0;   // edge
    std::uint8_t confirm2 = 0;  // edge
    std::uint8_t cancel = 0;    // edge
    std::uint8_t useItem = 0;   // edge
    std::uint8_t fly = 0;
    std::int32_t itemStep = 0;  // edge
    std::int32_t menuStep = 0;  // edge
    std::int32_t menuPick = -1; // row clicked on a shop screen, -1 when none
};

// One-shot presses collected between ticks. A flag stays set until a tick
// consumes it, so a press in a frame that runs no tick acts in the next one.
struct EdgeFlags {
    std::uint8_t enterExit = 0;
    std::uint8_t jump = 0;
    std::uint8_t sprintTap = 0;
    std::uint8_t shove = 0;
    std::uint8_t punch = 0;
    std::uint8_t climb = 0;
    std::uint8_t weaponMode = 0;
    std::uint8_t toggleSuppressor = 0;
    std::uint8_t refuel = 0;
    std::int32_t confirm = 0;
    std::uint8_t confirm2 = 0;
    std::uint8_t cancel = 0;
    std::uint8_t useItem = 0;
    std::int32_t weaponStep = 0;
    std::int32_t itemStep = 0;
    std::int32_t menuStep = 0;
    std::int32_t menuPick = -1;
};

// Copies every edge flag into its field of the tick's input.
void applyEdgeFlags(const EdgeFlags& edges, bool interactive, ControlInput& input);
// Moves the one-shot presses of a frame's input into the edge flags, where
// they wait for the frame's first tick as a player's presses do.
void holdPresses(ControlInput& input, EdgeFlags& edges);

}
