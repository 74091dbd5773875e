// On a software rasteriser the two far shadow cascades are drawn in turns,
// one each frame, and the lighting reads the other as it was drawn the frame
// before. A still view must look the same on every frame, and a camera cut
// must have every layer drawn again, or the far shadows of the last view
// would show in the new one.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/game.h"
#include "gl_context.h"
#include "render/render_passes.h"
#include "support/process.h"

namespace {

using namespace dv;

constexpr int width = 320;
constexpr int height = 180;

struct Frames {
    TestGlContext context;
    Renderer renderer{dvtest::freshTestDir("shadow_cascades_assets") / "shaders", 1024};
    TestColourTarget target{width, height};
    std::vector<uint8_t> pixels;

    RenderStats render(Game& game, Vec3 eye, Vec3 look) {
        FrameInfo frame;
        frame.width = width;
        frame.height = height;
        frame.timeOfDay = 0.42f;
        frame.dt = 0.0f;
        frame.alpha = 1.0f;
        frame.outputFramebuffer = target.framebuffer;
        CameraView camera;
        camera.eye = eye;
        camera.target = look;
        camera.fovY = 62.0f * 0.017453292f;
        RenderStats stats = renderScene(renderer, game, camera, frame);
        pixels = target.read();
        return stats;
    }
};

constexpr Vec3 streetEye{4.6f, 2.2f, 505.0f}, streetLook{30.0f, 1.0f, 420.0f};
constexpr Vec3 forestEye{-1004.8f, 9.0f, -1280.0f}, forestLook{-990.0f, 4.0f, -1400.0f};

}

TEST(ShadowCascades, FarLayersTakeTurnsAndACutDrawsThemAll) {
    auto game = std::make_unique<Game>();
    game->clock = 3.0f;
    Frames f;
    applyGraphicsSettings(f.renderer, qualitySettings(1, 1.0f));
    ASSERT_TRUE(f.renderer.alternateCascades) << "the tests draw on a software rasteriser";
    // The layers drawn in the last frame, one bit each; a kept layer has aged.
    auto drawnLayers = [&] {
        unsigned mask = 0;
        for (int i = 0; i < shadowCascadeCount; ++i)
            if (f.renderer.keptCascades[size_t(i)].age == 0) mask |= 1u << i;
        return mask;
    };

    // The first frame draws all three layers. Then the middle layer is drawn
    // on every other frame and the far one on every fourth: the second and
    // fourth frames draw the middle one, the third neither, the fifth the far
    // one. Nothing in the picture changes, nor the depth count of the
    // benchmark report, which is that of a renderer drawing every layer.
    int all = f.render(*game, streetEye, streetLook).shadowInstances;
    EXPECT_EQ(drawnLayers(), 7u);
    std::vector<uint8_t> first = f.pixels;
    unsigned drawn[4] = {};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(f.render(*game, streetEye, streetLook).shadowInstances, all) << "frame " << k + 2;
        drawn[k] = drawnLayers();
        EXPECT_TRUE(f.pixels == first) << "frame " << k + 2 << " differs from the first";
        EXPECT_NE(drawn[k], 7u) << "frame " << k + 2 << " kept no layer";
        EXPECT_TRUE(drawn[k] & 1u) << "frame " << k + 2 << " kept the near layer";
    }
    EXPECT_EQ(drawn[0], drawn[2]) << "the second and fourth frames kept different layers";
    EXPECT_EQ(drawn[1], 1u) << "the third frame drew a far layer";
    EXPECT_NE(drawn[3], drawn[0]) << "the fifth frame did not draw the far layer";

    // A cut to the forest draws every layer, whichever turn it is, and the
    // picture is the one drawn with no layer kept.
    RenderStats cut = f.render(*game, forestEye, forestLook);
    EXPECT_EQ(drawnLayers(), 7u);
    std::vector<uint8_t> afterCut = f.pixels;
    f.renderer.alternateCascades = false;
    RenderStats whole = f.render(*game, forestEye, forestLook);
    EXPECT_EQ(cut.shadowInstances, whole.shadowInstances);
    EXPECT_TRUE(afterCut == f.pixels) << "a layer of the street showed in the forest";
    ASSERT_EQ(gl.GetError(), GLenum(GL_NO_ERROR));
}
