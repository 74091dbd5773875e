#include "world/site_boxes.h"

namespace dv {

void addSiteBox(StaticWorld& world, Vec3 origin, const SiteBox& b) {
    world.addTiledBox(origin + b.centre, b.size, b.colour, b.material, b.list == SiteList::Solid,
                      b.list == SiteList::Detail);
}

}
