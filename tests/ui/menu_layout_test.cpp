// The menus' geometry, stepping and hit tests.
#include <gtest/gtest.h>

#include "ui/menu_layout.h"

namespace {

using namespace dv;

// Every expected panel height except the settings page's is 208 plus 70 per row: 5 rows give 558,
// 10 give 908, 8 give 768 and 49 give 3638. Settings stays at 500 with its 13 rows.
TEST(MenuLayout, RowCountsAndPanels) {
    struct Case {
        int32_t page, rows;
        float panelHeight;
    };
    for (Case c : {Case{0, 5, 558}, Case{1, 10, 908}, Case{2, 13, 500}, Case{3, 5, 558}, Case{4, 49, 3638},
                   Case{5, 8, 768}}) {
        MenuLayout l = layoutMenu(1920, 1080, c.page, 0);
        EXPECT_EQ(l.rows, c.rows) << c.page;
        EXPECT_FLOAT_EQ(l.panelHeight, c.panelHeight) << c.page;
    }
    // A 1920 x 1080 framebuffer is a 1920 x 1080 canvas at scale 1; the
    // settings panel is centred.
    MenuLayout s = layoutMenu(1920, 1080, 2, 5);
    EXPECT_FLOAT_EQ(s.scale, 1.0f);
    // 290 is (1080 - 500) / 2, using the 500-unit settings panel height checked above. 650 leaves
    // a panel 620 wide centred on the 1920-unit canvas.
    EXPECT_FLOAT_EQ(s.x0, 650.0f);
    EXPECT_FLOAT_EQ(s.y0, 290.0f);
    // Half the size halves the scale but keeps the canvas.
    EXPECT_FLOAT_EQ(layoutMenu(960, 540, 2, 5).x0, 650.0f);
}

// Settings show only the section holding the selection: 0-3, 4-6, 7-9 or 10-12. The map list shows
// pages of 11, so row 48 opens 44-48. Out-of-range selections clamp to the first or last group,
// and page 1's ten rows all fit.
TEST(MenuLayout, VisibleRows) {
    struct Case {
        int32_t page, selected, first, end;
    };
    for (Case c : {Case{2, 0, 0, 4}, Case{2, 6, 4, 7}, Case{2, 9, 7, 10}, Case{2, 12, 10, 13}, Case{2, -3, 0, 4},
                   Case{4, 10, 0, 11}, Case{4, 11, 11, 22}, Case{4, 48, 44, 49}, Case{4, 200, 44, 49},
                   Case{4, -5, 0, 11}, Case{1, 7, 0, 10}}) {
        MenuLayout l = layoutMenu(1280, 720, c.page, c.selected);
        EXPECT_EQ(l.firstRow, c.first) << c.page << " " << c.selected;
        EXPECT_EQ(l.endRow, c.end) << c.page << " " << c.selected;
    }
}

TEST(MenuLayout, SteppingWrapsAndNeverGoesNegative) {
    struct Case {
        int32_t page, row, step, expected;
    };
    // Plain pages wrap modulo their row count: 0 - 7 on five rows gives 3, and 0 - 17 on page 5's
    // eight rows gives 7. Settings wrap modulo the section, so 7 - 5 in the three-row 7-9 section
    // gives 8.
    for (Case c : {Case{0, 4, 1, 0}, Case{0, 0, -1, 4}, Case{1, 9, 1, 0}, Case{4, 0, -1, 48},
                   // Settings wrap inside the section.
                   Case{2, 3, 1, 0}, Case{2, 4, -1, 6}, Case{2, 12, 1, 10}, Case{2, 10, -1, 12},
                   // A step larger than the range still lands inside it.
                   Case{0, 0, -7, 3}, Case{2, 7, -5, 8}, Case{5, 0, -17, 7}}) {
        EXPECT_EQ(stepMenuRow(c.page, c.row, c.step), c.expected) << c.page << " " << c.row << " " << c.step;
    }
    // Going forward, the tabs run 0, 4, 2. From 2, six steps back land on 0.
    EXPECT_EQ(nextPauseTab(4, 1), 2);
    EXPECT_EQ(nextPauseTab(0, 1), 4);
    EXPECT_EQ(nextPauseTab(4, -1), 0);
    EXPECT_EQ(nextPauseTab(3, 1), 2); // a page outside the cycle counts as the map
    EXPECT_EQ(nextPauseTab(2, -6), 0);
    // A jump lands on the first row of the neighbouring section and wraps. Back from section 0
    // reaches row 10, and five steps back from section 1 land on row 0.
    EXPECT_EQ(jumpSettingsSection(0, -1), 10);
    EXPECT_EQ(jumpSettingsSection(12, 1), 0);
    EXPECT_EQ(jumpSettingsSection(5, 1), 7);
    EXPECT_EQ(jumpSettingsSection(5, -5), 0);
    // Rows below 0 count as section 0, and rows past 12 count as section 3.
    for (int32_t row : {-4, 0, 3, 4, 6, 7, 9, 10, 40})
        EXPECT_EQ(settingsSectionOf(row), row < 4 ? 0 : row < 7 ? 1 : row < 10 ? 2 : 3) << row;
}

TEST(MenuLayout, HitTestsAtTheirEdges) {
    // Scale 1: framebuffer pixels are UI units.
    MenuLayout pause = layoutMenu(1920, 1080, 0, 0);
    float x0 = pause.x0, y0 = pause.y0;
    // Pause rows span x0 + 24 up to x0 + 596 and start at y0 + 136 with a 70-unit pitch. Each row
    // is 62 tall, which leaves an 8-unit gap. No sixth row exists.
    EXPECT_EQ(menuRowAt(pause, x0 + 24, y0 + 136), 0);
    EXPECT_EQ(menuRowAt(pause, x0 + 23.9, y0 + 136), -1);
    EXPECT_EQ(menuRowAt(pause, x0 + 596, y0 + 136), -1);
    EXPECT_EQ(menuRowAt(pause, x0 + 100, y0 + 136 + 62), -1); // the gap between rows
    EXPECT_EQ(menuRowAt(pause, x0 + 100, y0 + 136 + 70), 1);
    EXPECT_EQ(menuRowAt(pause, x0 + 100, y0 + 136 + 4 * 70 + 61), 4);
    EXPECT_EQ(menuRowAt(pause, x0 + 100, y0 + 136 + 5 * 70), -1);

    // The four tabs start at x0 - 182 and are each 246 wide, so 983 in is tab 3 and 984 is past
    // the strip. Their band ends just before y 110.
    EXPECT_EQ(pauseTabAt(pause, x0 - 182, 54), 0);
    EXPECT_EQ(pauseTabAt(pause, x0 - 182 + 246, 109.9), 1);
    EXPECT_EQ(pauseTabAt(pause, x0 - 182 + 983, 80), 3);
    EXPECT_EQ(pauseTabAt(pause, x0 - 182 + 984, 80), -1);
    EXPECT_EQ(pauseTabAt(pause, x0 - 183, 80), -1);
    EXPECT_EQ(pauseTabAt(pause, x0, 110), -1);

    MenuLayout settings = layoutMenu(1920, 1080, 2, 0);
    // The category column runs from x0 - 195 to x0 - 23 and ends before 196 below the first row's
    // top.
    EXPECT_EQ(settingsCategoryAt(settings, settings.x0 - 195, settings.y0 + 136), 0);
    EXPECT_EQ(settingsCategoryAt(settings, settings.x0 - 23, settings.y0 + 136 + 195), 3);
    EXPECT_EQ(settingsCategoryAt(settings, settings.x0 - 22, settings.y0 + 140), -1);
    EXPECT_EQ(settingsCategoryAt(settings, settings.x0 - 100, settings.y0 + 136 + 196), -1);
    // The settings rows shown are those of the selected section.
    MenuLayout world = layoutMenu(1920, 1080, 2, 5);
    // Selecting row 5 shows section 4-6, so the top row hit is 4.
    EXPECT_EQ(menuRowAt(world, world.x0 + 100, world.y0 + 136), 4);

    // Title rows: 0.58 W and 0.29 H + 78 i on a 1920 x 1080 canvas.
    MenuLayout title = layoutMenu(1920, 1080, 3, 0);
    // 0.58 x 1920 is 1113.6 and 0.29 x 1080 is 313.2. Each title row is at least 65 tall but less
    // than 66.5, on a 78 pitch.
    EXPECT_EQ(menuRowAt(title, 1113.7, 313.3), 0);
    EXPECT_EQ(menuRowAt(title, 1113.5, 313.3), -1);
    EXPECT_EQ(menuRowAt(title, 1113.7 + 419, 313.2 + 78 * 4 + 65), 4);
    EXPECT_EQ(menuRowAt(title, 1200, 313.2 + 66.5), -1);

    // Map page: rows of the selected page of 11 beside the map square.
    MenuLayout map = layoutMenu(1920, 1080, 4, 12);
    // Selecting 12 shows the second page, rows 11-21. The list starts 86 below the map square's
    // top, rows are 48 apart, and the column ends before x0 + 802.
    double top = map.panelHeight / 2 + map.y0 - 363 + 86;
    EXPECT_EQ(menuRowAt(map, map.x0 + 559, top), 11);
    EXPECT_EQ(menuRowAt(map, map.x0 + 600, top + 48 * 10 + 41), 21);
    EXPECT_EQ(menuRowAt(map, map.x0 + 802, top), -1);
}

TEST(MenuLayout, MapPointCoversTheWorldEdgesIncluded) {
    // The 722-unit square at x0 - 182 and panel centre - 363 covers world -2232 to 2232 on both
    // axes, about 6.18 m a unit. An offset of 722 still hits, while 723 or one unit left of the
    // edge miss.
    MenuLayout map = layoutMenu(1920, 1080, 4, 0);
    double left = map.x0 - 182, top = map.panelHeight / 2 + map.y0 - 363;
    MapPoint corner = mapPointAt(map, left, top);
    ASSERT_TRUE(corner.hit);
    EXPECT_FLOAT_EQ(corner.x, -2232.0f);
    EXPECT_FLOAT_EQ(corner.z, -2232.0f);
    MapPoint far = mapPointAt(map, left + 722, top + 722);
    ASSERT_TRUE(far.hit);
    EXPECT_NEAR(far.x, 2232.0f, 0.01f);
    MapPoint centre = mapPointAt(map, left + 361, top + 361);
    EXPECT_NEAR(centre.x, 0.0f, 0.01f);
    EXPECT_FALSE(mapPointAt(map, left - 1, top + 10).hit);
    EXPECT_FALSE(mapPointAt(map, left + 10, top + 723).hit);
}

}
