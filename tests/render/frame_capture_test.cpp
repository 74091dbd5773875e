#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/world_grid.h"
#include "gl_context.h"
#include "render/render_passes.h"
#include "support/process.h"

namespace {

constexpr int width = 640;
constexpr int height = 360;

struct Pixel {
    float r, g, b;
    float luma() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
};

struct Capture {
    std::vector<uint8_t> rgba;
    // Row 0 is the bottom of the picture.
    Pixel at(int x, int y) const {
        const uint8_t* p = &rgba[(size_t(y) * width + size_t(x)) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }
    // Mean of a small square, so one odd pixel of an edge does not decide.
    Pixel around(int x, int y) const {
        Pixel sum{0, 0, 0};
        int n = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                Pixel p = at(std::clamp(x + dx, 0, width - 1), std::clamp(y + dy, 0, height - 1));
                sum = {sum.r + p.r, sum.g + p.g, sum.b + p.b};
                ++n;
            }
        return {sum.r / n, sum.g / n, sum.b / n};
    }
};

struct ScreenPoint {
    int x, y;
};

ScreenPoint project(const dv::Mat4& viewProjection, dv::Vec3 p) {
    dv::Vec4 c = viewProjection * dv::Vec4(p, 1.0f);
    return {int((c.x / c.w * 0.5f + 0.5f) * width), int((c.y / c.w * 0.5f + 0.5f) * height)};
}

}

// A small hand-made world at mid-morning: ground, a tall box and a small one.
// The picture must show a blue sky, boxes lit on their sunny side and the
// tall box's shadow on the ground.
TEST(FrameCapture, SkyLitBoxesAndShadow) {
    TestGlContext context;
    dv::Renderer renderer(dvtest::freshTestDir("frame_capture_assets") / "shaders", 1024);
    dv::applyGraphicsSettings(renderer, dv::qualitySettings(1, 1.0f));

    dv::StaticWorld world;
    world.addTiledBox({0.0f, -0.5f, 0.0f}, {200.0f, 1.0f, 200.0f}, {0.45f, 0.47f, 0.42f}, 15, false, false);
    world.addTiledBox({0.0f, 10.0f, 0.0f}, {3.0f, 20.0f, 3.0f}, {0.7f, 0.7f, 0.68f}, 15, false, false);
    world.addTiledBox({10.0f, 1.0f, -14.0f}, {2.0f, 2.0f, 2.0f}, {0.8f, 0.2f, 0.15f}, 15, false, false);
    // A slot byte past the mesh table is dropped, not drawn from past the batches.
    dv::Instance stray = dv::makeInstance({5.0f, 1.0f, 5.0f}, {1.0f, 1.0f, 1.0f}, {1, 1, 1}, 15, dv::Mat4(1.0f));
    stray.meshSlot = 250;
    world.cellAt(5.0f, 5.0f).staticInstances.push_back(stray);

    // A box behind the tall one, seen from the camera below, and a moving
    // box behind the camera: neither can show, so neither is drawn.
    world.addTiledBox({-6.0f, 3.6f, 6.0f}, {0.5f, 0.5f, 0.5f}, {0.2f, 0.2f, 0.9f}, 15, false, false);
    // A box behind the camera in the camera's own cell: the cell is drawn,
    // the box is not.
    world.addTiledBox({38.0f, 1.0f, -38.0f}, {1.0f, 1.0f, 1.0f}, {0.2f, 0.8f, 0.2f}, 15, false, false);

    dv::SceneSource source;
    source.world = &world;
    source.dynamicInstances.push_back(
        dv::makeInstance({40.0f, 1.0f, -40.0f}, {1.0f, 1.0f, 1.0f}, {1, 1, 1}, 15, dv::Mat4(1.0f)));
    dv::CameraView camera;
    camera.eye = {30.0f, 12.0f, -30.0f};
    camera.target = {0.0f, 5.0f, 0.0f};
    camera.fovY = 1.0f;
    dv::FrameInfo frame;
    frame.width = width;
    frame.height = height;
    frame.timeOfDay = 0.4f;

    GLuint colour = 0, framebuffer = 0;
    dv::gl.CreateTextures(GL_TEXTURE_2D, 1, &colour);
    dv::gl.TextureStorage2D(colour, 1, GL_RGBA8, width, height);
    dv::gl.CreateFramebuffers(1, &framebuffer);
    dv::gl.NamedFramebufferTexture(framebuffer, GL_COLOR_ATTACHMENT0, colour, 0);
    frame.outputFramebuffer = framebuffer;

    dv::RenderStats stats = dv::renderSceneFrom(renderer, source, camera, frame);
    Capture capture{std::vector<uint8_t>(size_t(width) * height * 4)};
    dv::gl.GetTextureImage(colour, 0, GL_RGBA, GL_UNSIGNED_BYTE, GLsizei(capture.rgba.size()), capture.rgba.data());
    ASSERT_EQ(dv::gl.GetError(), GLenum(GL_NO_ERROR));
    // The picture stays beside the test for a look when a rule fails.
    std::string ppm = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    for (int y = height - 1; y >= 0; --y)
        for (int x = 0; x < width; ++x) ppm.append(reinterpret_cast<const char*>(&capture.rgba[(size_t(y) * width + x) * 4]), 3);
    dvtest::writeFile(dvtest::freshTestDir("frame_capture_out") / "frame.ppm", ppm);

    int nonEmptyCells = 0;
    for (const dv::WorldCell& cell : world.cells) nonEmptyCells += dv::hasBounds(cell) ? 1 : 0;
    EXPECT_GT(stats.visibleCells, 0);
    EXPECT_LE(stats.visibleCells, nonEmptyCells);
    // Drawn: ground pieces, the tall box and the small one; never the stray
    // instance, the hidden box or the two behind the camera.
    EXPECT_EQ(renderer.passInstances.size(), size_t(9 + 1 + 1));
    // Counted: what the visible cells and the moving list hand the pass, the
    // hidden box and the two behind the camera too, but not the stray, which
    // names no mesh.
    EXPECT_EQ(stats.mainInstances, 9 + 1 + 1 + 1 + 1 + 1);
    EXPECT_GT(stats.shadowInstances, 0);

    const dv::Mat4& vp = renderer.lastViewProjection;
    // Sky: deep blue high up, paler towards the horizon.
    dv::Vec3 forward = dv::normalize(dv::Vec3{camera.target.x - camera.eye.x, 0.0f, camera.target.z - camera.eye.z});
    ScreenPoint horizon = project(vp, camera.eye + forward * 800.0f);
    Pixel top = capture.around(width / 2, height - 4);
    Pixel low = capture.around(width / 2, horizon.y + 6);
    EXPECT_GT(top.b, top.r + 0.15f);
    EXPECT_GT(top.b - top.r, low.b - low.r + 0.05f);
    EXPECT_GT(top.luma(), low.luma());

    // The sunny face of the tall box is brighter than the face turned away.
    Pixel sunny = capture.around(project(vp, {1.5f, 8.0f, 0.0f}).x, project(vp, {1.5f, 8.0f, 0.0f}).y);
    Pixel turned = capture.around(project(vp, {0.0f, 8.0f, -1.5f}).x, project(vp, {0.0f, 8.0f, -1.5f}).y);
    EXPECT_GT(sunny.luma(), turned.luma() + 0.1f);
    // The small red box reads red.
    ScreenPoint red = project(vp, {10.0f, 1.2f, -15.0f});
    Pixel redBox = capture.around(red.x, red.y);
    EXPECT_GT(redBox.r, redBox.g + 0.15f);

    // The tall box's shadow falls away from the sun onto the ground.
    dv::Vec3 sun = dv::sunDirection(frame.timeOfDay);
    dv::Vec3 away = dv::normalize(dv::Vec3{-sun.x, 0.0f, -sun.z});
    dv::Vec3 side{-away.z, 0.0f, away.x};
    ScreenPoint inShadow = project(vp, away * 8.0f);
    ScreenPoint inSun = project(vp, side * 8.0f);
    Pixel shadowed = capture.around(inShadow.x, inShadow.y);
    Pixel open = capture.around(inSun.x, inSun.y);
    EXPECT_LT(shadowed.luma(), open.luma() * 0.75f);

    dv::gl.DeleteFramebuffers(1, &framebuffer);
    dv::gl.DeleteTextures(1, &colour);
}
