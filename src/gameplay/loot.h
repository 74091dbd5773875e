#pragma once
// The six loot caches inside the Sentinel Island compound.
#include <array>
#include <cstdint>

#include "core/math.h"
#include "gameplay/career.h"

namespace dv {

enum CargoKind : int32_t { CargoGold = 0, CargoGoods = 1, CargoContraband = 2 };

struct LootSpot {
    Vec3 position;
    int32_t value = 0;     // dollars
    int32_t cargoKind = 0; // CargoKind
    int32_t weight = 0;    // pack units; the pack holds 100
    float holdTime = 0;    // s to take it during the operation
};

inline constexpr std::array<LootSpot, lootSpotCount> lootSpots{{
    {{36, 0, 1781}, 1350, CargoGold, 33, 1.15f},
    {{119, 0, 1781}, 1600, CargoGold, 42, 1.25f},
    {{77, 0, 1801}, 2050, CargoGold, 54, 1.34f},
    {{41, 0, 1781}, 825, CargoGoods, 19, 0.85f},
    {{124, 0, 1781}, 975, CargoGoods, 25, 0.95f},
    {{82, 0, 1801}, 2400, CargoContraband, 48, 1.32f},
}};

}
