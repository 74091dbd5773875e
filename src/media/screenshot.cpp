// Reading the rendered picture back from the GPU, and PNG screenshots.
#include <stdexcept>
#include <system_error>

#include "media/media.h"
#include "platform/files.h"
#include "platform/png_file.h"
#include "render/gl.h"

namespace dv {

namespace fs = std::filesystem;

namespace {

// Puts back the read framebuffer and the scissor test however the read-back ends.
struct ReadStateGuard {
    // The read framebuffer binding and scissor state seen at construction.
    GLint readFramebuffer = 0;
    GLboolean scissor = GL_FALSE;
    ReadStateGuard() {
        gl.GetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
        scissor = gl.IsEnabled(GL_SCISSOR_TEST);
    }
    // The scissor test is re-enabled only if it was on before, which matches readbackFrame
    // disabling it only in that case. The read binding is restored even when the read-back throws.
    ~ReadStateGuard() {
        if (scissor) gl.Enable(GL_SCISSOR_TEST);
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(readFramebuffer));
    }
};

// A picture that cannot be read must not be saved as a black success.
void checkReadable(GLuint framebuffer) {
    // An incomplete framebuffer is passed to checkHr with the generic failure code instead of
    // being read.
    if (gl.CheckNamedFramebufferStatus(framebuffer, GL_READ_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        checkHr(genericFailureCode, "Ler imagem da tela");
}

// The recorder's read-back texture, at the output size, attached to its framebuffer.
void prepareScaleTarget(Recorder& r, int width, int height) {
    // The framebuffer is created once. The texture is rebuilt only when the size changes:
    // TextureStorage2D gives immutable storage, so the old texture is deleted and a new one is
    // attached.
    if (!r.readbackFramebuffer) gl.CreateFramebuffers(1, &r.readbackFramebuffer);
    if (r.textureWidth == width && r.textureHeight == height && r.readbackTexture) return;
    r.textureWidth = width;
    r.textureHeight = height;
    if (r.readbackTexture) gl.DeleteTextures(1, &r.readbackTexture);
    gl.CreateTextures(GL_TEXTURE_2D, 1, &r.readbackTexture);
    gl.TextureStorage2D(r.readbackTexture, 1, GL_RGBA8, width, height);
    gl.NamedFramebufferTexture(r.readbackFramebuffer, GL_COLOR_ATTACHMENT0, r.readbackTexture, 0);
}

}

VideoFrame readbackFrame(Recorder& r, uint32_t source, int width, int height, int outputWidth, int outputHeight) {
    ReadStateGuard guard;
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, source);
    // The default framebuffer (0) is read from its back buffer; any other framebuffer is read from
    // its first colour attachment.
    gl.ReadBuffer(source == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0);
    checkReadable(source);
    // When the output size differs, the source is scaled into the read-back texture and read from
    // there. Example: a fitted 720×720 picture in a 1280×720 texture gets x0 = 280 and y0 = 0.
    if (outputWidth != width || outputHeight != height) {
        prepareScaleTarget(r, outputWidth, outputHeight);
        checkReadable(r.readbackFramebuffer);
        // Letterboxed into the texture: black bars, the picture centred.
        PictureSize fit = fitInside(width, height, r.textureWidth, r.textureHeight);
        int x0 = (r.textureWidth - fit.width) / 2;
        int y0 = (r.textureHeight - fit.height) / 2;
        // A scissor test left on would also clip the clear and the blit.
        if (guard.scissor) gl.Disable(GL_SCISSOR_TEST);
        const GLfloat black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        gl.ClearNamedFramebufferfv(r.readbackFramebuffer, GL_COLOR, 0, black);
        gl.BlitNamedFramebuffer(source, r.readbackFramebuffer, 0, 0, width, height, x0, y0, x0 + fit.width,
                                y0 + fit.height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, r.readbackFramebuffer);
    }
    VideoFrame frame;
    frame.width = outputWidth;
    frame.height = outputHeight;
    // Pixels arrive bottom row first as four BGRA bytes each, the layout that bgraToNv12 and
    // writePng expect.
    frame.pixels.assign(size_t(outputWidth) * size_t(outputHeight) * 4, 0);
    gl.ReadPixels(0, 0, outputWidth, outputHeight, GL_BGRA, GL_UNSIGNED_BYTE, frame.pixels.data());
    // Any GL error raised during the read-back is reported the same way.
    if (gl.GetError() != GL_NO_ERROR) checkHr(genericFailureCode, "Ler imagem da tela");
    return frame;
}

// Swaps BGRA to RGB, drops alpha and flips the rows into top-down order.
void writePng(const fs::path& path, const VideoFrame& frame) {
    const size_t w = size_t(frame.width);
    std::vector<uint8_t> rgb(w * size_t(frame.height) * 3);
    // The frame's last row is the top of the picture.
    for (int y = 0; y < frame.height; ++y) {
        const uint8_t* from = frame.pixels.data() + size_t(frame.height - 1 - y) * w * 4;
        uint8_t* to = rgb.data() + size_t(y) * w * 3;
        for (size_t x = 0; x < w; ++x) {
            to[3 * x] = from[4 * x + 2];
            to[3 * x + 1] = from[4 * x + 1];
            to[3 * x + 2] = from[4 * x];
        }
    }
    writeRgbPngFile(path, frame.width, frame.height, rgb.data());
}

void saveScreenshot(Recorder& recorder, uint32_t source, int width, int height, const fs::path& path) {
    // Views under 2 pixels in either direction are refused before anything is written.
    if (width < 2 || height < 2) throw std::runtime_error("A vista ainda nao tem imagem para capturar");
    fs::path temp = path;
    // The PNG goes to the name plus ".tmp" (shot.png.tmp) and is committed under the final name
    // only once complete. On any failure the temporary file is removed and the exception passed
    // on.
    temp += ".tmp";
    try {
        PictureSize size = fitInside(width, height, maxScreenshotWidth, maxScreenshotHeight);
        VideoFrame frame = readbackFrame(recorder, source, width, height, size.width, size.height);
        writePng(temp, frame);
        commitFile(temp, path);
    } catch (...) {
        removeFileQuietly(temp);
        throw;
    }
}

}
