/*
 * Decides whether to take the software-rasteriser path: a DV_RASTERISER value of "software" or
 * "hardware" wins, and any other value or none falls back to matching known renderer names
 * anywhere in the string.
 */
#include "render/rasteriser.h"

#include <cstdlib>

namespace dv {

bool softwareRasteriser(std::string_view rendererName) {
    if (const char* forced = std::getenv("DV_RASTERISER")) {
        std::string_view path = forced;
        if (path == "software") return true;
        if (path == "hardware") return false;
    }
    constexpr std::string_view names[] = {"llvmpipe", "softpipe", "swrast"};
    for (std::string_view software : names)
        if (rendererName.find(software) != std::string_view::npos) return true;
    return false;
}

}
