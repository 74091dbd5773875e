#pragma once
// Trees that the player's vehicle runs into: a light hit makes the tree wobble
// back upright on a damped spring, a hard one (or enough light ones in quick
// succession) fells it; the falling tree becomes a loose prop once it leans
// far enough, leaving its stump. The records live in the Game (knockedTrees,
// fallenTrees); both operations run on the main thread inside the tick. The
// hit itself, hitTreeWithVehicle, is declared with the tree operations.
#include <cstdint>
#include <string_view>

#include "core/world_grid.h"
#include "props/props.h"
#include "world/trees.h"

namespace dv {

struct Game;

// Row of the prop table with the given name; callers name a row that exists.
constexpr uint8_t propKindNamed(std::string_view name) {
    for (size_t k = 0; k < propKindTable.size(); ++k)
        if (propKindTable[k].name == name) return uint8_t(k);
    return 0;
}

// How a tree kind takes a hit: the hit strength it withstands, the mass that
// slows a vehicle that fells it (kg), and the prop its trunk becomes.
struct TreeHitRule {
    float strength;
    float fellingMass;
    uint8_t fallenProp;
};

// Indexed by TreeKind. A bush is never knocked; its row is the rule for any
// kind without one of its own.
constexpr TreeHitRule treeHitTable[] = {
    {23, 420, propKindNamed("PINE")}, // Pine
    {29, 635, propKindNamed("OAK")},  // Oak
    {8, 95, propKindNamed("BIRCH")},  // Birch
    {29, 635, propKindNamed("OAK")},  // Bush
    {13, 240, propKindNamed("PINE")}, // Palm
    {23, 420, propKindNamed("PINE")}, // FlatCrown
};

const TreeHitRule& treeHitRule(TreeKind kind);

// The tilt angle (rad) past which a falling tree is down and becomes a prop.
constexpr float treeFallenAngle = 0.71f;
// Fallen trees farther than this from the player on x or on z grow back (m).
constexpr float treeRegrowDistance = 266.4f;

// Advances every knocked tree by dt seconds: wobbles settle, falling trees
// topple and turn into props.
void updateKnockedTrees(Game& game, float dt);

}
