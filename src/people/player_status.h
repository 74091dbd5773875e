#pragma once
// The player's down sequence (died or arrested), airborne modes and power-ups.
#include <array>
#include <cstdint>

#include "core/math.h"

namespace dv {

enum class DownKind : uint8_t { NotDown = 0, Died, Arrested };

struct DownState {
    DownKind kind = DownKind::NotDown;
    float time = 0;        // s since the sequence began
    float afterTimer = 0;  // s of the message after the respawn
    DownKind lastKind = DownKind::NotDown;
};

enum class AirborneMode : int32_t { Grounded = 0, Freefall, Parachute, PowerFlight };

struct AirborneState {
    bool parachuteUsed = false;
    Vec3 velocity;         // m/s
    float airTime = 0;     // s in the current mode
    float wakeTimer = 0;   // s
};

// The six power-up timers (s left, above 0 while active) with the two further
// timers that sit among them.
struct PowerUps {
    float rainbow = 0;
    float airborneStepTimer = 0;
    float blueWind = 0;
    float airCrashMessageTimer = 0; // s the air-crash notice still shows
    float superdimension = 0;
    float tidebreath = 0;
    float ironSkin = 0;
    float redMoon = 0;
};

constexpr std::array<Vec3, 6> rainbowColours = {{
    {1.0f, 0.12f, 0.4f},
    {1.0f, 0.52f, 0.12f},
    {0.96f, 0.86f, 0.17f},
    {0.16f, 0.91f, 0.53f},
    {0.19f, 0.56f, 1.0f},
    {0.63f, 0.28f, 0.95f},
}};

}
