#pragma once
// The six loot caches of the Sentinel Island compound. The first three stand
// in the storehouses, the other three on tables beside them; the world build
// puts up both from these rows.
#include <array>
#include <cstdint>

#include "core/math.h"
#include "gameplay/career.h"

namespace dv {

struct LootSpot {
    Vec3 position;
    int32_t value = 0; // Dollars
    int32_t cargoKind = 0; // Index of Career::cargo: 0 gold, 1 goods, 2 contraband
    int32_t weight = 0; // Units of the operation's pack
    float holdTime = 0; // s the pickup takes during the operation
};

constexpr std::array<LootSpot, lootSpotCount> lootSpots{{
    {{36, 0, 1781}, 1350, 0, 33, 1.15f},
    {{119, 0, 1781}, 1600, 0, 42, 1.25f},
    {{77, 0, 1801}, 2050, 0, 54, 1.34f},
    {{41, 0, 1781}, 825, 1, 19, 0.85f},
    {{124, 0, 1781}, 975, 1, 25, 0.95f},
    {{82, 0, 1801}, 2400, 2, 48, 1.32f},
}};

}
