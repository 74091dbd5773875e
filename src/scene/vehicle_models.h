#pragma once
// The box models of the vehicles that are not drawn from pack cars: the
// speedboat, the military bus, the tank and the box car. The vehicle drawing
// picks one and hands it the matrices and inputs it has worked out.
#include <array>

#include "core/math.h"
#include "core/world_grid.h"

namespace dv {

struct Game;
struct PathVehicle;
struct Vehicle;

struct BoxModelInput {
    const Game& game;
    InstanceList& list;
    const Mat4& base;   // blended pose, lowered when burnt out
    const Mat4& tilted; // wheels and tracks hang here
    const Mat4& body;   // panels, glass, lamps and doors hang here
    const Vehicle& v;
    bool detail;
    std::array<float, 2> doorOpening; // left, right, 0..1
    const PathVehicle* path;          // for the lamps of a path vehicle
};

// How far each door (left, right; 0..1) of the vehicle in a slot opens this
// frame: the trucks' rule and the cars' rule. climbWeight is how far the
// player's climb into that vehicle has played.
struct DoorOpenings {
    std::array<float, 2> truck{};
    std::array<float, 2> car{};
};
DoorOpenings doorOpenings(const Game& game, int slot, bool detail, float climbWeight);

// The speedboat; withDriver seats the player at the console.
void emitBoatModel(const BoxModelInput& in, bool withDriver);
void emitBusModel(const BoxModelInput& in);
void emitTankModel(const BoxModelInput& in);
void emitBoxCar(const BoxModelInput& in);

// The integer part of a hash of the paint that picks a car's decoration;
// 0 for a paint that is no number.
int paintHash(Vec3 paint);
// Where the flashing lights of a vehicle at (x, z) stand in their cycle, 0..1,
// so that cars side by side flash out of step.
float flashPhase(float x, float z, float kx, float kz, float rate, float clock);
// The underglow colour of a decoration hash k.
Vec3 underglowColour(int k);

}
