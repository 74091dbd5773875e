#pragma once
// Police cars and officers on foot, and the player's side of an arrest.
#include <array>
#include <cstdint>

#include "core/math.h"
#include "core/transform.h"
#include "vehicles/vehicle.h"

namespace dv {

constexpr int policeUnitCount = 8;

enum class PoliceState : int32_t { Respond = 0, Chase, Search, Reverse, Leave, Roadblock };

struct PoliceUnit {
    Transform transform;
    Vehicle vehicle;
    PoliceState state = PoliceState::Respond;
    Vec3 waypoint;            // grid intersection it heads for, y 0
    float stuckTimer = 0;     // s
    float reverseTimer = 0;   // s left in Reverse
    float contactCooldown = 0; // s
    float timeActive = 0;     // s
    bool active = false;
    bool seesPlayer = false;
    int32_t role = 0;         // role mod 3 picks the chase tactic
    Vec3 roadblockPoint;
    Vec3 roadblockAxis;
};

enum class PursuitState : uint8_t { None = 0, Pursue, StandOver, ApproachCar, PullOut, Arrest };

// One per pedestrian slot: an officer's pursuit of the player.
struct OfficerPursuit {
    PursuitState state = PursuitState::None;
    int32_t pedSerial = 0;    // a different serial in the slot ends the pursuit
    float stateTimer = 0;     // s
    float unseenTimer = 0;    // s
    float carMovingTimer = 0; // s
    Vec3 detourPoint;
    Vec3 lastPosition;
    float detourTimer = 0;    // s
    float stuckTimer = 0;     // s
    int32_t sidestepSide = 1; // side tried first at the next sidestep
    float alert = 0;          // 0..1; above 0.6 the officer may aim and shoot
    float aimTimer = 0;       // s
    float fireCooldown = 0;   // s
    int32_t shotsFired = 0;   // keys the officer's next shot
};

// The player's combat state.
struct CombatState {
    float releasedControlsTime = 0; // s the player has left the controls alone
    uint8_t surrendered = 0;
    float gunpointTime = 0;         // s some officer has aimed at the player
    uint8_t playerPose = 0;         // officers' shout: 1 stop, 2 hands up, 3 surrendered, 4 firing
    float playerPoseTimer = 0;      // s
    float officerAssaultTimer = 0;  // s; officers shoot without warning while it runs
};

// The player's side of an arrest on foot.
struct SurrenderState {
    float pulledOutBlend = 0; // 0..1
    uint8_t handsUp = 0;
    int32_t struggleCount = 0; // correct break-free presses, 0..3
    float arrestProgress = 0;  // s
    float breakFreeTimer = 0;  // s
};

}
