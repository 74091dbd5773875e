#pragma once
// The controls help that the information panels show, by test mode, gamepad
// and language.
#include <span>

namespace dv {

struct FrameInfo;
struct UiBatch;

std::span<const char* const> helpLines(bool testMode, bool pad, bool english);
// The chosen list, one line every 17.5 units from y 159, none wider than 370.
void drawHelpLines(UiBatch& batch, const FrameInfo& frame);

}
