#include "ui/ui_raster.h"

#include <algorithm>
#include <cmath>

#include "ui/ui_batch.h"

namespace dv {

namespace {

// The GL rasteriser snaps vertex positions to 1/256 of a pixel before it
// tests pixel centres; snapping alike decides the same centres, the ones that
// land exactly on an edge included.
constexpr double subpixels = 256.0;

struct Point {
    double x, y; // In subpixels
};

Point snapped(const UiVertex& v) {
    return {std::nearbyint(double(v.x) * subpixels), std::nearbyint(double(v.y) * subpixels)};
}

// Positive when p lies to the inner side of the edge v0 -> v1 of a triangle
// whose vertices are ordered so that its area comes out positive. Exact:
// the operands are whole subpixels.
double edge(Point v0, Point v1, Point p) { return (v1.x - v0.x) * (p.y - v0.y) - (v1.y - v0.y) * (p.x - v0.x); }

// A centre exactly on an edge belongs to the triangle on the edge's left or
// lower side (in y-down pixels), as the GL's top-left rule decides it in its
// own bottom-up rows; the neighbour across a shared edge never blends the
// pixel twice and the two pictures agree there.
bool covers(Point v0, Point v1, Point p) {
    double w = edge(v0, v1, p);
    if (w != 0) return w > 0;
    double dx = v1.x - v0.x, dy = v1.y - v0.y;
    return dy < 0 || (dy == 0 && dx < 0);
}

// Colours are stored as 8-bit channels, as in the window, and every blend
// rounds like the GL's 8-bit blend: the source and its opacity are made
// 8-bit first, then each product is rounded.
uint8_t unorm(float v) { return uint8_t(std::lround((std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f) * 255.0f)); }
int scaled(int value, int factor) { return (value * factor + 127) / 255; }

void blendTriangle(UiPicture& picture, const UiVertex* v) {
    // Also skips a triangle with a corner that is not a finite point.
    for (int k = 0; k < 3; ++k)
        if (!std::isfinite(v[k].x) || !std::isfinite(v[k].y)) return;
    Point a = snapped(v[0]), b = snapped(v[1]), c = snapped(v[2]);
    double area = edge(a, b, c);
    if (area == 0) return;
    if (area < 0) std::swap(b, c);
    const int width = picture.width, height = picture.height;
    auto pixelRange = [](double lo, double hi, int size, int& first, int& end) {
        first = int(std::clamp(std::floor(lo / subpixels), 0.0, double(size)));
        end = int(std::clamp(std::ceil(hi / subpixels), 0.0, double(size)));
    };
    int x0, x1, y0, y1;
    pixelRange(std::min({a.x, b.x, c.x}), std::max({a.x, b.x, c.x}), width, x0, x1);
    pixelRange(std::min({a.y, b.y, c.y}), std::max({a.y, b.y, c.y}), height, y0, y1);
    const int alpha = unorm(v[0].a);
    const int colour[3] = {unorm(v[0].r), unorm(v[0].g), unorm(v[0].b)};
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            Point p{(x + 0.5) * subpixels, (y + 0.5) * subpixels};
            if (!covers(a, b, p) || !covers(b, c, p) || !covers(c, a, p)) continue;
            uint8_t* out = &picture.rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
            for (int k = 0; k < 3; ++k)
                out[k] = uint8_t(std::min(255, scaled(colour[k], alpha) + scaled(out[k], 255 - alpha)));
        }
    }
}

}

UiPicture rasterizeUi(const UiBatch& batch, int width, int height) {
    UiPicture out;
    if (width <= 0 || height <= 0) return out;
    out.width = width;
    out.height = height;
    out.rgb.assign(size_t(width) * size_t(height) * 3, unorm(uiPictureBackground));
    // Each triangle is flat-coloured: its first vertex carries the colour.
    for (size_t i = 0; i + 3 <= batch.vertices.size(); i += 3) blendTriangle(out, &batch.vertices[i]);
    return out;
}

}
