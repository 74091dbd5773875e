/*
 * Shared probe helpers: a command list created on first use, a number parser that accepts only a
 * whole finite string, and an RGB PNG writer that checks the buffer size and deletes a partly
 * written file on failure.
 */
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "dvprobe.h"
#include "platform/files.h"
#include "platform/png_file.h"

std::vector<ProbeCommand>& probeCommands() {
    static std::vector<ProbeCommand> commands;
    return commands;
}

bool parseNumber(const char* text, double& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtod(text, &end);
    // Text such as "12x", "" and an overflowing "1e999" (which sets errno) all fail.
    return end != text && *end == '\0' && errno == 0 && std::isfinite(out);
}

bool writeProbePng(const char* path, int width, int height, const std::vector<std::uint8_t>& rgb) {
    if (width <= 0 || height <= 0 || rgb.size() != size_t(width) * size_t(height) * 3) return false;
    try {
        dv::writeRgbPngFile(path, width, height, rgb.data());
        return true;
    } catch (const std::exception& e) {
        dv::removeFileQuietly(path);
        std::fprintf(stderr, "dvprobe: cannot write %s: %s\n", path, e.what());
        return false;
    }
}
