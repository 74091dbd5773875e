#pragma once
// The full-screen menu: title, pause, explore, settings, map and start pages.
#include <cstdint>

namespace dv {

enum MenuPage : int32_t { menuPause = 0, menuExplore = 1, menuSettings = 2, menuTitle = 3, menuMap = 4 };

struct MenuState {
    bool open = false;
    int32_t page = menuPause;
    int32_t selected = 0;
};

// Opens (on a page) or closes the menu.
void setMenuOpen(MenuState& menu, bool open, int32_t page);

}
