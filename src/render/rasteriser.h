#pragma once
// Which way the frames are drawn: a graphics card gets the whole picture and
// timing; a software rasteriser (the test bench here) also takes the savings
// that change pixels, latency or a benchmark figure. Decided once at start.
#include <string_view>

namespace dv {

// Whether the driver's renderer string names a software rasteriser
// (llvmpipe, softpipe, swrast). The environment variable DV_RASTERISER,
// "software" or "hardware", forces either path, so that tests run the
// graphics-card path on a software rasteriser too.
bool softwareRasteriser(std::string_view rendererName);

}
