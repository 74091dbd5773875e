#pragma once
// The collectables that reward exploring the island: seashells on the
// beaches and in the wild, and sights that pay once when the player comes near.
#include <cstdint>
#include <vector>

#include "core/math.h"

namespace dv {

// The shell table never holds more rows than this; the row index is the
// shell's place in the career file.
constexpr size_t maxShells = 40;

struct Sight {
    const char* namePt = "";
    const char* nameEn = "";
    Vec3 position;
    float radius = 0;   // m, horizontal
    int32_t reward = 0; // dollars
};

// Built on the first call from the island's geography (safe against
// concurrent first callers) and never changed. Every shell has y 0.
const std::vector<Vec3>& shellTable();
const std::vector<Sight>& sightsTable();

}
