#pragma once
// State of the player-facing services the game keeps between ticks: island
// shops, the back-alley shop and fuel messages, garages, taxis, the GPS and
// the scripted boarding, flight and compound-entry sequence.
#include <array>
#include <cstdint>
#include <vector>

#include "core/math.h"

namespace dv {

constexpr int gpsPinDestination = 49;

// A named point on the map.
struct Place {
    const char* namePt;
    const char* nameEn;
    float x;
    float z;
};

struct ShopMenuState {
    int32_t open = 0;      // 0 none, 1 armory, 2 supply shop
    int32_t selection = 0;
    float resultTimer = 0; // s
    int32_t result = 0;    // ShopResult of the last attempt
};

struct ShopMessages {
    int32_t alleySelection = 0;
    float alleyMessageTimer = 0;
    float fuelMessageTimer = 0;
    float weaponDisplayTimer = 0;
    int32_t alleyResult = -1; // potion bought, -1 not enough money, -2 stock full
    int32_t fuelResult = 0;   // amount paid, 0 tank full, -1 no money
};

struct GarageState {
    int32_t message = 0;    // 0 none, 1 serviced, 2 not enough money
    int32_t amount = 0;
    float timer = 0;        // s
    int32_t lastGarage = -1;
};

struct TaxiState {
    int32_t fare = 0;
    int32_t tip = 0;
    int32_t destination = -1;
    float timer = 0; // s the arrival message shows
};

struct GpsTarget {
    int32_t place = -1; // 0..48, -1 none
    float pinX = 0;
    float pinZ = 0;
    bool pinSet = false; // a set pin takes precedence over the place
};

enum class RouteStatus : int32_t { None = 0, ViaRoads, DirectHeading, NoRoad, Reached };

struct NavRoute {
    std::vector<Vec2> points; // (x, z) from the player to the destination
    float originX = 0;
    float originZ = 0;
    float length = 0;         // m
    float refreshTimer = 0;   // s
    int32_t destination = -1; // place, 49 the pin, -1 none
    RouteStatus status = RouteStatus::None;
    bool direct = false;
};

enum class SequenceState : int32_t {
    None = 0,
    TicketDesk,
    Boarding,
    Takeoff,
    Cruise,
    Landing,
    WaitToLeave,
    Disembarking,
    PartyShuttle,
    WallClimb,
};

constexpr int compoundGateCount = 5;

// All zero: no sequence, every gate closed.
struct ScriptedSequence {
    SequenceState state = SequenceState::None;
    float stateTime = 0;
    float messageTimer = 0;
    uint8_t returnFlight = 0;
    uint8_t islandAccess = 0;
    uint8_t uniformOn = 0;
    uint8_t carryingCargo = 0;
    uint8_t compoundEntered = 0;
    float guardSuspicion = 0; // 0..1
    std::array<float, compoundGateCount> gateTimers{};
    std::array<Vec3, 6> climbPath{};
    float climbTime = 0;
    float dropTime = 0;
    int32_t messageId = 0;
};

}
