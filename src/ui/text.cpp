#include "ui/text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "ui/ui_batch.h"

namespace dv {

namespace {

using Glyph = std::array<uint8_t, 5>;

constexpr Glyph letterGlyphs[26] = {
    {0x7E, 0x11, 0x11, 0x11, 0x7E}, // A
    {0x7F, 0x49, 0x49, 0x49, 0x36}, // B
    {0x3E, 0x41, 0x41, 0x41, 0x22}, // C
    {0x7F, 0x41, 0x41, 0x22, 0x1C}, // D
    {0x7F, 0x49, 0x49, 0x49, 0x41}, // E
    {0x7F, 0x09, 0x09, 0x09, 0x01}, // F
    {0x3E, 0x41, 0x49, 0x49, 0x7A}, // G
    {0x7F, 0x08, 0x08, 0x08, 0x7F}, // H
    {0x41, 0x41, 0x7F, 0x41, 0x41}, // I
    {0x20, 0x40, 0x41, 0x3F, 0x01}, // J
    {0x7F, 0x08, 0x14, 0x22, 0x41}, // K
    {0x7F, 0x40, 0x40, 0x40, 0x40}, // L
    {0x7F, 0x02, 0x0C, 0x02, 0x7F}, // M
    {0x7F, 0x04, 0x08, 0x10, 0x7F}, // N
    {0x3E, 0x41, 0x41, 0x41, 0x3E}, // O
    {0x7F, 0x09, 0x09, 0x09, 0x06}, // P
    {0x3E, 0x41, 0x51, 0x21, 0x5E}, // Q
    {0x7F, 0x09, 0x19, 0x29, 0x46}, // R
    {0x46, 0x49, 0x49, 0x49, 0x31}, // S
    {0x01, 0x01, 0x7F, 0x01, 0x01}, // T
    {0x3F, 0x40, 0x40, 0x40, 0x3F}, // U
    {0x1F, 0x20, 0x40, 0x20, 0x1F}, // V
    {0x7F, 0x20, 0x18, 0x20, 0x7F}, // W
    {0x63, 0x14, 0x08, 0x14, 0x63}, // X
    {0x03, 0x04, 0x78, 0x04, 0x03}, // Y
    {0x61, 0x51, 0x49, 0x45, 0x43}, // Z
};

constexpr Glyph digitGlyphs[10] = {
    {0x3E, 0x51, 0x49, 0x45, 0x3E}, // 0
    {0x00, 0x42, 0x7F, 0x40, 0x00}, // 1
    {0x42, 0x61, 0x51, 0x49, 0x46}, // 2
    {0x21, 0x41, 0x45, 0x4B, 0x31}, // 3
    {0x18, 0x14, 0x12, 0x7F, 0x10}, // 4
    {0x27, 0x45, 0x45, 0x45, 0x39}, // 5
    {0x3C, 0x4A, 0x49, 0x49, 0x30}, // 6
    {0x01, 0x71, 0x09, 0x05, 0x03}, // 7
    {0x36, 0x49, 0x49, 0x49, 0x36}, // 8
    {0x06, 0x49, 0x49, 0x29, 0x1E}, // 9
};

// Entry 0 is the blank glyph; entry i + 1 belongs to punctuationCharacters[i].
constexpr std::string_view punctuationCharacters = ":/-.+!$%,?'\"();*";
constexpr Glyph punctuationGlyphs[17] = {
    {0x00, 0x00, 0x00, 0x00, 0x00}, // blank
    {0x00, 0x00, 0x24, 0x00, 0x00}, // :
    {0x20, 0x10, 0x08, 0x04, 0x02}, // /
    {0x08, 0x08, 0x08, 0x08, 0x08}, // -
    {0x00, 0x00, 0x40, 0x00, 0x00}, // .
    {0x08, 0x08, 0x3E, 0x08, 0x08}, // +
    {0x00, 0x00, 0x5F, 0x00, 0x00}, // !
    {0x24, 0x2A, 0x7F, 0x2A, 0x12}, // $
    {0x23, 0x13, 0x08, 0x64, 0x62}, // %
    {0x00, 0x50, 0x30, 0x00, 0x00}, // ,
    {0x02, 0x01, 0x51, 0x09, 0x06}, // ?
    {0x00, 0x00, 0x03, 0x00, 0x00}, // '
    {0x00, 0x03, 0x00, 0x03, 0x00}, // "
    {0x00, 0x1C, 0x22, 0x41, 0x00}, // (
    {0x00, 0x41, 0x22, 0x1C, 0x00}, // )
    {0x00, 0x56, 0x36, 0x00, 0x00}, // ;
    {0x14, 0x08, 0x3E, 0x08, 0x14}, // *
};

thread_local TextObserver* currentObserver = nullptr;

// Drawn as laid out, a run of ink narrower than a pixel covers no pixel
// centre on a small window and the GL leaves it out, which drops strokes
// from letters. So each glyph is put on whole framebuffer pixels: its cells
// start from a snapped origin (every glyph of a text then gets the same
// pixel pattern), each run takes the pixels its cells snap to, and no edge
// lies more than a pixel from where the layout puts it.
struct GlyphGrid {
    float scale;               // Pixels a UI unit
    float left, top;           // The glyph's origin as laid out, pixels
    float pixelLeft, pixelTop; // Where its cells are counted from, pixels
    float cell;                // Pixels
};

// Where a glyph's cells start so that its pattern is the same for every
// glyph of a text and centred: the ink's middle goes on a pixel centre when
// the ink rounds to an odd number of pixels, on a pixel boundary when even.
// Cells are then shared out evenly from the middle, so where several cells
// must share a pixel on a small window, it is the middle ones and the outline
// of a letter stays whole.
float snappedOrigin(float origin, float cells, float cellPixels) {
    const float middle = origin + 0.5f * cells * cellPixels;
    const int pixels = int(std::floor(cells * cellPixels + 0.5f));
    const float snapped = pixels % 2 ? std::floor(middle) + 0.5f : std::floor(middle + 0.5f);
    return snapped - 0.5f * cells * cellPixels;
}

GlyphGrid glyphGrid(const UiBatch& batch, float x, float y, float cell) {
    // A batch without a usable scale draws in UI units, as pushTriangle will.
    const float s = batch.uiScale > 0.0f && std::isfinite(batch.uiScale) ? batch.uiScale : 1.0f;
    const float c = cell * s;
    return {s, x * s, y * s, snappedOrigin(x * s, 5.0f, c), snappedOrigin(y * s, 7.0f, c), c};
}

struct PixelSpan {
    float first, last;
};

// The whole pixels [first, last) of the cells [from, to) of a glyph.
// Both boundaries are rounded from the snapped origin, then widened to
// the pixels under the centres of the first and the last cell: for cells of
// a pixel or more that is plain rounding and neighbouring runs meet; smaller
// cells each keep the pixel under their centre, so no run vanishes and a stem
// still reaches the bar at its end. Last, each boundary is kept within a
// pixel of the laid-out one, the span at least a pixel long.
PixelSpan cellSpan(float origin, float pixelOrigin, float cellPixels, int from, int to) {
    const float a = float(from) * cellPixels, b = float(to) * cellPixels, half = 0.5f * cellPixels;
    float first = std::min(std::floor(pixelOrigin + a + 0.5f), std::floor(pixelOrigin + a + half));
    float last = std::max(std::floor(pixelOrigin + b + 0.5f), std::floor(pixelOrigin + b - half) + 1.0f);
    const float laidFirst = origin + a, laidLast = origin + b;
    first = std::clamp(first, std::ceil(laidFirst - 1.0f),
                       std::min(std::floor(laidFirst + 1.0f), std::floor(laidLast)));
    last = std::clamp(last, std::max(std::ceil(laidLast - 1.0f), first + 1.0f), std::floor(laidLast + 1.0f));
    return {first, last};
}

// The run of rows [k0, k1) of column j as one rectangle.
void fillInkRun(UiBatch& batch, const GlyphGrid& grid, int j, int k0, int k1, Vec4 colour) {
    const PixelSpan across = cellSpan(grid.left, grid.pixelLeft, grid.cell, j, j + 1);
    const PixelSpan down = cellSpan(grid.top, grid.pixelTop, grid.cell, k0, k1);
    const float s = grid.scale;
    fillRect(batch, across.first / s, down.first / s, (across.last - across.first) / s, (down.last - down.first) / s,
             colour);
}

}

std::array<uint8_t, 5> glyphColumns(char c) {
    if (c >= 'A' && c <= 'Z') return letterGlyphs[c - 'A'];
    if (c >= 'a' && c <= 'z') return letterGlyphs[c - 'a'];
    if (c >= '0' && c <= '9') return digitGlyphs[c - '0'];
    size_t at = punctuationCharacters.find(c);
    // Bytes above 127 and every other character are blank.
    return punctuationGlyphs[at == std::string_view::npos ? 0 : at + 1];
}

void drawText(UiBatch& batch, float x, float y, float cell, std::string_view text, Vec4 colour) {
    if (text.empty()) return;
    const size_t firstVertex = batch.vertices.size();
    for (size_t i = 0; i < text.size(); ++i) {
        const Glyph glyph = glyphColumns(text[i]);
        const GlyphGrid grid = glyphGrid(batch, x + glyphAdvance * cell * float(i), y, cell);
        for (int j = 0; j < 5; ++j) {
            const uint8_t column = glyph[size_t(j)];
            for (int k = 0; k < 7;) {
                if (!(column & (1u << k))) {
                    ++k;
                    continue;
                }
                int end = k;
                while (end < 7 && (column & (1u << end))) ++end;
                fillInkRun(batch, grid, j, k, end, colour);
                k = end;
            }
        }
    }
    if (currentObserver)
        currentObserver->texts.push_back({x, y, cell, colour, std::string(text), firstVertex, batch.vertices.size()});
}

std::string formatDistance(float metres, bool english) {
    char text[24];
    // The switch looks at the unrounded value: 999.6 m reads "1000 M".
    if (metres < 1000.0f) std::snprintf(text, sizeof text, "%.0f M", double(metres));
    else std::snprintf(text, sizeof text, "%.1f KM", double(metres) / 1000.0);
    std::string out = text;
    if (!english)
        for (char& c : out)
            if (c == '.') c = ',';
    return out;
}

std::string formatMoney(int32_t amount) {
    // The magnitude in 64 bits: |INT32_MIN| does not fit in 32.
    long long magnitude = std::llabs(static_cast<long long>(amount));
    char digits[24];
    int n = std::snprintf(digits, sizeof digits, "%lld", magnitude);
    std::string out = "$ ";
    for (int i = 0; i < n; ++i) {
        out += digits[i];
        int after = n - 1 - i;
        if (after > 0 && after % 3 == 0) out += '.';
    }
    return out;
}

std::string_view padText(std::string_view text) { return text; }

TextObserver::TextObserver() : previous(currentObserver) { currentObserver = this; }

TextObserver::~TextObserver() { currentObserver = previous; }

}
