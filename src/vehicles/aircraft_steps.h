#pragma once
// The parts of an aircraft's tick that the flight, crash and collision files
// share: the helicopter model, wings torn off, the break-up pieces in motion,
// the sweep through the pedestrians and the fleet's parked records.
#include <array>
#include <cstdint>
#include <span>

#include "people/pedestrians.h"
#include "vehicles/aircraft.h"

namespace dv {

struct ControlInput;
struct Game;

// The slot of a record of the game's fleet.
int aircraftSlot(const Game& game, const Aircraft& aircraft);
// A new record standing at its parking spot, gearHeight above it; slots 8 to
// 11 wait inactive until the air defence sends them.
Aircraft parkedAircraft(int slot, int type, Vec3 home, float heading, Vec3 colour);

// The helicopter's flight for one tick with the effective thrust (0..1).
void stepHelicopter(Game& game, Aircraft& aircraft, const ControlInput& input, bool piloted, float dt, float thrust);
// Tears a wing off into a piece of its own; a wing already gone does nothing.
void detachWing(Game& game, Aircraft& aircraft, bool left);
// Moves the break-up pieces and burns the wreck; runs every tick of an active
// aircraft, wrecked or not.
void stepAircraftDebris(Game& game, Aircraft& aircraft, float dt);
// The aircraft's move of this tick swept through the standing pedestrians.
void sweepAircraftCollisions(Game& game, Aircraft& aircraft, bool piloted, float dt);

// What one hull box is swept with: the aircraft's attitude and position at
// the start and the end of the tick, the pedestrians to test and the hits so
// far (one per pedestrian slot; an impact speed of 0 holds none), with the
// velocity of the hull point that struck each.
struct HullSweep {
    Mat3 previousBasis;
    Mat3 currentBasis;
    Vec3 previousPosition;
    Vec3 position;
    std::span<const int32_t> candidates;
    const std::array<Pedestrian, pedestrianSlotCount>& pedestrians;
    std::array<PedestrianHit, pedestrianSlotCount>& hits;
    std::array<Vec3, pedestrianSlotCount>& hullVelocities;
    float dt = 0;
};
// A person stands for a vertical segment around this point above the feet.
constexpr Vec3 personCentre{0.0f, 0.85f, 0.0f};
// One box of the hull (centre and half extents in the aircraft's frame, x
// right, y up, z back, turned by yaw about its own vertical axis) swept from
// the previous to the current pose against every candidate.
void sweepHullBox(HullSweep& sweep, Vec3 centre, Vec3 halfExtents, float yaw);

// The damage a crash does to its pilot: it never leaves less than 6 health.
float pilotCrashDamage(float speed, bool inWater, float health);

}
