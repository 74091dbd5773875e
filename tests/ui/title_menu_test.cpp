// The title page: its rows, the career summary and the update notice.
#include <gtest/gtest.h>

#include <string>

#include "render/frame_info.h"
#include "ui/menu_state.h"
#include "ui/text.h"
#include "ui/title_menu.h"

namespace {

using namespace dv;

// Returns the first recorded text equal to the whole string, or nullptr when none matches.
const DrawnText* find(const TextObserver& o, std::string_view text) {
    for (const DrawnText& t : o.texts)
        if (t.text == text) return &t;
    return nullptr;
}

TEST(TitleMenu, VersionTexts) {
    struct Case {
        int32_t code;
        const char* text;
    };
    // The code reads as major × 10000 + minor × 100 + patch. A zero patch is left off (20300 gives
    // 2.3, 990000 gives 99.0), while zero and negative codes give an empty text.
    for (Case c : {Case{20300, "2.3"}, Case{20301, "2.3.1"}, Case{0, ""}, Case{990000, "99.0"},
                   Case{999999, "99.99.99"}, Case{-5, ""}})
        EXPECT_EQ(titleVersionText(c.code), c.text) << c.code;
    EXPECT_EQ(updateNoticeText(20301, false), "PELIMAR 2.3.1 DISPONIVEL NO SITE");
    EXPECT_EQ(updateNoticeText(20300, true), "PELIMAR 2.3 AVAILABLE ON THE SITE");
    // With no version known there is no notice, whatever the language.
    EXPECT_EQ(updateNoticeText(0, true), "");
}

TEST(TitleMenu, CareerLineShrinksToFit) {
    EXPECT_NEAR(careerLineCell(95), 396.0f / 570.0f, 1e-5f);
    EXPECT_FLOAT_EQ(careerLineCell(30), 1.55f);
    EXPECT_FLOAT_EQ(careerLineCell(42), 1.55f);
    EXPECT_LT(careerLineCell(43), 1.55f);
}

TEST(TitleMenu, DrawsRowsSummaryAndNotice) {
    FrameInfo frame;
    frame.width = 1920;
    frame.height = 1080;
    frame.english = true;
    MenuState menu;
    menu.page = menuTitle;
    menu.selected = 2;
    menu.careerLine = std::string(95, 'X');
    menu.latestVersion = 20301;
    UiBatch batch;
    // Seven is not a whole number of triangles, so the check after drawing fails if these stray
    // vertices are left in place.
    batch.vertices.resize(7); // a previous frame's leftovers
    TextObserver observer;
    drawMenu(batch, frame, menu);
    EXPECT_EQ(batch.vertices.size() % 3, 0u);

    // The column starts at 0.58 W and the first row at 0.29 H.
    const DrawnText* first = find(observer, "CONTINUE");
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(first->x, 1113.6f + 24.0f, 0.01f);
    EXPECT_NEAR(first->y, 313.2f + 13.0f, 0.01f);
    // Only the selected row has the marker, at its own height.
    int markers = 0;
    for (const DrawnText& t : observer.texts)
        if (t.text == ">") {
            markers += 1;
            // Rows are 78 apart and the selected index is 2; the marker sits 19 below the top of
            // its row.
            EXPECT_NEAR(t.y, 313.2f + 78.0f * 2 + 19.0f, 0.01f);
        }
    EXPECT_EQ(markers, 1);
    const DrawnText* selected = find(observer, "NEW GAME");
    ASSERT_NE(selected, nullptr);
    // The selected row is told apart by its colour.
    EXPECT_FLOAT_EQ(selected->colour.y, 0.74f);

    const DrawnText* summary = find(observer, menu.careerLine);
    ASSERT_NE(summary, nullptr);
    // 396 / 570 ≈ 0.695, the shrunken cell for 95 characters.
    EXPECT_NEAR(summary->cell, 0.695f, 0.001f);
    EXPECT_NE(find(observer, "PELIMAR 2.3.1 AVAILABLE ON THE SITE"), nullptr);
    // The build's own version line is drawn besides the update notice.
    EXPECT_NE(find(observer, "PELIMAR 2.2.3 / DORVIK ENGINE 2.1.0"), nullptr);
}

// With the language left at its default, labels come out in Portuguese. No career line and no
// latest version are set, so neither the summary nor the notice appears.
TEST(TitleMenu, NoSummaryOrNoticeWithoutThem) {
    FrameInfo frame;
    frame.width = 1280;
    frame.height = 720;
    MenuState menu;
    menu.page = menuTitle;
    UiBatch batch;
    TextObserver observer;
    drawMenu(batch, frame, menu);
    for (const DrawnText& t : observer.texts) EXPECT_EQ(t.text.find("DISPONIVEL"), std::string::npos);
    EXPECT_NE(find(observer, "CONTINUAR"), nullptr);
    EXPECT_NE(find(observer, "MENU INICIAL"), nullptr);
}

}
