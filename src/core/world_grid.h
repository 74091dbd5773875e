#pragma once
// Everything of the island that does not move, cut into a fixed grid of 62 x 62
// cells of 72 m. The renderer draws and culls cell by cell and every world
// query visits only the cells near what it tests. Built once on the main
// thread; afterwards only lamp posts, glass panels, trees and gates change in
// place, never while a job that reads the world is outstanding.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

#include "core/math.h"

namespace dv {

constexpr int gridCellsPerSide = 62;
constexpr int gridCellCount = gridCellsPerSide * gridCellsPerSide;
constexpr float gridCellSize = 72.0f;   // Metres
constexpr float gridHalfExtent = 2232.0f; // Metres; the grid spans -2232 .. +2232 on x and z
constexpr int gateGroupCount = 5;

// Clamped cell coordinate of a world coordinate: points outside the grid
// belong to the border cells. A non-finite coordinate never reaches the
// integer conversion: NaN and -inf give 0, +inf gives 61.
inline int cellCoord(float v) {
    float c = std::floor((v + gridHalfExtent) / gridCellSize);
    if (!(c >= 0.0f)) return 0;
    if (c > float(gridCellsPerSide - 1)) return gridCellsPerSide - 1;
    return int(c);
}
constexpr int cellIndex(int i, int j) { return i + gridCellsPerSide * j; }
inline int cellIndexAt(float x, float z) { return cellIndex(cellCoord(x), cellCoord(z)); }

// Number of equal pieces or samples that cut a length into steps of at most
// step: at least 1, at most cap. A length that is NaN, infinite or negative
// never reaches the integer conversion, so no input can hang a loop.
inline int stepCount(float length, float step, int cap) {
    float n = std::ceil(length / step);
    if (!(n >= 1.0f)) return 1;
    if (n >= float(cap)) return cap;
    return int(n);
}

// The per-instance GPU record of every drawn thing, uploaded as is.
struct Instance {
    Mat4 model;          // Column-major; translation in the last column
    Vec4 tint;           // Colour multiplier; alpha holds the material code
    uint8_t meshSlot = 0; // 0..9 procedural meshes (0 the unit cube), 10 + i pack model i
    uint8_t padding[3] = {};
};
static_assert(sizeof(Instance) == 84, "instances are uploaded without conversion");

using InstanceList = std::vector<Instance>;

// An axis-aligned box in world space.
struct ColliderBox {
    Vec3 min;
    Vec3 max;
};

struct WorldCell {
    InstanceList staticInstances;
    // Small fittings drawn only for cells near the camera.
    InstanceList detailInstances;
    // What the collision queries test.
    std::vector<ColliderBox> colliders;
    // City-block plot buildings: no query reads them; others only ask whether
    // the list is empty.
    std::vector<ColliderBox> plotColliders;
    // Start inverted (empty): a cell with no content must not reach to the
    // origin, or culling and distance choices would treat far cells as near.
    Vec3 boundsMin{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                   std::numeric_limits<float>::max()};
    Vec3 boundsMax{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                   -std::numeric_limits<float>::max()};
    std::vector<uint32_t> lampPosts; // Indices into StaticWorld::lampPosts
    InstanceList nearVegetation;     // Every tree part at full detail
    InstanceList farVegetation;      // Simplified trees drawn instead at a distance
    InstanceList smallPlants;
    std::vector<uint32_t> trees; // Indices into StaticWorld::trees
    // Counts in-place changes of the cell's instances after the build.
    int32_t changeCounter = 0;
};

// Grows a cell's bounds to contain the box lo..hi.
inline void growBounds(WorldCell& cell, Vec3 lo, Vec3 hi) {
    cell.boundsMin = min(cell.boundsMin, lo);
    cell.boundsMax = max(cell.boundsMax, hi);
}
// False while nothing has grown the cell's bounds.
inline bool hasBounds(const WorldCell& cell) { return cell.boundsMin.x <= cell.boundsMax.x; }

struct GlassPanel {
    Instance savedInstance;
    ColliderBox savedCollider;
    uint64_t cell = 0;
    uint64_t instanceIndex = 0; // In the cell's static list
    uint64_t colliderIndex = 0; // In the cell's collider list
    uint8_t broken = 0;
};

struct GateColliderRef {
    uint64_t cell = 0;
    uint64_t collider = 0;
    ColliderBox saved;
};

struct LampPost {
    Vec3 position;
    int32_t cell = 0;
    uint8_t armAlongX = 0;
    int32_t staticInstance = 0;
    int32_t detailInstances[3] = {};
    int32_t collider = 0;
    Instance savedStatic;
    Instance savedDetail[3];
    ColliderBox savedCollider;
    uint8_t knocked = 0;
};

enum class TreeKind : uint8_t { Pine, Oak, Birch, Bush, Palm, FlatCrown };

// One planted tree; never removed or reordered.
struct Tree {
    Vec3 position; // Foot of the trunk
    ColliderBox savedCollider;
    float height = 0;
    float trunkRadius = 0;
    float yaw = 0;
    float scale = 0;
    TreeKind kind = TreeKind::Pine;
    uint8_t hidden = 0;
    int32_t cell = 0;
    int32_t nearFirst = 0, nearCount = 0;
    int32_t farFirst = 0, farCount = 0;
    int32_t collider = 0;
    Vec3 tint;
};

// A box of a loaded scene project.
struct ProjectObject {
    Instance instance;
    ColliderBox box; // World AABB
    uint8_t solid = 0;
    uint8_t visible = 0;
};

struct BoxContact;

struct StaticWorld {
    std::vector<WorldCell> cells = std::vector<WorldCell>(gridCellCount);
    std::vector<GlassPanel> glassPanels;
    std::array<std::vector<GateColliderRef>, gateGroupCount> gates;
    std::vector<LampPost> lampPosts;
    std::vector<Tree> trees;
    std::vector<ProjectObject> projectObjects;
    // One list of project-object indices per cell; empty until the first solid
    // object is installed, and the queries skip project objects while it is.
    std::vector<std::vector<uint64_t>> projectObjectCells;

    WorldCell& cellAt(float x, float z) { return cells[cellIndexAt(x, z)]; }
    const WorldCell& cellAt(float x, float z) const { return cells[cellIndexAt(x, z)]; }

    // Building the world (main thread only).
    void addTiledBox(Vec3 centre, Vec3 size, Vec3 colour, int material, bool withCollider, bool detailList);
    void addInstanceAt(const Instance& instance, Vec3 point, bool detailList, float topY);
    void addSlab(float x, float z, float sizeX, float sizeZ, float topY, Vec3 colour, int material);
    // Stored in the cell of the far corner pulled 1 cm inwards. Boxes longer
    // than 7 m on x or z must go through addWallColliders, or the queries'
    // 7 m reach misses them.
    void addCollider(const ColliderBox& box);
    void addWallColliders(Vec3 min, Vec3 max);
    // A model of the model pack (0..231) with colliders of at most 6 m over
    // its turned footprint. Height: fixedY when above -999; else the ground
    // under p when snapToGround; else, when p.y is 0, floating at sea level
    // less a draft from its size. p receives the final position.
    void addStaticModel(int model, Vec3& p, float yaw, bool snapToGround, float fixedY);

    // State changes after the build (main thread, no job outstanding).
    void removeLampPost(int index);
    void restoreLampPost(int index);
    int nearestLampPost(Vec3 point, float radius) const;
    void setGateOpen(int group, bool open);

    // Collision queries (collision.h). Pure reads, safe on the job workers.
    bool overlapsCapsule(Vec3 feet, float radius, float height, bool edgeBlocks) const;
    float firstBlockedFraction(Vec3 from, Vec3 to, float radius, float height, bool edgeBlocks) const;
    float castSegment(Vec3 from, Vec3 to, float radius) const;
    float castSegmentWithNormal(Vec3 from, Vec3 to, float radius, Vec3& normal) const;
    BoxContact collideBox(Vec3 base, float halfX, float halfZ, float yaw, float height, const BoxContact* previous,
                          bool edgeBlocks) const;
    bool boxBlocked(Vec3 base, float halfX, float halfZ, float yaw, float height) const;

    // Calls visit(const ColliderBox&) for the world boxes near the rectangle
    // min..max on the ground plane (x, z): colliders of the cells from min to
    // max + 7 m (a collider lives in the cell of its far corner and is at most
    // 6 m long), then each solid project object over the cells of min..max,
    // once. A visitor that returns bool ends the walk by returning true.
    template <class Visit>
    void visitBoxesInRect(Vec2 min, Vec2 max, Visit&& visit) const;
};

// A unit-cube instance: rotation translated to position, its axes scaled by
// size, tint (colour, material).
Instance makeInstance(Vec3 position, Vec3 size, Vec3 colour, int material, const Mat4& rotation);

// addTiledBox at origin + offset into the static lists.
void addBoxAt(StaticWorld& world, Vec3 origin, Vec3 offset, Vec3 size, Vec3 colour, int material, bool withCollider);
// A box of material 3 appended to the given list (not to a cell); with a
// collider, its AABB through addCollider.
void addBoxWithCollider(InstanceList& target, StaticWorld& world, Vec3 centre, Vec3 size, Vec3 colour,
                        bool withCollider);

// A cell being built with the origin (low corner) of its grid square. City
// blocks that are not wanted still build into a scratch cell.
struct CellView {
    WorldCell* cell = nullptr;
    float originX = 0;
    float originZ = 0;
};
// A box at cell-local (x, z) and absolute y, into the static or detail list;
// neither bounds nor collider.
void addCellBox(const CellView& view, float x, float y, float z, float sx, float sy, float sz, Vec3 colour,
                int material, bool detailList);

template <class Visit>
void StaticWorld::visitBoxesInRect(Vec2 min, Vec2 max, Visit&& visit) const {
    constexpr bool canStop = std::is_same_v<std::invoke_result_t<Visit&, const ColliderBox&>, bool>;
    const float reach = 7.0f;
    int i0 = cellCoord(min.x), i1 = cellCoord(max.x + reach);
    int j0 = cellCoord(min.y), j1 = cellCoord(max.y + reach);
    for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i)
            for (const ColliderBox& box : cells[cellIndex(i, j)].colliders) {
                if constexpr (canStop) {
                    if (visit(box)) return;
                } else {
                    visit(box);
                }
            }
    if (projectObjectCells.empty()) return;
    i1 = cellCoord(max.x);
    j1 = cellCoord(max.y);
    for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i)
            for (uint64_t k : projectObjectCells[cellIndex(i, j)]) {
                const ProjectObject& o = projectObjects[k];
                if (!o.solid) continue;
                // An object listed in several cells is visited only from the
                // first of them that the rectangle covers.
                int oi = std::max(i0, cellCoord(o.box.min.x));
                int oj = std::max(j0, cellCoord(o.box.min.z));
                if (oi != i || oj != j) continue;
                if constexpr (canStop) {
                    if (visit(o.box)) return;
                } else {
                    visit(o.box);
                }
            }
}

}
