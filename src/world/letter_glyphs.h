#pragma once
// The word PELIMAR in 5 x 7 block letters, shared by the glowing sign on the
// airport terminal and the giant letters on the beach. A row holds its five
// columns in its low bits, 16 the left-most column and 1 the right-most.
#include <array>
#include <cstddef>
#include <cstdint>

namespace dv {

constexpr int glyphColumns = 5;
constexpr int glyphRows = 7;

using Glyph = std::array<uint8_t, glyphRows>; // Row 0 at the top

inline constexpr std::array<Glyph, 7> pelimarGlyphs{{
    {0b11110, 0b10001, 0b10001, 0b11110, 0b10000, 0b10000, 0b10000}, // P
    {0b11111, 0b10000, 0b10000, 0b11110, 0b10000, 0b10000, 0b11111}, // E
    {0b10000, 0b10000, 0b10000, 0b10000, 0b10000, 0b10000, 0b11111}, // L
    {0b01110, 0b00100, 0b00100, 0b00100, 0b00100, 0b00100, 0b01110}, // I
    {0b10001, 0b11011, 0b10101, 0b10101, 0b10001, 0b10001, 0b10001}, // M
    {0b01110, 0b10001, 0b10001, 0b11111, 0b10001, 0b10001, 0b10001}, // A
    {0b11110, 0b10001, 0b10001, 0b11110, 0b10100, 0b10010, 0b10001}, // R
}};

// Column c (0 left .. 4 right) of a glyph row is set.
constexpr bool glyphColumnSet(uint8_t row, int c) { return (row >> (glyphColumns - 1 - c)) & 1u; }

// The maximal runs of set columns of one row, left to right: run k covers
// columns first[k] .. end[k] - 1. Five columns hold at most three runs.
struct GlyphRowRuns {
    int count = 0;
    std::array<int, 3> first{};
    std::array<int, 3> end{};
};

constexpr GlyphRowRuns glyphRowRuns(uint8_t row) {
    GlyphRowRuns runs;
    for (int c = 0; c < glyphColumns;) {
        if (!glyphColumnSet(row, c)) {
            ++c;
            continue;
        }
        int a = c;
        while (c < glyphColumns && glyphColumnSet(row, c)) ++c;
        runs.first[std::size_t(runs.count)] = a;
        runs.end[std::size_t(runs.count)] = c;
        ++runs.count;
    }
    return runs;
}

}
