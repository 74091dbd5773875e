// The two walk-in shop buildings: one room open to -z, with shelves, a
// counter and a lit sign, standing on the very points where the shop menus
// open. Only the wall, goods and roof-cap colours tell them apart.
#include "gameplay/shops.h"
#include "world/trees.h"
#include "world/world_build.h"

namespace dv {

namespace {

constexpr Vec3 shopTrim{0.091f, 0.162f, 0.174f};
constexpr Vec3 timber{0.47f, 0.35f, 0.24f};
constexpr Vec3 brass{0.87f, 0.66f, 0.30f};
constexpr Vec3 windowGlass{0.1f, 0.28f, 0.31f};
constexpr Vec3 wallLamp{1.7f, 1.35f, 0.75f};
constexpr Vec3 signLight{1.55f, 1.37f, 0.86f};
constexpr Vec3 ceilingLight{1.38f, 1.32f, 1.1f};
constexpr Vec3 bushTint{0.82f, 1.0f, 0.83f};

struct ShopColours {
    Vec3 body, goods, topCap;
};

ShopColours coloursOf(Vec3 origin) {
    // East of x 0 stands the armory, in warm brick; the supply shop is teal.
    if (origin.x > 0) return {{0.47f, 0.29f, 0.19f}, brass, timber};
    return {{0.21f, 0.43f, 0.47f}, {0.35f, 0.64f, 0.60f}, shopTrim};
}

void buildShop(StaticWorld& world, Vec3 o) {
    const ShopColours c = coloursOf(o);
    auto box = [&](Vec3 offset, Vec3 size, Vec3 colour, int material, bool collider) {
        addBoxAt(world, o, offset, size, colour, material, collider);
    };
    box({0, -0.05f, -0.45f}, {14, 0.13f, 11.4f}, timber, 3, false);    // Floor
    box({0, 2.04f, 4.1f}, {11.6f, 4.08f, 0.36f}, c.body, 3, true);      // Back wall
    for (float s : {-1.0f, 1.0f}) {
        box({5.6f * s, 2.04f, 0}, {0.36f, 4.08f, 8.1f}, c.body, 3, true);        // Side wall
        box({3.42f * s, 2.04f, -4.1f}, {4.48f, 4.08f, 0.38f}, c.body, 3, true);  // Front wall beside the opening
        box({3.64f * s, 2.36f, -4.33f}, {2.72f, 1.35f, 0.1f}, windowGlass, 5, false); // Shop window
        box({3.64f * s, 2.36f, -4.4f}, {0.11f, 1.38f, 0.09f}, brass, 4, false);  // Window mullion
        box({5.42f * s, 1.64f, -5.6f}, {0.27f, 3.28f, 0.27f}, shopTrim, 4, true); // Corner post
        box({5.4f * s, 2.66f, -4.32f}, {0.26f, 0.31f, 0.2f}, wallLamp, 6, false); // Wall lamp
        box({3.65f * s, 0.75f, 2.93f}, {1.95f, 1.5f, 1.36f}, shopTrim, 4, true); // Cabinet
    }
    box({0, 3.5f, -4.1f}, {4, 1.14f, 0.4f}, c.body, 3, true);            // Lintel over the opening
    box({0, 4.13f, -0.6f}, {12.55f, 0.38f, 10.55f}, shopTrim, 4, true);  // Roof
    box({0, 4.49f, 0.62f}, {9.55f, 0.43f, 7.5f}, c.topCap, 4, false);    // Roof cap
    box({0, 3.28f, -5.2f}, {11.73f, 0.17f, 1.43f}, shopTrim, 4, false);  // Awning
    box({0, 3.19f, -4.7f}, {4.22f, 0.32f, 0.16f}, brass, 4, false);      // Sign board
    box({0, 3.13f, -5.08f}, {2.65f, 0.08f, 0.2f}, signLight, 6, false);  // Sign light
    box({0, 0.5f, 1.95f}, {3.62f, 1, 0.82f}, shopTrim, 4, true);         // Counter
    box({0, 1.01f, 1.95f}, {3.78f, 0.14f, 0.96f}, timber, 3, false);     // Counter top
    for (float x : {-3.5f, 3.5f}) box({x, 3.4f, 1}, {2.1f, 0.09f, 0.21f}, ceilingLight, 6, false);

    // Shelves of goods along the left wall.
    for (int r = 0; r < 4; ++r) {
        float y = 0.65f + 0.61f * float(r);
        box({-4.52f, y, 0.85f}, {0.72f, 0.19f, 3.85f}, timber, 3, false);
        for (float z : {-0.66f, 0.58f, 1.8f}) box({-4.52f, y + 0.24f, z}, {0.34f, 0.26f, 0.64f}, c.goods, 4, false);
    }

    // A bush in a planter on each side of the front.
    for (float s : {-1.0f, 1.0f}) {
        Vec3 p = o + Vec3{6.43f * s, 0, -3.05f};
        world.addTiledBox(p + Vec3{0, 0.29f, 0}, {1.28f, 0.58f, 2.5f}, shopTrim, 0, true, false);
        int index = cellIndexAt(p.x, p.z);
        addTree(world, world.cells[size_t(index)], index, TreeKind::Bush, p + Vec3{0, 0.48f, 0}, 0.85f * s, 0.78f,
                bushTint);
    }
}

}

void buildShopBuildings(WorldBuild& build) {
    for (Vec3 origin : {armoryPoint, supplyShopPoint}) buildShop(*build.world, origin);
}

}
