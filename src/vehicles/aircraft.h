#pragma once
// The twelve flyable aircraft, their break-up pieces and the type table.
#include <array>
#include <cstdint>

#include "core/math.h"

namespace dv {

constexpr int aircraftCount = 12;
constexpr int aircraftPieceCount = 36;
constexpr int aircraftTypeCount = 5;

// One break-up piece of a wreck.
struct AircraftPiece {
    Vec3 position;
    Vec3 previousPosition;
    Vec3 velocity;
    Vec3 size{1, 1, 1};   // full box edges, m
    Vec3 colour{1, 1, 1};
    float yaw = 0;
    float previousYaw = 0;
    float pitch = 0;
    float previousPitch = 0;
    float roll = 0;
    float previousRoll = 0;
    float yawSpin = 0;    // rad/s
    float pitchSpin = 0;
    float rollSpin = 0;
    uint8_t active = 0;
    uint8_t resting = 0;
    uint8_t heavy = 0;
    uint8_t shape = 0;    // 0 box, 1 nose cone, 2 tail cone, 3 wheel, 4 glass
};

inline void initAircraftPiece(AircraftPiece& piece) { piece = AircraftPiece{}; }

// A new record: active and landed, full, white, both wings on.
struct Aircraft {
    int32_t type = 0;
    Vec3 position;            // centre; on the ground gearHeight above it
    Vec3 previousPosition;
    Vec3 velocity;
    float heading = 0;
    float pitch = 0;          // nose up positive
    float roll = 0;           // right wing down positive
    float previousHeading = 0;
    float previousPitch = 0;
    float previousRoll = 0;
    float throttle = 0;       // 0..1
    float propellerPhase = 0;
    float previousPropellerPhase = 0;
    float fuel = 1;           // 0..1
    float engineFailure = 0;  // 0..1, beyond the map edge
    uint8_t wreckInWater = 0;
    float pitchCommand = 0;   // smoothed, -1..1, positive pulls the nose up
    float noseWheelAngle = 0;
    uint8_t bankHold = 0;
    uint8_t landed = 1;
    uint8_t wrecked = 0;
    uint8_t active = 1;
    float respawnTimer = 0;   // s
    Vec3 homePosition;
    float homeHeading = 0;
    Vec3 colour{1, 1, 1};
    uint8_t leftWing = 1;
    uint8_t rightWing = 1;
    std::array<AircraftPiece, aircraftPieceCount> pieces{};
    float wreckFireTimer = 0; // s
};

struct AircraftType {
    const char* name;
    float thrust;      // m/s^2 at full throttle
    float topSpeed;    // m/s
    float stallSpeed;  // m/s
    float rotateSpeed; // m/s
    float pitchRate;
    float rollRate;
    float length;      // m
    float wingspan;    // m
    float gearHeight;  // m, centre above the ground when standing
};

constexpr std::array<AircraftType, aircraftTypeCount> aircraftTypeTable = {{
    {"TUCANO", 7.8f, 74, 27, 31, 0.95f, 1.05f, 8.2f, 11, 1.25f},
    {"JATO PL-7", 12.5f, 150, 48, 56, 0.75f, 1.15f, 15.5f, 13.6f, 1.55f},
    {"PELIMAR AIR 7X7", 6.8f, 118, 58, 66, 0.42f, 0.7f, 38, 34, 3.4f},
    {"JATO SENTINELA", 24, 210, 37, 42, 1.15f, 1.55f, 14.2f, 10.4f, 1.43f},
    {"HELI DA POLICIA", 10, 60, 11, 0, 1, 1, 10, 8.9f, 1.3f},
}};

// The row of a type index, clamped to 0..4.
constexpr const AircraftType& aircraftType(int type) {
    return aircraftTypeTable[size_t(clamp(type, 0, aircraftTypeCount - 1))];
}

// Type 4 is flown by the helicopter model, the others by the fixed-wing one.
constexpr bool isHelicopter(int type) { return clamp(type, 0, aircraftTypeCount - 1) == 4; }

// The attitude frame: columns right, up and back (minus the nose), the nose
// along (sin yaw cos pitch, sin pitch, -cos yaw cos pitch), roll positive with
// the right wing down.
Mat3 basisFromYawPitchRoll(float yaw, float pitch, float roll);

// cos roll cos pitch: 1 level, 0 on a wing tip, negative upside down.
float aircraftUprightness(const Aircraft& aircraft);

// The segment from..to against the box of the given half extents centred on
// the origin: true for a hit, with the entry fraction (0..1) and the unit
// normal of the face entered. A segment that starts inside hits at 0 with the
// normal of the nearest face, on the side of from.
bool segmentHitsBox(Vec3 from, Vec3 to, Vec3 halfExtents, float& fraction, Vec3& normal);

// Parking spot and livery of a fleet slot.
struct FleetSlot {
    int32_t type;
    Vec3 home;
    float heading;
    Vec3 colour;
    bool active;
};

constexpr std::array<FleetSlot, aircraftCount> fleetTable = {{
    {0, {-660, 0, -1698}, 0, {0.88f, 0.16f, 0.45f}, true},
    {0, {-610, 0, -1698}, 0, {0.05f, 0.55f, 0.58f}, true},
    {1, {-540, 0, -1700}, 0, {0.86f, 0.86f, 0.84f}, true},
    {2, {-380, 0, -1666}, 0, {0.95f, 0.42f, 0.66f}, true},
    {2, {-240, 0, -1666}, 0, {0.2f, 0.72f, 0.78f}, true},
    {3, {-208, 0, 1696.5f}, 1.5707964f, {0.31f, 0.39f, 0.31f}, true},
    {3, {-201, 0, 1707.5f}, 1.5707964f, {0.28f, 0.31f, 0.35f}, true},
    {4, {-515, 0, -1667}, 0, {0.08f, 0.19f, 0.27f}, true},
    {3, {0, 0, 0}, 0, {0.25f, 0.31f, 0.25f}, false},
    {3, {0, 0, 0}, 0, {0.3f, 0.34f, 0.37f}, false},
    {4, {0, 0, 0}, 0, {0.07f, 0.18f, 0.24f}, false},
    {4, {0, 0, 0}, 0, {0.24f, 0.31f, 0.19f}, false},
}};

}
