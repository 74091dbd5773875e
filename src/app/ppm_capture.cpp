/*
 * Saves frames as binary PPM files. writePpmCapture reads the back buffer of the current GL
 * context into a packed RGB buffer. writePpmFile writes the header and then the rows in reverse,
 * top row first. recordFrameName names the numbered frames.
 */
#include "app/ppm_capture.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "render/gl.h"

namespace dv {

std::string ppmHeader(int width, int height) {
    return "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
}

void writePpmFile(const std::filesystem::path& path, int width, int height, const uint8_t* rgbBottomUp) {
    std::ofstream out(path, std::ios::out | std::ios::binary | std::ios::trunc);
    std::string header = ppmHeader(width, height);
    out.write(header.data(), std::streamsize(header.size()));
    size_t rowBytes = size_t(width) * 3;
    // OpenGL returns the bottom row first, so rows go out from the last index down. The loop stops
    // early once the stream has failed.
    for (int row = height - 1; row >= 0 && out; --row)
        out.write(reinterpret_cast<const char*>(rgbBottomUp + size_t(row) * rowBytes), std::streamsize(rowBytes));
    out.close();
    if (out.fail()) throw std::runtime_error("could not write capture");
}

void writePpmCapture(const std::filesystem::path& path, int width, int height) {
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 3);
    // Pack alignment 1 keeps rows unpadded: a 1001-pixel row is 3003 bytes, which GL's default
    // alignment of 4 would pad to 3004 and overrun the buffer.
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.ReadBuffer(GL_BACK);
    gl.ReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    writePpmFile(path, width, height, pixels.data());
}

std::string recordFrameName(int frame) {
    char name[32];
    // Frame 42 becomes "frame-00042.ppm"; numbers above 99999 simply take more digits.
    std::snprintf(name, sizeof name, "frame-%05d.ppm", frame);
    return name;
}

}
