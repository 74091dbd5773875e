#include "support/png.h"

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/process.h"

namespace dvtest {

namespace {

std::uint32_t bigEndian(const std::string& s, size_t at) {
    return std::uint32_t(std::uint8_t(s[at])) << 24 | std::uint32_t(std::uint8_t(s[at + 1])) << 16 |
           std::uint32_t(std::uint8_t(s[at + 2])) << 8 | std::uint32_t(std::uint8_t(s[at + 3]));
}

}

Ppm readProbePng(const std::filesystem::path& path) {
    const std::string file = readFile(path);
    Ppm pic;
    if (file.size() < 8 || file.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return pic;
    std::string packed;
    for (size_t at = 8; at + 8 <= file.size();) {
        std::uint32_t size = bigEndian(file, at);
        std::string type = file.substr(at + 4, 4);
        std::string data = file.substr(at + 8, size);
        if (type == "IHDR" && data.size() >= 8) {
            pic.width = int(bigEndian(data, 0));
            pic.height = int(bigEndian(data, 4));
        } else if (type == "IDAT") {
            packed += data;
        }
        at += 12 + size;
    }
    if (pic.width <= 0 || pic.height <= 0 || pic.width > 16384 || pic.height > 16384) return {};
    std::vector<std::uint8_t> raw(size_t(pic.width * 3 + 1) * size_t(pic.height));
    uLongf rawSize = raw.size();
    if (uncompress(raw.data(), &rawSize, reinterpret_cast<const Bytef*>(packed.data()), uLong(packed.size())) != Z_OK ||
        rawSize != raw.size()) {
        return {};
    }
    for (int y = 0; y < pic.height; ++y) {
        const std::uint8_t* row = &raw[size_t(y) * size_t(pic.width * 3 + 1)];
        if (row[0] != 0) return {};
        pic.pixels.append(reinterpret_cast<const char*>(row + 1), size_t(pic.width) * 3);
    }
    return pic;
}

}
