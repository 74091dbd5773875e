#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

namespace dvtest {

// A binary P6 picture read back from a capture, top row first.
struct Ppm {
    int width = 0, height = 0;
    std::string pixels;

    struct Rgb {
        int r = 0, g = 0, b = 0;
        float luma() const { return 0.2126f * float(r) + 0.7152f * float(g) + 0.0722f * float(b); }
        int spread() const;  // Largest minus smallest channel
    };
    Rgb at(int x, int y) const;
};

// The picture in the file; width 0 when it is not a P6 picture with a
// maximum of 255 and exactly its pixels.
Ppm readPpm(const std::filesystem::path& path);

}
