// Entry points whose systems are not built yet: each gives the neutral result.
#include "app/menu.h"

namespace dv {

// The menu never opens yet, so every run starts in play.
void setMenuOpen(MenuState& menu, bool, int32_t) { menu.open = false; }

}
