// Draws the window icon: a rounded tile with an evening sky over the sea, a
// setting sun and two wave crests. Writes each size as a little-endian 32-bit
// width and height followed by RGBA pixels, the form the window code reads.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

struct Rgba {
    float r, g, b, a;
};

Rgba mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

float clamp01(float x) {
    return std::clamp(x, 0.0f, 1.0f);
}

// Colour at a point of the unit square (y down), before the tile's corners are cut.
Rgba scene(float x, float y) {
    const Rgba skyTop{0.98f, 0.55f, 0.25f, 1}, skyLow{1.0f, 0.84f, 0.45f, 1};
    const Rgba seaTop{0.05f, 0.45f, 0.62f, 1}, seaLow{0.02f, 0.18f, 0.33f, 1};
    const Rgba sun{1.0f, 0.97f, 0.82f, 1}, crest{0.85f, 0.95f, 1.0f, 1};
    const float horizon = 0.58f;
    if (y < horizon) {
        Rgba c = mix(skyTop, skyLow, y / horizon);
        float d = std::hypot(x - 0.5f, y - horizon);
        return mix(c, sun, clamp01((0.24f - d) * 40.0f));
    }
    Rgba c = mix(seaTop, seaLow, (y - horizon) / (1 - horizon));
    for (float line : {0.72f, 0.86f}) {
        float wave = line + 0.03f * std::sin(x * 18.85f);
        c = mix(c, crest, clamp01(1.0f - std::fabs(y - wave) * 45.0f));
    }
    return c;
}

void drawIcon(int size, std::vector<unsigned char>& out) {
    for (uint32_t v : {uint32_t(size), uint32_t(size)})
        for (int i = 0; i < 4; ++i) out.push_back((v >> (8 * i)) & 0xff);
    const float radius = 0.18f;
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            // Four samples per pixel keep the small sizes smooth.
            Rgba sum{0, 0, 0, 0};
            for (int s = 0; s < 4; ++s) {
                float x = (px + 0.25f + 0.5f * (s & 1)) / size;
                float y = (py + 0.25f + 0.5f * (s >> 1)) / size;
                float cx = std::clamp(x, radius, 1 - radius), cy = std::clamp(y, radius, 1 - radius);
                if (std::hypot(x - cx, y - cy) > radius) continue;
                Rgba c = scene(x, y);
                sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, sum.a + 1};
            }
            float a = sum.a / 4;
            float k = sum.a > 0 ? 1 / sum.a : 0;
            for (float c : {sum.r * k, sum.g * k, sum.b * k, a})
                out.push_back(static_cast<unsigned char>(std::lround(clamp01(c) * 255)));
        }
    }
}

}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: icongen OUTPUT\n");
        return 2;
    }
    std::vector<unsigned char> data;
    for (int size : {16, 32, 48, 64}) drawIcon(size, data);
    FILE* f = std::fopen(argv[1], "wb");
    if (!f) return 1;
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    ok = std::fclose(f) == 0 && ok;
    return ok ? 0 : 1;
}
