#pragma once
// The 5 x 7 block font, the number formats shared by several screens and the
// choice between the Portuguese and the English side of a text.
#include <array>
#include <cstdio>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/math.h"

namespace dv {

struct UiBatch;

// Five column bytes, left to right; bit k of a column is the ink of row k
// from the top. Lower case uses the upper-case glyph; anything without a
// glyph (space included) is blank.
std::array<uint8_t, 5> glyphColumns(char c);

// Every character advances six cells and a line is seven cells high.
constexpr float glyphAdvance = 6.0f;
constexpr float glyphHeight = 7.0f;
constexpr float textWidth(float cell, size_t characters) { return glyphAdvance * cell * float(characters); }

// One line of text with its top-left corner at (x, y) in UI units; each
// vertical run of ink in a column is one rectangle, its edges moved to the
// nearest framebuffer pixel boundaries and at least one pixel across, so that
// small text keeps every stroke. The text is not kept.
void drawText(UiBatch& batch, float x, float y, float cell, std::string_view text, Vec4 colour);

// "250 M" below 1000 m, "1.5 KM" from there on; Portuguese takes the decimal comma.
std::string formatDistance(float metres, bool english);
// "$ " and the digits of the magnitude in groups of three: -1500 gives "$ 1.500".
std::string formatMoney(int32_t amount);
// The text a gamepad prompt shows: prompts already name the supported pad's
// buttons, so it comes back unchanged.
std::string_view padText(std::string_view text);

// A short line of the HUD formatted as printf would; longer than 159
// characters it is cut.
std::string printed(const char* pattern, auto... values) {
    char text[160];
    std::snprintf(text, sizeof text, pattern, values...);
    return text;
}

// Every text exists in both languages, Portuguese first.
constexpr const char* pick(bool english, const char* portuguese, const char* englishText) {
    return english ? englishText : portuguese;
}

// A text as drawText drew it, positions and cell in UI units.
struct DrawnText {
    float x = 0, y = 0, cell = 0;
    Vec4 colour;
    std::string text;
    // The batch's vertices that drew it: [firstVertex, endVertex).
    size_t firstVertex = 0, endVertex = 0;
};

// While one lives, the non-empty texts drawText draws on this thread are also
// recorded in it, in drawing order: tests and tools read what a screen says,
// which the batch alone (rectangles only) cannot tell them.
class TextObserver {
public:
    TextObserver();
    ~TextObserver();
    TextObserver(const TextObserver&) = delete;
    TextObserver& operator=(const TextObserver&) = delete;

    std::vector<DrawnText> texts;

private:
    TextObserver* previous;
};

}
