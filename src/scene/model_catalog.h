#pragma once
// The model catalogue: one row per model of the model pack (name, bounds and
// vertex count), and the fixed layout of the sixteen pack cars. The rows are
// written by the pack generator from the very meshes it puts in the pack, so
// placement and fitting code here agree with what the renderer draws.
#include <cstdint>

#include "core/math.h"

namespace dv {

constexpr int packModelCount = 232;
constexpr int worldModelCount = 24;
constexpr int packCarCount = 16;
constexpr int packCarPartCount = 13;

// Parts of a pack car, in their order inside its set of 13 models.
enum PackCarPart : int {
    PartBody, PartGlass, PartLamps, PartHood, PartTrunk, PartDoorL, PartDoorR,
    PartBumperF, PartBumperR, PartWheelFL, PartWheelFR, PartWheelRL, PartWheelRR
};

constexpr const char* worldModelNames[worldModelCount] = {
    "SailboatA", "SailboatB", "SpeedboatA", "SpeedboatE", "SpeedboatH", "FishingBoat",
    "Houseboat", "Tugboat", "CruiseShip", "CargoShip", "Buoy", "BuoyFlag",
    "RowBoat", "SandRocksA", "SandRocksB", "RocksC", "Barrel", "Crate",
    "CrateBottles", "Chest", "DockPlatform", "Shipwreck", "FlagPennant", "WatchTower"};

// The world models by index, in the order of their names above.
enum WorldModel : int {
    ModelSailboatA, ModelSailboatB, ModelSpeedboatA, ModelSpeedboatE, ModelSpeedboatH, ModelFishingBoat,
    ModelHouseboat, ModelTugboat, ModelCruiseShip, ModelCargoShip, ModelBuoy, ModelBuoyFlag,
    ModelRowBoat, ModelSandRocksA, ModelSandRocksB, ModelRocksC, ModelBarrel, ModelCrate,
    ModelCrateBottles, ModelChest, ModelDockPlatform, ModelShipwreck, ModelFlagPennant, ModelWatchTower};

constexpr const char* packCarSetNames[packCarCount] = {
    "Sports", "Sedan", "Truck", "Compact", "Wagon", "Suv", "Utility", "Taxi",
    "Pickup", "Ambulance", "Firetruck", "Garbage", "Flatbed", "Formula", "Volt", "Police"};

constexpr const char* packCarPartNames[packCarPartCount] = {
    "Body", "Glass", "Lamps", "Hood", "Trunk", "DoorL", "DoorR",
    "BumperF", "BumperR", "WheelFL", "WheelFR", "WheelRL", "WheelRR"};

// One catalogue row; bounds in model units (metres, y up).
struct ModelInfo {
    const char* name = "";
    Vec3 boundsMin;
    Vec3 boundsMax;
    std::uint32_t vertexCount = 0;
    std::uint32_t reserved = 0;
};

// One pack car. Wheel centres are front left, front right, rear left, rear
// right; the left wheels sit at -x and the front of the car faces -z.
struct PackCarInfo {
    std::int32_t firstModel = 0;
    Vec3 wheelCentre[4];
    float wheelRadius = 0.3f;
    // 1 for ordinary cars, 0 for the taxi and the emergency vehicles.
    std::int32_t kindFlag = 1;
    Vec3 boundsMin;
    Vec3 boundsMax;
};

// A row from the wheel track x, the front and rear axle z and the car's box.
constexpr PackCarInfo packCarRow(int firstModel, float x, float frontZ, float rearZ, int kindFlag,
                                 Vec3 boundsMin, Vec3 boundsMax) {
    return {firstModel,
            {{-x, 0.3f, frontZ}, {x, 0.3f, frontZ}, {-x, 0.3f, rearZ}, {x, 0.3f, rearZ}},
            0.3f, kindFlag, boundsMin, boundsMax};
}

constexpr PackCarInfo packCarTable[packCarCount] = {
    packCarRow(24, 0.3f, -0.66f, 0.66f, 1, {-0.65f, 0.15f, -1.25f}, {0.65f, 1.1f, 1.3f}),
    packCarRow(37, 0.3f, -0.66f, 0.66f, 1, {-0.75f, 0.15f, -1.25f}, {0.75f, 1.3f, 1.3f}),
    packCarRow(50, 0.3f, -1.01f, 0.61f, 1, {-0.75f, 0.15f, -1.6f}, {0.75f, 1.65f, 1.65f}),
    packCarRow(63, 0.3f, -0.81f, 0.81f, 1, {-0.65f, 0.15f, -1.4f}, {0.65f, 1.1f, 1.45f}),
    packCarRow(76, 0.3f, -0.81f, 0.71f, 1, {-0.75f, 0.125f, -1.45f}, {0.75f, 1.3f, 1.4f}),
    packCarRow(89, 0.3f, -0.76f, 0.56f, 1, {-0.75f, 0.2f, -1.35f}, {0.75f, 1.3f, 1.35f}),
    packCarRow(102, 0.3f, -0.76f, 0.76f, 1, {-0.75f, 0.15f, -1.35f}, {0.75f, 1.35f, 1.4f}),
    packCarRow(115, 0.3f, -0.76f, 0.76f, 0, {-0.75f, 0.15f, -1.35f}, {0.75f, 1.5f, 1.4f}),
    packCarRow(128, 0.3f, -0.86f, 0.76f, 1, {-0.75f, 0.15f, -1.45f}, {0.75f, 1.3f, 1.5f}),
    packCarRow(141, 0.3f, -1.01f, 0.91f, 0, {-0.75f, 0.2f, -1.6f}, {0.75f, 1.8f, 1.65f}),
    packCarRow(154, 0.4f, -0.96f, 0.66f, 0, {-0.75f, 0.2f, -1.7f}, {0.75f, 1.7f, 1.7f}),
    packCarRow(167, 0.3f, -1.11f, 0.51f, 1, {-0.8f, 0.125f, -1.75f}, {0.8f, 1.6f, 1.7f}),
    packCarRow(180, 0.3f, -0.783f, 0.637f, 1, {-0.75f, 0.15f, -1.373f}, {0.75f, 1.3f, 1.373f}),
    packCarRow(193, 0.35f, -0.64f, 0.88f, 1, {-0.6f, 0.1f, -1.28f}, {0.6f, 0.733f, 1.28f}),
    packCarRow(206, 0.3f, -0.59f, 0.93f, 1, {-0.6f, 0.2f, -1.33f}, {0.6f, 0.833f, 1.33f}),
    packCarRow(219, 0.3f, -0.81f, 0.81f, 0, {-0.75f, 0.187f, -1.55f}, {0.75f, 1.3f, 1.55f}),
};

// The catalogue row of a pack model; indices past the last model give an
// empty row (no name, zero bounds, no vertices).
const ModelInfo& modelInfo(std::uint8_t model);

// The row of pack car 0..15; other values give row 0.
const PackCarInfo& packCarInfo(int packCar);

}
