/*
 * Builds a PNG file in memory and writes it in one go. Each row gets a leading filter byte of 0,
 * the rows are compressed by zlib at level 6, and the result is wrapped in the signature followed
 * by IHDR, IDAT and IEND chunks, each with its length and CRC.
 */
#include "png_write.h"

#include <zlib.h>

#include <cstdio>

namespace {

// PNG stores its integers most significant byte first.
void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(v >> shift));
}

// The CRC covers the type and the data but not the length, which is why the type's offset is
// remembered.
void putChunk(std::vector<std::uint8_t>& out, const char type[4], const std::vector<std::uint8_t>& data) {
    putBigEndian(out, std::uint32_t(data.size()));
    size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0, out.data() + typeAt, uInt(out.size() - typeAt));
    putBigEndian(out, std::uint32_t(crc));
}

}

bool writePngRgb(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb) {
    // For a 2 x 2 image rgb must hold exactly 12 bytes.
    if (width <= 0 || height <= 0 || rgb.size() != size_t(width) * size_t(height) * 3) return false;
    // Every row starts with filter type 0 (none).
    size_t stride = size_t(width) * 3;
    std::vector<std::uint8_t> raw;
    raw.reserve((stride + 1) * size_t(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), rgb.begin() + std::ptrdiff_t(stride * size_t(y)),
                   rgb.begin() + std::ptrdiff_t(stride * size_t(y + 1)));
    }
    // compressBound gives the worst-case size, and compress2 then shrinks packedSize to the bytes
    // it actually used.
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 6) != Z_OK) return false;
    packed.resize(packedSize);

    std::vector<std::uint8_t> file{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    putBigEndian(header, std::uint32_t(width));
    putBigEndian(header, std::uint32_t(height));
    // 8 bits per channel, colour type 2 (RGB), deflate, no filter method, no interlace.
    header.insert(header.end(), {8, 2, 0, 0, 0});
    putChunk(file, "IHDR", header);
    putChunk(file, "IDAT", packed);
    putChunk(file, "IEND", {});

    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    // The result of fclose is kept because buffered bytes can still fail to reach the file when it
    // closes.
    ok = (std::fclose(f) == 0) && ok;
    return ok;
}
