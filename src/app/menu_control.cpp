// Menu and console control from a device snapshot; see menu_control.h.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "app/menu_control.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "app/options.h"
#include "core/math.h"
#include "gameplay/gps.h"
#include "ui/menu_layout.h"

namespace dv {

namespace {

// Stick length below which the map cursor moves in arrow or d-pad steps instead of smoothly.
constexpr float mapCursorStickDeadZone = 0.18f;
// Distance the map cursor jumps on each directional press while the stick is idle.
constexpr float mapCursorStepMetres = 35.0f;
constexpr float mapMarkerScale = 0.16173835f; // UI units a metre on the map square
constexpr float mapMarkerReach = 12.0f;       // UI units
// The per-frame wheel steps are clamped to the range -49 to 49 before use.
constexpr int32_t maxScrollSteps = 49;

struct Directions {
    bool up = false, down = false, left = false, right = false;
};

// Merges arrows, d-pad and the stick's step into four flags, with stickStep y negative meaning up.
// Opposite flags can both be set; callers then treat that axis as no move.
Directions directionsOf(const DeviceInput& d) {
    Directions r;
    r.up = d.press(GLFW_KEY_UP) || d.padPress(GLFW_GAMEPAD_BUTTON_DPAD_UP) || d.stickStep.y < 0;
    r.down = d.press(GLFW_KEY_DOWN) || d.padPress(GLFW_GAMEPAD_BUTTON_DPAD_DOWN) || d.stickStep.y > 0;
    r.left = d.press(GLFW_KEY_LEFT) || d.padPress(GLFW_GAMEPAD_BUTTON_DPAD_LEFT) || d.stickStep.x < 0;
    r.right = d.press(GLFW_KEY_RIGHT) || d.padPress(GLFW_GAMEPAD_BUTTON_DPAD_RIGHT) || d.stickStep.x > 0;
    return r;
}

void moveMapCursor(MenuState& m, const Directions& dir, const MenuFrameFacts& f) {
    // Past the dead zone, smoothstep on the stick length blends the speed from 190 to 760 per
    // second: a length of 0.585 gives (0.585-0.19)/0.79 = 0.5, s = 0.5 and speed 475. The frame
    // time is clamped to 0.06 s so a stall does not fling the cursor. Both paths end clamped to
    // the map's half extent.
    float len = std::sqrt(f.stickX * f.stickX + f.stickY * f.stickY);
    if (len > mapCursorStickDeadZone) {
        float s = smoothstep(0.0f, 1.0f, (len - 0.19f) / 0.79f);
        float speed = (1.0f - s) * 190.0f + s * 760.0f;
        float t = std::clamp(f.frameSeconds, 0.0f, 0.06f);
        m.mapCursorX += f.stickX * speed * t;
        m.mapCursorZ += f.stickY * speed * t;
    } else {
        m.mapCursorX += (float(dir.right) - float(dir.left)) * mapCursorStepMetres;
        m.mapCursorZ += (float(dir.down) - float(dir.up)) * mapCursorStepMetres;
    }
    m.mapCursorX = std::clamp(m.mapCursorX, -mapWorldHalf, mapWorldHalf);
    m.mapCursorZ = std::clamp(m.mapCursorZ, -mapWorldHalf, mapWorldHalf);
}

// The nearest place marker within reach of the cursor on the map square.
int32_t mapMarkerAt(const MenuLayout& l, double x, double y) {
    // Rebuilds the whole UI canvas from the layout's origin and panel size; the map square's
    // corner lies 492 units left of and 363 above its centre.
    float W = 2.0f * l.x0 + menuPanelWidth, H = 2.0f * l.y0 + l.panelHeight;
    float cornerX = W / 2.0f - 492.0f, cornerY = H / 2.0f - 363.0f;
    // Framebuffer pixels are divided by the layout scale to get UI units, the space the marker
    // positions use.
    float a = float(x) / l.scale, b = float(y) / l.scale;
    int32_t best = -1;
    // Starting the best distance at the reach, compared with <=, keeps only markers within 12
    // units; on a tie the later place wins.
    float bestDistance = mapMarkerReach;
    for (int32_t i = 0; i < int32_t(gpsPlaces.size()); ++i) {
        // A world coordinate of -mapWorldHalf lands on the corner, and each metre adds
        // mapMarkerScale units.
        float mx = cornerX + (gpsPlaces[size_t(i)].x + mapWorldHalf) * mapMarkerScale;
        float my = cornerY + (gpsPlaces[size_t(i)].z + mapWorldHalf) * mapMarkerScale;
        float dist = std::hypot(a - mx, b - my);
        if (dist <= bestDistance) {
            bestDistance = dist;
            best = i;
        }
    }
    return best;
}

// Only records the page and row; the shell carries out the action after updateMenu returns.
void activate(MenuFrameResult& r, const MenuState& m) {
    r.activatePage = m.page;
    r.activateRow = m.selected;
}

// Mouse hover and click; the hit tests of the page's layout.
void mouseStep(MenuState& m, const DeviceInput& d, const MenuFrameFacts& f, bool scrolled, MenuFrameResult& r) {
    double x = 0, y = 0;
    // Hover and click are skipped when the cursor is outside the framebuffer.
    if (!cursorInFramebuffer(f.cursor, x, y)) return;
    MenuLayout l = layoutMenu(f.cursor.fbWidth, f.cursor.fbHeight, m.page, m.selected);
    int32_t row = menuRowAt(l, x, y);
    MapPoint point;
    bool onMarker = false;
    if (m.page == menuMap) {
        point = mapPointAt(l, x, y);
        // Markers are hit-tested only off the list rows and while the stick or key cursor is off;
        // a marker hit then acts as that place's row.
        if (row < 0 && point.hit && !m.mapCursorActive) {
            row = mapMarkerAt(l, x, y);
            onMarker = row >= 0;
        }
    }
    // No pause tabs are hit while the title is shown.
    int32_t tab = m.titleShown ? -1 : pauseTabAt(l, x, y);
    int32_t category = m.page == menuSettings ? settingsCategoryAt(l, x, y) : -1;
    // Hover changes the selection only when the mouse itself moved and the wheel did not scroll
    // this frame, so a resting cursor does not undo key or wheel choices.
    if (row >= 0 && !scrolled && f.mouseMoved) m.selected = row;
    if (!d.mouseLeftPressed) return;
    // Click priority: tab, settings category, map waypoint, then row.
    if (tab >= 0) {
        setMenuPage(m, pauseTabPages[tab], f.gpsDestination);
    } else if (category >= 0) {
        m.selected = settingsSectionStarts[category];
    } else if (m.page == menuMap && point.hit && (m.mapCursorActive || (row < 0 && !onMarker))) {
        r.waypoint = true;
        r.waypointX = point.x;
        r.waypointZ = point.z;
        if (m.mapCursorActive) {
            m.mapCursorX = point.x;
            m.mapCursorZ = point.z;
        }
    } else if (row >= 0) {
        m.selected = row;
        activate(r, m);
    }
}

}

void setMenuPage(MenuState& m, int32_t page, int32_t gpsDestination) {
    m.page = page;
    // On the map page the selection starts at the GPS destination, or at row 0 when none is set
    // (-1).
    m.selected = page == menuMap ? std::max(gpsDestination, 0) : 0;
    m.mapCursorActive = false;
}

void setMenuOpen(MenuState& m, bool open, int32_t gpsDestination) {
    m.open = open;
    // Closing keeps the page and selection; opening always resets to the map page.
    if (open) setMenuPage(m, menuMap, gpsDestination);
}

MenuFrameResult updateMenu(MenuState& m, const DeviceInput& d, const MenuFrameFacts& f, bool openAtStart) {
    MenuFrameResult r;
    bool escape = d.press(GLFW_KEY_ESCAPE) || d.padPress(GLFW_GAMEPAD_BUTTON_START);
    bool padB = d.padPress(GLFW_GAMEPAD_BUTTON_B);
    // Pad B counts as Back only while the menu is open; Escape and Start always do.
    bool back = escape || (m.open && padB);
    // Back cancels a dialog even with the menu closed.
    if (f.dialogOpen && (escape || padB)) r.cancel = true;

    // Back is used up one step at a time: first it leaves the map cursor, then on the title flow
    // it returns to the title page, and only after that can it close the menu.
    if (m.open && back && m.page == menuMap && m.mapCursorActive) {
        m.mapCursorActive = false;
        return r;
    }
    if (m.open && back && m.titleShown && m.page != menuTitle) {
        m.page = menuTitle;
        m.selected = 0;
        m.mapCursorActive = false;
        return r;
    }
    // Opening and closing are blocked in a benchmark, on the title flow, with a dialog open and
    // during a sequence past boarding.
    if (!f.benchmark && !m.titleShown && !f.dialogOpen && !f.sequencePastBoarding) {
        if (escape) {
            setMenuOpen(m, !m.open, f.gpsDestination);
            r.openChanged = true;
        } else if (padB && m.open) {
            setMenuOpen(m, false, f.gpsDestination);
            r.openChanged = true;
        }
    }
    // Navigation needs the menu open at the frame's start and still open, with no Back, so the
    // press that opens the menu never also moves inside it.
    if (!openAtStart || !m.open || back) return r;

    if (d.padPress(GLFW_GAMEPAD_BUTTON_X) && !m.titleShown) {
        r.controlsOverlay = true;
        setMenuOpen(m, false, f.gpsDestination);
        r.openChanged = true;
        return r;
    }
    Directions dir = directionsOf(d);
    // Enter held with Alt is not a confirm; Alt+Enter belongs to the display-mode switch.
    bool confirm = (d.press(GLFW_KEY_ENTER) && !d.key(GLFW_KEY_LEFT_ALT) && !d.key(GLFW_KEY_RIGHT_ALT)) ||
                   d.padPress(GLFW_GAMEPAD_BUTTON_A);

    bool tabChanged = false;
    if (!m.titleShown) {
        bool tabBack = d.press(GLFW_KEY_Q) || d.padPress(GLFW_GAMEPAD_BUTTON_LEFT_BUMPER);
        bool tabForward = d.press(GLFW_KEY_E) || d.padPress(GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER);
        // Both tab keys pressed together cancel out.
        if (tabBack != tabForward) {
            setMenuPage(m, nextPauseTab(m.page, tabForward ? 1 : -1), f.gpsDestination);
            tabChanged = true;
        }
    }

    // While the map cursor is active, directions move it instead of the selection or the tabs.
    bool cursorMoves = false;
    if (m.page == menuMap) {
        if (d.press(GLFW_KEY_M) || d.padPress(GLFW_GAMEPAD_BUTTON_Y)) {
            m.mapCursorActive = !m.mapCursorActive;
            if (m.mapCursorActive) {
                // The cursor starts at the GPS pin if one is set, otherwise at the player.
                m.mapCursorX = f.pinSet ? f.pinX : f.playerX;
                m.mapCursorZ = f.pinSet ? f.pinZ : f.playerZ;
            }
        }
        if (m.mapCursorActive) {
            moveMapCursor(m, dir, f);
            cursorMoves = true;
        }
    }
    if (!cursorMoves) {
        // Left and right jump settings sections on the settings page and switch tabs elsewhere,
        // but not in a frame where a tab key already switched.
        if (!tabChanged && dir.left != dir.right) {
            int32_t step = dir.right ? 1 : -1;
            if (m.page == menuSettings) m.selected = jumpSettingsSection(m.selected, step);
            else if (!m.titleShown) setMenuPage(m, nextPauseTab(m.page, step), f.gpsDestination);
        }
        if (dir.up != dir.down) m.selected = stepMenuRow(m.page, m.selected, dir.down ? 1 : -1);
    }

    int32_t steps = std::clamp(f.scrollSteps, -maxScrollSteps, maxScrollSteps);
    // On the map page the wheel moves the selection through the place rows, clamped at both ends:
    // row 3 with -5 steps gives 0.
    if (m.page == menuMap && steps != 0) m.selected = std::clamp(m.selected + steps, 0, mapPlaceRows - 1);
    // A scroll this frame keeps mouseStep's hover from changing the selection.
    mouseStep(m, d, f, steps != 0, r);

    // Confirm acts only if the mouse did not already choose a row or waypoint; with the map cursor
    // on, it drops a waypoint at the cursor.
    if (confirm && r.activateRow < 0 && !r.waypoint) {
        if (m.page == menuMap && m.mapCursorActive) {
            r.waypoint = true;
            r.waypointX = m.mapCursorX;
            r.waypointZ = m.mapCursorZ;
        } else {
            activate(r, m);
        }
    }
    return r;
}

int32_t nextRenderScale(int32_t percent) {
    // 0 means automatic and goes to 100, any value above 50 drops by 10, and anything else returns
    // to 0: 60 gives 50 and 50 gives 0.
    if (percent == 0) return 100;
    if (percent > 50) return percent - 10;
    return 0;
}

std::string careerSummaryLine(int32_t money, int32_t missionsDone, int32_t missions, int32_t shellsFound,
                              int32_t shells, bool english) {
    char text[careerLineCapacity];
    const char* pattern =
        english ? "$%d / %d OF %d MISSIONS / %d OF %d SEASHELLS" : "$%d / %d DE %d MISSOES / %d DE %d CONCHAS";
    // snprintf stops at careerLineCapacity minus one and always ends the buffer with a terminator.
    std::snprintf(text, sizeof text, pattern, money, missionsDone, missions, shellsFound, shells);
    return text;
}

ConsoleCommand parseConsoleLine(std::string_view line) {
    // A lower-cased copy makes matching case-insensitive; scene names are tried before the fixed
    // words.
    std::string s(line);
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    ConsoleCommand c;
    int32_t scene = 0;
    if (parseSceneName(s, scene)) {
        c.verb = ConsoleVerb::scene;
        c.value = scene;
    } else if (s == "reset") c.verb = ConsoleVerb::reset;
    else if (s == "rain") c.verb = ConsoleVerb::rain;
    else if (s == "slow") c.verb = ConsoleVerb::slow;
    else if (s == "debug") c.verb = ConsoleVerb::debug;
    else if (s == "cargo") c.verb = ConsoleVerb::cargo;
    else if (s == "clear") c.verb = ConsoleVerb::clearWanted;
    else if (s.size() == 7 && s.starts_with("wanted") && s[6] >= '0' && s[6] <= '5') {
        // Only the exact forms wanted0 to wanted5 match, and the digit becomes the level: wanted3
        // gives 3.
        c.verb = ConsoleVerb::wanted;
        c.value = s[6] - '0';
    }
    // Any other line leaves verb unknown and value 0.
    return c;
}

ConsoleCommand updateConsole(bool& open, std::string& text, const DeviceInput& d) {
    // The toggle key uses up the frame: no editing or command runs with it.
    if (d.press(GLFW_KEY_GRAVE_ACCENT) || d.press(GLFW_KEY_APOSTROPHE)) {
        open = !open;
        if (open) text.clear();
        return {};
    }
    if (!open) return {};
    if (d.press(GLFW_KEY_BACKSPACE) && !text.empty()) text.pop_back();
    bool alt = d.key(GLFW_KEY_LEFT_ALT) || d.key(GLFW_KEY_RIGHT_ALT);
    // Alt+Enter is ignored here too, so the fullscreen shortcut does not run the line.
    if (!d.press(GLFW_KEY_ENTER) || alt) return {};
    ConsoleCommand c = parseConsoleLine(text);
    if (c.verb == ConsoleVerb::unknown) {
        // The hint replaces the typed text and the console stays open for another try.
        text = consoleHint;
    } else {
        open = false;
    }
    return c;
}

}
