#pragma once
// A software picture of a UI batch, for tools and tests that have no window:
// the triangles blended in order with straight alpha over an opaque mid-grey,
// as the UI pass blends them over a frame.
#include <cstdint>
#include <vector>

namespace dv {

struct UiBatch;

struct UiPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb; // rows top to bottom, 3 bytes a pixel
};

constexpr float uiPictureBackground = 0.5f;

// The pixels the GL's UI pass would cover: those whose centres lie inside a
// triangle after its corners are snapped to 1/256 pixel, a centre on an edge
// going to the triangle on the edge's left or lower side; blending rounds to
// 8 bits a channel as the window does.
UiPicture rasterizeUi(const UiBatch& batch, int width, int height);

}
