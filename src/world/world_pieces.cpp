/*
 * Builds hand-placed pieces into a StaticWorld: a hut on legs, elevated deck pieces, a breakable
 * glass pane, a replacement plot building and paired road stripes. Each works out world positions
 * itself and adds instances, colliders and bounds, either through StaticWorld's add methods or
 * straight into a WorldCell. The hut and the deck read WorldBuild for its palette counter and deck
 * colour, so deckColour must be set before any deck is built.
 */
#include "world/world_pieces.h"

#include <algorithm>
#include <cmath>

#include "core/ground.h"
#include "core/terrain.h"
#include "world/city_blocks.h"
#include "world/world_build.h"

namespace dv {

namespace {

constexpr Vec3 legWood{0.55f, 0.42f, 0.28f};
constexpr Vec3 hutWhite{0.92f, 0.92f, 0.88f};

// Checks x and z only, as an open interval widened by margin: for a box from 0 to 10 with margin
// 0.3, x = -0.2 is inside and -0.3 is not.
bool strictlyInside(Vec3 p, const ColliderBox& q, float margin) {
    return p.x > q.min.x - margin && p.x < q.max.x + margin && p.z > q.min.z - margin && p.z < q.max.z + margin;
}

// Elements 12 to 14 hold the model matrix's translation.
Vec3 instanceCentre(const Instance& inst) { return {inst.model[12], inst.model[13], inst.model[14]}; }

bool sameBox(const ColliderBox& a, const ColliderBox& b) { return a.min == b.min && a.max == b.max; }

}

void placeLeggedProp(WorldBuild& build, Vec3& p, float yaw) {
    StaticWorld& world = *build.world;
    // The ground is sampled from 50 m above the point, and the result is written back into the
    // caller's point.
    p.y = groundHeight({p.x, p.y + 50, p.z});
    Mat4 base = rotate(translate(Mat4(1.0f), p), -yaw, {0, 1, 0});
    // The shared counter cycles through the five colours: the eighth hut, counter 7, takes colour
    // 2.
    Vec3 paint = legPropPalette[build.legPropCounter % 5];
    ++build.legPropCounter;
    auto part = [&](Vec3 centre, Vec3 size, Vec3 colour, int material) {
        Instance inst = makeInstance(centre, size, colour, material, base);
        world.addInstanceAt(inst, p, false, 8);
    };
    for (float a : {-1.3f, 1.3f})
        for (float b : {-1.1f, 1.1f}) part({a, 1, b}, {0.18f, 2, 0.18f}, legWood, 3);
    part({0, 2.05f, 0}, {3.4f, 0.18f, 3.0f}, legWood, 3);                 // Deck
    part({0, 3.25f, 0.2f}, {2.8f, 2.2f, 2.2f}, paint, 3);                 // Hut
    part({0, 3.35f, -0.92f}, {2, 1, 0.06f}, {0.1f, 0.22f, 0.26f}, 5);     // Window
    part({0, 4.5f, 0.1f}, {3.4f, 0.25f, 2.9f}, hutWhite, 3);              // Roof
    part({0, 4.75f, 0.1f}, {2.2f, 0.25f, 1.9f}, paint * 0.8f, 3);         // Roof cap
    part({0, 1.05f, -2.6f}, {1.1f, 0.12f, 3.2f}, legWood, 3);             // Ramp
    part({1.6f, 3.6f, 1.2f}, {0.06f, 3.2f, 0.06f}, hutWhite, 4);          // Flag pole
    part({1.6f, 5.0f, 1.5f}, {0.04f, 0.6f, 0.7f}, {1, 0.2f, 0.2f}, 3);    // Flag
    world.addCollider({{p.x - 1.6f, p.y, p.z - 1.6f}, {p.x + 1.6f, p.y + 4.8f, p.z + 1.6f}});
}

void addElevatedDeck(WorldBuild& build, Vec2 from, Vec2 to, float baseHeight, float width) {
    StaticWorld& world = *build.world;
    float length = distance(from, to);
    int pieces = stepCount(length, 8.0f, 100000);
    // A zero, negative or NaN length builds nothing.
    if (!(length > 0)) return;
    // The extra 0.1 m overlaps neighbouring pieces; a 20 m deck in 3 pieces gives pieces of about
    // 6.77 m.
    float pieceLength = length / float(pieces) + 0.1f;
    bool alongZ = to.y != from.y;
    for (int k = 0; k < pieces; ++k) {
        float t = (float(k) + 0.5f) / float(pieces);
        Vec2 c = from + (to - from) * t;
        float h = std::max(terrainHeight(c.x, c.y), 0.0f) + baseHeight;
        Vec3 footprint = alongZ ? Vec3{width, 0, pieceLength} : Vec3{pieceLength, 0, width};
        // The support fills from 2.6 m below sea level up to the deck.
        world.addTiledBox({c.x, (h - 2.6f) / 2, c.y}, {footprint.x, h + 2.6f, footprint.z}, {0.37f, 0.42f, 0.40f},
                          0, true, false);
        world.addTiledBox({c.x, h + 0.06f, c.y}, {footprint.x + 0.15f, 0.38f, footprint.z + 0.15f}, build.deckColour,
                          4, false, false);
        // Lights hang on pieces 0, 4, 8 and so on, 0.52 widths off the centre line, just past the
        // deck's edge.
        if (k % 4 == 0) {
            Vec3 light = alongZ ? Vec3{c.x + 0.52f * width, h - 0.37f, c.y} : Vec3{c.x, h - 0.37f, c.y + 0.52f * width};
            world.addTiledBox(light, {0.31f, 0.2f, 0.31f}, {2.05f, 0.72f, 0.2f}, 6, false, true);
        }
    }
}

void addBreakablePanel(StaticWorld& world, Vec3 centre, Vec3 size) {
    ColliderBox box{centre - size / 2, centre + size / 2};
    // The cell comes from the max corner less 0.01, so a pane ending exactly on a cell edge goes
    // to the cell it lies in.
    int index = cellIndexAt(box.max.x - 0.01f, box.max.z - 0.01f);
    WorldCell& cell = world.cells[index];
    GlassPanel panel;
    panel.savedInstance = makeInstance(centre, size, {0.17f, 0.36f, 0.41f}, 5, Mat4(1.0f));
    panel.savedCollider = box;
    panel.cell = uint64_t(index);
    // The indices are taken before the pushes, so they name where the instance and collider land.
    panel.instanceIndex = cell.staticInstances.size();
    panel.colliderIndex = cell.colliders.size();
    panel.broken = 0;
    world.glassPanels.push_back(panel);
    cell.staticInstances.push_back(panel.savedInstance);
    cell.colliders.push_back(box);
    growBounds(cell, box.min, box.max);
}

Vec3 replacePlotBuilding(StaticWorld& world, int i, int j, float x0, float x1, float z0, float z1, float height,
                         Vec3 colour, Vec3 roofColour) {
    int ci = i + 15, cj = j + 15;
    WorldCell& cell = world.cells[cellIndex(ci, cj)];
    float ox = cellOrigin(ci), oz = cellOrigin(cj);
    for (const ColliderBox& q : cell.plotColliders) {
        for (ColliderBox& c : cell.colliders)
            if (sameBox(c, q)) c = {{ox + 36, -1001, oz + 36}, {ox + 36, -1000, oz + 36}};
        for (Instance& inst : cell.staticInstances)
            if (int(inst.tint.w) == 2 && strictlyInside(instanceCentre(inst), q, 0.3f)) inst.model = Mat4();
        for (Instance& inst : cell.detailInstances)
            if (strictlyInside(instanceCentre(inst), q, 0.3f)) inst.model = Mat4();
    }
    cell.plotColliders.clear();
    // Extents are cell-local: x0 = 10, x1 = 30 and height 12 put the centre at ox + 20, y 6.
    Vec3 c{ox + (x0 + x1) / 2, height / 2, oz + (z0 + z1) / 2};
    CellView view{&cell, ox, oz};
    float lx = c.x - ox, lz = c.z - oz;
    addCellBoxWithCollider(view, lx, c.y, lz, x1 - x0, height, z1 - z0, colour, 2, true);
    addCellBox(view, lx, height + 0.18f, lz, x1 - x0 + 0.35f, 0.36f, z1 - z0 + 0.35f, roofColour, 0, true);
    addCellBox(view, lx, 0.37f, lz, x1 - x0 + 0.4f, 0.68f, z1 - z0 + 0.4f, roofColour * 0.8f, 0, true);
    cell.boundsMax.y = std::max(cell.boundsMax.y, height + 2);
    return c;
}

void addTiltedPair(StaticWorld& world, float x, float y, float z, float length, Vec3 colour) {
    for (float m : {-1.0f, 1.0f}) {
        // The stripes sit 0.32 lengths to either side of z and turn 0.54 rad in opposite
        // directions about y; each goes into the cell of its own centre.
        Vec3 centre{x, y, z + 0.32f * m * length};
        Mat4 model = scale(rotate(translate(Mat4(1.0f), centre), 0.54f * m, {0, 1, 0}),
                           {1.25f * length, 0.023f, 0.14f * length});
        Instance stripe;
        stripe.model = model;
        stripe.tint = Vec4(colour, 11.0f);
        stripe.meshSlot = 0;
        WorldCell& cell = world.cells[cellIndexAt(x, centre.z)];
        cell.detailInstances.push_back(stripe);
        growBounds(cell, {x - 8, -14, centre.z - 8}, {x + 8, y + 0.08f, centre.z + 8});
    }
}

}
