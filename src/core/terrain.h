#pragma once
// Relief of the island. Most of it is flat (city cells at 0 and 0.14 m); relief
// exists on Sentinel Island (elliptic hills with flattened strips), in the
// mainland's hills cells (one bump per cell) and in the wild country of the
// west (noise relief with creeks and canals, cached in a 4 m grid built on
// first use). Pure functions; safe on any thread.
#include <array>

#include "core/math.h"

namespace dv {

// Relief height at (x, z) in metres.
float terrainHeight(float x, float z);
// Unit surface normal of the relief from central differences 1 m apart.
Vec3 terrainNormal(float x, float z);

// Relief inside a hills block cell: one bump in the middle, 0 near the edges.
float hillCellHeight(float x, float z);
// One elliptic bump with a flat top out to 4 % of its radii, 0 at the ellipse.
float hillBump(Vec2 p, Vec2 centre, Vec2 radii, float height);

// Relief of the wild country evaluated directly (the cached grid samples it).
float wildTerrainHeight(float x, float z);
// 0..1.25: how strongly the creeks and canals cut the wild relief at (x, z).
float wildChannelDepth(float x, float z);
// 0..1: fade of the wild relief within 60 m of cells that are not wild.
float wildEdgeFade(float x, float z);

// The channel on the west of Sentinel Island: the ground along this line
// follows a gentle profile of its own, and lamps stand beside it.
inline constexpr std::array<Vec2, 9> westChannelLine{{
    {-367, 1875},
    {-381, 1816},
    {-359, 1758},
    {-350, 1719},
    {-347, 1662},
    {-354, 1616},
    {-371, 1587},
    {-400, 1557},
    {-462, 1538},
}};

// Horizontal distance to the channel line on the west of Sentinel Island.
float channelDistance(float x, float z);

}
