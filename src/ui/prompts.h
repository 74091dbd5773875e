#pragma once
// The HUD's context prompt: the one line at the bottom centre that names the
// nearest possible action or why an action is blocked.
#include <cstdint>
#include <string>

namespace dv {

struct Game;

// Row 1..46 of the prompt list, first match from the top; 0 and an empty
// text when no row holds. The text is worded for the pad when one is
// connected.
struct HudPrompt {
    int32_t row = 0;
    std::string text;
};
HudPrompt chooseHudPrompt(const Game& game, bool english, bool pad);

// The text cell of a prompt of n characters on a canvas W wide: 2, smaller
// only where the box would not fit.
float promptCell(float W, size_t characters);

}
