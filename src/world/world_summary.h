#pragma once
// Counts and a content hash of a built world, so two builds can be compared.
#include <cstdint>

#include "core/world_grid.h"

namespace dv {

struct WorldCounts {
    int64_t cells = 0;
    int64_t staticInstances = 0;
    int64_t detailInstances = 0;
    int64_t lampInstances = 0;       // Static and detail instances of the glowing lamp material
    int64_t vegetationInstances = 0; // Near, far and small plants
    int64_t colliders = 0;
    int64_t plotColliders = 0;
    int64_t trees = 0;
    int64_t lampPosts = 0;
    int64_t glassPanels = 0;
};

WorldCounts countWorld(const StaticWorld& world);
// FNV-1a over every instance, collider, bound and record of the world, in order.
uint64_t worldHash(const StaticWorld& world);

}
