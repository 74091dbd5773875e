#pragma once
// The shared geometry of the full-screen menus: where the panel, the rows,
// the pause tabs, the settings categories and the map square lie for a
// framebuffer size, page and selection, and what the cursor points at. Pure
// functions: drawing and the shell's hit tests call the same ones so that
// both agree on every pixel.
#include <cstdint>

namespace dv {

// UI units of the menus' canvas; see uiScaleFor.
struct MenuLayout {
    int32_t rows = 0;
    float panelHeight = 0;
    float scale = 1;
    float x0 = 0; // left edge of the 620-unit panel
    float y0 = 0; // top edge of the panel
    float rowHeight = 62;
    float rowPitch = 70;
    int32_t firstRow = 0; // first row shown
    int32_t endRow = 0;   // one past the last row shown
    int32_t page = 0;
};

constexpr float menuPanelWidth = 620.0f;
constexpr int32_t settingsRowCount = 13;
constexpr int32_t mapPlaceRows = 49;
constexpr int32_t mapRowsPerPage = 11;

// The four settings sections start at these rows; the list ends at 13.
constexpr int32_t settingsSectionStarts[5] = {0, 4, 7, 10, 13};
// The pause tabs, left to right, by the page each opens.
constexpr int32_t pauseTabPages[4] = {4, 2, 1, 0};

MenuLayout layoutMenu(int width, int height, int32_t page, int32_t selected);
int32_t menuRowCount(int32_t page);
int32_t settingsSectionOf(int32_t row);
int32_t stepMenuRow(int32_t page, int32_t row, int32_t step);
int32_t nextPauseTab(int32_t page, int32_t step);
int32_t jumpSettingsSection(int32_t row, int32_t step);

// Hit tests with the cursor in framebuffer pixels; -1 for none.
int32_t settingsCategoryAt(const MenuLayout& layout, double x, double y);
int32_t menuRowAt(const MenuLayout& layout, double x, double y);
int32_t pauseTabAt(const MenuLayout& layout, double x, double y);

// The world point under the cursor on the map square; x and z are set only
// on a hit.
struct MapPoint {
    float x = 0, z = 0;
    bool hit = false;
};
MapPoint mapPointAt(const MenuLayout& layout, double x, double y);

// The map square's side in UI units and the half-size of the world it shows.
constexpr float mapSquareSize = 722.0f;
constexpr float mapWorldHalf = 2232.0f;

}
