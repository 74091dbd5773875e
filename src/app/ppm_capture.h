#pragma once
// Raw frames as binary PPM pictures, for automated comparison of runs.
#include <cstdint>
#include <filesystem>
#include <string>

namespace dv {

// "P6\n<width> <height>\n255\n".
std::string ppmHeader(int width, int height);

// Writes a PPM from RGB rows stored bottom row first (as OpenGL reads them),
// so the file starts with the top-left pixel. The file is closed before its
// state is judged, so a write that only fails when flushed is reported too.
// Throws "could not write capture".
void writePpmFile(const std::filesystem::path& path, int width, int height, const uint8_t* rgbBottomUp);

// Reads the back buffer of the current context and writes it as a PPM.
void writePpmCapture(const std::filesystem::path& path, int width, int height);

// "frame-%05d.ppm" for a measured frame number.
std::string recordFrameName(int frame);

}
