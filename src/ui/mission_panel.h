#pragma once
// Pieces of the career's HUD that can be asked on their own.
#include <string>
#include <string_view>
#include <vector>

namespace dv {

// The mission clock "M:SS" for the seconds left, rounded up, never negative.
std::string missionClockText(float timeLeft);
// Word wrap at blanks to lines of at most `width` characters; a longer word
// stands alone on its line.
std::vector<std::string> wrapWords(std::string_view text, int width);
// The dialogue box's width and wrap width on a canvas W units wide.
float dialogueBoxWidth(float W);
int dialogueWrapWidth(float W);

}
