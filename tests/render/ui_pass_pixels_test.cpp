// The UI pass and the software picture of the same batch cover the same
// pixels: the headless pictures of the tools show what the window shows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "gl_context.h"
#include "render/frame_info.h"
#include "render/render_passes.h"
#include "support/process.h"
#include "support/title_page.h"
#include "ui/ui_batch.h"
#include "ui/ui_raster.h"

namespace {

using namespace dv;

constexpr int width = 1180;
constexpr int height = 664;

// Shapes whose edges and corners fall exactly on pixel centres or a hair
// beside them, in both windings, where only the fill rule decides; thin
// slivers and stacked translucent layers beside them.
void addEdgeCases(UiBatch& batch) {
    batch.uiScale = 1.0f;
    const Vec4 opaque{0.9f, 0.2f, 0.1f, 1.0f}, glass{0.1f, 0.6f, 0.9f, 0.45f};
    for (int i = 0; i < 8; ++i) {
        const float x = 20.5f + 14.0f * float(i), y = 20.5f;
        fillRect(batch, x, y, 6.0f + 0.25f * float(i), 5.0f, opaque);
        fillRect(batch, x + 6.0f, y, 3.0f, 5.0f, glass);
        fillRect(batch, x + 1e-4f, y + 9.0f - 1e-4f, 3.0f, 3.0f, opaque);
    }
    // Reversed winding and fans sharing edges through pixel centres.
    pushTriangle(batch, {200.5f, 20.5f}, {200.5f, 60.5f}, {240.5f, 20.5f}, glass);
    pushTriangle(batch, {240.5f, 60.5f}, {200.5f, 60.5f}, {240.5f, 20.5f}, glass);
    for (int i = 0; i < 12; ++i) {
        const float a = 0.5236f * float(i), b = 0.5236f * float(i + 1);
        pushTriangle(batch, {300.5f, 40.5f}, {300.5f + 20.0f * std::cos(a), 40.5f + 20.0f * std::sin(a)},
                     {300.5f + 20.0f * std::cos(b), 40.5f + 20.0f * std::sin(b)}, glass);
    }
    for (int i = 0; i < 10; ++i) {
        drawLine(batch, {340.0f + 3.1f * float(i), 15.0f}, {360.0f + 3.7f * float(i), 70.0f}, 0.3f + 0.1f * float(i),
                 opaque);
        fillRect(batch, 400.0f + 2.3f * float(i), 15.0f, 0.4f + 0.05f * float(i), 30.0f, opaque);
    }
    for (int i = 0; i < 5; ++i) fillRect(batch, 450.0f + 3.0f * float(i), 15.0f, 40.0f, 40.0f, glass);
}

std::vector<uint8_t> drawnByGl(Renderer& renderer, const TestColourTarget& target, const UiBatch& batch) {
    *renderer.uiTarget = batch;
    gl.BindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    gl.Viewport(0, 0, width, height);
    const float grey = float(std::lround(uiPictureBackground * 255.0f)) / 255.0f;
    const float background[4] = {grey, grey, grey, 1.0f};
    gl.ClearNamedFramebufferfv(target.framebuffer, GL_COLOR, 0, background);
    FrameInfo frame;
    frame.width = width;
    frame.height = height;
    drawUiVertices(renderer, frame);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    // Rows top first, RGB, as the software picture keeps them.
    const std::vector<uint8_t> rgba = target.read();
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                rgb[(size_t(y) * width + size_t(x)) * 3 + size_t(c)] =
                    rgba[(size_t(height - 1 - y) * width + size_t(x)) * 4 + size_t(c)];
    return rgb;
}

// Pixels that differ by more than one step in a channel (rounding of the
// blend); a pixel covered by one side only differs by far more.
int differingPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, std::string& first) {
    int count = 0;
    for (size_t i = 0; i < a.size(); i += 3) {
        bool differs = false;
        for (size_t c = 0; c < 3; ++c) differs |= std::abs(int(a[i + c]) - int(b[i + c])) > 1;
        if (!differs) continue;
        if (count++ == 0)
            first = std::to_string(i / 3 % width) + "," + std::to_string(i / 3 / width) + ": GL " +
                    std::to_string(a[i]) + " " + std::to_string(a[i + 1]) + " " + std::to_string(a[i + 2]) +
                    ", software " + std::to_string(b[i]) + " " + std::to_string(b[i + 1]) + " " +
                    std::to_string(b[i + 2]);
    }
    return count;
}

}

TEST(UiPassPixels, SoftwarePictureMatchesTheGlAt1180By664) {
    TestGlContext context;
    Renderer renderer{dvtest::freshTestDir("ui_pass_pixels_assets") / "shaders", 1024};
    TestColourTarget target{width, height};

    UiBatch edges;
    addEdgeCases(edges);

    FrameInfo frame;
    frame.width = width;
    frame.height = height;
    UiBatch title;
    drawMenu(title, frame, dvtest::titlePageMenu());

    for (const auto& [name, batch] : {std::pair<const char*, const UiBatch*>{"edge cases", &edges},
                                      std::pair<const char*, const UiBatch*>{"title page", &title}}) {
        const std::vector<uint8_t> byGl = drawnByGl(renderer, target, *batch);
        ASSERT_EQ(gl.GetError(), GLenum(GL_NO_ERROR));
        const UiPicture bySoftware = rasterizeUi(*batch, width, height);
        std::string first;
        EXPECT_EQ(differingPixels(byGl, bySoftware.rgb, first), 0) << name << ", first at " << first;
        // Not a blank comparison: the page covers much of the canvas.
        const uint8_t grey = uint8_t(std::lround(uiPictureBackground * 255.0f));
        int drawn = 0;
        for (size_t i = 0; i < byGl.size(); i += 3) drawn += byGl[i] != grey || byGl[i + 2] != grey;
        EXPECT_GT(drawn, 1000) << name;
    }
}
