// Simple block compressors for the material pack: BC3 (colour block plus an
// alpha block) and BC5 (two single-channel blocks). Endpoints come from the
// principal axis of a block's colours and from a channel's range; every texel
// takes its nearest palette entry. Deterministic integer and float arithmetic.
#include <algorithm>
#include <cmath>

#include "packgen.h"

namespace dv::packgen {

namespace {

// One channel in the eight-value mode: a0 > a1, six values between.
void encodeChannelBlock(const std::uint8_t values[16], std::vector<std::uint8_t>& out) {
    // The endpoints are the block's maximum and minimum, written hi then lo. When all 16 values
    // are equal, hi == lo and every index stays 0, which decodes to that value.
    int hi = *std::max_element(values, values + 16);
    int lo = *std::min_element(values, values + 16);
    out.push_back(std::uint8_t(hi));
    out.push_back(std::uint8_t(lo));
    std::uint64_t bits = 0;
    if (hi > lo) {
        int palette[8] = {hi, lo};
        for (int i = 1; i <= 6; ++i)
            palette[i + 1] = ((7 - i) * hi + i * lo + 3) / 7;
        for (int t = 0; t < 16; ++t) {
            int best = 0, bestError = 1 << 30;
            for (int k = 0; k < 8; ++k) {
                int e = std::abs(palette[k] - values[t]);
                // The strict comparison keeps the lowest index on ties.
                if (e < bestError) {
                    bestError = e;
                    best = k;
                }
            }
            // Each texel's 3-bit index goes at bit 3t, with texel 0 lowest. The 16 texels fill 48
            // bits, written as six little-endian bytes.
            bits |= std::uint64_t(best) << (3 * t);
        }
    }
    for (int b = 0; b < 6; ++b)
        out.push_back(std::uint8_t(bits >> (8 * b)));
}

int to565(const float c[3]) {
    // Rounds each channel to 5 or 6 bits and packs red high, green middle, blue low. E.g.
    // (255,128,0) gives r 31, g lround(31.6) = 32, b 0, so the result is 63488 + 1024 = 64512.
    int r = int(std::lround(std::clamp(c[0], 0.0f, 255.0f) * 31.0f / 255.0f));
    int g = int(std::lround(std::clamp(c[1], 0.0f, 255.0f) * 63.0f / 255.0f));
    int b = int(std::lround(std::clamp(c[2], 0.0f, 255.0f) * 31.0f / 255.0f));
    return (r << 11) | (g << 5) | b;
}

void from565(int v, int rgb[3]) {
    int r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
    // Expands to 8 bits by repeating the top bits in the low bits, so 31 maps to 255 and 0 to 0.
    // The palette is built from these decoded values, not from the float endpoints.
    rgb[0] = (r << 3) | (r >> 2);
    rgb[1] = (g << 2) | (g >> 4);
    rgb[2] = (b << 3) | (b >> 2);
}

// The colour block in four-colour mode (first endpoint above the second).
void encodeColorBlock(const std::uint8_t rgb[16][3], std::vector<std::uint8_t>& out) {
    float mean[3] = {};
    for (int t = 0; t < 16; ++t)
        for (int c = 0; c < 3; ++c)
            mean[c] += float(rgb[t][c]) / 16.0f;
    // This is the upper triangle of the symmetric 3x3 covariance matrix, in the order rr, rg, rb,
    // gg, gb, bb.
    float cov[6] = {};
    for (int t = 0; t < 16; ++t) {
        float d[3] = {rgb[t][0] - mean[0], rgb[t][1] - mean[1], rgb[t][2] - mean[2]};
        cov[0] += d[0] * d[0];
        cov[1] += d[0] * d[1];
        cov[2] += d[0] * d[2];
        cov[3] += d[1] * d[1];
        cov[4] += d[1] * d[2];
        cov[5] += d[2] * d[2];
    }
    // Power iteration multiplies by the covariance eight times, starting from the grey diagonal,
    // which pulls the axis toward the principal one. A flat block gives a zero product, so the
    // loop stops and the last axis is kept.
    float axis[3] = {0.577f, 0.577f, 0.577f};
    for (int it = 0; it < 8; ++it) {
        float v[3] = {cov[0] * axis[0] + cov[1] * axis[1] + cov[2] * axis[2],
                      cov[1] * axis[0] + cov[3] * axis[1] + cov[4] * axis[2],
                      cov[2] * axis[0] + cov[4] * axis[1] + cov[5] * axis[2]};
        float len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        if (len < 1e-6f)
            break;
        for (int c = 0; c < 3; ++c)
            axis[c] = v[c] / len;
    }
    // Projecting each colour onto the axis gives the block's extent along it. The endpoints are
    // the mean moved to the two extremes.
    float lo = 1e9f, hi = -1e9f;
    for (int t = 0; t < 16; ++t) {
        float p = 0.0f;
        for (int c = 0; c < 3; ++c)
            p += (rgb[t][c] - mean[c]) * axis[c];
        lo = std::min(lo, p);
        hi = std::max(hi, p);
    }
    float e0[3], e1[3];
    for (int c = 0; c < 3; ++c) {
        e0[c] = mean[c] + axis[c] * hi;
        e1[c] = mean[c] + axis[c] * lo;
    }
    int c0 = to565(e0), c1 = to565(e1);
    // Putting c0 above c1 selects four-colour mode. Swapping is enough because the indices are
    // chosen afterwards against the swapped palette.
    if (c0 < c1)
        std::swap(c0, c1);
    std::uint32_t bits = 0;
    // When both endpoints quantise to the same 565 value, every index stays 0 and the block
    // decodes to that one colour.
    if (c0 != c1) {
        int p[4][3];
        from565(c0, p[0]);
        from565(c1, p[1]);
        for (int c = 0; c < 3; ++c) {
            // These are the colours one and two thirds of the way from c0 to c1, truncated by
            // integer division.
            p[2][c] = (2 * p[0][c] + p[1][c]) / 3;
            p[3][c] = (p[0][c] + 2 * p[1][c]) / 3;
        }
        for (int t = 0; t < 16; ++t) {
            int best = 0, bestError = 1 << 30;
            for (int k = 0; k < 4; ++k) {
                int e = 0;
                for (int c = 0; c < 3; ++c)
                    e += (p[k][c] - rgb[t][c]) * (p[k][c] - rgb[t][c]);
                if (e < bestError) {
                    bestError = e;
                    best = k;
                }
            }
            // Indices take 2 bits each, texel 0 lowest. They follow the two little-endian
            // endpoints as four little-endian bytes.
            bits |= std::uint32_t(best) << (2 * t);
        }
    }
    out.push_back(std::uint8_t(c0));
    out.push_back(std::uint8_t(c0 >> 8));
    out.push_back(std::uint8_t(c1));
    out.push_back(std::uint8_t(c1 >> 8));
    for (int b = 0; b < 4; ++b)
        out.push_back(std::uint8_t(bits >> (8 * b)));
}

}

void encodeBc3(const MaterialImage& image, std::vector<std::uint8_t>& out) {
    // The image is treated as size by size with 4x4 blocks in row-major order, e.g. size 256 gives
    // 64 by 64 blocks.
    int blocks = image.size / 4;
    for (int by = 0; by < blocks; ++by)
        for (int bx = 0; bx < blocks; ++bx) {
            std::uint8_t rgb[16][3], alpha[16];
            for (int t = 0; t < 16; ++t) {
                // Texel t is at row t/4, column t%4 of its block, 4 bytes per pixel. E.g. block bx
                // 1, by 0, t 5 in a size-8 image reads byte (1*8+5)*4 = 52.
                std::size_t i = std::size_t((by * 4 + t / 4) * image.size + bx * 4 + t % 4) * 4;
                for (int c = 0; c < 3; ++c)
                    rgb[t][c] = image.color[i + c];
                alpha[t] = image.color[i + 3];
            }
            // Each BC3 block is 16 bytes: the 8-byte alpha block, then the 8-byte colour block.
            encodeChannelBlock(alpha, out);
            encodeColorBlock(rgb, out);
        }
}

void encodeBc5(const MaterialImage& image, std::vector<std::uint8_t>& out) {
    int blocks = image.size / 4;
    for (int by = 0; by < blocks; ++by)
        for (int bx = 0; bx < blocks; ++bx) {
            std::uint8_t red[16], green[16];
            for (int t = 0; t < 16; ++t) {
                // The normal data holds 2 bytes per pixel. Red and green each become their own
                // 8-byte channel block, red first.
                std::size_t i = std::size_t((by * 4 + t / 4) * image.size + bx * 4 + t % 4) * 2;
                red[t] = image.normal[i];
                green[t] = image.normal[i + 1];
            }
            encodeChannelBlock(red, out);
            encodeChannelBlock(green, out);
        }
}

}
