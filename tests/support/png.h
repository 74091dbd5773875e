#pragma once
#include <filesystem>

#include "support/ppm.h"

namespace dvtest {

// The picture in an 8-bit RGB, unfiltered PNG file as the probe writes them;
// width 0 when the file is not one.
Ppm readProbePng(const std::filesystem::path& path);

}
