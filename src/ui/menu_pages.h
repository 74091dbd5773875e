#pragma once
// The pause menu's tab bar and the sizing of the panel pages' rows; drawMenu
// sends every page but the title here.
#include <cstddef>

#include "ui/ui_batch.h"

namespace dv {

// The cell of a row's label beside a right-hand text: a long label shrinks to
// fit, never above 2.4.
float menuLabelCell(size_t labelCharacters, size_t rightCharacters);
// The tab bar of the pause menu over the current page.
void drawPauseTabs(UiBatch& batch, const FrameInfo& frame, const MenuState& menu);

}
