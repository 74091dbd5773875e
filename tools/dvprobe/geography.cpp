// Sub-commands about the island: relief, ground, water and the two maps.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/geography.h"
#include "core/ground.h"
#include "core/terrain.h"
#include "dvprobe.h"
#include "water/water.h"

namespace {

bool parseFloats(int argc, char** argv, int count, float* out) {
    if (argc != count) return false;
    for (int i = 0; i < count; ++i) {
        char* end = nullptr;
        out[i] = std::strtof(argv[i], &end);
        if (end == argv[i] || *end != '\0') return false;
    }
    return true;
}

int usage(const char* text) {
    std::fprintf(stderr, "usage: dvprobe %s\n", text);
    return 2;
}

int terrain(int argc, char** argv) {
    float v[2];
    if (!parseFloats(argc, argv, 2, v)) return usage("terrain X Z");
    std::printf("%.3f\n", double(dv::terrainHeight(v[0], v[1])));
    return 0;
}

int ground(int argc, char** argv) {
    float v[3];
    if (!parseFloats(argc, argv, 3, v)) return usage("ground X Y Z");
    std::printf("%.3f\n", double(dv::groundHeight({v[0], v[1], v[2]})));
    return 0;
}

int water(int argc, char** argv) {
    float v[2];
    if (!parseFloats(argc, argv, 2, v)) return usage("water X Z");
    dv::WaterSample s = dv::waterAt({v[0], 0.0f, v[1]}, 0.0f);
    std::printf("%d\n%.3f\n", int(s.valid), double(s.height));
    return 0;
}

// North (+z) at the top, east (+x) to the right: '#' land, '+' coast, '.' sea.
int landmap(int argc, char**) {
    if (argc != 0) return usage("landmap");
    for (int j = dv::landGridSize - 1; j >= 0; --j) {
        std::string line;
        for (int i = 0; i < dv::landGridSize; ++i) {
            dv::LandClass c = dv::landCellOf(i, j);
            line += c == dv::LandClass::Land ? '#' : (c == dv::LandClass::Coast ? '+' : '.');
        }
        std::printf("%s\n", line.c_str());
    }
    return 0;
}

struct Rgb {
    float r, g, b;
};

Rgb mixRgb(Rgb a, Rgb b, float t) { return {dv::mix(a.r, b.r, t), dv::mix(a.g, b.g, t), dv::mix(a.b, b.b, t)}; }

// Water depths in blues (shallow light, deep dark), the flat city in greys
// (streets darker than blocks), relief from green over brown to white.
Rgb heightColour(float h) {
    if (h < 0) return mixRgb({125, 205, 235}, {10, 30, 95}, std::sqrt(dv::clamp(-h / 28.0f, 0.0f, 1.0f)));
    if (h < 0.15f) return mixRgb({105, 105, 105}, {175, 175, 170}, h / 0.14f);
    float t = dv::clamp(h / 30.0f, 0.0f, 1.0f);
    if (t < 0.5f) return mixRgb({70, 150, 60}, {145, 110, 60}, t * 2.0f);
    return mixRgb({145, 110, 60}, {245, 245, 245}, t * 2.0f - 1.0f);
}

// Ground height seen from 50 m up (so that bridge decks show), north at the
// top, one pixel every 4 m over the whole map.
int heightmap(int argc, char** argv) {
    if (argc != 1) return usage("heightmap FILE");
    constexpr float extent = 2232.0f;
    constexpr float step = 4.0f;
    constexpr int size = int(2.0f * extent / step);
    std::vector<std::uint8_t> rgb(size_t(size) * size * 3);
    for (int row = 0; row < size; ++row) {
        float z = extent - step * (float(row) + 0.5f);
        for (int col = 0; col < size; ++col) {
            float x = -extent + step * (float(col) + 0.5f);
            Rgb c = heightColour(dv::groundHeight({x, 50.0f, z}));
            std::uint8_t* px = &rgb[(size_t(row) * size + size_t(col)) * 3];
            px[0] = std::uint8_t(c.r);
            px[1] = std::uint8_t(c.g);
            px[2] = std::uint8_t(c.b);
        }
    }
    if (!writeProbePng(argv[0], size, size, rgb)) return 1;
    std::printf("%d\n%d\n", size, size);
    return 0;
}

ProbeRegistration terrainReg("terrain", terrain);
ProbeRegistration groundReg("ground", ground);
ProbeRegistration waterReg("water", water);
ProbeRegistration landmapReg("landmap", landmap);
ProbeRegistration heightmapReg("heightmap", heightmap);

}
