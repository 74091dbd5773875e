#pragma once
// Hand-made fittings of a city block, as tables of cell-local boxes: the Amber
// Port tower and clinic, the respray garage, the bus stop, benches and bin,
// lamp posts and street markings.
#include "core/world_grid.h"

namespace dv {

// Which list a block box goes to, and whether its AABB joins the colliders
// (and the plot-building colliders).
enum class BlockList : uint8_t { Static, Detail, StaticCollider, StaticColliderPlot };

struct BlockBox {
    float x, y, z;
    float sx, sy, sz;
    Vec3 colour;
    int material;
    BlockList list;
};

void addBlockBox(const CellView& view, const BlockBox& box, float dx = 0, float dz = 0);

void buildAmberTower(const CellView& view);
void buildClinic(const CellView& view);
void buildGarage(const CellView& view);
void buildBusStop(const CellView& view, float x0);
void buildBenchesAndBin(const CellView& view);
// One lamp post at cell-local (x, z); registers it when cellIndex >= 0.
void buildLampPost(StaticWorld& world, const CellView& view, int cellIndex, float x, float z, bool registerPost);
void buildStreetMarkings(const CellView& view);

}
