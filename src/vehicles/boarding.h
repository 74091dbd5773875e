#pragma once
// Animated entries into vehicles, climbs onto their roofs and riding on them.
#include <array>
#include <cstdint>

#include "core/math.h"

namespace dv {

// The path of one animated entry or roof climb. Callers start from the
// defaults; a search writes it only when it finds a clear path.
struct EnterCandidate {
    int32_t slot = -1;       // vehicle slot; -1 when the entry is immediate
    uint8_t ontoRoof = 0;
    uint8_t throughDoor = 0; // 0: climb in through the upper door of an overturned car
    float side = 1;          // body side the path uses
    float elapsed = 0;       // s, 0..1.58
    float previousElapsed = 0;
    Vec3 start;
    std::array<Vec3, 4> path{};
    std::array<Vec3, 2> hands{};
};

// An entry or climb in progress.
struct ClimbState {
    EnterCandidate candidate;
    uint8_t climbing = 0;
};

struct RoofRide {
    int32_t slot = 0;     // vehicle slot ridden
    float across = 0;     // body x of the rider's spot, m
    float along = 0;      // body z, backwards positive, m
    Vec3 point;           // world spot at the last tick
    Vec3 velocity;        // of that spot
    uint8_t ridingRoof = 0;
};

struct RoofPoint {
    Vec3 point;
    float across = 0;
    float along = 0;
    bool valid = false;
};

}
