#pragma once
// The driving model of the player's car and the speedboat: a single-track car
// with two axles, an automatic five-speed gearbox, load transfer, tyre limits
// by surface and a tipping detector; and a planing boat. Both change only the
// Vehicle record; moving the pose is the world step's job.
#include <cstdint>

#include "core/world_grid.h"
#include "vehicles/vehicle.h"

namespace dv {

// The controls of one vehicle step.
struct DriveInput {
    float throttle = 0;     // -1..1: forward drive, or brake then reverse
    float steer = 0;        // -1..1, positive steers right
    uint8_t brake = 0;      // full brakes on all wheels, no drive
    uint8_t handbrake = 0;  // extra rear brake and sliding handling
};

// Surface grip under the four wheels, as the car step reads it.
struct WheelGrip {
    float front = 1;        // mean grip of wheels 0 and 2, wet-adjusted, 0..1
    float rear = 1;         // mean grip of wheels 1 and 3
    float roughness = 0;    // off-road share 0..1
    float rollingDrag = 0;  // surface rolling-resistance coefficient
    float sidePull = 0;     // pull toward the side with more grip
};

// Gear ratio of a gear (reverse for a negative gear); out-of-range forward
// gears take the nearest one.
float gearRatio(int gear);

// Engine speed the wheels impose at a road speed in a gear, rev/min.
float gearEngineSpeed(int type, float speed, int gear);

// One car step. Returns -1 or +1 when the car starts to tip toward that side,
// else 0. overturned is isOverturned at the start of the tick.
int stepCarDynamics(Vehicle& v, const DriveInput& in, bool overturned, const WheelGrip& grip, float dt);

// One boat step; grounded when the hull rests within 0.04 m of the ground.
void stepBoatDynamics(Vehicle& v, const DriveInput& in, bool grounded, float dt);

// Dry grip of the ground kind at a point, scaled for wetness (0..1).
float surfaceGripAt(const StaticWorld& world, Vec3 point, float wetness);

// Grip of the four wheels from the ground under each, the wetness and, when
// wading, how far each wheel is lifted off the bottom.
WheelGrip computeWheelGrip(const StaticWorld& world, const Transform& pose, const Vehicle& v, float wetness);

// Drawn steer angle of one front wheel: the outer wheel of a turn steers less.
float wheelSteerAngle(const Vehicle& v, bool leftWheel);

// Shared shaping: x^2 (3 - 2x) of x clamped to 0..1.
inline float smooth01(float x) {
    x = clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

}
