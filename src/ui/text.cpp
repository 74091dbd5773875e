#include "ui/text.h"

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

// The whole pixels [first, last) that an edge pair in pixels snaps to: each
// edge to the nearest pixel boundary, so neighbouring runs still meet, and a
// span that would vanish becomes the one pixel under its middle.
struct PixelSpan {
    float first, last;
};

PixelSpan snapSpan(float from, float to) {
    PixelSpan span{std::round(from), std::round(to)};
    if (span.last <= span.first) {
        span.first = std::floor((from + to) * 0.5f);
        span.last = span.first + 1.0f;
    }
    return span;
}

// A run of ink as a rectangle on whole framebuffer pixels. Drawn as laid out,
// a run narrower than a pixel covers no pixel centre on small windows and
// the GL leaves it out, which drops strokes from letters; snapped, every run
// shows, while the glyph's place and advance stay where the layout put them.
void fillInkRun(UiBatch& batch, float x, float y, float width, float height, Vec4 colour) {
    const float s = batch.uiScale;
    if (!(s > 0.0f) || !std::isfinite(s)) {
        fillRect(batch, x, y, width, height, colour);
        return;
    }
    const PixelSpan across = snapSpan(x * s, (x + width) * s);
    const PixelSpan down = snapSpan(y * s, (y + height) * s);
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
        const float originX = x + glyphAdvance * cell * float(i);
        for (int j = 0; j < 5; ++j) {
            const uint8_t column = glyph[size_t(j)];
            for (int k = 0; k < 7;) {
                if (!(column & (1u << k))) {
                    ++k;
                    continue;
                }
                int end = k;
                while (end < 7 && (column & (1u << end))) ++end;
                fillInkRun(batch, originX + float(j) * cell, y + float(k) * cell, cell, float(end - k) * cell, colour);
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
