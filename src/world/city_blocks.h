#pragma once
// One 72 m cell of the city grid: streets on its low-x and low-z sides, the
// raised block, a park or four plot buildings drawn from the current random
// engine, the special plots, street furniture, lamp posts and markings.
#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "core/math.h"
#include "core/world_grid.h"

namespace dv {

constexpr int buildingPaletteCount = 8;

// The world build's context, handed to every call. Draws go through
// *currentEngine; the style of a block follows which engine that is.
struct CityBlockBuilder {
    WorldCell* scratch = nullptr;
    StaticWorld* world = nullptr;
    std::mt19937** currentEngine = nullptr;
    std::mt19937* amberPortEngine = nullptr;   // Engine C
    std::mt19937* secondPassEngine = nullptr;  // Engine B
    std::array<Vec3, buildingPaletteCount> palettes{};
    std::vector<uint8_t>* builtFlags = nullptr; // One byte per grid cell
};

// Builds cell (ci, cj) into the world cell, or into the scratch cell when
// useWorldCell is false (same draws, output discarded); sets the built flag.
void buildCityBlock(CityBlockBuilder& builder, int ci, int cj, bool useWorldCell);

// The AABB of a cell-local box (x, z relative to the origin, y absolute).
ColliderBox cellBoxBounds(Vec2 origin, float x, float y, float z, float sx, float sy, float sz);

// addCellBox into the static list plus its AABB in the cell's colliders (and
// in its plot-building colliders when alsoPlotList is set).
void addCellBoxWithCollider(const CellView& view, float x, float y, float z, float sx, float sy, float sz,
                            Vec3 colour, int material, bool alsoPlotList);

// Unit value of a 32-bit engine output: 24 bits in [0, 1).
inline float unitDraw(std::mt19937& engine) { return float(uint32_t(engine()) >> 8) * (1.0f / 16777216.0f); }

// Grid-cell origin (low corner) of cell coordinate i.
constexpr float cellOrigin(int i) { return 72.0f * float(i) - 2232.0f; }

}
