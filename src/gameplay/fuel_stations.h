#pragma once
// The five fuel stations: where the refuel press works and where the world
// build stands their pumps.
#include <array>

#include "core/math.h"

namespace dv {

struct FuelStation {
    float x = 0, y = 0, z = 0;
    float radius = 0;     // m, three-dimensional distance from the point
    bool aircraft = false; // Serves a landed piloted aircraft
    bool boats = false;    // Serves the speedboat instead of road vehicles
};

// Tried in this order.
inline constexpr std::array<FuelStation, 5> fuelStations{{
    {36, 0, -5, 10, false, false},
    {1548, 0, -283, 11, false, false},
    {-495, 0, -1678, 15, true, false},
    {1210, -1, -650, 30, false, true},
    {-1044, 0, 1291, 10, false, false},
}};

}
