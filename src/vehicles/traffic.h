#pragma once
// The standing traffic cars (vehicle slots 1..71) and the path vehicles that
// drive the road grid, the island loop road and the bridges (slots 72..91).
#include <cstdint>

#include "core/math.h"
#include "core/transform.h"
#include "vehicles/vehicle.h"

namespace dv {

constexpr int trafficCarCount = 71;
constexpr int pathVehicleCount = 20;

// The one traffic-light clock of the city: the light of the junction nearest
// the point, for traffic travelling along the direction, at world time t.
// Every junction runs an 18 s cycle from its own offset: travel along x has
// green from 9 to 16.8 s, travel along z from 0 to 7.8 s, red both ways
// between.
bool isTrafficLightGreen(Vec3 point, Vec3 direction, float time);

struct TrafficCar {
    Transform transform;
    Vehicle vehicle;
    int32_t passenger = -1; // pedestrian slot riding in it
    float timer = 0;        // s, think timer
};

// Why a path vehicle's speed is limited.
enum class DriveState : int32_t {
    Cruising = 0,
    Stopping,
    Following,
    Yielding,
    Turning,
    Held,
    Panicking,
    PullingOver,
};

struct PathVehicle {
    Transform transform;
    Vehicle vehicle;
    Vec3 junction;               // grid traffic: next junction centre, y 0
    int32_t direction = 0;       // grid: 0..3; bridge: lane sign
    int32_t nextDirection = 0;
    float turnProgress = -1;     // -1 outside a junction, 0..1 along the curve
    float targetSpeed = 0;       // m/s
    float cruiseFactor = 1;      // driver temperament
    float holdTimer = 0;
    float stuckTimer = 0;
    float waitTimer = 0;
    float hornCooldown = 0;
    uint8_t overtaking = 0;
    uint8_t rejoiningLane = 0;
    int32_t junctionsPassed = 0;
    DriveState driveState = DriveState::Cruising;
    uint8_t active = 0;
    float panicTimer = 0;
    float shock = 0;             // impact speed / 12 of the last ram by the player
    float routeDistance = -1;    // m along the loop or bridge; -1 for grid traffic
    int32_t routeSegment = -1;   // bridge 0..5, -1 otherwise
    uint8_t driverGone = 0;
};

}
