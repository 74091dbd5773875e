#pragma once
// The wanted level: heat from crimes, the stars that follow from it, and the
// police's search state.
#include <array>
#include <cstdint>

#include "core/math.h"

namespace dv {

enum class CrimeKind : int32_t {
    PedestrianStruck = 0,
    VehicleTheft,
    VehicleRammed,
    OfficerAssaulted,
    PedestrianAssaulted,
    PedestrianKilled,
    Explosion,
};

constexpr int crimeKindCount = 7;

struct CrimeInfo {
    const char* name;
    float heat;     // added per counted crime
    float cooldown; // s during which the same kind is ignored
};

constexpr std::array<CrimeInfo, crimeKindCount> crimeTable = {{
    {"PedestrianStruck", 1.05f, 0.45f},
    {"VehicleTheft", 1.1f, 0},
    {"VehicleRammed", 0.28f, 1.35f},
    {"OfficerAssaulted", 1.15f, 1.2f},
    {"PedestrianAssaulted", 0.35f, 1.15f},
    {"PedestrianKilled", 2.3f, 0},
    {"Explosion", 1.35f, 0.55f},
}};

// Heat at which each star level begins; the level of a heat is the number of
// thresholds at or below it, minus one.
constexpr std::array<float, 6> starThresholds = {0, 1, 2.6f, 4.3f, 6.4f, 9};

struct WantedState {
    int32_t stars = 0;         // 0..5
    float heat = 0;            // 0..10
    float lostTimer = 0;       // s since no unit saw the player
    float bustTimer = 0;       // s of an arrest by a patrol car
    float carSpawnTimer = 0;   // s to the next police car; may go below 0
    float bannerTimer = 0;     // s
    Vec3 lastKnownPosition;
    std::array<float, crimeKindCount> crimeCooldowns{};
    float holdTimer = 0;       // heat decays only while it is 0
    bool seen = false;
    bool arrested = false;     // the stars last fell to 0 by an arrest
    bool searching = false;
    float searchRadius = 0;    // m
    float roadblockTimer = 0;  // s; may go below 0
    float footOfficerTimer = 0; // s; may go below 0
};

}
