/*
 * Checks, with a real GL context, that reading a framebuffer back for video letterboxes an
 * odd-sized source into the output size. The readback must also leave the caller's read binding,
 * scissor test and error state as they were. Screenshots must replace an existing file, and refuse
 * a source that is too small or has no image, failed writes included, without leaving any other
 * file. ColourTarget builds a texture-backed framebuffer cleared to one colour as the source,
 * bgrAt reads the BGRA result counting rows from the bottom, and errorOf turns a thrown exception
 * into its message, or an empty string on success.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "media/media.h"
#include "render/gl_context.h"
#include "support/process.h"

namespace fs = std::filesystem;

namespace {

// A framebuffer object of the given size cleared to one colour.
struct ColourTarget {
    GLuint framebuffer = 0, texture = 0;
    // One RGBA8 level, attached as colour 0 and cleared once, so every pixel holds the given
    // colour.
    ColourTarget(int width, int height, float r, float g, float b) {
        dv::gl.CreateTextures(GL_TEXTURE_2D, 1, &texture);
        dv::gl.TextureStorage2D(texture, 1, GL_RGBA8, width, height);
        dv::gl.CreateFramebuffers(1, &framebuffer);
        dv::gl.NamedFramebufferTexture(framebuffer, GL_COLOR_ATTACHMENT0, texture, 0);
        const GLfloat colour[4] = {r, g, b, 1.0f};
        dv::gl.ClearNamedFramebufferfv(framebuffer, GL_COLOR, 0, colour);
    }
    // Deletes the framebuffer before the texture attached to it.
    ~ColourTarget() {
        dv::gl.DeleteFramebuffers(1, &framebuffer);
        dv::gl.DeleteTextures(1, &texture);
    }
};

// B, G, R of the picture point (x, y), y from the bottom.
std::string bgrAt(const dv::VideoFrame& f, int x, int y) {
    // Four bytes per pixel, rows from the bottom of the picture as read back.
    const uint8_t* p = f.pixels.data() + (size_t(y) * size_t(f.width) + size_t(x)) * 4;
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
}

std::string errorOf(dv::Recorder& r, GLuint source, int w, int h, const fs::path& path) {
    try {
        dv::saveScreenshot(r, source, w, h, path);
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

}

// The read binding and scissor test are set to other values first, so that the asserts after the
// readback show it put them back.
TEST(Readback, OddSizeIsLetterboxedAndTheStateRestored) {
    TestGlContext context;
    dv::Recorder recorder;
    ColourTarget source(1281, 721, 1.0f, 0.0f, 0.0f);
    ColourTarget other(8, 8, 0.0f, 0.0f, 0.0f);
    dv::gl.BindFramebuffer(GL_READ_FRAMEBUFFER, other.framebuffer);
    dv::gl.Enable(GL_SCISSOR_TEST);
    dv::gl.Scissor(0, 0, 4, 4);

    // 1281x721 into 1280x720 fits as 1278x720, leaving (1280 - 1278) / 2 = 1 column of black on
    // each side. So x = 0 and x = 1279 are black and x = 1 is red, stored in BGR order as 0,0,255.
    dv::VideoFrame f = dv::readbackFrame(recorder, source.framebuffer, 1281, 721, 1280, 720);
    ASSERT_EQ(f.width, 1280);
    ASSERT_EQ(f.height, 720);
    ASSERT_EQ(f.pixels.size(), 1280u * 720u * 4u);
    // The picture fits as 1278 x 720, centred: a one-pixel black bar each side.
    EXPECT_EQ(bgrAt(f, 0, 360), "0,0,0");
    EXPECT_EQ(bgrAt(f, 1279, 360), "0,0,0");
    EXPECT_EQ(bgrAt(f, 1, 0), "0,0,255");
    EXPECT_EQ(bgrAt(f, 640, 719), "0,0,255");
    // The recorder's texture takes the output size, not the source size.
    EXPECT_EQ(recorder.textureWidth, 1280);

    GLint read = 0;
    dv::gl.GetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    EXPECT_EQ(GLuint(read), other.framebuffer);
    EXPECT_TRUE(dv::gl.IsEnabled(GL_SCISSOR_TEST));
    EXPECT_EQ(dv::gl.GetError(), GLenum(GL_NO_ERROR));
}

TEST(Readback, ScreenshotsAndTheirRefusals) {
    TestGlContext context;
    dv::Recorder recorder;
    fs::path dir = dvtest::freshTestDir("screenshots");
    ColourTarget green(1281, 721, 0.0f, 1.0f, 0.0f);

    // An existing file of the final name is replaced; no temporary file stays.
    dvtest::writeFile(dir / "a.png", "old");
    // An empty string means saveScreenshot threw nothing. The old contents of a.png are replaced
    // by a 1280x720 picture.
    EXPECT_EQ(errorOf(recorder, green.framebuffer, 1281, 721, dir / "a.png"), "");
    dvtest::ProcessResult check = dvtest::runProcess("/usr/bin/pngcheck", {(dir / "a.png").string()});
    EXPECT_NE(check.out.find("(1280x720, 24-bit RGB"), std::string::npos) << check.out;

    // A 1x1 source is refused with a message instead of being saved.
    EXPECT_EQ(errorOf(recorder, green.framebuffer, 1, 1, dir / "b.png"), "A vista ainda nao tem imagem para capturar");
    // A framebuffer without a picture is refused rather than saved black.
    GLuint empty = 0;
    dv::gl.CreateFramebuffers(1, &empty);
    // A framebuffer with no attachment must fail the readback rather than give a black file.
    EXPECT_EQ(errorOf(recorder, empty, 64, 64, dir / "c.png"), "Ler imagem da tela (0x80004005)");
    dv::gl.DeleteFramebuffers(1, &empty);
    // Clears the GL errors that the refused readback left, so they cannot affect later calls.
    while (dv::gl.GetError() != GL_NO_ERROR) {
    }
    EXPECT_EQ(errorOf(recorder, green.framebuffer, 1281, 721, dir / "missing" / "d.png"),
              "Abrir arquivo PNG (0x80070002)");

    // Only a.png may remain: the refusals and the failed write into a missing folder must leave no
    // file or temporary file.
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        ++files;
        EXPECT_EQ(e.path().filename(), "a.png");
    }
    EXPECT_EQ(files, 1);
}
