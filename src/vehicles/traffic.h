#pragma once
// The standing traffic cars (vehicle slots 1..71) and the path vehicles that
// drive the road grid, the island loop road and the bridges (slots 72..91).
#include <cstdint>

#include "core/math.h"
#include "core/transform.h"
#include "vehicles/vehicle.h"

namespace dv {

struct Bridge;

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

// Grid directions: 0 toward -z, 1 toward +x, 2 toward +z, 3 toward -x, so
// d + 1 is a right turn. Any integer is taken modulo 4, never negative.
int wrapDirection(int d);
Vec3 gridDirection(int d);
// The heading that faces a grid direction.
float gridHeading(int d);
// The centre of the next junction ahead of a point travelling along direction
// d: the junction nearest the point 21 m on, one block further when that lies
// less than 10 m ahead.
Vec3 junctionAhead(Vec3 position, int d);
// The direction to take at the vehicle's next junction: straight on twice as
// often as right or left, never onto ground that is not city; a U-turn when
// nothing else is.
int chooseTurn(const PathVehicle& vehicle, int salt);
// The lane point at distance s along a bridge's centre line, 3.2 m to the
// right of the direction of travel (lane sign +1 from the first end to the
// second, -1 back), at the deck's height there.
Vec3 highwayLanePoint(const Bridge& bridge, float s, float laneSign);

}
