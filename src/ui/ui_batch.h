#pragma once
// The per-frame triangle batch of the HUD and menus, and the three primitives
// every screen is built from. Layout is written in UI units; pushTriangle
// alone turns them into framebuffer pixels.
#include <string>
#include <vector>

#include "core/math.h"

namespace dv {

struct Game;
struct FrameInfo;
struct MenuState;

// Pixels from the top-left corner, then straight (not premultiplied) colour;
// a GPU format.
struct UiVertex {
    float x = 0, y = 0;
    float r = 0, g = 0, b = 0, a = 0;
};
static_assert(sizeof(UiVertex) == 24, "uploaded as is");

struct UiBatch {
    std::vector<UiVertex> vertices; // three a triangle; later ones cover earlier ones
    float uiScale = 1.0f;           // pixels per UI unit
    float sceneTime = 0.0f;         // Seconds of animation time, from the renderer
    float explosionTimer = 0.0f;    // Seconds left of the impact banner, from the renderer
    Mat4 viewProjection{1.0f};      // Of the last rendered 3D frame, for world markers
    std::string statusText;         // The shader status line
};

// UI units are sized so that the canvas is never smaller than 1050 x 1080:
// min(width / 1050, height / 1080) pixels a unit.
constexpr float uiCanvasMinWidth = 1050.0f;
constexpr float uiCanvasMinHeight = 1080.0f;
float uiScaleFor(int width, int height);

// Starts a frame: empties the vertices (keeping their storage) and sets the
// scale for a framebuffer of this size.
void beginUiFrame(UiBatch& batch, int width, int height);

// Points in UI units. Exactly three vertices, in the order given, either winding.
void pushTriangle(UiBatch& batch, Vec2 a, Vec2 b, Vec2 c, Vec4 colour);
// Top-left corner and size; always two triangles, also for an empty size.
void fillRect(UiBatch& batch, float x, float y, float width, float height, Vec4 colour);
// A band of the full width centred on a-b with square ends flush at a and b;
// nothing when the ends are closer than 0.001.
void drawLine(UiBatch& batch, Vec2 a, Vec2 b, float width, Vec4 colour);

// Start the batch anew and fill it with this frame's HUD or menu page.
void drawHud(UiBatch& batch, const Game& game, const FrameInfo& frame);
void drawMenu(UiBatch& batch, const FrameInfo& frame, const MenuState& menu);

}
