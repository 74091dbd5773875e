#pragma once
// The two island shops. Each point is both the origin of the shop's building
// and the counter where its menu opens, so what the player walks into and
// where the menu answers cannot drift apart.
#include "core/math.h"

namespace dv {

// Shop 1, downtown: weapons and ammunition.
constexpr Vec3 armoryPoint{157, 0.14f, -110};
// Shop 2, by the airport: key items, potions and the sale of loot.
constexpr Vec3 supplyShopPoint{-253, 0, -1702};

}
