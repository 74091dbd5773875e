// The two textures generated in code: a 128 x 128 noise texture (unit 3) and
// a 256 x 256 array of five surface-detail layers (unit 4). Every lattice
// wraps, so both tile seamlessly; every run produces the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "render/renderer.h"

namespace dv {

namespace {

// The 32-bit primes of xxHash.
constexpr uint32_t prime2 = 0x85EBCA77u, prime3 = 0xC2B2AE3Du, prime4 = 0x27D4EB2Fu, prime5 = 0x165667B1u;
constexpr int noiseSize = 128;
constexpr int surfaceSize = 256;
constexpr int surfaceLayers = 5;

float smooth(float t) { return t * t * (3.0f - 2.0f * t); }
// toByte truncates, so 0.5 gives 127 and only 1.0 gives 255; toByteRounded gives 128 for 0.5.
uint8_t toByte(float v) { return uint8_t(int(clamp(v, 0.0f, 1.0f) * 255.0f)); }
uint8_t toByteRounded(float v) { return uint8_t(std::lround(clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Mixes n with a shift, xor and multiply, keeps 24 bits of the product and divides by 16777215, so
// the result lies in 0..1 inclusive.
float noiseHash(uint32_t n) { return float((((n >> 13) ^ n) * 0x4BF19F61u) >> 8) / 16777215.0f; }

// Value noise on square cells of cell texels; x and y must be 0..127 and cell must divide 128.
// Indices wrap modulo the cell count, so with cell 16 texel x = 127 lies in cell 7 and blends
// towards column 0, which makes the texture tile.
float latticeNoise(int x, int y, int cell) {
    int size = noiseSize / cell;
    int X = x / cell, Y = y / cell;
    float fx = smooth(float(x % cell) / float(cell)), fy = smooth(float(y % cell) / float(cell));
    auto at = [&](int i, int j) {
        uint32_t u = uint32_t(((X + i) % size)), v = uint32_t(((Y + j) % size));
        return noiseHash(u * prime2 + v * prime3 + prime5);
    };
    return mix(mix(at(0, 0), at(1, 0), fx), mix(at(0, 1), at(1, 1), fx), fy);
}

// Value noise of a surface layer on a lattice of `across` x `down` cells over
// the whole texture.
struct SurfaceNoise {
    uint32_t seed;
    int across, down;

    float lattice(int X, int Y) const {
        // The double modulo maps any index into 0..across - 1, so the neighbour X + 1 = across of
        // the last cell reads column 0.
        uint32_t h = uint32_t((X % across + across) % across) * prime2 + uint32_t((Y % down + down) % down) * prime3 +
                     seed;
        h = (h ^ (h >> 13)) * 0x4BF19F61u;
        // h >> 8 keeps 24 bits and h >> 24 only 8, so the xor stays below 2^24 and the result lies
        // in 0..1.
        return float((h >> 8) ^ (h >> 24)) / 16777215.0f;
    }
    float at(int x, int y) const {
        // Texel to lattice units: with 72 cells across, x = 128 gives u = 36.
        float u = float(x) * float(across) / float(surfaceSize);
        float v = float(y) * float(down) / float(surfaceSize);
        int X = int(std::floor(u)), Y = int(std::floor(v));
        float fx = smooth(u - float(X)), fy = smooth(v - float(Y));
        return mix(mix(lattice(X, Y), lattice(X + 1, Y), fx), mix(lattice(X, Y + 1), lattice(X + 1, Y + 1), fx), fy);
    }
};

struct SurfaceFields {
    float detail, height, accent;
};

SurfaceFields surfaceFields(int layer, int x, int y) {
    // Each layer seeds from (layer + 1) times a prime and each octave adds its own offset, so the
    // noises differ. Cell counts are whole numbers over the texture, even stretched ones such as
    // 56 x 4, so every layer tiles.
    uint32_t base = uint32_t(layer + 1) * prime4;
    auto octave = [&](uint32_t offset, int across, int down) {
        return SurfaceNoise{base + offset, across, down}.at(x, y);
    };
    float n64 = octave(0x1000u, 64, 64), n32 = octave(0x2000u, 32, 32), n8 = octave(0x3000u, 8, 8);
    float u = float(x) / float(surfaceSize), v = float(y) / float(surfaceSize);
    auto clampedSmooth = [](float t) { return smooth(clamp(t, 0.0f, 1.0f)); };
    switch (layer) {
    case 0: {
        float g = octave(0x4000u, 72, 36);
        float b = 0.61f * g + 0.39f * n32;
        return {0.55f * b + 0.45f * n8, b, clampedSmooth((n8 - 0.28f) / 0.37f)};
    }
    case 1: {
        // Strata across the stone.
        float s = clampedSmooth((std::fabs(std::sin(twoPi * (2.0f * v + 3.0f * u + 0.49f * n8 + 0.16f * n32))) - 0.03f) * 4.0f);
        float b = 0.38f * n32 + 0.24f * n64 + 0.38f * s;
        return {0.34f * b + 0.48f * n8 + 0.18f * n64, b, 1.0f - s};
    }
    case 2: {
        // Long fibres of bark.
        float r = octave(0x5000u, 56, 4), f = octave(0x6000u, 64, 13);
        float b = 0.26f * f + 0.64f * r + 0.1f * n64;
        return {0.6f * b + 0.4f * n8, b, clampedSmooth((1.0f - r - 0.34f) / 0.38f)};
    }
    case 3: {
        float vv = octave(0x7000u, 24, 19);
        return {0.54f * vv + 0.29f * n64 + 0.17f * n8, 0.66f * vv + 0.34f * n64, clampedSmooth((vv - 0.31f) / 0.44f)};
    }
    default: {
        // Ripples of sand.
        float w = 0.5f + 0.5f * std::sin(twoPi * (2.0f * u + 14.0f * v + 0.34f * n8));
        return {0.45f * n64 + 0.21f * n32 + 0.2f * n8 + 0.14f * w, 0.26f * n32 + 0.55f * n64 + 0.19f * w,
                clampedSmooth((n32 - 0.52f) / 0.31f)};
    }
    }
}

// Uploads level 0 and has the GL generate the rest; levels must fit the size, 8 for 128 texels and
// 9 for 256, down to 1 x 1.
GLuint uploadMipmapped(GLenum target, int size, int layers, int levels, const uint8_t* texels) {
    GLuint texture = 0;
    gl.CreateTextures(target, 1, &texture);
    if (target == GL_TEXTURE_2D) {
        gl.TextureStorage2D(texture, levels, GL_RGBA8, size, size);
        gl.TextureSubImage2D(texture, 0, 0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    } else {
        gl.TextureStorage3D(texture, levels, GL_RGBA8, size, size, layers);
        gl.TextureSubImage3D(texture, 0, 0, 0, 0, size, size, layers, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    }
    gl.GenerateTextureMipmap(texture);
    // Mipmaps are made by drawing into each level. A software rasteriser may
    // go on treating a texture it once drew into as a render target, and then
    // waits for every queued draw whenever a pass binds it. The finished
    // levels are copied into a texture that was never drawn into.
    GLuint copy = 0;
    gl.CreateTextures(target, 1, &copy);
    if (target == GL_TEXTURE_2D)
        gl.TextureStorage2D(copy, levels, GL_RGBA8, size, size);
    else
        gl.TextureStorage3D(copy, levels, GL_RGBA8, size, size, layers);
    for (int level = 0; level < levels; ++level) {
        int edge = std::max(1, size >> level);
        // A 2D texture passes layers 1, which serves as its depth.
        gl.CopyImageSubData(texture, target, level, 0, 0, 0, copy, target, level, 0, 0, 0, edge, edge, layers);
    }
    gl.DeleteTextures(1, &texture);
    texture = copy;
    // Filters and wrapping are set on the copy, the only texture kept.
    gl.TextureParameteri(texture, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl.TextureParameteri(texture, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TextureParameteri(texture, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl.TextureParameteri(texture, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return texture;
}

}

// Red is a hash per texel, green noise on 4-texel cells, blue a blend of 16- and 8-texel cells,
// alpha 2-texel noise thresholded: 0 up to 0.56, 1 from 0.91.
std::vector<uint8_t> noiseTexels() {
    std::vector<uint8_t> texels(size_t(noiseSize) * noiseSize * 4);
    for (int y = 0; y < noiseSize; ++y) {
        for (int x = 0; x < noiseSize; ++x) {
            uint8_t* t = &texels[(size_t(y) * noiseSize + x) * 4];
            t[0] = toByte(noiseHash(uint32_t(x) * prime2 + uint32_t(y) * prime3 + 0x8532D4DFu));
            t[1] = toByte(latticeNoise(x, y, 4));
            t[2] = toByte(0.55f * latticeNoise(x, y, 16) + 0.45f * latticeNoise(x, y, 8));
            t[3] = toByte(smooth(clamp((latticeNoise(x, y, 2) - 0.56f) / 0.35f, 0.0f, 1.0f)));
        }
    }
    return texels;
}

std::vector<uint8_t> surfaceLayerTexels(int layer) {
    constexpr int n = surfaceSize;
    // All fields come first, since each texel's green and blue read its neighbours' heights.
    std::vector<SurfaceFields> fields(size_t(n) * n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) fields[size_t(y) * n + x] = surfaceFields(layer, x, y);
    // Wraps -1 to 255 and 256 to 0, matching the tiling lattice.
    auto height = [&](int x, int y) { return fields[size_t((y + n) % n) * n + size_t((x + n) % n)].height; };
    std::vector<uint8_t> texels(size_t(n) * n * 4);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const SurfaceFields& f = fields[size_t(y) * n + x];
            uint8_t* t = &texels[(size_t(y) * n + x) * 4];
            t[0] = toByteRounded(f.detail);
            // Central difference of height, scaled by 0.92 and offset by 0.5, so a flat spot
            // stores 128.
            t[1] = toByteRounded((height(x + 1, y) - height(x - 1, y)) * 0.92f + 0.5f);
            t[2] = toByteRounded((height(x, y + 1) - height(x, y - 1)) * 0.92f + 0.5f);
            t[3] = toByteRounded(f.accent);
        }
    }
    return texels;
}

GLuint makeNoiseTexture() {
    std::vector<uint8_t> texels = noiseTexels();
    return uploadMipmapped(GL_TEXTURE_2D, noiseSize, 1, 8, texels.data());
}

GLuint makeSurfaceArray() {
    std::vector<uint8_t> texels;
    // Layers go one after another, the order TextureSubImage3D reads them.
    texels.reserve(size_t(surfaceSize) * surfaceSize * 4 * surfaceLayers);
    for (int layer = 0; layer < surfaceLayers; ++layer) {
        std::vector<uint8_t> one = surfaceLayerTexels(layer);
        texels.insert(texels.end(), one.begin(), one.end());
    }
    return uploadMipmapped(GL_TEXTURE_2D_ARRAY, surfaceSize, surfaceLayers, 9, texels.data());
}

}
