#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "gl_context.h"
#include "render/render_passes.h"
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

    // A pipe in a source's place neither stalls the reload nor replaces the
    // programs that work.
    std::filesystem::remove(shaders / "water.frag");
    ASSERT_EQ(mkfifo((shaders / "water.frag").c_str(), 0600), 0);
    int waterBefore = renderer.programs[dv::programWater].program;
    testing::internal::CaptureStderr();
    dv::pollShaderReload(renderer, true);
    err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(renderer.statusText, "ERRO GLSL / VEJA O TERMINAL");
    EXPECT_NE(err.find((shaders / "water.frag").string() + ": not a regular file"), std::string::npos) << err;
    EXPECT_EQ(renderer.programs[dv::programWater].program, waterBefore);
}

// A file whose own program builds but one of whose variants does not (here
// the blur step of post-processing): the frame draws with the whole program
// in the variant's place, reports the error once on standard error, keeps the
// status line of the eight programs' build, and a fixed file brings the
// variant back.
TEST(ShaderReload, VariantThatDoesNotBuildFallsBackToItsProgram) {
    TestGlContext context;
    auto shaders = dvtest::freshTestDir("shader_variant_assets") / "shaders";
    std::filesystem::create_directories(shaders);
    std::string good = std::string(*dv::findEmbeddedShader("post.frag"));
    std::string broken = good;
    const std::string blur = "#elif POST_MODE == 1\n    blurPass();";
    ASSERT_NE(broken.find(blur), std::string::npos);
    broken.replace(broken.find(blur), blur.size(), "#elif POST_MODE == 1\n    blurPass() this does not compile;");
    dvtest::writeFile(shaders / "post.frag", broken);
    dv::Renderer renderer(shaders, 256);
    EXPECT_EQ(renderer.statusText, "");

    TestColourTarget target(64, 64);
    auto frameOfSky = [&] {
        dv::SceneSource source;
        dv::CameraView camera;
        camera.target = {0.0f, 0.0f, -1.0f};
        dv::FrameInfo frame;
        frame.width = frame.height = 64;
        frame.timeOfDay = 0.5f;
        frame.outputFramebuffer = target.framebuffer;
        dv::renderSceneFrom(renderer, source, camera, frame);
        return target.read();
    };
    testing::internal::CaptureStderr();
    std::vector<uint8_t> fallback = frameOfSky();
    std::vector<uint8_t> again = frameOfSky();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(dv::gl.GetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(renderer.statusText, "");
    // The software rasteriser here builds the variants as the frames need them.
    EXPECT_GT(renderer.programsLinkedInFrames, 0);
    EXPECT_NE(err.find("post.frag (blur): "), std::string::npos) << err;
    // Reported once, not every frame.
    EXPECT_EQ(err.find("post.frag (blur): "), err.rfind("post.frag (blur): ")) << err;
    EXPECT_NE(renderer.programs[dv::programPost].program, 0);

    dvtest::writeFile(shaders / "post.frag", good);
    touchLater(shaders / "post.frag", 1);
    testing::internal::CaptureStdout();
    dv::pollShaderReload(renderer, false);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(renderer.statusText, "SHADERS RECARREGADOS");
    std::vector<uint8_t> fixed = frameOfSky();
    EXPECT_EQ(renderer.statusText, "SHADERS RECARREGADOS");
    EXPECT_NE(renderer.variants[dv::variantPostBlur].program, 0);
    // The stand-in computes what the variant computes: the same sky.
    int worst = 0;
    for (size_t i = 0; i < fixed.size(); ++i) worst = std::max(worst, std::abs(int(fixed[i]) - int(fallback[i])));
    EXPECT_LE(worst, 1);
}
