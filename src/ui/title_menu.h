#pragma once
// The title page and the texts it builds; drawMenu sends page 3 here.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ui/ui_batch.h"

namespace dv {

// "X.Y.Z" for a version code, "X.Y" when Z is 0; empty for 0.
std::string titleVersionText(int32_t code);
// The update notice for a newer version, empty for 0.
std::string updateNoticeText(int32_t code, bool english);
// The text cell of the career summary: a long line shrinks to fit 396 units.
float careerLineCell(size_t characters);

void drawTitleMenu(UiBatch& batch, const FrameInfo& frame, const MenuState& menu);
// The pause, explore, settings, map and where-to-start pages.
void drawMenuPages(UiBatch& batch, const FrameInfo& frame, const MenuState& menu);

}
