// Fixed views of the island compared with reference pictures: the programs
// the renderer draws with may be rearranged for speed, but what they compute
// must not change. The references are 320x180 PNG files beside this test,
// made from 640x360 frames averaged over 2x2 pixels; each rendered picture is
// written beside the test's output for a look when a comparison fails.
#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/game.h"
#include "gl_context.h"
#include "render/render_passes.h"
#include "support/png.h"
#include "support/process.h"

namespace {

using namespace dv;

constexpr int width = 640;
constexpr int height = 360;
constexpr int smallWidth = width / 2;
constexpr int smallHeight = height / 2;
// Mean difference per channel allowed between a frame and its reference, in
// 8-bit steps: room for rounding, not for a changed look.
constexpr double allowedMeanDifference = 2.0;

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb; // Top row first
};

Picture readPng(const std::filesystem::path& file) {
    dvtest::Ppm p = dvtest::readPngPicture(file);
    return {p.width, p.height, std::vector<uint8_t>(p.pixels.begin(), p.pixels.end())};
}

void writePng(const std::filesystem::path& file, const Picture& p) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(p.width);
    image.height = png_uint_32(p.height);
    image.format = PNG_FORMAT_RGB;
    png_image_write_to_file(&image, file.c_str(), 0, p.rgb.data(), 0, nullptr);
}

// Mean absolute difference of each channel, in 8-bit steps.
std::array<double, 3> meanDifference(const Picture& a, const Picture& b) {
    std::array<double, 3> sum{};
    for (size_t i = 0; i < a.rgb.size(); ++i) sum[i % 3] += std::abs(int(a.rgb[i]) - int(b.rgb[i]));
    double pixels = double(a.rgb.size() / 3);
    return {sum[0] / pixels, sum[1] / pixels, sum[2] / pixels};
}

struct View {
    const char* name;
    int preset;
    Vec3 eye, target;
    float timeOfDay, rain;
};

// A downtown street at midday in light rain (walls, paving, asphalt, wet
// streets, shadows), the same street at night (lit windows, lamps, no sun),
// the shore looking out to sea into a morning sun (sea bed and surface), and
// the wooded hills (terrain, trunks and crowns, shadows).
constexpr View views[] = {
    {"city_street", 1, {4.6f, 2.2f, 505.0f}, {30.0f, 1.0f, 420.0f}, 0.45f, 0.5f},
    {"city_night", 0, {4.6f, 6.0f, 540.0f}, {4.6f, 10.0f, 440.0f}, 0.0f, 0.0f},
    {"coast", 0, {4.6f, 7.0f, 590.0f}, {87.5f, 1.0f, 645.9f}, 0.3f, 0.0f},
    {"forest", 1, {-1004.8f, 9.0f, -1280.0f}, {-990.0f, 4.0f, -1400.0f}, 0.42f, 0.0f},
};

// Renders frames into an offscreen target and reads them back, 2x2 averaged.
struct Capturer {
    TestGlContext context;
    Renderer renderer{dvtest::freshTestDir("reference_pictures_assets") / "shaders", 1024};
    TestColourTarget target{width, height};
    Picture render(Game& game, const View& view) {
        applyGraphicsSettings(renderer, qualitySettings(view.preset, 1.0f));
        FrameInfo frame;
        frame.width = width;
        frame.height = height;
        frame.timeOfDay = view.timeOfDay;
        frame.rain = view.rain;
        // No animation time passes, so every view sees the same instant.
        frame.dt = 0.0f;
        frame.alpha = 1.0f;
        frame.outputFramebuffer = target.framebuffer;
        CameraView camera;
        camera.eye = view.eye;
        camera.target = view.target;
        camera.fovY = 62.0f * 0.017453292f;
        renderScene(renderer, game, camera, frame);
        std::vector<uint8_t> rgba = target.read();
        Picture p{smallWidth, smallHeight, std::vector<uint8_t>(size_t(smallWidth) * smallHeight * 3)};
        // The GL's rows start at the bottom; the picture's at the top.
        for (int y = 0; y < smallHeight; ++y)
            for (int x = 0; x < smallWidth; ++x)
                for (int c = 0; c < 3; ++c) {
                    int sum = 0;
                    for (int dy = 0; dy < 2; ++dy)
                        for (int dx = 0; dx < 2; ++dx)
                            sum += rgba[(size_t(height - 1 - (2 * y + dy)) * width + size_t(2 * x + dx)) * 4 + size_t(c)];
                    p.rgb[(size_t(y) * smallWidth + size_t(x)) * 3 + size_t(c)] = uint8_t((sum + 2) / 4);
                }
        return p;
    }
};

}

TEST(ReferencePictures, FixedViewsLookAsBefore) {
    auto game = std::make_unique<Game>();
    game->clock = 3.0f;
    Capturer cap;
    const std::filesystem::path out = dvtest::freshTestDir("reference_pictures");
    const std::filesystem::path references = std::filesystem::path(DV_SOURCE_DIR) / "tests" / "render" / "pictures";
    ASSERT_TRUE(cap.renderer.depthFirst) << "the tests draw on a software rasteriser";
    std::vector<std::pair<const View*, Picture>> depthFirst;
    for (const View& view : views) {
        Picture rendered = cap.render(*game, view);
        if (qualitySettings(view.preset, 1.0f).shadows) depthFirst.emplace_back(&view, rendered);
        ASSERT_EQ(gl.GetError(), GLenum(GL_NO_ERROR)) << view.name;
        writePng(out / (std::string(view.name) + ".png"), rendered);
        Picture reference = readPng(references / (std::string(view.name) + ".png"));
        if (reference.width != smallWidth || reference.height != smallHeight) {
            ADD_FAILURE() << view.name << ": no reference picture of " << smallWidth << "x" << smallHeight;
            continue;
        }
        std::array<double, 3> d = meanDifference(rendered, reference);
        for (int c = 0; c < 3; ++c)
            EXPECT_LE(d[size_t(c)], allowedMeanDifference) << view.name << " channel " << "rgb"[c] << " differs by "
                                                           << d[size_t(c)] << " on average";
    }

    // Drawing the depth ahead of the lighting leaves the picture as it was:
    // the depth-only programs put every surface exactly where the lit ones
    // do, or the surfaces would break up where a depth differs in its last
    // bit. Only where two surfaces lie at the very same depth may the later
    // one now show instead of the earlier: a few pixels, no more.
    cap.renderer.depthFirst = false;
    ASSERT_FALSE(depthFirst.empty());
    for (const auto& [view, picture] : depthFirst) {
        Picture direct = cap.render(*game, *view);
        size_t differing = 0;
        for (size_t i = 0; i < direct.rgb.size(); ++i) differing += direct.rgb[i] != picture.rgb[i];
        EXPECT_LE(differing, direct.rgb.size() / 2000)
            << view->name << ": " << differing << " channels differ with the depth drawn first";
    }
}
