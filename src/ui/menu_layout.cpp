// Menu geometry and hit tests; see menu_layout.h.
#include "ui/menu_layout.h"

#include <algorithm>
#include <cmath>

#include "ui/ui_batch.h"

namespace dv {

namespace {

constexpr int32_t pageSettings = 2;
constexpr int32_t pageTitle = 3;
constexpr int32_t pageMap = 4;

// The remainder that is never negative, whatever the step: a wrap must not
// hand out row -1.
int32_t floorMod(int32_t a, int32_t n) {
    // Example: floorMod(-1, 5) gives 4, so stepping up from row 0 of five rows lands on row 4; n
    // must be positive.
    int32_t r = a % n;
    return r < 0 ? r + n : r;
}

}

// Any page not listed, the title page included, has five rows.
int32_t menuRowCount(int32_t page) {
    switch (page) {
    case 1: return 10;
    case pageSettings: return settingsRowCount;
    case pageMap: return mapPlaceRows;
    case 5: return 8;
    default: return 5;
    }
}

// Counts the section starts at or before the row and returns that count less one; a negative row
// counts as row 0. Example: row 8 is past the starts 0, 4 and 7, so it is in section 2.
int32_t settingsSectionOf(int32_t row) {
    int32_t r = std::max(row, 0);
    int32_t count = 0;
    for (int32_t k = 0; k < 4; ++k)
        if (settingsSectionStarts[k] <= r) count += 1;
    return count - 1;
}

MenuLayout layoutMenu(int width, int height, int32_t page, int32_t selected) {
    MenuLayout l;
    l.page = page;
    l.rows = menuRowCount(page);
    // The settings panel has a fixed height because it shows one section at a time; other panels
    // grow by the 70-unit row pitch. Example: five rows give 5 * 70 + 208 = 558.
    l.panelHeight = page == pageSettings ? 500.0f : float(l.rows) * 70.0f + 208.0f;
    l.scale = uiScaleFor(width, height);
    float W = float(std::max(width, 1)) / l.scale;
    float H = float(std::max(height, 1)) / l.scale;
    l.x0 = (W - menuPanelWidth) / 2.0f;
    l.y0 = (H - l.panelHeight) / 2.0f;
    // Settings show only the selected row's section. The map lists its places in pages of
    // mapRowsPerPage, and the selection picks the page. Example: selection 25 shows rows 22 to 32,
    // and the last page holds rows 44 to 48.
    if (page == pageSettings) {
        int32_t k = settingsSectionOf(selected);
        l.firstRow = settingsSectionStarts[k];
        l.endRow = settingsSectionStarts[k + 1];
    } else if (page == pageMap) {
        int32_t sel = std::clamp(selected, 0, mapPlaceRows - 1);
        l.firstRow = mapRowsPerPage * (sel / mapRowsPerPage);
        l.endRow = std::min(l.firstRow + mapRowsPerPage, mapPlaceRows);
    } else {
        l.firstRow = 0;
        l.endRow = l.rows;
    }
    return l;
}

int32_t stepMenuRow(int32_t page, int32_t row, int32_t step) {
    int32_t lo = 0, hi = menuRowCount(page);
    if (page == pageSettings) {
        int32_t k = settingsSectionOf(row);
        lo = settingsSectionStarts[k];
        hi = settingsSectionStarts[k + 1];
    }
    // Wraps inside [lo, hi): settings rows stay within their section, and rows on other pages wrap
    // over the whole list. Example: settings row 6 stepped by +1 returns to row 4.
    return lo + floorMod(row - lo + step, hi - lo);
}

int32_t nextPauseTab(int32_t page, int32_t step) {
    // A page that has no tab counts as the first tab.
    int32_t i = 0;
    for (int32_t k = 0; k < 4; ++k)
        if (pauseTabPages[k] == page) i = k;
    return pauseTabPages[floorMod(i + step, 4)];
}

int32_t jumpSettingsSection(int32_t row, int32_t step) {
    return settingsSectionStarts[floorMod(settingsSectionOf(row) + step, 4)];
}

int32_t settingsCategoryAt(const MenuLayout& l, double x, double y) {
    double a = x / l.scale;
    // The hit box matches drawCategories: from x0 - 195 for 173 units across, and four boxes 49
    // units apart from y0 + 136.
    if (a < l.x0 - 195.0 || a >= l.x0 - 22.0) return -1;
    double b = y / l.scale - (l.y0 + 136.0);
    if (b < 0 || b >= 196.0) return -1;
    return int32_t(std::floor(b / 49.0));
}

int32_t menuRowAt(const MenuLayout& l, double x, double y) {
    double a = x / l.scale, b = y / l.scale;
    if (l.page == pageTitle) {
        // The title page places its rows by fractions of the whole canvas, which is rebuilt here
        // from the centred panel.
        double W = 2.0 * l.x0 + menuPanelWidth, H = 2.0 * l.y0 + l.panelHeight;
        double left = 0.58 * W;
        if (a < left || a >= left + 420.0) return -1;
        for (int32_t i = 0; i < l.rows; ++i) {
            double top = 0.29 * H + 78.0 * i;
            if (b >= top && b < top + 66.0) return i;
        }
        return -1;
    }
    if (l.page == pageMap) {
        // The place list's rows start 86 units below the map square's top, the same top that
        // mapPointAt uses, and lie 48 units apart; only the rows of the current page are tested.
        if (a < l.x0 + 559.0 || a >= l.x0 + 802.0) return -1;
        for (int32_t i = l.firstRow; i < l.endRow; ++i) {
            double top = l.panelHeight / 2.0 + l.y0 - 363.0 + 86.0 + 48.0 * (i - l.firstRow);
            if (b >= top && b < top + 42.0) return i;
        }
        return -1;
    }
    // Other pages test the boxes drawRows paints: x0 + 24 for 572 units across, with rows rowPitch
    // apart from y0 + 136.
    if (a < l.x0 + 24.0 || a >= l.x0 + 596.0) return -1;
    for (int32_t i = l.firstRow; i < l.endRow; ++i) {
        double top = l.y0 + 136.0 + double(i - l.firstRow) * l.rowPitch;
        if (b >= top && b < top + l.rowHeight) return i;
    }
    return -1;
}

int32_t pauseTabAt(const MenuLayout& l, double x, double y) {
    // Four tabs lie 246 units apart from x0 - 182, as drawPauseTabs draws them; the 3-unit gap
    // after each drawn tab counts toward that tab.
    double a = x / l.scale - (l.x0 - 182.0);
    if (a < 0 || a >= 984.0) return -1;
    double b = y / l.scale;
    if (b < 54.0 || b >= 110.0) return -1;
    return int32_t(std::floor(a / 246.0));
}

MapPoint mapPointAt(const MenuLayout& l, double x, double y) {
    // u and v are the cursor's fractions across the map square. Written as a negation, the bounds
    // test also rejects NaN. Example: u = 0.5 gives world x = 0, and u = 0 gives -2232.
    float u = (float(x) / l.scale - (l.x0 - 182.0f)) / mapSquareSize;
    float v = (float(y) / l.scale - (l.panelHeight / 2.0f + l.y0 - 363.0f)) / mapSquareSize;
    MapPoint p;
    if (!(u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f)) return p;
    p.x = 2.0f * mapWorldHalf * u - mapWorldHalf;
    p.z = 2.0f * mapWorldHalf * v - mapWorldHalf;
    p.hit = true;
    return p;
}

}
