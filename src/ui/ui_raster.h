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

// A pixel belongs to a triangle when its centre lies inside; a centre on an
// edge shared by two triangles belongs to exactly one of them.
UiPicture rasterizeUi(const UiBatch& batch, int width, int height);

}
