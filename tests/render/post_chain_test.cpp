// The post chain on a hand-made HDR image. FXAA writes only the pixels on an
// edge; every other pixel must come out as the composite made it, at the
// window's size and when a smaller render is scaled up to the window. The
// bloom's vertical blur is the composite's own on a graphics card.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gl_context.h"
#include "render/render_passes.h"
#include "support/process.h"

namespace {

using namespace dv;

constexpr int windowWidth = 192;
constexpr int windowHeight = 108;

struct PostRun {
    std::vector<uint8_t> window; // RGBA, bottom row first
    std::vector<uint8_t> ldr;    // The composite FXAA reads, at the render size
    int w = 0, h = 0;
};

// A grey field crossed by a bright slanted bar, whose long edges are the
// stair-steps FXAA smooths.
std::vector<float> hdrImage(int w, int h) {
    std::vector<float> rgba(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float across = (float(y) / float(h) - 0.5f) - 0.3f * (float(x) / float(w) - 0.5f);
            bool bar = std::fabs(across) < 0.12f;
            float* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = bar ? 2.4f : 0.16f;
            p[1] = bar ? 2.2f : 0.18f;
            p[2] = bar ? 1.9f : 0.21f;
            p[3] = 1.0f;
        }
    return rgba;
}

PostRun runChain(Renderer& r, const TestColourTarget& target, bool fxaa, float renderScale) {
    GraphicsProfile profile = qualitySettings(1, renderScale);
    profile.fxaa = fxaa;
    profile.ambientOcclusion = false;
    applyGraphicsSettings(r, profile);
    PostRun run;
    run.w = std::max(1, int(float(windowWidth) * profile.renderScale + 0.5f));
    run.h = std::max(1, int(float(windowHeight) * profile.renderScale + 0.5f));
    resizeRenderTargets(r, run.w, run.h);
    std::vector<float> image = hdrImage(run.w, run.h);
    gl.TextureSubImage2D(r.hdrColor, 0, 0, 0, run.w, run.h, GL_RGBA, GL_FLOAT, image.data());
    const float far = 1.0f;
    gl.ClearNamedFramebufferfv(r.hdrFramebuffer, GL_DEPTH, 0, &far);
    // Magenta marks any window pixel the chain leaves unwritten.
    const float magenta[4] = {1.0f, 0.0f, 1.0f, 1.0f};
    gl.ClearNamedFramebufferfv(target.framebuffer, GL_COLOR, 0, magenta);
    FrameInfo frame;
    frame.width = windowWidth;
    frame.height = windowHeight;
    frame.outputFramebuffer = target.framebuffer;
    runPostProcess(r, frame);
    run.window = target.read();
    run.ldr.resize(size_t(run.w) * size_t(run.h) * 4);
    gl.GetTextureImage(r.ldrColor, 0, GL_RGBA, GL_UNSIGNED_BYTE, GLsizei(run.ldr.size()), run.ldr.data());
    return run;
}

float luma(const uint8_t* p) { return (0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]) / 255.0f; }

// Luma range of the pixels within `reach` of (x, y), clamped to the image.
float lumaRange(const std::vector<uint8_t>& rgba, int w, int h, int x, int y, int reach) {
    float lo = 1.0f, hi = 0.0f;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            int cx = std::clamp(x + dx, 0, w - 1), cy = std::clamp(y + dy, 0, h - 1);
            float l = luma(&rgba[(size_t(cy) * size_t(w) + size_t(cx)) * 4]);
            lo = std::min(lo, l);
            hi = std::max(hi, l);
        }
    return hi - lo;
}

}

TEST(PostChain, FxaaRewritesOnlyEdgePixels) {
    TestGlContext context;
    Renderer renderer{dvtest::freshTestDir("post_chain_assets") / "shaders", 1024};
    TestColourTarget target{windowWidth, windowHeight};

    // Full size: without FXAA the composite writes the window directly, so
    // the two runs agree exactly wherever the neighbourhood has no contrast.
    PostRun plain = runChain(renderer, target, false, 1.0f);
    PostRun smoothed = runChain(renderer, target, true, 1.0f);
    ASSERT_EQ(gl.GetError(), GLenum(GL_NO_ERROR));
    int changed = 0, flat = 0;
    for (int y = 0; y < windowHeight; ++y)
        for (int x = 0; x < windowWidth; ++x) {
            size_t i = (size_t(y) * windowWidth + size_t(x)) * 4;
            bool same = std::equal(&plain.window[i], &plain.window[i] + 3, &smoothed.window[i]);
            if (!same) ++changed;
            if (lumaRange(plain.window, windowWidth, windowHeight, x, y, 1) < 0.03f) {
                ++flat;
                EXPECT_TRUE(same) << "flat pixel " << x << "," << y << " changed";
            }
        }
    EXPECT_GT(flat, windowWidth * windowHeight / 2);
    EXPECT_GT(changed, windowWidth / 2) << "the bar's edges were not smoothed";

    // Half size scaled up: away from the edges each window pixel is the
    // composite sampled at its centre, so nothing is left unwritten or shifted.
    PostRun half = runChain(renderer, target, true, 0.5f);
    ASSERT_EQ(gl.GetError(), GLenum(GL_NO_ERROR));
    int checked = 0;
    for (int y = 0; y < windowHeight; ++y)
        for (int x = 0; x < windowWidth; ++x) {
            float u = (float(x) + 0.5f) * float(half.w) / windowWidth - 0.5f;
            float v = (float(y) + 0.5f) * float(half.h) / windowHeight - 0.5f;
            int sx = std::clamp(int(std::floor(u)), 0, half.w - 1), sy = std::clamp(int(std::floor(v)), 0, half.h - 1);
            if (lumaRange(half.ldr, half.w, half.h, sx, sy, 2) >= 0.03f) continue;
            ++checked;
            const uint8_t* got = &half.window[(size_t(y) * windowWidth + size_t(x)) * 4];
            float fx = u - std::floor(u), fy = v - std::floor(v);
            auto texel = [&](int tx, int ty, int c) {
                tx = std::clamp(tx, 0, half.w - 1);
                ty = std::clamp(ty, 0, half.h - 1);
                return float(half.ldr[(size_t(ty) * size_t(half.w) + size_t(tx)) * 4 + size_t(c)]);
            };
            int tx = int(std::floor(u)), ty = int(std::floor(v));
            for (int c = 0; c < 3; ++c) {
                float want = (texel(tx, ty, c) * (1 - fx) + texel(tx + 1, ty, c) * fx) * (1 - fy) +
                             (texel(tx, ty + 1, c) * (1 - fx) + texel(tx + 1, ty + 1, c) * fx) * fy;
                EXPECT_NEAR(float(got[c]), want, 1.5f) << "pixel " << x << "," << y << " channel " << c;
            }
        }
    EXPECT_GT(checked, windowWidth * windowHeight / 2);
}

// With a depth buffer in the output FXAA first marks the pixels on an edge
// there and runs its search only on them; without one it runs on every pixel.
// Both must give the same picture, unscaled and scaled up.
TEST(PostChain, FxaaMarkedEdgesGiveTheSamePictureAsEveryPixel) {
    TestGlContext context;
    Renderer renderer{dvtest::freshTestDir("post_chain_marks_assets") / "shaders", 1024};
    TestColourTarget bare{windowWidth, windowHeight};
    TestColourTarget marked{windowWidth, windowHeight, true};
    for (float scale : {1.0f, 0.5f, 0.75f}) {
        PostRun everywhere = runChain(renderer, bare, true, scale);
        PostRun edgesOnly = runChain(renderer, marked, true, scale);
        ASSERT_EQ(gl.GetError(), GLenum(GL_NO_ERROR));
        EXPECT_EQ(everywhere.window, edgesOnly.window) << "render scale " << scale;
    }
}

// An edited fxaa.frag that breaks only the edge-marking variant: the whole
// FXAA pass stands in and writes every pixel, unscaled and scaled up, with
// the picture of the working variants; the status line stays the build's.
TEST(PostChain, FxaaWithABrokenEdgeVariantWritesEveryPixel) {
    TestGlContext context;
    auto shaders = dvtest::freshTestDir("post_chain_broken_fxaa") / "shaders";
    std::filesystem::create_directories(shaders);
    std::string source = std::string(*findEmbeddedShader("fxaa.frag"));
    const std::string marking = "#if EDGE_MASK\n";
    ASSERT_NE(source.find(marking), std::string::npos);
    source.replace(source.find(marking), marking.size(), marking + "    this does not compile;\n");
    dvtest::writeFile(shaders / "fxaa.frag", source);
    testing::internal::CaptureStderr();
    Renderer broken{shaders, 1024};
    Renderer working{dvtest::freshTestDir("post_chain_working_fxaa") / "shaders", 1024};
    TestColourTarget bare{windowWidth, windowHeight};
    TestColourTarget marked{windowWidth, windowHeight, true};
    for (float scale : {1.0f, 0.5f}) {
        for (const TestColourTarget* target : {&bare, &marked}) {
            PostRun whole = runChain(broken, *target, true, scale);
            PostRun edges = runChain(working, *target, true, scale);
            ASSERT_EQ(gl.GetError(), GLenum(GL_NO_ERROR));
            int worst = 0;
            for (size_t i = 0; i < whole.window.size(); ++i)
                worst = std::max(worst, std::abs(int(whole.window[i]) - int(edges.window[i])));
            EXPECT_LE(worst, 1) << "render scale " << scale << (target == &marked ? ", depth buffer" : "");
        }
    }
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("fxaa.frag (same size edges): "), std::string::npos) << err;
    EXPECT_EQ(broken.statusText, "");
}

// On the graphics-card path (forced here) the composite blurs the bloom
// vertically itself, at its own size: the window equals a reference drawn by
// the whole post program's composite step over the horizontally blurred
// bloom. The software rasteriser's blur at half size comes close to it.
TEST(PostChain, BloomBlurredInTheCompositeOnTheGraphicsCardPath) {
    TestGlContext context;
    setenv("DV_RASTERISER", "hardware", 1);
    Renderer renderer{dvtest::freshTestDir("post_chain_bloom_assets") / "shaders", 1024};
    unsetenv("DV_RASTERISER");
    ASSERT_FALSE(renderer.halfSizeBloomBlur);
    TestColourTarget target{windowWidth, windowHeight};
    TestColourTarget reference{windowWidth, windowHeight};
    auto referenceComposite = [&] {
        const ShaderProgram& post = renderer.programs[programPost];
        gl.UseProgram(GLuint(post.program));
        gl.ProgramUniform1i(GLuint(post.program), post.postMode, 2);
        gl.ProgramUniform2f(GLuint(post.program), post.viewport, float(windowWidth), float(windowHeight));
        gl.BindFramebuffer(GL_FRAMEBUFFER, reference.framebuffer);
        gl.Viewport(0, 0, windowWidth, windowHeight);
        gl.BindTextureUnit(0, renderer.hdrColor);
        gl.BindTextureUnit(2, renderer.bloomTextures[1]);
        gl.DrawArrays(GL_TRIANGLES, 0, 3);
        return reference.read();
    };
    PostRun hardware = runChain(renderer, target, false, 1.0f);
    std::vector<uint8_t> wanted = referenceComposite();
    ASSERT_EQ(gl.GetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(hardware.window, wanted);

    renderer.halfSizeBloomBlur = true;
    PostRun software = runChain(renderer, target, false, 1.0f);
    ASSERT_EQ(gl.GetError(), GLenum(GL_NO_ERROR));
    int worst = 0, differing = 0;
    for (size_t i = 0; i < wanted.size(); ++i) {
        int d = std::abs(int(software.window[i]) - int(wanted[i]));
        worst = std::max(worst, d);
        differing += d > 0;
    }
    EXPECT_GT(differing, 0) << "the bar's bloom is blurred the same way on both paths";
    EXPECT_LE(worst, 8);
}
