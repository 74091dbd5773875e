#pragma once
// One standing pedestrian's part of the tick, split into what it wants (the
// velocity it aims for and the activity it shows) and how it gets there
// (keeping apart, shoving, moving, turning).
#include <array>
#include <span>

#include "people/people.h"

namespace dv {

struct StaticWorld;

// What every pedestrian of one update shares.
struct PedTickContext {
    PedestrianSystem& system;
    const StaticWorld& world;
    const PedestrianUpdate& update;
    std::span<const VehicleProxy> proxies;
    float dt = 0;
    int repathBudget = 3; // flee paths left to search in this update
    // Pedestrians already bumped in this update: one bump each at most.
    std::array<uint8_t, pedestrianSlotCount> bumped{};
};

// The vehicle most about to hit a pedestrian.
struct VehicleThreat {
    int proxy = -1;        // -1 none
    float time = 1;        // s to contact
    Vec3 perpendicular;    // horizontal, across the closing direction
    float lateral = 0;     // m, the pedestrian's offset along the perpendicular
    float clearance = 0;   // m it must step aside to be clear
    float speed = 0;       // m/s of the vehicle
    bool behind = false;   // it comes from behind the pedestrian
};

// One pedestrian's working state through its step.
struct PedStep {
    PedTickContext& tick;
    int index;
    Pedestrian& ped;
    PedestrianBrain& brain;
    Vec3 desired;              // horizontal velocity aimed for, m/s
    bool waitingAtLight = false;
    VehicleThreat threat;
    float threatMeasure = 0;   // 1 - time to contact, 0 without a threat
    std::array<int, pedestrianSlotCount> neighbours{};
    int neighbourCount = 0;

    bool wanderer() const { return !brain.hasGoal && !brain.scripted && brain.bridge < 0; }
};

// What the pedestrian wants: desired velocity and state.
void choosePedIntent(PedStep& step);
// Separation, poses, speed, shoves, the move, getting unstuck and facing.
void movePed(PedStep& step);

// Both halves, for one active, standing pedestrian who rides in nothing.
void stepPedestrian(PedTickContext& tick, int index);

}
