// Entry points whose systems are not built yet: each gives the neutral result.
#include "ui/ui_batch.h"

namespace dv {

void drawHud(UiBatch& batch, const Game&, const FrameInfo&) { batch.vertices.clear(); }
void drawMenu(UiBatch& batch, const FrameInfo&, const MenuState&) { batch.vertices.clear(); }

}
