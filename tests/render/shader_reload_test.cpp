#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "gl_context.h"
#include "render/renderer.h"
#include "support/process.h"

namespace {

// Gives a rewritten file a write time that differs from the previous one,
// whatever the file system's time resolution.
void touchLater(const std::filesystem::path& file, int seconds) {
    std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() +
                                               std::chrono::seconds(seconds));
}

}

// Without an assets folder all eight programs build from the built-in copies;
// a broken file keeps the working programs, and fixing it reloads.
TEST(ShaderReload, BuiltinProgramsThenBrokenAndFixedFile) {
    TestGlContext context;
    auto assets = dvtest::freshTestDir("shader_reload_assets");
    auto shaders = assets / "shaders";
    dv::Renderer renderer(shaders, 256);
    for (int i = 0; i < dv::programCount; ++i) EXPECT_NE(renderer.programs[i].program, 0) << dv::programNames[i];
    EXPECT_GE(renderer.programs[dv::programScene].vp, 0);
    EXPECT_GE(renderer.programs[dv::programScene].light, 0);
    EXPECT_EQ(renderer.programs[dv::programUi].vp, -1);
    EXPECT_EQ(renderer.statusText, "");

    // Nothing on disk: polling finds no change.
    int sceneBefore = renderer.programs[dv::programScene].program;
    dv::pollShaderReload(renderer, false);
    EXPECT_EQ(renderer.statusText, "");
    EXPECT_EQ(renderer.programs[dv::programScene].program, sceneBefore);

    std::filesystem::create_directories(shaders);
    std::string good = std::string(*dv::findEmbeddedShader("water.frag"));
    dvtest::writeFile(shaders / "water.frag", good + "this does not compile\n");
    touchLater(shaders / "water.frag", 1);
    testing::internal::CaptureStderr();
    dv::pollShaderReload(renderer, false);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(renderer.statusText, "ERRO GLSL / VEJA O TERMINAL");
    EXPECT_NE(err.find("water.frag: "), std::string::npos) << err;
    EXPECT_EQ(renderer.programs[dv::programScene].program, sceneBefore);
    EXPECT_NE(renderer.programs[dv::programWater].program, 0);

    // A failed rebuild is not retried until the file changes again.
    renderer.statusText = "unchanged";
    dv::pollShaderReload(renderer, false);
    EXPECT_EQ(renderer.statusText, "unchanged");

    dvtest::writeFile(shaders / "water.frag", good);
    touchLater(shaders / "water.frag", 2);
    testing::internal::CaptureStdout();
    dv::pollShaderReload(renderer, false);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(renderer.statusText, "SHADERS RECARREGADOS");
    EXPECT_EQ(out, "Shaders reloaded\n");
    for (int i = 0; i < dv::programCount; ++i) EXPECT_NE(renderer.programs[i].program, 0);
}
