#pragma once
// The per-frame triangle batch of the HUD and menus, in window pixels.
#include <string>
#include <vector>

#include "core/math.h"

namespace dv {

struct Game;
struct FrameInfo;
struct MenuState;

// Pixels from the top-left corner, then colour; a GPU format.
struct UiVertex {
    float x = 0, y = 0;
    float r = 0, g = 0, b = 0, a = 0;
};
static_assert(sizeof(UiVertex) == 24, "uploaded as is");

struct UiBatch {
    std::vector<UiVertex> vertices;
    float uiScale = 1.0f;
    float sceneTime = 0.0f;      // Seconds of animation time, from the renderer
    float explosionTimer = 0.0f; // Seconds left of the renderer's shockwave
    Mat4 viewProjection{1.0f};   // Of the last rendered 3D frame, for world markers
    std::string statusText;      // The shader status line
};

// Start the batch anew and fill it with this frame's HUD or menu page.
void drawHud(UiBatch& batch, const Game& game, const FrameInfo& frame);
void drawMenu(UiBatch& batch, const FrameInfo& frame, const MenuState& menu);

}
