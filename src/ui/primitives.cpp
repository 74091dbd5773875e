/*
 * Collects the HUD's coloured triangles in a UiBatch. beginUiFrame empties the vertex list and
 * sets the scale, so it must run before any shape in a frame. pushTriangle turns canvas units into
 * pixels with that scale. fillRect and drawLine each split their shape into two triangles.
 */
#include <algorithm>
#include <cmath>

#include "ui/ui_batch.h"

namespace dv {

// The smaller of the two ratios wins, so the whole minimum canvas fits both window dimensions.
float uiScaleFor(int width, int height) {
    // A zero size would give a canvas of infinite units.
    return std::min(float(std::max(width, 1)) / uiCanvasMinWidth, float(std::max(height, 1)) / uiCanvasMinHeight);
}

void beginUiFrame(UiBatch& batch, int width, int height) {
    batch.vertices.clear();
    batch.uiScale = uiScaleFor(width, height);
}

void pushTriangle(UiBatch& batch, Vec2 a, Vec2 b, Vec2 c, Vec4 colour) {
    const float s = batch.uiScale;
    for (Vec2 p : {a, b, c}) batch.vertices.push_back({p.x * s, p.y * s, colour.x, colour.y, colour.z, colour.w});
}

void fillRect(UiBatch& batch, float x, float y, float width, float height, Vec4 colour) {
    Vec2 topLeft{x, y}, topRight{x + width, y}, bottomRight{x + width, y + height}, bottomLeft{x, y + height};
    pushTriangle(batch, topLeft, topRight, bottomRight, colour);
    pushTriangle(batch, topLeft, bottomRight, bottomLeft, colour);
}

void drawLine(UiBatch& batch, Vec2 a, Vec2 b, float width, Vec4 colour) {
    Vec2 d = b - a;
    float length = std::sqrt(d.x * d.x + d.y * d.y);
    // Written as a negated comparison so a NaN length is skipped too, not just a zero-length line.
    if (!(length >= 0.001f)) return;
    // A perpendicular of length width / 2, so the quad is width thick, centred on the segment.
    Vec2 n = Vec2{-d.y, d.x} * (width * 0.5f / length);
    pushTriangle(batch, a + n, b + n, b - n, colour);
    pushTriangle(batch, a + n, b - n, a - n, colour);
}

}
