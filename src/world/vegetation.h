#pragma once
// The green side of the island: the park block, hill and wild cells grown by
// generateCellVegetation, and the street greenery that scatterCellDecor adds
// once every city block exists (declared with the world build). Every
// placement comes from small xorshift streams with hashed seeds, so a cell's
// vegetation depends only on the cell, and the street greenery only on the
// world seed and on what the earlier stages left in the cells.
#include <cstdint>

#include "core/math.h"
#include "core/world_grid.h"

namespace dv {

// One xorshift32 step of state; returns the unit value (s >> 8) * 2^-24 in [0, 1).
float nextRandom(uint32_t& state);

// Initial states of the streams (all arithmetic modulo 2^32). The cell-tree
// stream is returned after its two discarded draws.
uint32_t cellTreeStream(int i, int j);
uint32_t cellPlantSeed(int cellIndex);
uint32_t streetTreeSeed(int32_t seed, int cellIndex);
uint32_t coastPalmSeed(int32_t seed);
uint32_t pavementSeed(int32_t seed, int cellIndex);

// The fixed clearings of Sentinel Island where no tree or plant grows.
bool isNoTreeZone(float x, float z);

// Nothing grows on the airport field.
bool inAirportBox(float x, float z);

// One small plant into the cell's smallPlants list; no collider, no bounds.
void addSmallPlant(WorldCell& cell, Vec3 position, float size, float yaw, Vec3 colour);

// Palms along the outer streets, down the east coast and around two bays.
void plantStreetTrees(StaticWorld& world, int32_t seed);

// Plants one palm at point when the spot allows (10 to 34 m inland, not in a
// city cell, on dry ground, free); point.y becomes the ground height there.
void tryPlantTree(StaticWorld& world, uint32_t& state, Vec3& point);

}
