/*
 * Holds the fixed per-type tables and the lookups keyed by type number: the stats row, the body
 * profile, length, width, track and wheel sizes, the drivetrain class and the paint choice. A
 * number out of range never reads past a table. vehicleType clamps it, bodyShape falls back to row
 * 0 or row 11, and each switch gives its default value.
 */
#include "vehicles/vehicle.h"

namespace dv {

namespace {

using enum DriveKind;

// Holds one row per type number in order, starting at 0. The model code builds rows 13 and 14 as
// the box truck and the dump truck.
constexpr VehicleType typeTable[vehicleTypeCount] = {
    {"ESPORTIVO", "SPORTS CAR", 1290, 326, 3.52f, 61, 2.65f, 1, 1.36f, 0.77f, {0.88f, 0.16f, 0.45f}, 0.46f, 0.47f, 1.12f, 0, Rear, 0},
    {"SEDA", "SEDAN", 1530, 269, 3.4f, 54, 2.65f, 1.14f, 1.62f, 0.46f, {0.14f, 0.34f, 0.52f}, 0.55f, 0.6f, 0.98f, 0, Front, 0},
    {"CAMINHAO", "TRUCK", 2520, 410, 3.94f, 41, 3.3f, 1.38f, 1.15f, 0.04f, {0.38f, 0.49f, 0.22f}, 0.86f, 0.52f, 0.9f, 1800, Rear, 0},
    {"COMPACTO", "COMPACT", 1040, 184, 3.88f, 47, 2.39f, 1.12f, 1.43f, 0.43f, {0.75f, 0.52f, 0.07f}, 0.54f, 0.62f, 0.95f, 0, Front, 0},
    {"PERUA", "WAGON", 1680, 288, 3.64f, 52, 2.83f, 1.24f, 2.48f, 0.57f, {0.66f, 0.12f, 0.19f}, 0.6f, 0.56f, 0.96f, 450, Front, 0},
    {"SUV", "SUV", 2080, 366, 3.83f, 48, 2.91f, 1.42f, 2.45f, 0.42f, {0.18f, 0.36f, 0.31f}, 0.74f, 0.54f, 0.97f, 600, All, 0},
    {"UTILITARIO", "UTILITY", 2340, 333, 4.2f, 42, 3.1f, 1.51f, 2.74f, 0.48f, {0.62f, 0.64f, 0.6f}, 0.84f, 0.5f, 0.9f, 1400, Rear, 0},
    {"TAXI", "TAXI", 1460, 262, 3.45f, 52, 2.7f, 1.13f, 1.6f, 0.44f, {0.86f, 0.63f, 0.05f}, 0.55f, 0.6f, 0.98f, 0, Front, 0},
    {"PICAPE", "PICKUP", 1960, 352, 3.73f, 46, 3.05f, 1.24f, 1.28f, -0.12f, {0.13f, 0.14f, 0.15f}, 0.7f, 0.56f, 0.95f, 900, Rear, 0},
    {"CUPE", "COUPE", 1360, 305, 3.58f, 58, 2.56f, 0.97f, 1.28f, 0.64f, {0.36f, 0.1f, 0.44f}, 0.48f, 0.52f, 1.08f, 0, Rear, 0},
    {"FURGAO", "CARGO VAN", 2440, 365, 4.14f, 43, 3.15f, 1.68f, 3.05f, 0.31f, {0.3f, 0.53f, 0.68f}, 0.83f, 0.53f, 0.93f, 1250, Rear, 0},
    {"ROADSTER", "ROADSTER", 1080, 296, 3.73f, 63, 2.47f, 0.87f, 1.12f, 0.58f, {0.93f, 0.42f, 0.12f}, 0.41f, 0.49f, 1.15f, 0, Rear, 0},
    {"LANCHA", "SPEEDBOAT", 780, 300, 3.5f, 24, 2.65f, 0.92f, 1.2f, 0.3f, {0.86f, 0.88f, 0.84f}, 0.4f, 0.5f, 1, 300, Rear, 3.1f},
    {"BAU DE CARGA", "BOX TRUCK", 3950, 785, 4.41f, 34, 3.72f, 2.51f, 1.36f, -1.68f, {0.16f, 0.47f, 0.53f}, 1.06f, 0.54f, 0.87f, 2200, Rear, 0},
    {"BASCULANTE", "DUMP TRUCK", 4900, 990, 4.48f, 31, 3.48f, 2.15f, 1.36f, -1.58f, {0.87f, 0.45f, 0.12f}, 1.1f, 0.48f, 0.86f, 3400, Rear, 0},
    {"TANQUE PL-4", "PL-4 TANK", 14900, 3200, 5.5f, 19, 3.65f, 2.18f, 1.65f, 0.32f, {0.29f, 0.34f, 0.21f}, 0.83f, 0.52f, 1.16f, 0, All, 0},
    {"ONIBUS MILITAR", "MILITARY BUS", 6750, 1320, 4.46f, 29, 5.18f, 2.7f, 7.4f, -3.05f, {0.32f, 0.39f, 0.24f}, 1.12f, 0.52f, 0.85f, 0, Rear, 0},
    {"AMBULANCIA", "AMBULANCE", 3300, 470, 4.1f, 41, 3.55f, 2.36f, 1.4f, -1.85f, {0.92f, 0.92f, 0.9f}, 0.95f, 0.5f, 0.92f, 500, Rear, 0},
    {"BOMBEIROS", "FIRE ENGINE", 11800, 1650, 5.1f, 33, 4.05f, 2.85f, 1.7f, -2.85f, {0.78f, 0.08f, 0.06f}, 1.1f, 0.46f, 0.86f, 0, Rear, 0},
    {"COLETOR", "GARBAGE TRUCK", 10400, 1450, 5.2f, 30, 3.76f, 2.89f, 1.5f, -2.7f, {0.22f, 0.55f, 0.27f}, 1.12f, 0.44f, 0.85f, 4200, Rear, 0},
    {"PLATAFORMA", "FLATBED", 4600, 760, 4.6f, 36, 3.2f, 2.09f, 1.4f, -1.6f, {0.8f, 0.22f, 0.14f}, 0.95f, 0.52f, 0.88f, 2600, Rear, 0},
    {"FORMULA PL", "FORMULA PL", 640, 520, 2.25f, 74, 2.97f, 0.79f, 1.1f, 0.35f, {0.85f, 0.1f, 0.1f}, 0.3f, 0.44f, 1.4f, 0, Rear, 0},
    {"VOLT X", "VOLT X", 1350, 760, 2.05f, 78, 2.86f, 0.88f, 1.3f, 0.3f, {0.15f, 0.3f, 0.85f}, 0.36f, 0.47f, 1.3f, 0, All, 0},
};

// Body rows indexed by type; 12 and 15 hold the roadster's profile.
constexpr BodyShape bodyTable[vehicleTypeCount] = {
    {0.76f, 1.82f, 1.9f, 1.48f, 0.335f, 0.51f, 0.095f, 0.58f, false},
    {0.83f, 1.77f, 1.81f, 1.49f, 0.32f, 0.43f, 0.12f, 0.37f, false},
    {0.93f, 1.89f, 1.93f, 1.63f, 0.355f, 0.33f, 0.18f, 0.1f, false},
    {0.78f, 1.66f, 1.71f, 1.43f, 0.305f, 0.38f, 0.17f, 0.24f, false},
    {0.86f, 1.82f, 1.87f, 1.55f, 0.33f, 0.4f, 0.13f, 0.18f, false},
    {0.94f, 1.9f, 1.92f, 1.63f, 0.355f, 0.38f, 0.15f, 0.11f, false},
    {0.94f, 1.84f, 1.87f, 1.63f, 0.35f, 0.34f, 0.18f, 0.06f, false},
    {0.83f, 1.77f, 1.81f, 1.49f, 0.32f, 0.43f, 0.12f, 0.37f, false},
    {0.88f, 1.87f, 1.91f, 1.56f, 0.345f, 0.39f, 0.14f, 0.1f, true},
    {0.75f, 1.79f, 1.86f, 1.43f, 0.327f, 0.49f, 0.088f, 0.63f, false},
    {0.93f, 1.83f, 1.93f, 1.73f, 0.36f, 0.36f, 0.17f, 0.04f, false},
    {0.67f, 1.7f, 1.82f, 1.29f, 0.318f, 0.46f, 0.083f, 0.71f, false},
    {0.67f, 1.7f, 1.82f, 1.29f, 0.318f, 0.46f, 0.083f, 0.71f, false},
    {1.27f, 2.17f, 2.24f, 2.04f, 0.445f, 0.42f, 0.21f, 0.06f, false},
    {1.31f, 2.17f, 2.22f, 2.02f, 0.445f, 0.39f, 0.22f, 0.06f, true},
    {0.67f, 1.7f, 1.82f, 1.29f, 0.318f, 0.46f, 0.083f, 0.71f, false},
    {1.55f, 2.45f, 2.45f, 2.35f, 0.445f, 0.42f, 0.21f, 0.04f, false},
    {1.15f, 2.1f, 2.1f, 2.0f, 0.44f, 0.36f, 0.18f, 0.04f, false},
    {1.3f, 2.4f, 2.4f, 2.3f, 0.5f, 0.4f, 0.2f, 0.04f, false},
    {1.3f, 2.4f, 2.4f, 2.3f, 0.5f, 0.38f, 0.2f, 0.04f, false},
    {1.1f, 2.2f, 2.2f, 2.0f, 0.44f, 0.38f, 0.18f, 0.04f, true},
    {0.55f, 1.9f, 1.9f, 0.8f, 0.34f, 0.3f, 0.07f, 0.8f, false},
    {0.6f, 1.85f, 1.85f, 1.0f, 0.34f, 0.4f, 0.07f, 0.75f, false},
};

// Holds the twelve colours that pickPaint chooses from for the varied types.
constexpr Vec3 palette[12] = {
    {0.85f, 0.2f, 0.42f}, {0.05f, 0.55f, 0.55f}, {0.4f, 0.78f, 0.6f},  {0.88f, 0.88f, 0.85f},
    {0.92f, 0.4f, 0.3f},  {0.25f, 0.55f, 0.85f}, {0.92f, 0.8f, 0.25f}, {0.55f, 0.42f, 0.8f},
    {0.04f, 0.045f, 0.05f}, {0.62f, 0.64f, 0.66f}, {0.75f, 0.06f, 0.07f}, {0.1f, 0.7f, 0.72f},
};

// This is the body row used for type numbers at or past vehicleTypeCount.
constexpr int roadsterBody = 11;

}

// A type of -3 reads row 0, and one past the end reads the last row.
const VehicleType& vehicleType(int type) { return typeTable[clamp(type, 0, vehicleTypeCount - 1)]; }

// Unlike vehicleType, a type that is too large falls back to row 11, not to the last row.
const BodyShape& bodyShape(int type) {
    if (type < 0) return bodyTable[0];
    if (type >= vehicleTypeCount) return bodyTable[roadsterBody];
    return bodyTable[type];
}

// Types 0 to 12 and any unlisted number get 2.15 m, the same value as VehicleProxy's default
// halfLength.
float halfLength(int type) {
    switch (type) {
    case 13: return 2.85f;
    case 14: return 2.73f;
    case 15: return 2.82f;
    case 16: return 4.55f;
    case 17: return 3.0f;
    case 18: return 4.25f;
    case 19: return 4.0f;
    case 20: return 3.1f;
    case 21:
    case 22: return 2.5f;
    default: return 2.15f;
    }
}

// Types 0 to 12 and any unlisted number get 0.96 m, matching the proxy's default halfWidth.
float halfWidth(int type) {
    switch (type) {
    case 13:
    case 14: return 1.13f;
    case 15: return 1.41f;
    case 16: return 1.26f;
    case 17: return 1.05f;
    case 18:
    case 19: return 1.2f;
    case 20: return 1.1f;
    case 21:
    case 22: return 0.95f;
    default: return 0.96f;
    }
}

// Types 0 to 12 and any unlisted number get 0.85 m.
float halfTrack(int type) {
    switch (type) {
    case 13:
    case 14:
    case 17: return 0.96f;
    case 15: return 1.12f;
    case 16: return 1.04f;
    case 18:
    case 19: return 1.08f;
    case 20: return 1.0f;
    case 21: return 0.84f;
    case 22: return 0.82f;
    default: return 0.85f;
    }
}

// Types 13, 14 and 16 to 22 draw their wheels at their own halfTrack. Every other type draws them
// at 0.815 m, including type 15, whose halfTrack is 1.12 m.
float drawnHalfTrack(int type) {
    bool ownTrack = type == 13 || type == 14 || (type >= 16 && type <= 22);
    return ownTrack ? halfTrack(type) : 0.815f;
}

// Types 21 and 22 fall through to the 0.34 m default.
float wheelRadius(int type) {
    switch (type) {
    case 13:
    case 14:
    case 16: return 0.445f;
    case 15: return 0.41f;
    case 17:
    case 20: return 0.44f;
    case 18:
    case 19: return 0.5f;
    default: return 0.34f;
    }
}

// Six types count as heavy: 13, 14, 16, 18, 19 and 20. Types 15 and 17 are not among them.
bool isHeavyDrivetrain(int type) {
    return type == 13 || type == 14 || type == 16 || type == 18 || type == 19 || type == 20;
}

// Heavy types and tankType share the lower limit of 3650; every other type gets 6700.
float engineSpeedLimit(int type) { return (isHeavyDrivetrain(type) || type == tankType) ? 3650.0f : 6700.0f; }

bool isBoxOrDumpTruck(int type) { return type == 13 || type == 14; }

// The varied types are 0 to 6, 8 to 11, 21 and 22. For these, two seeds in three pick a palette
// colour, and the type times 5 shifts the index so different types land apart; the third seed
// keeps the type's own paint. Type 1 with seed 7: 7 % 3 is 1, giving palette[(2 + 5) % 12], which
// is palette[7]. Seed 6 gives type 1's own paint. Every other type, including a negative one, uses
// its clamped row's paint.
Vec3 pickPaint(int type, unsigned seed) {
    bool varied = (type >= 0 && type <= 6) || (type >= 8 && type <= 11) || type == 21 || type == 22;
    if (varied && seed % 3u != 0u) return palette[(seed / 3u + unsigned(type) * 5u) % 12u];
    return vehicleType(type).paint;
}

}
