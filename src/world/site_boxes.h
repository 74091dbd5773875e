#pragma once
// Hand-placed sites written as tables of boxes: one row a box, placed from an
// origin with StaticWorld::addTiledBox, so long boxes are cut into tiles and
// their colliders into pieces the queries reach.
#include <cstddef>

#include "core/math.h"
#include "core/world_grid.h"

namespace dv {

// Where a site box goes: drawn with the cell (and solid or not), or among the
// small fittings drawn only near the camera.
enum class SiteList : uint8_t { Static, Solid, Detail };

struct SiteBox {
    Vec3 centre; // From the site's origin
    Vec3 size;
    Vec3 colour;
    int material;
    SiteList list = SiteList::Static;
};

void addSiteBox(StaticWorld& world, Vec3 origin, const SiteBox& box);
// One box at an absolute centre.
void addSiteBox(StaticWorld& world, Vec3 centre, Vec3 size, Vec3 colour, int material,
                SiteList list = SiteList::Static);

template <size_t N>
void addSiteBoxes(StaticWorld& world, Vec3 origin, const SiteBox (&boxes)[N]) {
    for (const SiteBox& b : boxes) addSiteBox(world, origin, b);
}

}
