#include "render/occlusion.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "render/render_passes.h"

namespace dv {

namespace {

constexpr float infinite = std::numeric_limits<float>::infinity();
// The occluder is taken this much smaller than the cube, so that rounding in
// the rasteriser cannot open a crack at its outline.
constexpr float occluderHalf = 0.4995f;

Vec3 direction(const Mat4& m, Vec3 d) {
    Vec4 r = m * Vec4(d, 0.0f);
    return {r.x, r.y, r.z};
}

struct ViewPoint {
    float x, y, z; // Along the right, up and forward axes
};

ViewPoint toView(const OcclusionGrid& g, Vec3 p) {
    Vec3 d = p - g.eye;
    return {dot(d, g.right), dot(d, g.up), dot(d, g.forward)};
}

// A box's outline on the grid, in cell corners (0..width), and its nearest
// depth. `clipped` takes the part of the box in front of the near plane, as
// the rasteriser does; otherwise a box reaching behind it has no outline.
struct BoxOutline {
    bool inFront = false;
    float x0 = infinite, x1 = -infinite, y0 = infinite, y1 = -infinite, nearest = infinite;
};

BoxOutline boxOutline(const OcclusionGrid& g, const Mat4& model, float half, bool clipped) {
    BoxOutline o;
    ViewPoint corners[8];
    for (int k = 0; k < 8; ++k) {
        Vec3 local{k & 1 ? half : -half, k & 2 ? half : -half, k & 4 ? half : -half};
        corners[k] = toView(g, transformPoint(model, local));
        if (corners[k].z <= nearPlane && !clipped) return o;
    }
    auto add = [&](ViewPoint v) {
        float gx = (v.x / (v.z * g.tanX) + 1.0f) * 0.5f * float(g.width);
        float gy = (v.y / (v.z * g.tanY) + 1.0f) * 0.5f * float(g.height);
        o.x0 = std::min(o.x0, gx), o.x1 = std::max(o.x1, gx), o.y0 = std::min(o.y0, gy), o.y1 = std::max(o.y1, gy);
        o.nearest = std::min(o.nearest, v.z);
        o.inFront = true;
    };
    for (int k = 0; k < 8; ++k) {
        const ViewPoint& a = corners[k];
        if (a.z > nearPlane) add(a);
        // Where an edge crosses the near plane, once per edge.
        for (int bit : {1, 2, 4}) {
            const ViewPoint& b = corners[k ^ bit];
            if ((k & bit) || (a.z > nearPlane) == (b.z > nearPlane)) continue;
            float t = (nearPlane - a.z) / (b.z - a.z);
            add({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, nearPlane});
        }
    }
    return o;
}

// A gap a depth test of the 24-bit buffer resolves for certain at depth z:
// eight of its steps there, and 2 cm.
float depthMargin(float z) { return 0.02f + 8.0f * z * z / (nearPlane * 16777216.0f); }

// The view depth at which the ray from the eye along `d` (forward component 1)
// enters the box |p| <= occluderHalf in the box's own space, where the eye is
// `o`; infinite when it misses or enters before the near plane.
float entryDepth(Vec3 o, Vec3 d) {
    float enter = -infinite, leave = infinite;
    for (int a = 0; a < 3; ++a) {
        float oa = (&o.x)[a], da = (&d.x)[a];
        if (std::fabs(da) < 1e-12f) {
            if (std::fabs(oa) > occluderHalf) return infinite;
            continue;
        }
        float t1 = (-occluderHalf - oa) / da, t2 = (occluderHalf - oa) / da;
        enter = std::max(enter, std::min(t1, t2));
        leave = std::min(leave, std::max(t1, t2));
    }
    // In front of the near plane the rasteriser has cut the box open.
    return enter <= leave && enter > nearPlane ? enter : infinite;
}

}

void beginOcclusion(OcclusionGrid& grid, const Mat4& view, Vec3 eye, float fovY, float aspect) {
    grid.width = occlusionColumns;
    grid.height = std::max(1, int(std::lround(float(occlusionColumns) / std::max(aspect, 1e-3f))));
    grid.depth.assign(size_t(grid.width) * size_t(grid.height), infinite);
    grid.eye = eye;
    grid.right = {view[0], view[4], view[8]};
    grid.up = {view[1], view[5], view[9]};
    grid.forward = {-view[2], -view[6], -view[10]};
    grid.tanY = std::tan(fovY / 2.0f);
    grid.tanX = grid.tanY * aspect;
}

void addOccluderBox(OcclusionGrid& g, const Mat4& model) {
    if (g.width == 0) return;
    BoxOutline outline = boxOutline(g, model, occluderHalf, true);
    if (!outline.inFront) return;
    int cx0 = std::max(0, int(std::ceil(outline.x0))), cx1 = std::min(g.width, int(std::floor(outline.x1)));
    int cy0 = std::max(0, int(std::ceil(outline.y0))), cy1 = std::min(g.height, int(std::floor(outline.y1)));
    if (cx1 <= cx0 || cy1 <= cy0) return;
    // A box already behind what covers its cells lowers none of them.
    bool behind = true;
    for (int cy = cy0; cy < cy1 && behind; ++cy)
        for (int cx = cx0; cx < cx1 && behind; ++cx) behind = g.depth[size_t(cy * g.width + cx)] < outline.nearest;
    if (behind) return;

    float det = model[0] * (model[5] * model[10] - model[9] * model[6]) -
                model[4] * (model[1] * model[10] - model[9] * model[2]) +
                model[8] * (model[1] * model[6] - model[5] * model[2]);
    if (std::fabs(det) < 1e-9f) return;
    Mat4 inv = inverse(model);
    Vec3 o = transformPoint(inv, g.eye);
    // The ray through corner (gx, gy) is forward + x tanX right + y tanY up, x
    // and y from -1 to 1 across the view; in the box's space it moves by a
    // fixed step per corner.
    Vec3 base = direction(inv, g.forward - g.right * g.tanX - g.up * g.tanY);
    Vec3 stepX = direction(inv, g.right * (2.0f * g.tanX / float(g.width)));
    Vec3 stepY = direction(inv, g.up * (2.0f * g.tanY / float(g.height)));
    const int across = cx1 - cx0 + 1;
    g.scratch.resize(size_t(across) * 2);
    float* below = g.scratch.data();
    float* above = below + across;
    for (int cy = cy0; cy <= cy1; ++cy) {
        for (int i = 0; i < across; ++i)
            above[i] = entryDepth(o, base + stepX * float(cx0 + i) + stepY * float(cy));
        if (cy > cy0) {
            // Within a cell whose four corners all meet the box the entry
            // depth is at most the largest of theirs: seen from the eye it
            // is a convex function over the view.
            float* row = &g.depth[size_t((cy - 1) * g.width)];
            for (int i = 0; i + 1 < across; ++i) {
                float d = std::max(std::max(below[i], below[i + 1]), std::max(above[i], above[i + 1]));
                float& cell = row[cx0 + i];
                cell = std::min(cell, d);
            }
        }
        std::swap(below, above);
    }
}

namespace {

// True when every cell the outline x0..x1, y0..y1 (in cell corners) touches
// on the view is covered nearer than `nearest` by a margin.
bool outlineOccluded(const OcclusionGrid& g, float x0, float x1, float y0, float y1, float nearest) {
    // Off the view altogether is the frustum's business.
    if (x1 < 0.0f || y1 < 0.0f || x0 > float(g.width) || y0 > float(g.height)) return false;
    int cx0 = std::clamp(int(std::floor(x0)), 0, g.width - 1), cx1 = std::clamp(int(std::floor(x1)), 0, g.width - 1);
    int cy0 = std::clamp(int(std::floor(y0)), 0, g.height - 1), cy1 = std::clamp(int(std::floor(y1)), 0, g.height - 1);
    float limit = nearest - depthMargin(nearest);
    for (int cy = cy0; cy <= cy1; ++cy)
        for (int cx = cx0; cx <= cx1; ++cx)
            if (!(g.depth[size_t(cy * g.width + cx)] < limit)) return false;
    return true;
}

}

bool sphereOccluded(const OcclusionGrid& g, Vec3 centre, float radius) {
    if (g.width == 0) return false;
    ViewPoint c = toView(g, centre);
    float nearest = c.z - radius;
    if (nearest <= nearPlane) return false;
    // Every point of the sphere lies in the box c +- radius, and x / z over
    // that box is extreme at its corners.
    float zn = c.z - radius, zf = c.z + radius;
    float xl = std::min((c.x - radius) / zn, (c.x - radius) / zf), xh = std::max((c.x + radius) / zn, (c.x + radius) / zf);
    float yl = std::min((c.y - radius) / zn, (c.y - radius) / zf), yh = std::max((c.y + radius) / zn, (c.y + radius) / zf);
    return outlineOccluded(g, (xl / g.tanX + 1.0f) * 0.5f * float(g.width), (xh / g.tanX + 1.0f) * 0.5f * float(g.width),
                           (yl / g.tanY + 1.0f) * 0.5f * float(g.height), (yh / g.tanY + 1.0f) * 0.5f * float(g.height),
                           nearest);
}

bool boxOccluded(const OcclusionGrid& g, const Mat4& model) {
    if (g.width == 0) return false;
    BoxOutline o = boxOutline(g, model, 0.5f, false);
    return o.inFront && outlineOccluded(g, o.x0, o.x1, o.y0, o.y1, o.nearest);
}

bool boundsOccluded(const OcclusionGrid& g, Vec3 lo, Vec3 hi) {
    return boxOccluded(g, scale(translate(Mat4(1.0f), (lo + hi) * 0.5f), hi - lo));
}

}
