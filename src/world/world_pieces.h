#pragma once
// Small builders used at the hand-placed sites of the world build: a hut on
// legs, an elevated walkway, a breakable glass pane, a replaced plot building
// and a chevron of road paint.
#include "core/math.h"
#include "core/world_grid.h"

namespace dv {

struct WorldBuild;

constexpr Vec3 legPropPalette[5] = {
    {0.95f, 0.45f, 0.62f}, {0.3f, 0.75f, 0.78f}, {0.98f, 0.8f, 0.3f}, {0.55f, 0.85f, 0.55f}, {0.72f, 0.55f, 0.92f},
};

// One hut on four legs at point (its y becomes the ground height there), in
// the next colour of the shared palette counter.
void placeLeggedProp(WorldBuild& build, Vec3& point, float yaw);
// A raised walkway along an axis-aligned segment, in pieces of at most 8 m,
// in the build's deck colour.
void addElevatedDeck(WorldBuild& build, Vec2 from, Vec2 to, float baseHeight, float width);
// A glass pane the player can break, registered as a GlassPanel.
void addBreakablePanel(StaticWorld& world, Vec3 centre, Vec3 size);
// Removes the plot buildings of city cell (i + 15, j + 15) and puts one
// building over the cell-local extents x0..x1, z0..z1; returns its centre.
Vec3 replacePlotBuilding(StaticWorld& world, int i, int j, float x0, float x1, float z0, float z1, float height,
                         Vec3 colour, Vec3 roofColour);
// A chevron of two road-paint stripes at world (x, y, z).
void addTiltedPair(StaticWorld& world, float x, float y, float z, float length, Vec3 colour);

}
