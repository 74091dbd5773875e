// Decoding the material pack's block-compressed levels into plain texels, for
// drivers that sample compressed textures slowly: a software rasteriser
// decodes every block at every texel it fetches.
#include <array>
#include <cstdint>

#include "render/packs.h"

namespace dv {

namespace {

constexpr int blockBytes = 16;
constexpr int truncatedChannel = 0, roundedChannel = 3; // Biases of decodeChannelBlock

// One channel block (the BC3 alpha, each half of a BC5 block): two endpoints
// and sixteen 3-bit indices into the palette they span. `bias` is added
// before each division of the palette: drivers truncate the BC3 alpha and
// round the BC5 channels, and the decoded texels follow them.
void decodeChannelBlock(const unsigned char* block, int bias, std::array<unsigned char, 16>& out) {
    int a0 = block[0], a1 = block[1];
    std::array<int, 8> palette{a0, a1};
    if (a0 > a1) {
        for (int i = 1; i <= 6; ++i) palette[size_t(i) + 1] = ((7 - i) * a0 + i * a1 + bias) / 7;
    } else {
        for (int i = 1; i <= 4; ++i) palette[size_t(i) + 1] = ((5 - i) * a0 + i * a1 + bias) / 5;
        palette[6] = 0;
        palette[7] = 255;
    }
    std::uint64_t bits = 0;
    for (int b = 0; b < 6; ++b) bits |= std::uint64_t(block[2 + b]) << (8 * b);
    for (int t = 0; t < 16; ++t) out[size_t(t)] = (unsigned char)(palette[(bits >> (3 * t)) & 7]);
}

void expand565(int v, int rgb[3]) {
    int r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
    rgb[0] = (r << 3) | (r >> 2);
    rgb[1] = (g << 2) | (g >> 4);
    rgb[2] = (b << 3) | (b >> 2);
}

// The colour block of BC3: two 5:6:5 endpoints and two colours between them
// (BC3 always uses the four-colour palette), sixteen 2-bit indices.
void decodeColorBlock(const unsigned char* block, std::array<std::array<unsigned char, 3>, 16>& out) {
    int p[4][3];
    expand565(block[0] | (block[1] << 8), p[0]);
    expand565(block[2] | (block[3] << 8), p[1]);
    // Truncated, as drivers decode it.
    for (int c = 0; c < 3; ++c) {
        p[2][c] = (2 * p[0][c] + p[1][c]) / 3;
        p[3][c] = (p[0][c] + 2 * p[1][c]) / 3;
    }
    std::uint32_t bits = std::uint32_t(block[4]) | std::uint32_t(block[5]) << 8 | std::uint32_t(block[6]) << 16 |
                         std::uint32_t(block[7]) << 24;
    for (int t = 0; t < 16; ++t)
        for (int c = 0; c < 3; ++c) out[size_t(t)][size_t(c)] = (unsigned char)(p[(bits >> (2 * t)) & 3][c]);
}

// Calls place(layer, x, y) with the top-left texel of every block, in the
// order a level stores its blocks: layer by layer, rows of blocks from the top.
template <class Place>
void forEachBlock(int edge, int layers, Place place) {
    int blocks = edge / 4;
    for (int layer = 0; layer < layers; ++layer)
        for (int by = 0; by < blocks; ++by)
            for (int bx = 0; bx < blocks; ++bx) place(layer, bx * 4, by * 4);
}

}

std::vector<unsigned char> decodeBc3Level(std::span<const unsigned char> blocks, int edge, int layers) {
    std::vector<unsigned char> texels(size_t(edge) * size_t(edge) * size_t(layers) * 4);
    const unsigned char* block = blocks.data();
    forEachBlock(edge, layers, [&](int layer, int x0, int y0) {
        std::array<unsigned char, 16> alpha{};
        std::array<std::array<unsigned char, 3>, 16> rgb{};
        decodeChannelBlock(block, truncatedChannel, alpha);
        decodeColorBlock(block + 8, rgb);
        block += blockBytes;
        for (int t = 0; t < 16; ++t) {
            size_t at = ((size_t(layer) * size_t(edge) + size_t(y0 + t / 4)) * size_t(edge) + size_t(x0 + t % 4)) * 4;
            texels[at] = rgb[size_t(t)][0];
            texels[at + 1] = rgb[size_t(t)][1];
            texels[at + 2] = rgb[size_t(t)][2];
            texels[at + 3] = alpha[size_t(t)];
        }
    });
    return texels;
}

std::vector<unsigned char> decodeBc5Level(std::span<const unsigned char> blocks, int edge, int layers) {
    std::vector<unsigned char> texels(size_t(edge) * size_t(edge) * size_t(layers) * 2);
    const unsigned char* block = blocks.data();
    forEachBlock(edge, layers, [&](int layer, int x0, int y0) {
        std::array<unsigned char, 16> red{}, green{};
        decodeChannelBlock(block, roundedChannel, red);
        decodeChannelBlock(block + 8, roundedChannel, green);
        block += blockBytes;
        for (int t = 0; t < 16; ++t) {
            size_t at = ((size_t(layer) * size_t(edge) + size_t(y0 + t / 4)) * size_t(edge) + size_t(x0 + t % 4)) * 2;
            texels[at] = red[size_t(t)];
            texels[at + 1] = green[size_t(t)];
        }
    });
    return texels;
}

}
