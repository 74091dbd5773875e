// Menu and console control from device snapshots, without a window.
#include <gtest/gtest.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <string>

#include "app/menu_control.h"
#include "app/window.h"
#include "ui/menu_layout.h"

namespace {

using namespace dv;

DeviceInput pressing(std::initializer_list<int> keys) {
    DeviceInput d;
    for (int k : keys) {
        d.held[size_t(k)] = 1;
        d.pressed[size_t(k)] = 1;
    }
    return d;
}

// A frame of the menu that was open when it began.
MenuFrameResult frame(MenuState& m, const DeviceInput& d, const MenuFrameFacts& f = {}) {
    return updateMenu(m, d, f, m.open);
}

MenuState openOn(int32_t page, bool title = false) {
    MenuState m;
    setMenuOpen(m, true, -1);
    setMenuPage(m, page, -1);
    m.titleShown = title;
    return m;
}

TEST(MenuControl, EscapeOpensClosesAndBacksOut) {
    MenuState m;
    m.page = menuPause;
    MenuFrameResult r = frame(m, pressing({GLFW_KEY_ESCAPE}));
    EXPECT_TRUE(r.openChanged);
    EXPECT_TRUE(m.open);
    EXPECT_EQ(m.page, menuMap); // an opened menu starts on the map

    // Escape on the title page does nothing.
    MenuState title = openOn(menuTitle, true);
    r = frame(title, pressing({GLFW_KEY_ESCAPE}));
    EXPECT_TRUE(title.open);
    EXPECT_EQ(title.page, menuTitle);
    EXPECT_FALSE(r.openChanged);
    // Escape on the settings page reached from the title returns to it.
    MenuState settings = openOn(menuSettings, true);
    settings.selected = 8;
    frame(settings, pressing({GLFW_KEY_ESCAPE}));
    EXPECT_TRUE(settings.open);
    EXPECT_EQ(settings.page, menuTitle);
    EXPECT_EQ(settings.selected, 0);

    // With the map cursor active the first Escape only puts it away.
    MenuState map = openOn(menuMap);
    map.mapCursorActive = true;
    frame(map, pressing({GLFW_KEY_ESCAPE}));
    EXPECT_TRUE(map.open);
    EXPECT_FALSE(map.mapCursorActive);
    frame(map, pressing({GLFW_KEY_ESCAPE}));
    EXPECT_FALSE(map.open);

    // No Escape toggle in a benchmark or while a dialog holds the keys; the
    // dialog gets its cancel instead.
    MenuState closed;
    MenuFrameFacts dialog;
    dialog.dialogOpen = true;
    r = frame(closed, pressing({GLFW_KEY_ESCAPE}), dialog);
    EXPECT_FALSE(closed.open);
    EXPECT_TRUE(r.cancel);
    MenuFrameFacts bench;
    bench.benchmark = true;
    frame(closed, pressing({GLFW_KEY_ESCAPE}), bench);
    EXPECT_FALSE(closed.open);
}

TEST(MenuControl, TabsArrowsAndRows) {
    MenuState m = openOn(menuMap);
    frame(m, pressing({GLFW_KEY_Q, GLFW_KEY_E}));
    EXPECT_EQ(m.page, menuMap); // both together do nothing
    frame(m, pressing({GLFW_KEY_E}));
    EXPECT_EQ(m.page, menuSettings);
    frame(m, pressing({GLFW_KEY_Q}));
    EXPECT_EQ(m.page, menuMap);
    frame(m, pressing({GLFW_KEY_Q}));
    EXPECT_EQ(m.page, menuPause);
    frame(m, pressing({GLFW_KEY_UP}));
    EXPECT_EQ(m.selected, 4); // wraps to the last row
    frame(m, pressing({GLFW_KEY_RIGHT}));
    EXPECT_EQ(m.page, menuMap);

    // On the settings page left and right jump between sections.
    MenuState s = openOn(menuSettings);
    s.selected = 5;
    frame(s, pressing({GLFW_KEY_RIGHT}));
    EXPECT_EQ(s.selected, 7);
    frame(s, pressing({GLFW_KEY_UP}));
    EXPECT_EQ(s.selected, 9);
    frame(s, pressing({GLFW_KEY_LEFT, GLFW_KEY_RIGHT}));
    EXPECT_EQ(s.selected, 9);

    // The title flow has no tabs.
    MenuState t = openOn(menuTitle, true);
    frame(t, pressing({GLFW_KEY_E}));
    frame(t, pressing({GLFW_KEY_RIGHT}));
    EXPECT_EQ(t.page, menuTitle);

    // Enter chooses the selected row; Alt+Enter is the fullscreen key.
    t.selected = 3;
    MenuFrameResult r = frame(t, pressing({GLFW_KEY_ENTER}));
    EXPECT_EQ(r.activatePage, menuTitle);
    EXPECT_EQ(r.activateRow, 3);
    r = frame(t, pressing({GLFW_KEY_ENTER, GLFW_KEY_LEFT_ALT}));
    EXPECT_EQ(r.activateRow, -1);

    // Navigation waits for a frame that began with the menu open.
    MenuState closed;
    r = updateMenu(closed, pressing({GLFW_KEY_ESCAPE, GLFW_KEY_ENTER}), {}, false);
    EXPECT_TRUE(closed.open);
    EXPECT_EQ(r.activateRow, -1);
}

// The menu stick's side steps act as the left and right arrows.
TEST(MenuControl, MenuStickLeftAndRight) {
    struct Case {
        int32_t page;
        int32_t selected;
        int32_t side;
        int32_t pageAfter;
        int32_t selectedAfter;
    };
    const Case cases[] = {
        {menuSettings, 5, 1, menuSettings, 7},
        {menuSettings, 5, -1, menuSettings, 0},
        {menuMap, 0, 1, menuSettings, 0},
        {menuPause, 2, -1, menuExplore, 0},
    };
    for (const Case& c : cases) {
        MenuState m = openOn(c.page);
        m.selected = c.selected;
        DeviceInput d;
        d.stickStep.x = c.side;
        frame(m, d);
        EXPECT_EQ(m.page, c.pageAfter) << c.page << " " << c.side;
        EXPECT_EQ(m.selected, c.selectedAfter) << c.page << " " << c.side;
    }
}

TEST(MenuControl, MapCursorAndWheel) {
    MenuState m = openOn(menuMap);
    MenuFrameFacts f;
    f.playerX = 2220;
    f.playerZ = -10;
    frame(m, pressing({GLFW_KEY_M}), f);
    ASSERT_TRUE(m.mapCursorActive);
    EXPECT_FLOAT_EQ(m.mapCursorX, 2220);
    // Arrows move the cursor, clamped to the map, and leave the tabs alone.
    frame(m, pressing({GLFW_KEY_RIGHT}), f);
    EXPECT_FLOAT_EQ(m.mapCursorX, 2232);
    frame(m, pressing({GLFW_KEY_UP}), f);
    EXPECT_FLOAT_EQ(m.mapCursorZ, -45);
    EXPECT_EQ(m.page, menuMap);
    EXPECT_EQ(m.selected, 0);
    MenuFrameResult r = frame(m, pressing({GLFW_KEY_ENTER}), f);
    EXPECT_TRUE(r.waypoint);
    EXPECT_FLOAT_EQ(r.waypointX, 2232);
    EXPECT_EQ(r.activateRow, -1);

    // The wheel moves the row, clamped to the 49 places.
    m.mapCursorActive = false;
    f.scrollSteps = 500;
    frame(m, DeviceInput{}, f);
    EXPECT_EQ(m.selected, 48);
    f.scrollSteps = -3;
    frame(m, DeviceInput{}, f);
    EXPECT_EQ(m.selected, 45);
}

TEST(MenuControl, MouseHoverAndClick) {
    MenuState m = openOn(menuPause);
    MenuFrameFacts f;
    f.cursor.fbWidth = f.cursor.winWidth = 1920;
    f.cursor.fbHeight = f.cursor.winHeight = 1080;
    MenuLayout l = layoutMenu(1920, 1080, menuPause, 0);
    f.cursor.x = l.x0 + 100;
    f.cursor.y = l.y0 + 136 + 2 * 70 + 10;
    f.mouseMoved = true;
    MenuFrameResult r = frame(m, DeviceInput{}, f);
    EXPECT_EQ(m.selected, 2);
    EXPECT_EQ(r.activateRow, -1);
    DeviceInput click;
    click.mouseLeftPressed = true;
    r = frame(m, click, f);
    EXPECT_EQ(r.activateRow, 2);
    // A click on the settings tab opens its page.
    f.cursor.x = l.x0 - 182 + 246 + 10;
    f.cursor.y = 80;
    frame(m, click, f);
    EXPECT_EQ(m.page, menuSettings);
    // A click on the map's empty square sets a waypoint there.
    MenuState map = openOn(menuMap);
    MenuLayout ml = layoutMenu(1920, 1080, menuMap, 0);
    f.cursor.x = ml.x0 - 182 + 1;
    f.cursor.y = ml.panelHeight / 2 + ml.y0 - 363 + 1;
    r = frame(map, click, f);
    ASSERT_TRUE(r.waypoint);
    EXPECT_NEAR(r.waypointX, -2232 + 4464.0f / 722, 0.1f);
}

TEST(MenuControl, ScaleCycleAndCareerLine) {
    int32_t scale = 0;
    std::string seen;
    for (int i = 0; i < 7; ++i) {
        scale = nextRenderScale(scale);
        seen += std::to_string(scale) + " ";
    }
    EXPECT_EQ(seen, "100 90 80 70 60 50 0 ");
    EXPECT_EQ(careerSummaryLine(500, 0, 20, 0, 5, false), "$500 / 0 DE 20 MISSOES / 0 DE 5 CONCHAS");
    EXPECT_EQ(careerSummaryLine(1250, 3, 20, 2, 5, true), "$1250 / 3 OF 20 MISSIONS / 2 OF 5 SEASHELLS");
}

TEST(DebugConsole, Commands) {
    struct Case {
        const char* line;
        ConsoleVerb verb;
        int32_t value;
    };
    for (Case c : {Case{"WANTED4", ConsoleVerb::wanted, 4}, Case{"wanted0", ConsoleVerb::wanted, 0},
                   Case{"wanted6", ConsoleVerb::unknown, 0}, Case{"wanted44", ConsoleVerb::unknown, 0},
                   Case{"clear", ConsoleVerb::clearWanted, 0}, Case{"Rain", ConsoleVerb::rain, 0},
                   Case{"reset", ConsoleVerb::reset, 0}, Case{"city", ConsoleVerb::scene, 0},
                   Case{"cargo", ConsoleVerb::cargo, 0}, Case{"", ConsoleVerb::unknown, 0}}) {
        ConsoleCommand cmd = parseConsoleLine(c.line);
        EXPECT_EQ(cmd.verb, c.verb) << c.line;
        EXPECT_EQ(cmd.value, c.value) << c.line;
    }
}

TEST(DebugConsole, KeysAndTheHint) {
    bool open = false;
    std::string text = "old";
    updateConsole(open, text, pressing({GLFW_KEY_GRAVE_ACCENT}));
    EXPECT_TRUE(open);
    EXPECT_EQ(text, "");
    text = "WANTED4";
    ConsoleCommand c = updateConsole(open, text, pressing({GLFW_KEY_ENTER}));
    EXPECT_EQ(c.verb, ConsoleVerb::wanted);
    EXPECT_FALSE(open);

    // An unknown line leaves the hint, 64 characters: longer than a typed
    // line may be, so nothing more can be typed until Backspace shortens it.
    updateConsole(open, text, pressing({GLFW_KEY_APOSTROPHE}));
    text = "nonsense";
    c = updateConsole(open, text, pressing({GLFW_KEY_ENTER}));
    EXPECT_EQ(c.verb, ConsoleVerb::unknown);
    EXPECT_TRUE(open);
    EXPECT_EQ(text.size(), 64u);
    EXPECT_EQ(text, consoleHint);
    ConsoleRecord record;
    record.consoleOpen = &open;
    record.consoleText = &text;
    appendConsoleChar(record, 'a');
    EXPECT_EQ(text.size(), 64u);
    updateConsole(open, text, pressing({GLFW_KEY_BACKSPACE}));
    EXPECT_EQ(text.size(), 63u);
    updateConsole(open, text, pressing({GLFW_KEY_GRAVE_ACCENT}));
    EXPECT_FALSE(open);
}

}
