// The graphics-card path, forced on the software rasteriser here: every
// program a frame can use is built at start-up and by each reload, so no
// frame links one, and far water is drawn at its whole density.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "core/game.h"
#include "gl_context.h"
#include "render/render_passes.h"
#include "support/process.h"

namespace {

using namespace dv;

constexpr int width = 640;
constexpr int height = 360;

std::unique_ptr<Renderer> graphicsCardRenderer(const std::filesystem::path& shaders) {
    setenv("DV_RASTERISER", "hardware", 1);
    auto renderer = std::make_unique<Renderer>(shaders, 1024);
    unsetenv("DV_RASTERISER");
    return renderer;
}

// Every variant and every scene variant a frame may draw without the lamps.
void expectEveryVariantBuilt(const Renderer& r) {
    for (int i = 0; i < variantCount; ++i) EXPECT_NE(r.variants[size_t(i)].program, 0) << programVariants[size_t(i)].label;
    for (int kind = 0; kind < sceneKindCount; ++kind) {
        if (SceneKind(kind) == SceneKind::general) continue;
        for (int flags = 0; flags < 8; ++flags) {
            VariantIndex v = sceneVariant(SceneKind(kind), flags & 1, flags & 2, flags & 4);
            EXPECT_NE(r.lamplessVariants[size_t(v)].program, 0) << programVariants[size_t(v)].label << " without lamps";
        }
    }
}

// The reference views' shore, looking out to sea into a morning sun: the sea
// from a few metres to past 200 m.
std::vector<uint8_t> coastView(Renderer& r, Game& game, const TestColourTarget& target, int preset) {
    applyGraphicsSettings(r, qualitySettings(preset, 1.0f));
    FrameInfo frame;
    frame.width = width;
    frame.height = height;
    frame.timeOfDay = 0.3f;
    frame.alpha = 1.0f;
    frame.outputFramebuffer = target.framebuffer;
    CameraView camera;
    camera.eye = {4.6f, 7.0f, 590.0f};
    camera.target = {87.5f, 1.0f, 645.9f};
    camera.fovY = 62.0f * 0.017453292f;
    renderScene(r, game, camera, frame);
    return target.read();
}

}

TEST(HardwarePath, ProgramsBuiltAheadOfFramesAndWholeWaterFarOff) {
    TestGlContext context;
    auto game = std::make_unique<Game>();
    game->clock = 3.0f;
    auto renderer = graphicsCardRenderer(dvtest::freshTestDir("hardware_path_assets") / "shaders");
    Renderer& r = *renderer;
    ASSERT_FALSE(r.software);
    EXPECT_FALSE(r.coarseFarWater || r.halfSizeBloomBlur || r.depthFirst || r.alternateCascades);
    expectEveryVariantBuilt(r);

    TestColourTarget target{width, height, true};
    std::vector<uint8_t> whole = coastView(r, *game, target, 1);
    ASSERT_EQ(gl.GetError(), GLenum(GL_NO_ERROR));
    // The software rasteriser's coarse grids far off change the sea, and only
    // the sea: the upper part of the picture is sky.
    r.coarseFarWater = true;
    std::vector<uint8_t> coarse = coastView(r, *game, target, 1);
    r.coarseFarWater = false;
    int seaDiffers = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            size_t i = (size_t(y) * width + size_t(x)) * 4;
            bool same = whole[i] == coarse[i] && whole[i + 1] == coarse[i + 1] && whole[i + 2] == coarse[i + 2];
            if (y > height * 3 / 4) {
                EXPECT_TRUE(same) << "sky pixel " << x << "," << y;
            } else {
                seaDiffers += same ? 0 : 1;
            }
        }
    EXPECT_GT(seaDiffers, 0) << "far water drawn the same at both densities";

    // A forced reload builds them all again before the next frame, which
    // another preset's programs draw.
    testing::internal::CaptureStdout();
    pollShaderReload(r, true);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(r.statusText, "SHADERS RECARREGADOS");
    expectEveryVariantBuilt(r);
    coastView(r, *game, target, 0);
    ASSERT_EQ(gl.GetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(r.programsLinkedInFrames, 0);
}
