// Entry points whose systems are not built yet: each gives the neutral result
// and draws nothing.
#include "ui/hud.h"

namespace dv {

void drawIslandShop(UiBatch&, const Game&, const FrameInfo&, float, float) {}
void drawInfoPanels(UiBatch&, const Game&, const FrameInfo&, float, float) {}
void drawAircraftHud(UiBatch&, const Game&, const FrameInfo&, float, float) {}
void drawAlleyShopAndTaxi(UiBatch&, const Game&, const FrameInfo&, float, float) {}
void drawInventory(UiBatch&, const Game&, const FrameInfo&, float, float) {}
void drawCameraNotice(UiBatch&, const Game&, const FrameInfo&, float, float) {}

}
