#include "ui/ui_raster.h"

#include <algorithm>
#include <cmath>

#include "ui/ui_batch.h"

namespace dv {

namespace {

struct Point {
    double x, y;
};

// Positive when p lies to the inner side of the edge v0 -> v1 of a triangle
// whose vertices are ordered so that its area comes out positive.
double edge(Point v0, Point v1, Point p) { return (v1.x - v0.x) * (p.y - v0.y) - (v1.y - v0.y) * (p.x - v0.x); }

// A centre exactly on an edge counts for one orientation of that edge only,
// so the neighbour across a shared edge never blends the pixel twice.
bool covers(Point v0, Point v1, Point p) {
    double w = edge(v0, v1, p);
    if (w != 0) return w > 0;
    double dx = v1.x - v0.x, dy = v1.y - v0.y;
    return dy < 0 || (dy == 0 && dx > 0);
}

float unit(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

void blendTriangle(std::vector<float>& picture, int width, int height, const UiVertex* v) {
    Point a{v[0].x, v[0].y}, b{v[1].x, v[1].y}, c{v[2].x, v[2].y};
    double area = edge(a, b, c);
    // Also skips a triangle with a corner that is not a finite point.
    if (!std::isfinite(area) || area == 0) return;
    if (area < 0) std::swap(b, c);
    double minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    double minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
    int x0 = int(std::clamp(std::floor(minX), 0.0, double(width)));
    int x1 = int(std::clamp(std::ceil(maxX), 0.0, double(width)));
    int y0 = int(std::clamp(std::floor(minY), 0.0, double(height)));
    int y1 = int(std::clamp(std::ceil(maxY), 0.0, double(height)));
    const float alpha = unit(v[0].a);
    const float colour[3] = {unit(v[0].r), unit(v[0].g), unit(v[0].b)};
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            Point p{x + 0.5, y + 0.5};
            if (!covers(a, b, p) || !covers(b, c, p) || !covers(c, a, p)) continue;
            float* out = &picture[(size_t(y) * size_t(width) + size_t(x)) * 3];
            for (int k = 0; k < 3; ++k) out[k] = colour[k] * alpha + out[k] * (1.0f - alpha);
        }
    }
}

}

UiPicture rasterizeUi(const UiBatch& batch, int width, int height) {
    UiPicture out;
    if (width <= 0 || height <= 0) return out;
    out.width = width;
    out.height = height;
    std::vector<float> picture(size_t(width) * size_t(height) * 3, uiPictureBackground);
    // Each triangle is flat-coloured: its first vertex carries the colour.
    for (size_t i = 0; i + 3 <= batch.vertices.size(); i += 3)
        blendTriangle(picture, width, height, &batch.vertices[i]);
    out.rgb.resize(picture.size());
    for (size_t i = 0; i < picture.size(); ++i) out.rgb[i] = uint8_t(std::lround(picture[i] * 255.0f));
    return out;
}

}
