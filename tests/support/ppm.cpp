/*
 * Reads binary P6 pictures and gives access to their pixels. Pixels stay as raw bytes, three per
 * pixel, in rows from the top.
 */
#include "support/ppm.h"

#include <algorithm>
#include <cstdio>

#include "support/process.h"

namespace dvtest {

int Ppm::Rgb::spread() const { return std::max({r, g, b}) - std::min({r, g, b}); }

Ppm::Rgb Ppm::at(int x, int y) const {
    size_t i = (size_t(y) * size_t(width) + size_t(x)) * 3;
    return {uint8_t(pixels[i]), uint8_t(pixels[i + 1]), uint8_t(pixels[i + 2])};
}

Ppm readPpm(const std::filesystem::path& path) {
    std::string data = readFile(path);
    Ppm p;
    int maxValue = 0;
    int consumed = 0;
    // %n records where the header ends. The rest of the file must be exactly width × height × 3
    // bytes; for example, a 2×2 picture has 12 bytes after its header.
    if (std::sscanf(data.c_str(), "P6\n%d %d\n%d\n%n", &p.width, &p.height, &maxValue, &consumed) != 3 ||
        maxValue != 255 || consumed == 0 || data.size() != size_t(consumed) + size_t(p.width) * p.height * 3)
        return {};
    p.pixels = data.substr(size_t(consumed));
    return p;
}

}
