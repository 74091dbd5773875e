#pragma once
#include <cstdint>
#include <filesystem>

namespace dv {

// Writes 8-bit RGB pixels (rows top to bottom, 3 bytes a pixel, no padding) as
// a 24-bit PNG file, created anew at `path` without following links and
// flushed to disk before it returns. Throws the capture error of the failing
// step ("Abrir arquivo PNG (0x80070002)" for a missing folder); the partial
// file is then left for the caller to remove.
void writeRgbPngFile(const std::filesystem::path& path, int width, int height, const uint8_t* rgbTopDown);

}
