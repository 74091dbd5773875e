#pragma once
// Event counts and peaks that only the simulation raises and only the benchmark
// report, the HUD telemetry and the sound mix read. One table names every slot;
// the slot numbers are those the benchmark report prints, so code always refers
// to a slot by its meaning.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace dv {

enum class Counter : int {
    impacts = 0,
    pedestriansHit = 1,      // runovers
    ejections = 2,           // thrown out of a vehicle or launched as a ragdoll
    activeRagdolls = 3,      // set each tick
    livePedestrians = 4,     // set each tick
    climbs = 5,
    unflips = 6,             // self-rightings
    assistedUnflips = 7,
    glassBreaks = 8,         // windscreens and glass panels
    civilianVehicles = 9,    // recounted each tick
    redLightStops = 10,
    pedestrianYields = 11,
    junctionsCrossed = 12,
    horns = 13,
    vehiclePushes = 14,
    waterEntries = 15,
    detachedParts = 16,
    boatsSunk = 17,
    drownings = 18,
    roadblocks = 19,
    pitManoeuvres = 20,
    footOfficersDispatched = 21,
    searches = 22,
    propsLaunched = 23,
    propsBroken = 24,
    activeProps = 25,        // set each tick
    floatingBodies = 26,     // ragdolls in deep water, set each tick
    witnessReports = 27,
    occupiedPathVehiclesTaken = 28,
    pedestrianDives = 29,
    driverPanics = 30,
    driversPutOut = 31,
    policeUnitsUpdated = 32, // reset and counted each tick
    policeContacts = 33,     // rams
    policeArrests = 34,
    evasions = 35,
    unused36 = 36,
    playerShoves = 37,
    revengesStarted = 38,
    blowsOnPlayer = 39,
    punchKnockDowns = 40,
    carsTakenByThieves = 41,
    pedestrianShoves = 42,
    treesBroken = 43,
    lampPostsBroken = 44,
    carFires = 45,
    explosions = 46,
    pedestrianDeaths = 47,
    playerDeaths = 48,
    arrests = 49,
    pullOuts = 50,           // the player pulled from a car
    policeShots = 51,
    policeHitsOnPlayer = 52,
    surrenders = 53,
    playerPunches = 54,
    officerAssaults = 55,
    officersKnockedDown = 56,
    officersKilled = 57,
    lastImpactSpeed = 58,    // float, m/s
    peakLateral = 59,        // float, g
    heaviestPropMoved = 60,  // float, kg
    tyresShot = 61,
};

constexpr int counterCount = 62;

struct CounterInfo {
    Counter slot;
    const char* name;
    bool isFloat;
};

// Every slot with its name, in slot order.
extern const std::array<CounterInfo, counterCount> counterTable;

// 62 32-bit slots; the float slots keep the bits of a float.
struct GameCounters {
    std::array<int32_t, counterCount> slots{};

    int32_t& operator[](Counter c) { return slots[std::size_t(c)]; }
    int32_t operator[](Counter c) const { return slots[std::size_t(c)]; }
    void add(Counter c, int32_t n = 1) { slots[std::size_t(c)] += n; }
    float value(Counter c) const { return std::bit_cast<float>(slots[std::size_t(c)]); }
    void setValue(Counter c, float v) { slots[std::size_t(c)] = std::bit_cast<int32_t>(v); }
    // Keeps the larger of the stored float and v.
    void raiseValue(Counter c, float v) {
        if (v > value(c)) setValue(c, v);
    }
};

}
