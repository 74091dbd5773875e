// The 71 traffic cars of a fresh world: one fixed spot per slot.
#include <array>

#include "core/game.h"
#include "core/geography.h"
#include "core/ground.h"
#include "core/reset_steps.h"

namespace dv {

namespace {

// Headings are in radians: 0 faces -z and a quarter turn faces +x.
constexpr float east = pi / 2;  // faces +x
constexpr float south = pi;     // faces +z
constexpr float west = -pi / 2; // faces -x
constexpr float north = 0;      // faces -z

// A position in metres, a heading, and a vehicle type index. The index goes into vehicle.type and
// selects the parking box.
struct TrafficSpot {
    float x, y, z;
    float heading;
    int type;
};

// Slot i of the traffic cars uses entry i. Extra entries fail to compile; missing ones would be
// zeroed, leaving a type-0 car at the origin facing north.
constexpr std::array<TrafficSpot, trafficCarCount> trafficSpots = {{
    {-26, 0, 4.4f, east, 1},
    {24, 0, 4.4f, east, 2},
    {34, 0, -76.4f, east, 0},
    {-4.6f, 0, -18, south, 3},
    {-4.6f, 0, 19, south, 4},
    {-4.6f, 0, 34, south, 5},
    {48, 0, 4.4f, east, 6},
    {76.4f, 0, -38, north, 5},
    {-32, 0, -76.4f, west, 1},
    {-55, 0, 4.4f, east, 3},
    {-4.6f, 0, 52, south, 7},
    {100, 0, 4.4f, east, 8},
    {-67.6f, 0, 30, north, 9},
    {-58, 0, -76.4f, west, 7},
    {109, 0, -148.4f, east, 10},
    {77, 0, 113, north, 11},
    {-464, 0, -1655, east, 10},
    {20, -1.1f, 590, south, 12},
    {176, -1.2f, 198, east, 12},
    {-34, 0, -4.4f, west, 14},
    {1173, 0, -1559, north, 13},
    {-128, 0, 1748, east, 15},
    {-113, 0, 1748, east, 15},
    {1243, -1.1f, -640, east, 12},
    {1247, -1.1f, -610, east, 12},
    {1008, -1.1f, 1185, south, 12},
    {1445, -1.1f, 1319, east, 12},
    {-209, 0, 1730, east, 13},
    {-188, 0, 1729, east, 8},
    {-140, 0, 1669, east, 8},
    {-289, -1.1f, 1821, south, 12},
    {-372.2f, -1.1f, 1071, south, 12},
    {-347.8f, -1.1f, 1095, north, 12},
    {-372.2f, -1.1f, 1135, north, 12},
    {-69.2f, -1.1f, 672, south, 12},
    {-145, 0, 1762, east, 13},
    {-34, 0, 1748, east, 11},
    {-799, 0, -1666, north, 8},
    {-667, 0, -1661, south, 13},
    {-265, 0, 1741, east, 8},
    {44, 0, 1760, east, 11},
    {106, 0, 1760, east, 8},
    {872, 0, 1707, east, 8},
    {96, 0, 1846, south, 13},
    {113, 0, 1728, south, 8},
    {842, 0, 1731, west, 11},
    {852, 0, 1733, west, 7},
    {889, 0, 1718, west, 8},
    {958, 0, 1722, east, 11},
    {342, 0, 1727, east, 5},
    {379, 0, 1755, east, 8},
    {-372.6f, -1.1f, 1111, north, 12},
    {-347.6f, -1.1f, 1149, south, 12},
    {866, 0, 1723, west, 16},
    {924, 0, 1762, west, 5},
    {704, 0, 1718, west, 6},
    {767, -1.1f, 1833, north, 12},
    {787, -1.1f, 1848, south, 12},
    {801, -1.1f, 1829, south, 12},
    {821, -1.1f, 1844, north, 12},
    {-578, -1.1f, 1965, north, 12},
    {-558, -1.1f, 1978, south, 12},
    {-513, 0, 1887, east, 8},
    {-434, -1.1f, 1619, south, 12},
    {-405, 0, 1569, east, 6},
    {-1003.4f, 0, 1318, north, 17},
    {-1363.4f, 0, 1392, south, 20},
    {-1219.4f, 0, 1684, north, 18},
    {-1219.4f, 0, 1611, north, 21},
    {-1219.4f, 0, 1640, south, 22},
    {-4.6f, 0, 92, south, 19},
}};

// Half width, half length (m) and height (m) of the box tested when a car on
// Sentinel Island looks for a free place near its spot.
struct ParkingBox {
    // In metres; the length is padded by 0.45 m at the call site.
    float halfWidth, halfLength, height;
};

// Types 13 to 22 have their own sizes, with 21 and 22 sharing one. Every other type, including 0
// to 12, gets the default box.
ParkingBox parkingBox(int type) {
    switch (type) {
    case 13: return {1.13f, 2.85f, 3.15f};
    case 14: return {1.13f, 2.73f, 1.83f};
    case 15: return {1.41f, 2.82f, 1.83f};
    case 16: return {1.26f, 4.55f, 3.15f};
    case 17: return {1.05f, 3.0f, 1.83f};
    case 18: return {1.2f, 4.25f, 1.83f};
    case 19: return {1.2f, 4.0f, 1.83f};
    case 20: return {1.1f, 3.1f, 1.83f};
    case 21:
    case 22: return {0.95f, 2.5f, 1.83f};
    default: return {0.96f, 2.15f, 1.83f};
    }
}

// Tried in order: the spot itself, then 4 m either way along x, then along z, then two diagonal
// places. The offsets' y is added only to the height query's starting point.
constexpr std::array<Vec3, 7> parkingOffsets = {{{0, 0, 0}, {4, 0, 0}, {-4, 0, 0}, {0, 0, 4}, {0, 0, -4}, {7, 0, 5}, {-8, 0, -5}}};

constexpr Vec3 islandCarPaint{0.29f, 0.34f, 0.2f};
constexpr Vec3 islandBoatPaint{0.31f, 0.35f, 0.24f};
// Loaded only into type 14.
constexpr float tipperCargo = 800.0f; // kg

// The island's hand-placed spots can sit on walls that later build stages
// add; the first free nearby place on land keeps such a car clear of them.
Vec3 freeIslandSpot(const StaticWorld& world, const TrafficSpot& s) {
    // With the default box, the tested area is 0.96 m to each side and 2.15 + 0.45 = 2.6 m to
    // front and back, 1.83 m high.
    ParkingBox box = parkingBox(s.type);
    for (Vec3 o : parkingOffsets) {
        Vec3 c{s.x + o.x, 0, s.z + o.z};
        // Height is taken from the ground below the candidate, starting from the spot's listed y.
        c.y = groundHeight({c.x, s.y + o.y, c.z});
        // Candidates over the sea are skipped, so a car never lands in the water.
        if (isSeaAt(c)) continue;
        // The box is turned by the spot's heading; the first candidate that is not blocked wins.
        if (!world.boxBlocked(c, box.halfWidth, box.halfLength + 0.45f, s.heading, box.height)) return c;
    }
    // If all seven candidates are at sea or blocked, the listed spot is used with its listed y,
    // not a ground height.
    return {s.x, s.y, s.z};
}

}

void placeTrafficCars(Game& game) {
    for (int i = 0; i < trafficCarCount; ++i) {
        const TrafficSpot& s = trafficSpots[size_t(i)];
        TrafficCar& car = game.trafficCars[size_t(i)];
        bool island = onSentinelIsland(s.x, s.z);
        Vec3 p{s.x, s.y, s.z};
        // Speedboats keep their listed spot even on the island; only land vehicles search for a
        // free place.
        if (s.type != speedboatType && island) p = freeIslandSpot(game.world, s);
        // The previous position and heading are set equal to the current ones.
        car.transform = Transform{p, p, s.heading, s.heading};
        // initVehicle runs first, so the type set on the next line overrides whatever it left
        // there.
        initVehicle(car.vehicle);
        car.vehicle.type = s.type;
        car.passenger = -1;
        // The paint seed depends only on the slot: slot 0 uses 4 and slot 3 uses 37. Each reset
        // therefore repaints a car the same, unless the island colours below replace it.
        car.vehicle.paint = pickPaint(s.type, unsigned(11 * i + 4));
        if (island) {
            if (s.type == speedboatType) {
                // A speedboat on the island is marked as police and gets the boat paint; every
                // other island vehicle gets the car paint.
                car.vehicle.isPolice = 1;
                car.vehicle.paint = islandBoatPaint;
            } else {
                car.vehicle.paint = islandCarPaint;
            }
        }
        if (s.type == 14) car.vehicle.cargoKg = tipperCargo;
        // Timers are staggered by slot: slot 0 starts at 1.25 s, slot 10 at 5.25 s and slot 70 at
        // 29.25 s.
        car.timer = 1.25f + 0.4f * float(i);
    }
}

}
