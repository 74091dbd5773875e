#pragma once
// The water of the region as regular grids of points: sea, harbour basins and
// inland pools, each with a bed layer and a surface layer that the water
// program draws. Built once; every point's height is the bed under it.
#include <cstdint>
#include <functional>
#include <vector>

#include "core/math.h"

namespace dv {

constexpr int maxBoatWakes = 8;

struct WaterStrip {
    float min[3] = {};
    float max[3] = {};
    int32_t kind = 0;  // WaterKind: 0 sea, 1 harbour basin, 2 inland water
    int32_t layer = 0; // 0 bed, 1 surface
    uint32_t firstIndex = 0, indexCount = 0;
    // The same grid with every third (or second) point only, for strips far
    // from the eye; the whole grid again when its cells do not divide so.
    uint32_t farFirstIndex = 0, farIndexCount = 0;
};

struct WaterMesh {
    std::vector<Vec3> points;
    std::vector<uint32_t> indices;
    std::vector<WaterStrip> strips;
};

constexpr float seaTileSize = 144.0f;     // m
constexpr float seaTileReach = 2808.0f;   // Tiles cover -reach .. reach in x and z
constexpr float openOceanReach = 4536.0f; // The four open-ocean strips reach this far
constexpr float inlandWaterThreshold = -0.42f; // m: a wild cell with terrain below holds a pool
// On a software rasteriser strips farther than this from the eye (times the
// profile's detail scale) are drawn with their coarse grid. Seen that far at
// a grazing angle a fine cell is a pixel or two tall, and every triangle
// costs the same to set up however small it is; the fine grids of the coast
// beyond this took a tenth of the frame there. The coarse grid under-samples
// the shorter waves, so a graphics card draws every strip whole.
constexpr float waterFarDistance = 150.0f; // m

// Runs body(0) .. body(count - 1), each once, perhaps on several threads; an
// empty runner runs them in order on the calling thread.
using ParallelRunner = std::function<void(int count, const std::function<void(int)>& body)>;

// Appends one grid over (x0, z0) .. (x1, z1) with cells of about `cell` metres.
void addWaterStrip(WaterMesh& mesh, Vec2 lo, Vec2 hi, float cell, int kind, int layer);
// The cell size of a sea tile's strips from the nearest coast distance of
// its samples: fine near the coast, coarse far out.
float seaBedCell(float nearestCoast);
float seaSurfaceCell(float nearestCoast);
// Points are shared by the bed and the surface of a place when both have the
// same grid, since both carry the bed's heights.
WaterMesh buildWaterMesh(const ParallelRunner& parallel = {});
// The index range a strip is drawn with from the eye: its whole grid, or
// with `coarseFar` its coarse grid when far.
struct WaterRange {
    uint32_t first = 0, count = 0;
};
WaterRange waterStripRange(const WaterStrip& strip, Vec3 eye, float detailScale, bool coarseFar);

class Renderer;
struct Transform;
struct Vehicle;

// Builds the strips and uploads them into the water vertex array (created
// even when empty, so the build runs once).
void buildWaterMeshes(Renderer& r, const ParallelRunner& parallel = {});
// Adds a speedboat's wake {x, z, |speed|, heading} when it moves, floats and
// lies within reach of the eye; nothing once the list is full.
void collectBoatWake(Renderer& r, const Transform& pose, const Vehicle& vehicle, Vec3 eye, float alpha);

}
