#pragma once
#include <filesystem>

#include "support/ppm.h"

namespace dvtest {

// The picture in a PNG file (the probe's pictures, the game's screenshots) as
// 8-bit RGB, top row first; width 0 when the file is not a PNG.
Ppm readPngPicture(const std::filesystem::path& path);

}
