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

// The operation's pack holds loot of at most this weight.
constexpr int32_t packCapacity = 100;
// The most the career holds of each cargo kind, dollars.
constexpr int32_t maxCargo = 999999;

// The weight and the value of what the pack holds.
int32_t packWeight(const Career& career);
int32_t packLootValue(const Career& career);
// During the operation a cache is there to take from stage 1 on until it is in
// the pack (also one taken before); outside it, until taken once for good.
bool lootSpotAvailable(const Career& career, int32_t spot);

}
