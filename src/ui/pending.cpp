// Entry points whose systems are not built yet: each gives the neutral result
// and draws nothing.
#include "ui/hud.h"
#include "ui/title_menu.h"

namespace dv {

void drawMenuPages(UiBatch& batch, const FrameInfo&, const MenuState&) { batch.vertices.clear(); }

void drawHospitalScreen(UiBatch&, const Game&, const FrameInfo&, float, float) {}
void drawPrompts(UiBatch&, const Game&, const FrameInfo&, float, float) {}
void drawAlerts(UiBatch&, const Game&, const FrameInfo&, float, float) {}
void drawDownOverlay(UiBatch&, const Game&, const FrameInfo&, float, float) {}
void drawServiceNotices(UiBatch&, const Game&, const FrameInfo&, float, float) {}
void drawBreakFreePanel(UiBatch&, const Game&, const FrameInfo&, float, float) {}
void drawSpeechBubble(UiBatch&, const Game&, const FrameInfo&, float, float) {}

}
