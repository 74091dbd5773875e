#pragma once
// Trees and bushes of the island: planting one into its cell's vegetation lists
// and collider list, and the in-place changes a standing tree goes through
// later (turned about its foot, hidden behind a stump, restored). The `Tree`
// record and `TreeKind` live with the static world that stores them.
#include <cstdint>

#include "core/math.h"
#include "core/world_grid.h"

namespace dv {

struct BoxContact;
struct Game;
struct Transform;
struct Vehicle;

// Fixed measures of a tree kind at scale s: height = (heightSquare s + heightBase) s,
// trunk radius = trunkRadius s.
struct TreeKindInfo {
    float heightSquare;
    float heightBase;
    float trunkRadius;
    bool hasCollider;
    const char* fallsAsProp; // Street-prop row used when it is knocked; null when never knocked
    Vec3 foliageFactors;     // Multiplied by the per-tree tint into the foliage colour
};

constexpr TreeKindInfo treeKindTable[] = {
    {3.5f, 9.0f, 0.22f, true, "PINE", {0.04f, 0.105f, 0.06f}},      // Pine
    {2.0f, 6.5f, 0.31f, true, "OAK", {0.065f, 0.16f, 0.055f}},      // Oak
    {1.6f, 5.6f, 0.13f, true, "BIRCH", {0.13f, 0.25f, 0.065f}},     // Birch
    {0.0f, 0.9f, 0.0f, false, nullptr, {0.055f, 0.13f, 0.045f}},    // Bush
    {2.5f, 8.5f, 0.17f, true, "PINE", {0.075f, 0.17f, 0.05f}},      // Palm
    {3.0f, 10.0f, 0.3f, true, "PINE", {0.075f, 0.125f, 0.055f}},    // FlatCrown
};

const TreeKindInfo& treeKindInfo(TreeKind kind);
float treeHeight(TreeKind kind, float scale);      // Metres
float treeTrunkRadius(TreeKind kind, float scale); // Metres

// Plants one tree into cell (whose index is cellIndex): its instances, its
// collider (not for bushes), its entry in the cell's and the world's tree lists.
void addTree(StaticWorld& world, WorldCell& cell, int cellIndex, TreeKind kind, Vec3 position, float yaw,
             float scale, Vec3 tint);

// Appends the tree's parts: full-detail parts to nearList, simplified ones to farList.
void buildTreeInstances(const Tree& tree, InstanceList& nearList, InstanceList& farList);

// One part in the frame base, turned by turn radians about its vertical axis.
void pushTreeBox(InstanceList& list, const Mat4& base, Vec3 centre, Vec3 size, Vec3 colour, int material,
                 uint8_t meshSlot, float turn);

// Turns the tree's instances about its foot from orientation from to
// orientation to; from must be the orientation they have now.
void setTreeTransform(StaticWorld& world, int treeIndex, Quat from, Quat to);
void hideTree(StaticWorld& world, int treeIndex);
void restoreTree(StaticWorld& world, int treeIndex);

// Nearest standing tree (bushes excluded) strictly within radius on the ground
// plane, or -1.
int findNearestTree(const StaticWorld& world, Vec3 point, float radius);

// A vehicle running into a tree from its collision step: true when the tree
// took the hit (wobbling or falling) and the contact is no wall.
bool hitTreeWithVehicle(Game& game, Transform& pose, Vehicle& vehicle, const BoxContact& contact, Vec3 velocity,
                        float speed);

// The up direction of the ground: the terrain normal on hills and wild ground,
// straight up elsewhere.
Vec3 surfaceUpVector(Vec3 point);

}
