#pragma once
// The main pass's instances hidden behind the boxes nearer the eye. A software
// rasteriser sets up every triangle it is handed on the drawing thread,
// hidden or not, and down a street most instances in the view lie behind the
// blocks that line it. A coarse grid over the view keeps, for each of its
// cells, a depth at or before which some box covers the whole cell; an
// instance whose bound (its box, or the sphere around its mesh) lies behind
// that depth in every cell it touches cannot show, and is left out. Covering
// and testing are both conservative, with a margin wider than the depth
// buffer's steps, so the picture is the same.
#include <vector>

#include "core/math.h"

namespace dv {

struct OcclusionGrid {
    int width = 0, height = 0; // Cells across and down the view
    // View depth (metres along the view axis) per cell, rows from the bottom;
    // infinite where no box covers the whole cell.
    std::vector<float> depth;
    Vec3 eye, right, up, forward;
    float tanX = 1.0f, tanY = 1.0f; // Half the view's width and height at depth 1
    std::vector<float> scratch;
};

constexpr int occlusionColumns = 160;

// Starts an empty grid for the view of `view` (a viewMatrix) with the
// projection of projectionMatrix(fovY, aspect, ...).
void beginOcclusion(OcclusionGrid& grid, const Mat4& view, Vec3 eye, float fovY, float aspect);
// Adds the unit cube centred on the origin, under `model`, as an occluder.
// A box covering no whole cell adds nothing; where the near plane cuts one,
// its cells count only where the view meets it beyond that plane.
void addOccluderBox(OcclusionGrid& grid, const Mat4& model);
// True when the sphere lies behind the covered depth in every cell of the
// view it may cover.
bool sphereOccluded(const OcclusionGrid& grid, Vec3 centre, float radius);
// The same for the unit cube under `model`, a tighter bound for boxes.
bool boxOccluded(const OcclusionGrid& grid, const Mat4& model);
// The same for the axis-aligned box lo..hi.
bool boundsOccluded(const OcclusionGrid& grid, Vec3 lo, Vec3 hi);

}
