#pragma once
// The pause menu's map page: the whole island in a 722-unit square, north up,
// beside the list of GPS places, with the route, the markers and the cursor.
#include "core/math.h"
#include "ui/ui_batch.h"

namespace dv {

// The map square on the screen; the island spans -2232..2232 m on both axes.
struct MapSquare {
    float left = 0, top = 0;
    float side = 722;
};

// A world point (x, z) on the square, not clamped.
Vec2 mapSquarePoint(const MapSquare& square, Vec2 world);
// A diamond of half-diagonal radius, pulled inside the square so that it is
// never cut at the edge.
void drawMapDiamond(UiBatch& batch, const MapSquare& square, Vec2 world, float radius, Vec4 colour);
// The island in a square of the given size; each tile covers step x step
// land cells.
void drawMapTerrain(UiBatch& batch, float left, float top, float size, int step);
// The whole page; menu.game may be null (then no routes, markers of the
// game, player or route text).
void drawMapPage(UiBatch& batch, const FrameInfo& frame, const MenuState& menu);

}
