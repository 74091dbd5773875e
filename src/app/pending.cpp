// Entry points whose systems are not built yet: each gives the neutral result.
#include "app/menu.h"
#include "app/scene_restart.h"

namespace dv {

// The menu never opens yet, so every run starts in play.
void setMenuOpen(MenuState& menu, bool, int32_t) { menu.open = false; }

void restartScene(Game&, CameraState&, int32_t, BenchmarkAutopilot&, const SceneProject*, const Options&, int32_t) {}

}
