#pragma once
// The title page of a career, for picture tests: its summary line long enough
// to be drawn in the page's smallest cell.
#include "ui/menu_state.h"

namespace dvtest {

inline dv::MenuState titlePageMenu() {
    dv::MenuState menu;
    menu.open = true;
    menu.page = dv::menuTitle;
    menu.titleShown = true;
    menu.careerLine = "CARREIRA $ 1.250 / MISSOES 3 DE 27 / CONCHAS 12 DE 40 / MIRANTES 4 DE 18 / OURO 2 / PORTO 9";
    return menu;
}

}
