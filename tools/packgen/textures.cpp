// Procedural, tileable material layers: asphalt, paving, concrete, grass and
// sand. Colour is the layer's mean linear colour times a detail factor whose
// average is 1, stored with a 2.2 gamma as the shaders expect; alpha is
// roughness; the normal map comes from each layer's height field.
#include <algorithm>
#include <cmath>

#include "packgen.h"

namespace dv::packgen {

namespace {

// S is the width of level 0 and the period at which every pattern below tiles.
constexpr int S = materialSize;

std::uint32_t hash2(int x, int y, std::uint32_t seed) {
    std::uint32_t h = std::uint32_t(x) * 0x8da6b343U ^ std::uint32_t(y) * 0xd8163841U ^ seed * 0xcb1ab31fU;
    h ^= h >> 15;
    h *= 0x2c1b3c6dU;
    h ^= h >> 12;
    h *= 0x297a2d39U;
    h ^= h >> 15;
    return h;
}

// Keeps the low 24 bits, which a float holds exactly, giving a value from 0 to 1 inclusive.
float unit(std::uint32_t h) { return float(h & 0xffffffU) / float(0xffffff); }

// Value noise on a lattice of the given period in texels, wrapping at S.
float valueNoise(int x, int y, int period, std::uint32_t seed) {
    // period must divide S so the lattice of `cells` points wraps exactly; the callers use powers
    // of two from 4 to 128.
    int cells = S / period;
    float fx = float(x) / float(period), fy = float(y) / float(period);
    int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    float tx = fx - float(x0), ty = fy - float(y0);
    // Smoothstep fade so the noise has no creases at cell edges: period 32 and x = 40 give fx
    // 1.25, x0 1 and tx 0.25, faded to 0.15625.
    tx = tx * tx * (3.0f - 2.0f * tx);
    ty = ty * ty * (3.0f - 2.0f * ty);
    // The double modulo maps negative and out-of-range lattice indices into 0..cells-1, so the
    // last cell blends back into the first.
    auto at = [&](int i, int j) { return unit(hash2((i % cells + cells) % cells, (j % cells + cells) % cells, seed)); };
    float a = mix(at(x0, y0), at(x0 + 1, y0), tx);
    float b = mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx);
    return mix(a, b, ty);
}

// Octaves from the coarsest period down to 4 texels, each half as strong.
float fbm(int x, int y, int coarsest, std::uint32_t seed) {
    float sum = 0.0f, weight = 0.5f, total = 0.0f;
    for (int period = coarsest; period >= 4; period /= 2) {
        // Adding the period to the seed gives each octave its own lattice values.
        sum += weight * valueNoise(x, y, period, seed + std::uint32_t(period));
        total += weight;
        weight *= 0.5f;
    }
    // Dividing by the summed weights keeps the result within 0..1; with coarsest 32 the weights
    // 0.5, 0.25, 0.125 and 0.0625 total 0.9375.
    return sum / total;
}

struct Texel {
    Vec3 detail;
    float roughness;
    float height;
};

Texel asphalt(int x, int y) {
    float grain = fbm(x, y, 32, 11);
    float speck = unit(hash2(x, y, 12));
    // About 7 % of texels become light stones and 5 % dark ones; light stones also rise in the
    // height field.
    float stone = speck > 0.93f ? 1.6f : (speck < 0.05f ? 0.55f : 1.0f);
    float d = (0.75f + 0.5f * grain) * stone;
    return {{d, d, d * 1.02f}, 0.62f + 0.3f * (1.0f - grain), 0.6f * grain + 0.4f * (stone > 1.0f ? 1.0f : 0.0f)};
}

Texel paving(int x, int y) {
    // Running bond of 64 x 32 texel bricks with 3 texel joints.
    int row = y / 32;
    // Odd rows are shifted by half a brick.
    int shifted = x + (row & 1) * 32;
    // The index wraps at S/64 = 8, so a shifted x past S lands on brick 0, the brick that begins
    // the row, keeping tones continuous across the tile edge.
    int brick = (shifted / 64) % (S / 64);
    int bx = shifted % 64, by = y % 32;
    // Example: x = 10, y = 40 gives row 1, shifted 42, bx 42 and by 8, so it is not a joint.
    bool joint = bx < 3 || by < 3;
    float tone = 0.8f + 0.4f * unit(hash2(brick, row, 21));
    float grain = fbm(x, y, 64, 22);
    // Joints have height 0, below every brick's 0.7 or more, so the normal map shows them
    // recessed.
    if (joint)
        return {{0.55f, 0.55f, 0.6f}, 0.95f, 0.0f};
    float d = tone * (0.85f + 0.3f * grain);
    return {{d, d * 0.97f, d * 0.94f}, 0.55f + 0.25f * grain, 0.7f + 0.3f * grain};
}

Texel concrete(int x, int y) {
    float broad = fbm(x, y, 128, 31);
    // About 1.5 % of texels are dark pores, which also sit 0.2 lower.
    float pore = unit(hash2(x, y, 32)) > 0.985f ? 0.6f : 1.0f;
    float d = (0.86f + 0.28f * broad) * pore;
    return {{d, d, d}, 0.7f + 0.2f * broad, 0.5f * broad + (pore < 1.0f ? 0.0f : 0.2f)};
}

Texel grass(int x, int y) {
    float clumps = fbm(x, y, 128, 41);
    float blades = valueNoise(x, y, 4, 42) * 0.6f + unit(hash2(x, y, 43)) * 0.4f;
    float d = 0.55f + 0.5f * clumps + 0.45f * blades;
    return {{d * (0.9f + 0.2f * clumps), d, d * (1.1f - 0.3f * clumps)}, 0.86f + 0.1f * blades, blades};
}

Texel sand(int x, int y) {
    // Wind ripples: a whole number of waves across the layer so it tiles.
    float ripple = 0.5f + 0.5f * std::sin(twoPi * (float(x) * 12.0f + float(y) * 4.0f) / float(S) +
                                          3.0f * fbm(x, y, 128, 51));
    float grain = unit(hash2(x, y, 52));
    float d = 0.85f + 0.15f * ripple + 0.15f * (grain - 0.5f);
    return {{d, d, d * 0.97f}, 0.8f + 0.15f * grain, 0.7f * ripple + 0.3f * grain};
}

using LayerFn = Texel (*)(int, int);
constexpr LayerFn layerFns[materialLayerCount] = {asphalt, paving, concrete, grass, sand};
// Scales height slopes into the normal map; larger values give stronger bumps.
constexpr float bumpStrength[materialLayerCount] = {3.0f, 5.0f, 2.0f, 4.0f, 3.0f};

// A level in floats: linear rgb, roughness, normal x and y.
struct FloatLevel {
    int size = 0;
    std::vector<float> data;
    // Six floats per texel, rows from the top.
    float* at(int x, int y) { return &data[std::size_t(y * size + x) * 6]; }
};

FloatLevel baseLevel(int layer) {
    std::vector<Texel> texels(std::size_t(S) * S);
    Vec3 sum;
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            texels[std::size_t(y) * S + x] = layerFns[layer](x, y);
            sum += texels[std::size_t(y) * S + x].detail;
        }
    // Scale the detail to average exactly 1 so that the layer's mean holds.
    float n = float(S) * float(S);
    // Per-channel factor that makes the detail average exactly 1: if red detail sums to 0.9 n,
    // norm.x is 1/0.9.
    Vec3 norm{n / sum.x, n / sum.y, n / sum.z};
    Vec3 mean = materialMeans[layer];
    FloatLevel level{S, std::vector<float>(std::size_t(S) * S * 6)};
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            const Texel& t = texels[std::size_t(y) * S + x];
            // Height lookups wrap, so central differences at an edge use the opposite edge and the
            // normal map tiles.
            auto h = [&](int i, int j) { return texels[std::size_t((j + S) % S) * S + std::size_t((i + S) % S)].height; };
            float nx = -(h(x + 1, y) - h(x - 1, y)) * bumpStrength[layer];
            float ny = -(h(x, y + 1) - h(x, y - 1)) * bumpStrength[layer];
            // The normal is (nx, ny, 1) normalised; only x and y are kept, since z follows from
            // unit length.
            float inv = 1.0f / std::sqrt(nx * nx + ny * ny + 1.0f);
            Vec3 lin = mean * t.detail * norm;
            float* p = level.at(x, y);
            p[0] = lin.x;
            p[1] = lin.y;
            p[2] = lin.z;
            p[3] = t.roughness;
            p[4] = nx * inv;
            p[5] = ny * inv;
        }
    return level;
}

// A 2 x 2 box filter, so size must be even; averaged normals are kept as they are, not
// renormalised.
FloatLevel halve(FloatLevel& src) {
    FloatLevel dst{src.size / 2, std::vector<float>(std::size_t(src.size / 2) * (src.size / 2) * 6)};
    for (int y = 0; y < dst.size; ++y)
        for (int x = 0; x < dst.size; ++x)
            for (int c = 0; c < 6; ++c)
                dst.at(x, y)[c] = 0.25f * (src.at(2 * x, 2 * y)[c] + src.at(2 * x + 1, 2 * y)[c] +
                                           src.at(2 * x, 2 * y + 1)[c] + src.at(2 * x + 1, 2 * y + 1)[c]);
    return dst;
}

// Clamps to 0..1 and rounds to nearest, so 0.5 becomes 128.
std::uint8_t toByte(float v) { return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

MaterialImage quantize(FloatLevel& level) {
    MaterialImage image;
    image.size = level.size;
    std::size_t n = std::size_t(level.size) * level.size;
    image.color.resize(n * 4);
    image.normal.resize(n * 2);
    for (std::size_t i = 0; i < n; ++i) {
        const float* p = &level.data[i * 6];
        for (int c = 0; c < 3; ++c)
            image.color[i * 4 + c] = toByte(std::pow(std::max(p[c], 0.0f), 1.0f / 2.2f));
        image.color[i * 4 + 3] = toByte(p[3]);
        // Normal x and y map from -1..1 to 0..1.
        image.normal[i * 2] = toByte(p[4] * 0.5f + 0.5f);
        image.normal[i * 2 + 1] = toByte(p[5] * 0.5f + 0.5f);
    }
    return image;
}

}

std::vector<MaterialImage> buildMaterialLayer(int layer) {
    std::vector<MaterialImage> chain;
    FloatLevel level = baseLevel(layer);
    for (int m = 0; m < materialLevels; ++m) {
        chain.push_back(quantize(level));
        // Halving only between levels gives seven halvings, 512 down to 4, so the last level is
        // one 4 x 4 block.
        if (m + 1 < materialLevels)
            level = halve(level);
    }
    return chain;
}

}
