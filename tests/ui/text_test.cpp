/*
 * Tests the block font and the text formatters. drawText emits one six-vertex rectangle per
 * vertical run of ink, glyphs step six cells apart, and a TextObserver records the non-empty texts
 * drawn while it is the innermost one alive. formatDistance, formatMoney, padText and pick are
 * checked against fixed strings, including the limits of their inputs.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "ui/text.h"
#include "ui/ui_batch.h"

namespace {

using dv::UiBatch;

// Draws at the origin with cell 1 in white and counts rectangles as vertices over six, so a run
// drawn with any other vertex count would skew the result.
size_t rectanglesOf(std::string_view text) {
    UiBatch batch;
    dv::drawText(batch, 0, 0, 1, text, {1, 1, 1, 1});
    return batch.vertices.size() / 6;
}

// Each expected count is the sum of the ink runs over the glyph's five columns; characters with no
// glyph, and the empty string, add no rectangles at all.
TEST(BlockFont, RunsOfInkAreOneRectangleEach) {
    struct Case {
        std::string_view text;
        size_t rectangles;
    };
    const Case cases[] = {
        {"I", 9},  // two runs in four columns, one full column
        {"E", 12}, // one full column, three runs in three columns, two in the last
        {"A", 8},
        {"a", 8},  // lower case draws the upper-case glyph
        {":", 2},
        {"", 0},
        {" ~#&_", 0},
        {"\xc3\xa7", 0}, // bytes above 127 are blank
    };
    for (const Case& c : cases) EXPECT_EQ(rectanglesOf(c.text), c.rectangles) << c.text;
}

// With cell 2, every character, blank or not, advances 6 × 2 = 12 units from x = 10.
TEST(BlockFont, GlyphsAdvanceSixCellsAndBlanksCount) {
    UiBatch batch;
    dv::drawText(batch, 10, 20, 2, "#A", {1, 1, 1, 1});
    ASSERT_FALSE(batch.vertices.empty());
    // The blank first character moves A to 10 + 6 x 2; A's top row is ink
    // in the middle columns, its sides start one cell lower.
    float minX = 1e9f, minY = 1e9f, maxY = -1e9f;
    for (const dv::UiVertex& v : batch.vertices) {
        minX = std::min(minX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    EXPECT_FLOAT_EQ(minX, 22);
    EXPECT_FLOAT_EQ(minY, 20);
    // Seven glyph rows of cell 2 put the lowest ink at 20 + 14.
    EXPECT_FLOAT_EQ(maxY, 20 + 7 * 2);
    // Two characters at cell 2 count the full six-cell advance each, the gap after the last glyph
    // included: 2 × 6 × 2 = 24, not 22.
    EXPECT_FLOAT_EQ(dv::textWidth(2, 2), 24);
}

TEST(BlockFont, ObserverSeesTheTextsDrawnWhileItLives) {
    UiBatch batch;
    {
        dv::TextObserver observer;
        dv::drawText(batch, 1, 2, 3, "HELLO", {0.5f, 0.25f, 1.0f, 1.0f});
        // An empty text is not recorded, so the count stays at one.
        dv::drawText(batch, 1, 2, 3, "", {1, 1, 1, 1});
        ASSERT_EQ(observer.texts.size(), 1u);
        EXPECT_EQ(observer.texts[0].text, "HELLO");
        EXPECT_FLOAT_EQ(observer.texts[0].cell, 3);
        EXPECT_FLOAT_EQ(observer.texts[0].colour.y, 0.25f);
        {
            dv::TextObserver inner;
            dv::drawText(batch, 0, 0, 1, "X", {1, 1, 1, 1});
            EXPECT_EQ(inner.texts.size(), 1u);
        }
        // Y makes two together with HELLO, so X went only to the inner observer: the outer one
        // records again once the inner has gone.
        dv::drawText(batch, 0, 0, 1, "Y", {1, 1, 1, 1});
        EXPECT_EQ(observer.texts.size(), 2u);
    }
}

// Below 1000 m the value is rounded to whole metres, so 999.6 still reads 1000 M. From 1000 it
// switches to kilometres with one decimal, a point in English and a comma in Portuguese: 1520
// gives 1.5 and 1,5.
TEST(TextFormats, Distance) {
    struct Case {
        float metres;
        bool english;
        const char* text;
    };
    const Case cases[] = {
        {250, true, "250 M"},    {999.6f, true, "1000 M"}, {1000, true, "1.0 KM"},
        {1000, false, "1,0 KM"}, {1520, false, "1,5 KM"},  {1520, true, "1.5 KM"},
        {0, false, "0 M"},
    };
    for (const Case& c : cases) EXPECT_EQ(dv::formatDistance(c.metres, c.english), c.text) << c.metres;
    // A huge distance stays within its buffer.
    EXPECT_LE(dv::formatDistance(3e38f, true).size(), 23u);
}

// The sign is dropped and the digits go in groups of three split by dots. INT_MIN shows its
// magnitude 2147483648, which does not fit in an int32.
TEST(TextFormats, MoneyShowsTheMagnitudeInGroupsOfThree) {
    struct Case {
        int32_t amount;
        const char* text;
    };
    const Case cases[] = {
        {0, "$ 0"},          {950, "$ 950"},         {999, "$ 999"},
        {1000, "$ 1.000"},   {1250, "$ 1.250"},      {100000, "$ 100.000"},
        {-1500, "$ 1.500"},  {INT_MAX, "$ 2.147.483.647"},
        {INT_MIN, "$ 2.147.483.648"},
    };
    for (const Case& c : cases) EXPECT_EQ(dv::formatMoney(c.amount), c.text) << c.amount;
}

TEST(TextFormats, PadTextAndLanguagePairs) {
    // This string comes back unchanged.
    EXPECT_EQ(dv::padText("Y / ENTER VEHICLE"), "Y / ENTER VEHICLE");
    // pick returns the second argument when its flag is false and the third when it is true.
    EXPECT_STREQ(dv::pick(false, "VIDA", "HEALTH"), "VIDA");
    EXPECT_STREQ(dv::pick(true, "VIDA", "HEALTH"), "HEALTH");
}

}
