// The graphics profile a run hands to the renderer at start and whenever the
// settings menu or the automatic render scale change it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/app_run.h"
#include "app/options.h"
#include "app/window.h"
#include "render/gl.h"
#include "render/renderer.h"
#include "support/process.h"

namespace {

struct Change {
    int32_t startPreset;
    int32_t shadowOption; // --shadow, 0 when not given
    int32_t startSize;
    int32_t nextPreset;
    int32_t nextSize;
};

// Without --shadow every preset brings its own map; a size on the command
// line stays through every change.
constexpr Change changes[] = {
    {1, 0, 1024, 2, 2048}, {1, 0, 1024, 3, 4096}, {0, 0, 512, 1, 1024}, {3, 0, 4096, 0, 512},
    {1, 2048, 2048, 3, 2048}, {0, 256, 256, 2, 256},
};

}

TEST(GraphicsProfileChange, ShadowMapSizeFollowsThePresetUnlessNamed) {
    for (const Change& c : changes) {
        dv::Options o;
        if (c.shadowOption > 0) {
            o.shadowSize = c.shadowOption;
            o.shadowGiven = true;
        }
        EXPECT_EQ(dv::startGraphicsProfile(o, c.startPreset, 1.0f).shadowMapSize, c.startSize) << c.startPreset;
        EXPECT_EQ(dv::activeGraphicsProfile(c.nextPreset, 0.75f, o).shadowMapSize, c.nextSize)
            << c.startPreset << " -> " << c.nextPreset;
    }
}

// A game started on MEDIUM and switched to HIGH draws its shadows into a
// 2048 map.
TEST(GraphicsProfileChange, RendererTakesTheNewShadowMap) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !display[0]) GTEST_SKIP() << "needs an X display";
    dv::Options o;
    o.width = 64;
    o.height = 64;
    o.hidden = true;
    o.vsync = false;
    dv::AppWindow window;
    dv::createWindow(window, o);
    dv::GraphicsProfile start = dv::startGraphicsProfile(o, 1, 1.0f);
    dv::Renderer renderer(dvtest::freshTestDir("graphics_profile_assets") / "shaders", o.shadowSize);
    dv::applyGraphicsSettings(renderer, start);

    dv::applyGraphicsSettings(renderer, dv::activeGraphicsProfile(2, 1.0f, o));
    GLint width = 0;
    dv::gl.GetTextureLevelParameteriv(renderer.shadowTexture, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 2048);
    EXPECT_EQ(renderer.shadowSize, 2048);
    EXPECT_EQ(dv::currentGraphicsProfile(renderer).shadowMapSize, 2048);
}
