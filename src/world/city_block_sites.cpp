/*
 * Describes each hand-made fitting as a table of cell-local boxes. addBlockBox shifts one box by
 * dx and dz, then routes it by its list to a plain cell box or one with a collider, and to the
 * static or detail list. Each build function walks its tables and then pushes extra colliders
 * straight into the cell, in world coordinates built from the view's origin. buildLampPost also
 * records where its instances and collider landed in the cell's lists, with copies of those
 * entries. When asked, it registers the post with the world.
 */
#include "world/city_block_sites.h"

#include "world/city_blocks.h"

namespace dv {

namespace {

using L = BlockList;

constexpr Vec3 towerStone{0.58f, 0.61f, 0.63f};
constexpr Vec3 towerLight{2.3f, 1.25f, 0.34f};

// Each row gives the centre, then the full size. The podium at y 7 with height 14 fills 0..14. The
// shaft at 105 with height 182 runs from 14 to 196, where the upper shaft (216 ± 20) begins, and
// the crown block (250 ± 14) continues on to 264.
constexpr BlockBox amberTowerBoxes[] = {
    {36, 7, 36, 50, 14, 50, {0.8f, 0.72f, 0.58f}, 2, L::StaticColliderPlot},        // Podium
    {36, 14.3f, 36, 51, 0.6f, 51, {0.56f, 0.504f, 0.406f}, 0, L::Detail},           // Podium ledge
    {36, 105, 36, 34, 182, 34, {0.66f, 0.6f, 0.5f}, 2, L::StaticCollider},          // Shaft
    {36, 40, 36, 34.5f, 0.7f, 34.5f, {0.68f, 0.612f, 0.493f}, 0, L::Detail},        // Floor bands
    {36, 77, 36, 34.5f, 0.7f, 34.5f, {0.68f, 0.612f, 0.493f}, 0, L::Detail},
    {36, 114, 36, 34.5f, 0.7f, 34.5f, {0.68f, 0.612f, 0.493f}, 0, L::Detail},
    {36, 151, 36, 34.5f, 0.7f, 34.5f, {0.68f, 0.612f, 0.493f}, 0, L::Detail},
    {36, 188, 36, 34.5f, 0.7f, 34.5f, {0.68f, 0.612f, 0.493f}, 0, L::Detail},
    {36, 216, 36, 27, 40, 27, {0.693f, 0.63f, 0.525f}, 2, L::StaticCollider},       // Upper shaft
    {36, 196.5f, 36, 35, 0.6f, 35, towerLight, 6, L::Detail},                       // Light band
    {36, 250, 36, 21, 28, 21, {0.66f, 0.38f, 0.1f}, 6, L::StaticCollider},          // Crown block
    {36, 236.5f, 36, 28, 0.6f, 28, towerLight, 6, L::Detail},
    {36, 264.2f, 36, 22, 0.5f, 22, towerLight, 6, L::Detail},
    {36, 265, 36, 14, 1.6f, 14, towerStone, 4, L::Static},                          // Roof deck
    {36, 284.8f, 36, 0.7f, 38, 0.7f, towerStone, 4, L::Static},                     // Mast
    {36, 304, 36, 0.9f, 0.9f, 0.9f, {3, 0.16f, 0.12f}, 6, L::Static},               // Beacon
    {9.6f, 4.6f, 29, 0.3f, 9.2f, 0.3f, towerStone, 4, L::Detail},                   // Canopy posts
    {9.6f, 4.6f, 43, 0.3f, 9.2f, 0.3f, towerStone, 4, L::Detail},
    {10, 9.4f, 36, 3.6f, 0.35f, 16, towerStone, 4, L::Detail},                      // Canopy
    {10.6f, 11.2f, 36, 0.2f, 1.2f, 22, towerLight, 6, L::Detail},                   // Sign
    {10.8f, 2.2f, 36, 0.12f, 4, 9, {0.1f, 0.2f, 0.24f}, 5, L::Detail},              // Entrance glass
};

constexpr Vec3 clinicWhite{0.86f, 0.87f, 0.85f};
constexpr Vec3 clinicGlass{0.1f, 0.22f, 0.26f};
constexpr Vec3 clinicRed{0.8f, 0.08f, 0.07f};

// The body fills y 0..13, and the roof slab (13.25 ± 0.25) sits on it. Only the body joins the
// plot colliders.
constexpr BlockBox clinicBoxes[] = {
    {26, 6.5f, 36, 30, 13, 32, clinicWhite, 2, L::StaticColliderPlot},               // Body
    {26, 13.25f, 36, 30.6f, 0.5f, 32.6f, {0.602f, 0.609f, 0.595f}, 0, L::Detail},   // Roof
    {26, 14.4f, 36, 8, 1.8f, 10, {0.516f, 0.522f, 0.51f}, 4, L::Detail},            // Roof unit
    {10.9f, 1.4f, 36, 0.12f, 2.6f, 5, clinicGlass, 5, L::Detail},                   // Entrance glass
    {10.8f, 10.2f, 36, 0.14f, 3.4f, 1.1f, clinicRed, 6, L::Detail},                 // Red cross
    {10.8f, 10.2f, 36, 0.14f, 1.1f, 3.4f, clinicRed, 6, L::Detail},
    {9.2f, 3.3f, 36, 3.6f, 0.25f, 7, clinicWhite, 4, L::Detail},                    // Canopy
    {7.7f, 1.6f, 32.8f, 0.16f, 3.2f, 0.16f, {0.688f, 0.696f, 0.68f}, 4, L::Detail}, // Canopy posts
    {7.7f, 1.6f, 39.2f, 0.16f, 3.2f, 0.16f, {0.688f, 0.696f, 0.68f}, 4, L::Detail},
    {10.9f, 4.6f, 24, 0.1f, 1.6f, 7, clinicGlass, 5, L::Detail},                    // Windows
    {10.9f, 4.6f, 48, 0.1f, 1.6f, 7, clinicGlass, 5, L::Detail},
    {10.9f, 8.9f, 24, 0.1f, 1.6f, 7, clinicGlass, 5, L::Detail},
    {10.9f, 8.9f, 48, 0.1f, 1.6f, 7, clinicGlass, 5, L::Detail},
    {10.85f, 7.6f, 30, 0.1f, 0.5f, 6, {1.9f, 1.9f, 1.8f}, 6, L::Detail},            // Lit sign
    {30, 0.165f, 58.5f, 14, 0.04f, 9, {0.8f, 0.62f, 0.12f}, 11, L::Detail},         // Ambulance bay
};

constexpr Vec3 garageWall{0.7f, 0.66f, 0.58f};

// The front pieces cover z 24..30 and 42..48. Together with the lintel, which spans y 4.9..6.8,
// they leave a door opening 12 m wide and 4.9 m high on the low-x side.
constexpr BlockBox garageShellBoxes[] = {
    {19, 3.4f, 23.5f, 16, 6.8f, 1, garageWall, 3, L::StaticCollider},               // Side walls
    {19, 3.4f, 48.5f, 16, 6.8f, 1, garageWall, 3, L::StaticCollider},
    {26.5f, 3.4f, 36, 1, 6.8f, 24, garageWall, 3, L::StaticCollider},               // Back wall
    {11.5f, 3.4f, 27, 1, 6.8f, 6, garageWall, 3, L::StaticCollider},                // Front wall pieces
    {11.5f, 3.4f, 45, 1, 6.8f, 6, garageWall, 3, L::StaticCollider},
    {11.5f, 5.85f, 36, 1, 1.9f, 12, garageWall, 3, L::StaticCollider},              // Lintel
    {11, 3.4f, 25.6f, 0.2f, 6.8f, 0.9f, {0.86f, 0.46f, 0.14f}, 3, L::Detail},       // Door posts
    {11, 3.4f, 46.4f, 0.2f, 6.8f, 0.9f, {0.86f, 0.46f, 0.14f}, 3, L::Detail},
    {19, 6.95f, 36, 17, 0.3f, 27, {0.12f, 0.14f, 0.15f}, 4, L::Static},             // Roof
};

// None of these rows adds a collider, so the floor, sign, cabinets and light inside the shell
// can't be hit.
constexpr BlockBox garageInsideBoxes[] = {
    {19, 0.15f, 36, 14, 0.04f, 23, {0.24f, 0.25f, 0.25f}, 0, L::Detail},            // Floor (the repair bay)
    {10.9f, 6.15f, 36, 0.18f, 0.9f, 10.5f, {1.95f, 0.62f, 0.18f}, 6, L::Detail},    // Sign
    {25.6f, 1.6f, 31, 0.6f, 3.2f, 2.6f, {0.55f, 0.12f, 0.1f}, 4, L::Detail},        // Tool cabinets
    {25.6f, 1.6f, 41, 0.6f, 3.2f, 2.6f, {0.55f, 0.12f, 0.1f}, 4, L::Detail},
    {19, 6.6f, 36, 0.4f, 0.25f, 12, {1.7f, 1.6f, 1.4f}, 6, L::Detail},              // Ceiling light
};

constexpr Vec3 stopFrame{0.078f, 0.18f, 0.2f};
constexpr Vec3 stopTeal{0.035f, 0.46f, 0.48f};

// Bus stop boxes with x relative to the stop's x0.
constexpr BlockBox busStopBoxes[] = {
    {0, 2.73f, 7.96f, 4.96f, 0.16f, 1.74f, stopFrame, 4, L::Static},                // Roof
    {0, 2.68f, 7.11f, 4.94f, 0.16f, 0.08f, stopTeal, 3, L::Detail},                 // Roof edge
    {-2.27f, 1.43f, 8.57f, 0.13f, 2.58f, 0.13f, stopFrame, 4, L::StaticCollider},   // Posts
    {2.27f, 1.43f, 8.57f, 0.13f, 2.58f, 0.13f, stopFrame, 4, L::StaticCollider},
    {0, 1.7f, 8.56f, 4.49f, 1.31f, 0.06f, {0.1f, 0.23f, 0.25f}, 5, L::Static},      // Back glass
    {0, 2.59f, 7.99f, 2.1f, 0.052f, 0.13f, {0.93f, 0.79f, 0.51f}, 6, L::Detail},    // Light strip
    {-0.35f, 0.63f, 8.16f, 2.53f, 0.13f, 0.61f, {0.3f, 0.16f, 0.095f}, 3, L::Detail}, // Seat
    {-1.25f, 0.37f, 8.16f, 0.13f, 0.47f, 0.38f, stopFrame, 4, L::Detail},           // Seat legs
    {0.55f, 0.37f, 8.16f, 0.13f, 0.47f, 0.38f, stopFrame, 4, L::Detail},
    {3.08f, 1.3f, 7.85f, 0.09f, 2.32f, 0.09f, stopFrame, 4, L::Detail},             // Sign pole
    {3.08f, 2.24f, 7.81f, 0.43f, 0.49f, 0.11f, stopTeal, 3, L::Detail},             // Sign plate
    {3.08f, 2.24f, 7.744f, 0.24f, 0.19f, 0.02f, {0.66f, 0.91f, 0.85f}, 6, L::Detail}, // Sign light
};

// Extra bus-stop colliders: centre x relative to x0, half extents x and z, y range.
struct LocalCollider {
    // x and z are a centre, halfX and halfZ are half-widths, and y0 to y1 is the absolute height
    // range.
    float x, z, halfX, halfZ, y0, y1;
};
// Each collider matches its box. For the glass, halfX 2.245 is half of 4.49, and y 1.045..2.355 is
// 1.7 ± 0.655.
constexpr LocalCollider busStopColliders[] = {
    {0, 8.56f, 2.245f, 0.03f, 1.045f, 2.355f},     // Glass
    {0, 7.96f, 2.48f, 0.87f, 2.65f, 2.81f},        // Roof
    {-0.35f, 8.16f, 1.265f, 0.305f, 0.13f, 0.65f}, // Seat
    {3.08f, 7.85f, 0.055f, 0.055f, 0.14f, 2.46f},  // Sign pole
};

constexpr Vec3 benchWood{0.37f, 0.19f, 0.083f};
// x here is relative to each bench's x0. The rows are detail only, and their collider comes from
// buildBenchesAndBin.
constexpr BlockBox benchBoxes[] = {
    {0, 0.62f, 11.47f, 2.3f, 0.13f, 0.55f, benchWood, 3, L::Detail},                // Seat
    {0, 0.93f, 11.69f, 2.3f, 0.3f, 0.105f, benchWood, 3, L::Detail},                // Back
    {-0.83f, 0.36f, 11.5f, 0.13f, 0.45f, 0.43f, {0.1f, 0.13f, 0.14f}, 4, L::Detail}, // Legs
    {0.83f, 0.36f, 11.5f, 0.13f, 0.45f, 0.43f, {0.1f, 0.13f, 0.14f}, 4, L::Detail},
};
// The bin uses absolute cell-local x and is added with no offset.
constexpr BlockBox binBoxes[] = {
    {26.6f, 0.59f, 11.5f, 0.51f, 0.9f, 0.54f, {0.075f, 0.25f, 0.19f}, 3, L::Detail},
    {26.6f, 1.04f, 11.5f, 0.58f, 0.1f, 0.61f, {0.085f, 0.11f, 0.12f}, 4, L::Detail}, // Lid
};

// Only x is shifted by dx. z is taken from the table as it stands.
void addLocalCollider(const CellView& view, const LocalCollider& c, float dx) {
    float x = view.originX + dx + c.x, z = view.originZ + c.z;
    view.cell->colliders.push_back({{x - c.halfX, c.y0, z - c.halfZ}, {x + c.halfX, c.y1, z + c.halfZ}});
}

// N is deduced from the array, so the tables need no separate count.
template <size_t N>
void addBlockBoxes(const CellView& view, const BlockBox (&boxes)[N], float dx = 0) {
    for (const BlockBox& b : boxes) addBlockBox(view, b, dx);
}

}

// Static and Detail differ only in the last flag passed to addCellBox. The two collider cases
// likewise differ only in whether the box also joins the plot colliders.
void addBlockBox(const CellView& view, const BlockBox& b, float dx, float dz) {
    float x = b.x + dx, z = b.z + dz;
    switch (b.list) {
    case L::Static: addCellBox(view, x, b.y, z, b.sx, b.sy, b.sz, b.colour, b.material, false); break;
    case L::Detail: addCellBox(view, x, b.y, z, b.sx, b.sy, b.sz, b.colour, b.material, true); break;
    case L::StaticCollider:
        addCellBoxWithCollider(view, x, b.y, z, b.sx, b.sy, b.sz, b.colour, b.material, false);
        break;
    case L::StaticColliderPlot:
        addCellBoxWithCollider(view, x, b.y, z, b.sx, b.sy, b.sz, b.colour, b.material, true);
        break;
    }
}

void buildAmberTower(const CellView& view) { addBlockBoxes(view, amberTowerBoxes); }

void buildClinic(const CellView& view) { addBlockBoxes(view, clinicBoxes); }

void buildGarage(const CellView& view) {
    addBlockBoxes(view, garageShellBoxes);
    float ox = view.originX, oz = view.originZ;
    // Matches the roof box: x 19 ± 8.5, y 6.95 ± 0.15, z 36 ± 13.5.
    view.cell->colliders.push_back({{ox + 10.5f, 6.8f, oz + 22.5f}, {ox + 27.5f, 7.1f, oz + 49.5f}});
    // The footprint lets a later site replace the garage like any plot building.
    view.cell->plotColliders.push_back({{ox + 11, 0, oz + 23}, {ox + 27, 6.8f, oz + 49}});
    addBlockBoxes(view, garageInsideBoxes);
}

void buildBusStop(const CellView& view, float x0) {
    for (const BlockBox& b : busStopBoxes) {
        // The post colliders follow their posts; the rest come after the boxes.
        addBlockBox(view, b, x0);
    }
    // These colliders are appended after every box of the stop.
    for (const LocalCollider& c : busStopColliders) addLocalCollider(view, c, x0);
}

void buildBenchesAndBin(const CellView& view) {
    // The two benches stand at x 23 and 49, each with one collider around its seat and back.
    for (float x0 : {23.0f, 49.0f}) {
        addBlockBoxes(view, benchBoxes, x0);
        addLocalCollider(view, {0, 11.48f, 1.15f, 0.3f, 0.15f, 1.13f}, x0);
    }
    addBlockBoxes(view, binBoxes);
    addLocalCollider(view, {26.6f, 11.5f, 0.29f, 0.305f, 0.14f, 1.08f}, 0);
}

void buildLampPost(StaticWorld& world, const CellView& view, int cellIndex, float x, float z, bool registerPost) {
    WorldCell& cell = *view.cell;
    // Posts on the low-z street lean their arm over it (along z); the others along x.
    bool armAlongX = z != 8.5f;
    LampPost post;
    post.position = {view.originX + x, 0, view.originZ + z};
    post.cell = cellIndex;
    post.armAlongX = armAlongX ? 1 : 0;
    // Each index is read just before its box is added, so it names the slot the box takes when
    // addCellBox appends it to that list.
    post.staticInstance = int32_t(cell.staticInstances.size());
    addCellBox(view, x, 2.6f, z, 0.24f, 5.2f, 0.24f, {0.16f, 0.2f, 0.21f}, 4, false);
    post.detailInstances[0] = int32_t(cell.detailInstances.size());
    addCellBox(view, x, 0.27f, z, 0.52f, 0.54f, 0.52f, {0.19f, 0.19f, 0.19f}, 0, true);
    post.detailInstances[1] = int32_t(cell.detailInstances.size());
    if (armAlongX)
        addCellBox(view, x - 0.75f, 5.2f, z, 1.65f, 0.16f, 0.22f, {0.18f, 0.21f, 0.22f}, 4, true);
    else
        addCellBox(view, x, 5.2f, z - 0.75f, 0.22f, 0.16f, 1.65f, {0.18f, 0.21f, 0.22f}, 4, true);
    post.detailInstances[2] = int32_t(cell.detailInstances.size());
    if (armAlongX)
        addCellBox(view, x - 1.45f, 5.14f, z, 0.59f, 0.1f, 0.4f, {1, 0.58f, 0.22f}, 6, true);
    else
        addCellBox(view, x, 5.14f, z - 1.45f, 0.59f, 0.1f, 0.4f, {1, 0.58f, 0.22f}, 6, true);
    // The collider is pushed here directly, so its index is simply the list size before the push.
    post.collider = int32_t(cell.colliders.size());
    float wx = post.position.x, wz = post.position.z;
    cell.colliders.push_back({{wx - 0.26f, 0, wz - 0.26f}, {wx + 0.26f, 5.2f, wz + 0.26f}});
    // The copies are taken only after all four boxes and the collider exist, so every index is
    // already valid.
    post.savedStatic = cell.staticInstances[post.staticInstance];
    for (int k = 0; k < 3; ++k) post.savedDetail[k] = cell.detailInstances[post.detailInstances[k]];
    post.savedCollider = cell.colliders[post.collider];
    post.knocked = 0;
    // The cell keeps the post's index in world.lampPosts, which is the size before the push.
    // Without registerPost, the boxes and collider still stay in the cell.
    if (registerPost) {
        cell.lampPosts.push_back(uint32_t(world.lampPosts.size()));
        world.lampPosts.push_back(post);
    }
}

void buildStreetMarkings(const CellView& view) {
    constexpr Vec3 dash{0.65f, 0.40f, 0.13f};
    constexpr Vec3 crossing{0.54f, 0.57f, 0.55f};
    constexpr Vec3 edge{0.34f, 0.37f, 0.39f};
    for (int k = 0; k < 6; ++k) {
        // The dashes sit at a = 12, 21, … 57 on both axes. The crossing stripes sit at c = -5.25,
        // -3.15, … 5.25, at 8.6 from the cell edge.
        float a = 12.0f + 9.0f * float(k);
        float c = 2.1f * float(k) - 5.25f;
        // Each kind of marking sits at its own small depth below zero, so where the flat boxes
        // cross they don't share a plane.
        addCellBox(view, a, -0.012f, 0, 3.7f, 0.017f, 0.14f, dash, 11, true);
        addCellBox(view, 0, -0.011f, a, 0.14f, 0.017f, 3.7f, dash, 11, true);
        addCellBox(view, 8.6f, -0.01f, c, 2.4f, 0.017f, 0.75f, crossing, 11, true);
        addCellBox(view, c, -0.009f, 8.6f, 0.75f, 0.017f, 2.4f, crossing, 11, true);
    }
    for (float p : {-6.6f, 6.6f}) {
        // Each edge line is 52 long around 36, so it runs from 10 to 62, at 6.6 on either side of
        // the axis.
        addCellBox(view, 36, -0.014f, p, 52, 0.016f, 0.1f, edge, 11, true);
        addCellBox(view, p, -0.013f, 36, 0.1f, 0.016f, 52, edge, 11, true);
    }
}

}
