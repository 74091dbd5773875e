/*
 * Builds each tree's drawable boxes and trunk collider, and later tilts, hides and restores them
 * in place. addTree appends a tree's instances to its cell's near and far vegetation lists and
 * records where that run starts and how long it is. setTreeTransform, hideTree and restoreTree
 * then rewrite only that run, so those lists must keep their order once built. Most kinds come
 * from tables of parts that scale with the tree's scale and height, while the palm's trunk is bent
 * segment by segment in code. findNearestTree and surfaceUpVector answer point queries.
 */
#include "world/trees.h"

#include <algorithm>
#include <cmath>

#include "core/geography.h"
#include "core/terrain.h"

namespace dv {

namespace {

constexpr int barkMaterial = 14;
constexpr int foliageMaterial = 13;
// Mesh slots written into Instance::meshSlot: pine clumps use clumpMeshB, and clumps of every
// other kind use clumpMesh.
constexpr uint8_t cubeMesh = 0;
constexpr uint8_t clumpMesh = 5;
constexpr uint8_t clumpMeshB = 6;

// A part of a tree in its own frame; the size and centre are given as factors
// of the scale s and the height H: value = perScale * s + perHeight * H.
struct TreePart {
    // True puts the part in the far list instead of the near list.
    bool far;
    uint8_t mesh;
    int material;
    // Example for the pine trunk: centreH y 0.2 and sizeH y 0.4 with H 10 give a box 4 m tall
    // centred 2 m up, so it spans the bottom 4 m; its x and z widths are 0.34 s.
    Vec3 centreS, centreH;
    Vec3 sizeS, sizeH;
    // Extra yaw in radians about the tree's up axis, on top of the tree's own yaw; zero skips the
    // rotate call.
    float turn;
    bool foliage;   // Colour is F * colourValue.x; otherwise colourValue is the colour
    Vec3 colourValue;
};

constexpr Vec3 pineBark{0.16f, 0.10f, 0.06f};
constexpr Vec3 birchBark{0.66f, 0.63f, 0.54f};
constexpr Vec3 flatBark{0.22f, 0.17f, 0.12f};

// The last row is the far crown; the three near clumps step up by 0.17 H each and shrink, and the
// middle one is turned by pi/5.
constexpr TreePart pineParts[] = {
    {false, cubeMesh, barkMaterial, {}, {0, 0.2f, 0}, {0.34f, 0, 0.34f}, {0, 0.4f, 0}, 0, false, pineBark},
    {false, clumpMeshB, foliageMaterial, {}, {0, 0.42f, 0}, {3.7f, 0, 3.7f}, {0, 0.46f, 0}, 0, true, {1, 0, 0}},
    {false, clumpMeshB, foliageMaterial, {}, {0, 0.59f, 0}, {2.9f, 0, 2.8f}, {0, 0.43f, 0}, 0.6283185f, true, {1.11f, 0, 0}},
    {false, clumpMeshB, foliageMaterial, {0.06f, 0, 0}, {0, 0.76f, 0}, {1.9f, 0, 1.9f}, {0, 0.47f, 0}, 0, true, {1.22f, 0, 0}},
    {true, clumpMeshB, foliageMaterial, {}, {0, 0.59f, 0}, {3.3f, 0, 3.3f}, {0, 0.81f, 0}, 0, true, {1, 0, 0}},
};

constexpr TreePart oakParts[] = {
    {false, cubeMesh, barkMaterial, {}, {0, 0.28f, 0}, {0.51f, 0, 0.51f}, {0, 0.56f, 0}, 0, false, pineBark},
    {false, clumpMesh, foliageMaterial, {-0.9f, 0, 0.2f}, {0, 0.65f, 0}, {3.8f, 0, 4.4f}, {0, 0.38f, 0}, 0, true, {1, 0, 0}},
    {false, clumpMesh, foliageMaterial, {0.85f, 0, -0.16f}, {0, 0.74f, 0}, {3.9f, 0, 3.7f}, {0, 0.42f, 0}, 0.7853982f, true, {1.12f, 0, 0}},
    {false, clumpMesh, foliageMaterial, {0.05f, 0, -0.5f}, {0, 0.88f, 0}, {3.3f, 0, 3.0f}, {0, 0.26f, 0}, 0.4f, true, {1.26f, 0, 0}},
    {true, clumpMesh, foliageMaterial, {}, {0, 0.73f, 0}, {5.1f, 0, 4.6f}, {0, 0.55f, 0}, 0, true, {1, 0, 0}},
};

constexpr TreePart birchParts[] = {
    {false, cubeMesh, barkMaterial, {}, {0, 0.33f, 0}, {0.2f, 0, 0.2f}, {0, 0.66f, 0}, 0, false, birchBark},
    {false, clumpMesh, foliageMaterial, {-0.23f, 0, 0}, {0, 0.7f, 0}, {2.38f, 0, 2.28f}, {0, 0.49f, 0}, 0.3f, true, {1, 0, 0}},
    {false, clumpMesh, foliageMaterial, {0.36f, 0, -0.2f}, {0, 0.88f, 0}, {1.5f, 0, 1.6f}, {0, 0.27f, 0}, 1.0853982f, true, {1.12f, 0, 0}},
    {true, clumpMesh, foliageMaterial, {}, {0, 0.76f, 0}, {2.48f, 0, 2.31f}, {0, 0.51f, 0}, 0, true, {1, 0, 0}},
};

// Every measure of a bush scales with s, not with its height.
constexpr TreePart bushParts[] = {
    {false, clumpMesh, foliageMaterial, {0, 0.4f, 0}, {}, {1.7f, 0.9f, 1.4f}, {}, 0, true, {1, 0, 0}},
    {false, clumpMesh, foliageMaterial, {0.46f, 0.31f, 0.27f}, {}, {1.1f, 0.68f, 1.2f}, {}, 0.7f, true, {1.22f, 0, 0}},
};

constexpr Vec3 tuftColour{0.30f, 0.32f, 0.27f};
// The first row is a squat block sized by s alone, under a trunk sized by H; the far list gets
// both a crown and its own trunk.
constexpr TreePart flatCrownParts[] = {
    {false, cubeMesh, barkMaterial, {0, 0.55f, 0}, {}, {0.95f, 1.1f, 0.95f}, {}, 0, false, flatBark},
    {false, cubeMesh, barkMaterial, {}, {0, 0.36f, 0}, {0.36f, 0, 0.36f}, {0, 0.72f, 0}, 0, false, flatBark},
    {false, clumpMesh, foliageMaterial, {-0.4f, 0, 0.3f}, {0, 0.8f, 0}, {4.6f, 0, 4.1f}, {0, 0.2f, 0}, 0, true, {1, 0, 0}},
    {false, clumpMesh, foliageMaterial, {0.7f, 0, -0.4f}, {0, 0.9f, 0}, {3.8f, 0, 3.6f}, {0, 0.17f, 0}, 0.6f, true, {1.12f, 0, 0}},
    {false, clumpMesh, foliageMaterial, {0.1f, 0, 0.2f}, {0, 0.66f, 0}, {3.4f, 0, 3.2f}, {0, 0.16f, 0}, 1.2f, true, {0.92f, 0, 0}},
    // Three tufts: plain cubes with the foliage material, so they sway with the crown.
    {false, cubeMesh, foliageMaterial, {-1.1f, 0, -0.6f}, {0, 0.62f, 0}, {0.25f, 0, 0.25f}, {0, 0.18f, 0}, 0, false, tuftColour},
    {false, cubeMesh, foliageMaterial, {0, 0, 0.9f}, {0, 0.62f, 0}, {0.25f, 0, 0.25f}, {0, 0.18f, 0}, 0, false, tuftColour},
    {false, cubeMesh, foliageMaterial, {1.1f, 0, -0.6f}, {0, 0.62f, 0}, {0.25f, 0, 0.25f}, {0, 0.18f, 0}, 0, false, tuftColour},
    {true, clumpMesh, foliageMaterial, {}, {0, 0.8f, 0}, {4.8f, 0, 4.4f}, {0, 0.32f, 0}, 0, true, {1, 0, 0}},
    {true, cubeMesh, barkMaterial, {}, {0, 0.36f, 0}, {0.4f, 0, 0.4f}, {0, 0.72f, 0}, 0, false, flatBark},
};

template <size_t N>
void pushParts(const TreePart (&parts)[N], const Mat4& base, float s, float h, Vec3 foliage, InstanceList& nearList,
               InstanceList& farList) {
    // Centre and size are linear in s and H, so one table serves every scale; a foliage part
    // scales the tree's foliage colour by colourValue.x, so 1.22 brightens it and 0.92 darkens it.
    for (const TreePart& p : parts) {
        Vec3 centre = p.centreS * s + p.centreH * h;
        Vec3 size = p.sizeS * s + p.sizeH * h;
        Vec3 colour = p.foliage ? foliage * p.colourValue.x : p.colourValue;
        pushTreeBox(p.far ? farList : nearList, base, centre, size, colour, p.material, p.mesh, p.turn);
    }
}

// A part placed directly in frame m (no turn).
void pushInFrame(InstanceList& list, const Mat4& m, Vec3 centre, Vec3 size, Vec3 colour, int material,
                 uint8_t mesh) {
    // Unlike pushTreeBox it takes any frame, which the palm needs because its frames are tilted
    // and shifted, not just turned about y.
    Instance inst = makeInstance(centre, size, colour, material, m);
    inst.meshSlot = mesh;
    list.push_back(inst);
}

void buildPalm(const Tree& tree, const Mat4& base, Vec3 foliage, InstanceList& nearList, InstanceList& farList) {
    float h = tree.height, s = tree.scale;
    Vec3 p = tree.position;
    // The bend depends only on where the palm stands.
    float bend = std::fmod(std::fabs(0.11f * p.z + 0.37f * p.x), 1.0f) * 0.06f + 0.05f;
    // The bend above stays in 0.05 to 0.11 rad; at x 10, z 20 the sum is 5.9, whose fraction 0.9
    // gives 0.054 + 0.05 = 0.104 rad. Three segments of 0.3 H make 0.9 H of trunk.
    float segment = 0.3f * h;
    Mat4 t = base;
    for (int i = 0; i < 3; ++i) {
        // Each segment tilts the frame further about its local x, the first by only 0.6 of bend,
        // so the lean grows upward and totals 2.6 bend.
        t = rotate(t, (i == 0 ? 0.6f : 1.0f) * bend, {1, 0, 0});
        // Width narrows by 0.05 s per segment, from 0.34 s down to 0.24 s.
        float w = (0.34f - 0.05f * float(i)) * s;
        pushInFrame(nearList, t, {0, 0.15f * h, 0}, {w, segment, w}, Vec3{0.36f, 0.31f, 0.24f} * (1 - 0.06f * float(i)),
                    barkMaterial, cubeMesh);
        // Moves the frame origin up one segment along the already tilted local y, so the next
        // segment starts at this one's top; the box centre at 0.15 H is half a segment.
        t.setColumn(3, t.column(3) + t.column(1) * segment);
    }
    // The frame t now sits at the trunk's tip, where the crown block goes.
    pushInFrame(nearList, t, {0, 0.15f * s, 0}, {0.62f * s, 0.42f * s, 0.62f * s}, {0.30f, 0.36f, 0.12f}, barkMaterial,
                cubeMesh);
    for (int i = 0; i < 8; ++i) {
        // Eight fronds every pi/4 around the tip, starting 0.2 rad in; odd ones droop 0.52 rad and
        // even ones 0.32, and each sits 1.55 s out along its local z, so its 3.2 s length starts
        // about at the tip.
        Mat4 r = rotate(rotate(t, float(i) * pi / 4 + 0.2f, {0, 1, 0}), 0.2f * float(i % 2) + 0.32f, {1, 0, 0});
        pushInFrame(nearList, r, {0, 0, 1.55f * s}, {0.62f * s, 0.08f * s, 3.2f * s},
                    foliage * (0.9f + 0.1f * float(i % 3)), foliageMaterial, clumpMesh);
    }
    // Far version: one clump at the bent tip and a straight trunk in the unbent base frame
    // spanning 0 to 0.9 H, the near trunk's length though not its curve.
    pushInFrame(farList, t, {0, 0.1f * s, 0}, {4.6f * s, 1.1f * s, 4.6f * s}, foliage, foliageMaterial, clumpMesh);
    pushInFrame(farList, base, {0, 0.45f * h, 0}, {0.3f * s, 0.9f * h, 0.3f * s}, {0.36f, 0.31f, 0.24f}, barkMaterial,
                cubeMesh);
}

// hideTree calls this on every instance of the tree before writing the stump into the first near
// slot.
void zeroMatrix(Instance& inst) { inst.model = Mat4(); }

}

// Indexed directly by the enum's value, so treeKindTable rows follow TreeKind order.
const TreeKindInfo& treeKindInfo(TreeKind kind) { return treeKindTable[static_cast<int>(kind)]; }

float treeHeight(TreeKind kind, float scale) {
    const TreeKindInfo& k = treeKindInfo(kind);
    // Quadratic in scale, heightSquare * s squared + heightBase * s: with heightSquare 2,
    // heightBase 8 and s 1.2 that is (2.4 + 8) * 1.2 = 12.48 m.
    return (k.heightSquare * scale + k.heightBase) * scale;
}

float treeTrunkRadius(TreeKind kind, float scale) { return treeKindInfo(kind).trunkRadius * scale; }

void pushTreeBox(InstanceList& list, const Mat4& base, Vec3 centre, Vec3 size, Vec3 colour, int material,
                 uint8_t meshSlot, float turn) {
    // A turn of exactly zero keeps base as is; any other turn spins the part about the tree's own
    // y after the tree's yaw.
    Mat4 m = turn == 0.0f ? base : rotate(base, turn, {0, 1, 0});
    Instance inst = makeInstance(centre, size, colour, material, m);
    inst.meshSlot = meshSlot;
    list.push_back(inst);
}

void buildTreeInstances(const Tree& tree, InstanceList& nearList, InstanceList& farList) {
    // The frame puts the origin at the tree's foot and turns by minus yaw about y; every part is
    // given in this frame.
    Mat4 base = rotate(translate(Mat4(1.0f), tree.position), -tree.yaw, {0, 1, 0});
    // The kind's factors times the per-tree tint, so trees of one kind differ in colour.
    Vec3 foliage = treeKindInfo(tree.kind).foliageFactors * tree.tint;
    float s = tree.scale, h = tree.height;
    switch (tree.kind) {
    case TreeKind::Pine: pushParts(pineParts, base, s, h, foliage, nearList, farList); break;
    case TreeKind::Oak: pushParts(oakParts, base, s, h, foliage, nearList, farList); break;
    case TreeKind::Birch: pushParts(birchParts, base, s, h, foliage, nearList, farList); break;
    case TreeKind::Bush: pushParts(bushParts, base, s, h, foliage, nearList, farList); break;
    // The palm has no parts table; its trunk frames are chained in code.
    case TreeKind::Palm: buildPalm(tree, base, foliage, nearList, farList); break;
    case TreeKind::FlatCrown: pushParts(flatCrownParts, base, s, h, foliage, nearList, farList); break;
    }
}

void addTree(StaticWorld& world, WorldCell& cell, int cellIndex, TreeKind kind, Vec3 position, float yaw,
             float scale, Vec3 tint) {
    Tree tree;
    tree.position = position;
    tree.height = treeHeight(kind, scale);
    tree.trunkRadius = treeTrunkRadius(kind, scale);
    tree.yaw = yaw;
    tree.scale = scale;
    tree.kind = kind;
    tree.hidden = 0;
    tree.cell = cellIndex;
    tree.tint = tint;
    // The instances built next are appended in one run, so first and count mark this tree's slots;
    // later edits rely on nothing reordering these lists.
    tree.nearFirst = int32_t(cell.nearVegetation.size());
    tree.farFirst = int32_t(cell.farVegetation.size());
    buildTreeInstances(tree, cell.nearVegetation, cell.farVegetation);
    tree.nearCount = int32_t(cell.nearVegetation.size()) - tree.nearFirst;
    tree.farCount = int32_t(cell.farVegetation.size()) - tree.farFirst;
    if (treeKindInfo(kind).hasCollider) {
        // The box is 0.05 m wider than the trunk on each side and runs from 2.5 m below the foot
        // to half the height, but at least 3.4 m, above it: a 12 m tree reaches 6 m, a 5 m tree
        // 3.4 m.
        float r = tree.trunkRadius + 0.05f;
        // Straight into this cell: a tree's collider belongs with its instances.
        ColliderBox box{{position.x - r, position.y - 2.5f, position.z - r},
                        {position.x + r, position.y + std::max(0.5f * tree.height, 3.4f), position.z + r}};
        // The index lets hideTree and restoreTree overwrite this very slot; savedCollider is the
        // copy restoreTree puts back.
        tree.collider = int32_t(cell.colliders.size());
        cell.colliders.push_back(box);
        tree.savedCollider = box;
    }
    // The tree's index in world.trees, taken before the push_back below.
    cell.trees.push_back(uint32_t(world.trees.size()));
    // The cell's vertical bounds grow to the foot and crown with half a metre of margin.
    cell.boundsMin.y = std::min(cell.boundsMin.y, position.y - 0.5f);
    cell.boundsMax.y = std::max(cell.boundsMax.y, position.y + tree.height + 0.5f);
    world.trees.push_back(tree);
}

void setTreeTransform(StaticWorld& world, int treeIndex, Quat from, Quat to) {
    const Tree& tree = world.trees[treeIndex];
    WorldCell& cell = world.cells[tree.cell];
    // Bumped on every edit to the cell's instances.
    ++cell.changeCounter;
    // Delta from the pose the instances now hold to the new one, so from must be the orientation
    // last applied, as updateKnockedTrees passes it.
    Quat q = to * inverse(from);
    // Rotates about the tree's foot rather than the world origin.
    Mat4 m = translate(Mat4(1.0f), tree.position) * toMat4(q) * translate(Mat4(1.0f), -tree.position);
    for (int k = 0; k < tree.nearCount; ++k) {
        Instance& inst = cell.nearVegetation[tree.nearFirst + k];
        // Applied on top of the current model, so the instances carry every earlier delta.
        inst.model = m * inst.model;
    }
    for (int k = 0; k < tree.farCount; ++k) {
        Instance& inst = cell.farVegetation[tree.farFirst + k];
        inst.model = m * inst.model;
    }
}

void hideTree(StaticWorld& world, int treeIndex) {
    Tree& tree = world.trees[treeIndex];
    // Repeat calls do nothing.
    if (tree.hidden) return;
    tree.hidden = 1;
    WorldCell& cell = world.cells[tree.cell];
    ++cell.changeCounter;
    for (int k = 0; k < tree.nearCount; ++k) zeroMatrix(cell.nearVegetation[tree.nearFirst + k]);
    for (int k = 0; k < tree.farCount; ++k) zeroMatrix(cell.farVegetation[tree.farFirst + k]);
    // The collider is moved 1000 m under the foot rather than removed, so the other colliders keep
    // their indices.
    Vec3 p = tree.position;
    float r = tree.trunkRadius;
    // The stump takes the first near slot: a box 0.44 m tall and 2.1 trunk radii wide at the foot,
    // upright in world space; with no near instances there is no stump.
    if (tree.nearCount > 0)
        cell.nearVegetation[tree.nearFirst] =
            makeInstance({p.x, p.y + 0.22f, p.z}, {2.1f * r, 0.44f, 2.1f * r}, {0.30f, 0.22f, 0.13f}, barkMaterial,
                         Mat4(1.0f));
    // A bush has no collider; its index 0 would name another thing's box.
    if (treeKindInfo(tree.kind).hasCollider)
        cell.colliders[tree.collider] = ColliderBox{{p.x, p.y - 1001.0f, p.z}, {p.x, p.y - 1000.0f, p.z}};
}

void restoreTree(StaticWorld& world, int treeIndex) {
    Tree& tree = world.trees[treeIndex];
    // Repeat calls do nothing.
    if (!tree.hidden) return;
    tree.hidden = 0;
    WorldCell& cell = world.cells[tree.cell];
    ++cell.changeCounter;
    InstanceList nearParts, farParts;
    // Rebuilt from the unchanged Tree fields, so the counts match the run addTree recorded and the
    // copy lands exactly over it, stump included; any tilt from setTreeTransform is dropped too.
    buildTreeInstances(tree, nearParts, farParts);
    std::copy(nearParts.begin(), nearParts.end(), cell.nearVegetation.begin() + tree.nearFirst);
    std::copy(farParts.begin(), farParts.end(), cell.farVegetation.begin() + tree.farFirst);
    if (treeKindInfo(tree.kind).hasCollider) cell.colliders[tree.collider] = tree.savedCollider;
}

int findNearestTree(const StaticWorld& world, Vec3 point, float radius) {
    // Only the point's cell and its eight neighbours, clamped at the grid edge, are searched.
    int ci = cellCoord(point.x), cj = cellCoord(point.z);
    // Starts at the squared radius, so a tree must be strictly closer than radius on x and z
    // combined, with y ignored; on ties the first found wins.
    float best = radius * radius;
    int found = -1;
    for (int j = std::max(cj - 1, 0); j <= std::min(cj + 1, gridCellsPerSide - 1); ++j)
        for (int i = std::max(ci - 1, 0); i <= std::min(ci + 1, gridCellsPerSide - 1); ++i)
            for (uint32_t t : world.cells[cellIndex(i, j)].trees) {
                const Tree& tree = world.trees[t];
                // Hidden trees and bushes are never returned.
                if (tree.hidden || tree.kind == TreeKind::Bush) continue;
                float dx = tree.position.x - point.x, dz = tree.position.z - point.z;
                float d2 = dx * dx + dz * dz;
                if (d2 < best) {
                    best = d2;
                    found = int(t);
                }
            }
    // Returns -1 when no tree qualifies.
    return found;
}

Vec3 surfaceUpVector(Vec3 point) {
    // Block kinds 2 and 3 take the terrain normal at the point; every other kind reports straight
    // up.
    int kind = int(blockKindAt(point));
    if (kind == 2 || kind == 3) return terrainNormal(point.x, point.z);
    return {0, 1, 0};
}

}
