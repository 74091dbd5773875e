/*
 * Turns one site-box row into a StaticWorld::addTiledBox call at the site's origin plus the row's
 * centre; the row's list picks the collider and detail flags.
 */
#include "world/site_boxes.h"

namespace dv {

void addSiteBox(StaticWorld& world, Vec3 origin, const SiteBox& b) {
    addSiteBox(world, origin + b.centre, b.size, b.colour, b.material, b.list);
}

void addSiteBox(StaticWorld& world, Vec3 centre, Vec3 size, Vec3 colour, int material, SiteList list) {
    world.addTiledBox(centre, size, colour, material, list == SiteList::Solid, list == SiteList::Detail);
}

}
