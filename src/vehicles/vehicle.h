#pragma once
// The record every drivable road and water vehicle carries, the constant tables
// indexed by its type, and the small pure queries over both.
//
// Body frame: x to the right, y up, z to the rear (the nose points along -z),
// origin on the ground under the body centre. A heading h faces
// (sin h, 0, -cos h); right is (cos h, 0, sin h); the heading grows when the
// vehicle turns right. Wheels are 0 front-left, 1 rear-left, 2 front-right,
// 3 rear-right everywhere.
#include <cstdint>

#include "core/math.h"
#include "core/transform.h"

namespace dv {

constexpr int vehicleTypeCount = 23;
constexpr int speedboatType = 12;
constexpr int tankType = 15;

// The whole dynamic state of one vehicle. A plain value: boarding swaps whole
// records between pools. Bytes hold 0 or 1.
struct Vehicle {
    float fuel = 1;                // 0..1
    float cargoKg = 0;             // cargo mass carried, kg
    float accelG = 0;              // smoothed longitudinal acceleration, g, -1.6..1.6
    float lateralLoad = 0;         // smoothed lateral acceleration over the grip boost, g, -1.8..1.8
    float frontAxleLoad = 0;       // N
    float rearAxleLoad = 0;        // N
    float frontSlip = 0;           // tyre slip angle, rad
    float rearSlip = 0;            // rad
    float lateralG = 0;            // smoothed lateral acceleration, g, unclamped
    float wheelSpin = 0;           // smoothed drive-wheel spin 0..1
    float gripAverage = 1;         // mean front/rear surface grip of the last car step
    float tipTimer = 0;            // s the lateral load has been over the tipping limit
    uint8_t isPolice = 0;          // police livery
    float speed = 0;               // along the heading, m/s, negative in reverse
    float steer = 0;               // smoothed steering -1..1
    float rpm = 900;               // engine speed, rev/min
    float shiftTimer = 0;          // s left of a gear change
    float wheelAngle = 0;          // drawn wheel rotation, -pi..pi
    int gear = 1;                  // -1 reverse, 1..5 forward
    int type = 0;                  // VehicleType index 0..22
    Vec3 paint{0.88f, 0.16f, 0.45f};
    uint8_t hitThisTick = 0;       // the player's car struck something this tick
    uint8_t bonnetLost = 0;
    uint8_t doorLost = 0;          // a front door came off; the doorway stands open to water
    uint8_t windscreenBroken = 0;
    float damage = 0;              // 0..1
    float bodyPitch = 0;           // suspension attitude, rad, positive nose up
    float bodyRoll = 0;            // rad, positive right side up
    float lateralSpeed = 0;        // m/s, positive to the left
    float bodyPitchRate = 0;       // crash kicks to the body pitch land here
    float bodyRollRate = 0;        // crash kicks to the body roll land here
    float roll = 0;                // rollover angle about the forward axis, rad
    float rollRate = 0;            // rad/s
    float rollTimer = 0;           // s left of a free rollover
    float lostDoorSide = 0;        // -1 left, +1 right
    float rideHeight = 0;          // body height on the suspension, m, -0.14..0.29
    float prevRideHeight = 0;
    float rideVelocity = 0;
    float wheelContact = 1;        // smoothed share of wheels on the ground 0..1
    float spinRate = 0;            // yaw rate put in by impacts, rad/s; decays
    float yawRate = 0;             // yaw rate from steering, rad/s
    float stunTimer = 0;           // AI vehicles: s to coast after being struck
    float frontSteerAngle = 0;     // rad
    float waterVerticalSpeed = 0;  // m/s while floating or sinking; 0 on land
    float submersion = 0;          // hull depth in water; above 0.06 counts as in the water
    float flooding = 0;            // water taken on 0..1; a boat sinks as it fills
    float waterPitch = 0;
    float waterRoll = 0;
    float terrainPitch = 0;        // rad, positive when the ground is higher ahead
    float terrainRoll = 0;         // rad, positive when the ground is higher on the right
    float fallSpeed = 0;           // m/s downward while dropping onto the ground
    float waterPitchRate = 0;
    float waterRollRate = 0;
    float shake = 0;               // body shake amplitude 0..1.65
    float shakePhase = 0;
    float dents[4] = {};           // front, rear, left, right, 0..1
    uint32_t detachedParts = 0;    // VehiclePart bits that have come off
    uint8_t flatTyres = 0;         // bit i: tyre of wheel i is flat
    float engineDamage = 0;        // 0..1, water in the engine
    uint8_t engineDead = 0;
    float prevRoll = 0;
    float rockEffort = 0;
    float restRoll = 0;            // quarter-turn angle the rolled body rests at
    float rockTimer = 0;
    float rightingTarget = 0;      // 0 or +-2 pi
    float rockDirection = 0;       // -1, 0 or +1
    uint8_t righting = 0;          // a righting turn is running; the car counts as overturned
    uint8_t rockBlocked = 0;
    float stillTimer = 0;
    float rightHoldTimer = 0;
    float rightingStart = 0;
    float rightingElapsed = 0;
    float rightingDuration = 0;    // 0.62..1.45 s
    float nudgeTimer = 0;
    Vec3 nudgeOffset;
    uint8_t rightingAssisted = 0;
    uint8_t rightBlocked = 0;
    float suspension[4] = {};      // compression offset per wheel, m, -0.24..0.23
    float suspensionVelocity[4] = {};
    float health = 100;            // 0..100
    float burnTime = 0;            // fire time toward the explosion (the fire fuse)
    float wreckAge = 0;
    uint8_t destroyed = 0;
    uint8_t hitByPlayer = 0;
    uint8_t burning = 0;
    uint8_t fuseHold = 0;          // keeps burnTime at 4.5 s or less
    float puffAccumulator = 0;     // the part of a smoke or flame puff not yet given off
    float speedFactor = 1;         // multiplier of drive force and top speed (top speed uses at most 1.15)
    // Driver-side state the world step keeps on the vehicle.
    uint8_t engineOff = 0;         // the driver switched the engine off: no throttle
    float yawImpulse = 0;          // pending yaw impulse; water drag damps it with the yaw rate
    float impactValue = 0;         // raised by crashes; loading cargo takes some off
};

// Detachable parts, as bits of Vehicle::detachedParts.
enum VehiclePart : uint32_t {
    DoorLeft = 1,
    DoorRight = 2,
    BumperFront = 4,
    BumperRear = 8,
    WheelFrontLeft = 16,
    WheelRearLeft = 32,
    WheelFrontRight = 64,
    WheelRearRight = 128,
    MirrorLeft = 256,
    MirrorRight = 512,
    BootLid = 1024,
    HeadlampLeft = 2048,
    HeadlampRight = 4096,
    TailLampLeft = 8192,
    TailLampRight = 16384,
    Bonnet = 32768,
    WingLeft = 65536,
    WingRight = 131072,
};

enum class DriveKind : uint8_t { Rear, Front, All };

// One row of the constant type table.
struct VehicleType {
    const char* name;         // Portuguese, as stored
    const char* englishName;  // shown when English is selected
    float mass;               // kg
    float torque;             // N m
    float finalDrive;
    float topSpeed;           // m/s
    float wheelbase;          // m
    float roofHeight;         // body height scale
    float cabinLength;        // m
    float cabinPosition;      // cabin centre along the body, m, positive rearward
    Vec3 paint;               // default RGB
    float cgHeight;           // centre-of-mass height, m
    float frontLoad;          // share of the static weight on the front axle
    float grip;               // tyre grip factor
    float cargoCapacity;      // kg, 0 carries no cargo
    DriveKind drive;          // all-wheel puts 42 % of the drive on the front axle
    float hullBuoyancy;       // only the boat floats on it
};

// Constant body profile of a type, for drawing and roof boxes.
struct BodyShape {
    float beltHeight;
    float frontWidth;
    float rearWidth;
    float roofWidth;
    float wheelRadius;  // drawn wheels
    float lampWidth;
    float lampHeight;
    float rearRake;
    bool openBed;
};

// The box a person can stand on, in the body frame; front < back (z values).
struct RoofBox {
    float front = 0;
    float back = 0;
    float height = 0;
    float halfWidth = 0;
};

// The position, size and orientation of one vehicle part in the body frame.
struct PartPose {
    Vec3 position;
    Vec3 size;
    Quat orientation;
};

void initVehicle(Vehicle& v);

// The row of a type; the index is clamped to 0..22.
const VehicleType& vehicleType(int type);
// Types 12 and 15, and indices above 22, use the roadster's row; negative ones row 0.
const BodyShape& bodyShape(int type);

// Per-type dimensions; an index outside the listed ones gives the default.
float halfLength(int type);
float halfWidth(int type);
float halfTrack(int type);
// Half the distance between the drawn wheels, which steer about them: the
// type's own track for the trucks, bus and special vehicles, else 0.815 m.
float drawnHalfTrack(int type);
// Wheel radius used by the dynamics and the contacts.
float wheelRadius(int type);
// Drivetrain classes of the dynamics.
bool isHeavyDrivetrain(int type);
float engineSpeedLimit(int type);
bool isBoxOrDumpTruck(int type);

float halfHeight(const Vehicle& v);
float cabinOffset(const VehicleType& row, int type);
RoofBox roofBox(const Vehicle& v);
Vec3 pickPaint(int type, unsigned seed);
float vehicleMass(const Vehicle& v);
float enginePowerFactor(const Vehicle& v);
inline bool isPartDetached(const Vehicle& v, uint32_t bit) { return (v.detachedParts & bit) != 0; }
uint32_t wheelPartBit(int wheel);
bool isTyreFlat(const Vehicle& v, int wheel);
// Vertical and lateral half extents of the body rolled by an angle.
float rolledHalfHeight(const Vehicle& v, float angle);
float rolledHalfWidth(const Vehicle& v, float angle);
bool isOverturned(const Vehicle& v);

// Forward (sin h, 0, -cos h) and right (cos h, 0, sin h) of a heading.
inline Vec3 headingForward(float h) { return {std::sin(h), 0.0f, -std::cos(h)}; }
inline Vec3 headingRight(float h) { return {std::cos(h), 0.0f, std::sin(h)}; }
// speed x forward - lateralSpeed x right; y is 0.
Vec3 vehicleVelocityVector(const Transform& pose, const Vehicle& v);
// A world point in the local frame of one vehicle part.
Vec3 toBodyFrame(const PartPose& part, const Mat4& worldToBody, Vec3 point);

}
