// The map page and the island terrain it shows. Geometry in UI units: the
// square's left edge is 182 left of the menu panel's, the list column 741
// right of it.
#include "ui/map_page.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/game.h"
#include "core/geography.h"
#include "core/roads.h"
#include "core/terrain.h"
#include "gameplay/gps.h"
#include "gameplay/missions.h"
#include "render/frame_info.h"
#include "ui/map_view.h"
#include "ui/menu_layout.h"
#include "ui/menu_state.h"
#include "ui/text.h"
#include "ui/word_tables.h"

namespace dv {

namespace {

// Draws the full-screen map page and the island terrain under it. Every world position goes
// through mapSquarePoint, which maps the square world of side 2 × mapWorldHalf linearly onto the
// on-screen square, with world z on the vertical axis. drawMapPage fills a PageFacts from the menu
// layout and the game, then paints in layers: backdrop, terrain, routes, markers, cursor, place
// list, hints and destination box, each over the last. With no game attached it still shows
// terrain, places and the list, and skips routes, pin, operation marker and player arrow.
constexpr float worldSide = 2 * mapWorldHalf; // m
constexpr float pinConfirmDistance = 18.0f;   // m: nearer, a confirm removes the pin
// Where the operation marker goes when operationTarget returns no valid point.
constexpr Vec2 operationFallback{-279.0f, -1688.0f};

constexpr Vec4 backdrop{0.018f, 0.032f, 0.054f, 0.94f};
constexpr Vec4 titleColour{0.91f, 0.96f, 0.97f, 1.0f};
constexpr Vec4 secondary{0.62f, 0.74f, 0.76f, 1.0f};
constexpr Vec4 highlight{0.45f, 1.0f, 0.8f, 1.0f};
constexpr Vec4 destinationColour{1.0f, 0.33f, 0.72f, 1.0f};
constexpr Vec4 routeTextColour{1.0f, 0.38f, 0.75f, 1.0f};

constexpr Vec4 seaColour{0.045f, 0.2f, 0.27f, 1.0f};
constexpr Vec4 coastColour{0.5f, 0.46f, 0.33f, 1.0f};
constexpr Vec4 cityColour{0.25f, 0.36f, 0.4f, 1.0f};
constexpr Vec4 hillsColour{0.18f, 0.33f, 0.27f, 1.0f};
constexpr Vec4 wildColour{0.25f, 0.36f, 0.23f, 1.0f};
constexpr Vec4 streetColour{0.12f, 0.22f, 0.27f, 0.78f};
constexpr Vec4 bridgeColour{0.91f, 0.96f, 0.97f, 1.0f};
constexpr Vec4 roadColour{0.61f, 0.62f, 0.53f, 1.0f};
constexpr Vec4 pierColour{0.71f, 0.55f, 0.3f, 1.0f};
constexpr Vec4 runwayColour{0.76f, 0.8f, 0.78f, 1.0f};
constexpr Vec4 trackColour{0.69f, 0.58f, 0.42f, 1.0f};
constexpr Vec4 channelColour{0.68f, 0.55f, 0.37f, 1.0f};
constexpr Vec4 airstripColour{0.74f, 0.81f, 0.82f, 1.0f};

// Keeps a point at least margin inside the square.
Vec2 clampInside(const MapSquare& sq, Vec2 p, float margin) {
    // A marker past the mapped world is pinned to the border instead of leaving the square;
    // callers pass their marker's size as the margin.
    return {std::clamp(p.x, sq.left + margin, sq.left + sq.side - margin),
            std::clamp(p.y, sq.top + margin, sq.top + sq.side - margin)};
}

// A world rectangle from its lower corner; a side thinner than the minimum
// is drawn at the minimum.
void fillWorldRect(UiBatch& batch, const MapSquare& sq, Vec2 a, Vec2 b, float minWidth, float minHeight, Vec4 colour) {
    // Taking min and max per axis lets callers give opposite corners in any order. A zero-height
    // rect, as the runway passes, shows only through the minimum.
    const Vec2 p = mapSquarePoint(sq, {std::min(a.x, b.x), std::min(a.y, b.y)});
    const Vec2 q = mapSquarePoint(sq, {std::max(a.x, b.x), std::max(a.y, b.y)});
    fillRect(batch, p.x, p.y, std::max(q.x - p.x, minWidth), std::max(q.y - p.y, minHeight), colour);
}

void drawWorldLine(UiBatch& batch, const MapSquare& sq, Vec2 a, Vec2 b, float width, Vec4 colour) {
    drawLine(batch, mapSquarePoint(sq, a), mapSquarePoint(sq, b), width, colour);
}

Vec4 tileColour(int i, int j) {
    if (landCellOf(i, j) == LandClass::Coast) return coastColour;
    switch (blockKindOfCell(i, j)) {
    case BlockKind::Wild: return wildColour;
    case BlockKind::City: return cityColour;
    default: return hillsColour;
    }
}

// Walks every d-th cell and draws one tile per d×d block, coloured by the block's first cell only.
// Edge tiles are trimmed with min(landGridSize - i, d), so with d = 2 and an odd grid the last
// column is one cell wide. Sea cells are skipped because the square was filled with sea first.
void drawTiles(UiBatch& batch, float a, float b, float k, int d) {
    const float cell = landCellSize * k;
    for (int j = 0; j < landGridSize; j += d)
        for (int i = 0; i < landGridSize; i += d) {
            const LandClass land = landCellOf(i, j);
            if (land == LandClass::Sea) continue;
            const float x = a + float(i) * cell, y = b + float(j) * cell;
            const float w = float(std::min(landGridSize - i, d)) * cell;
            const float h = float(std::min(landGridSize - j, d)) * cell;
            // A thin seam between tiles keeps the grid readable.
            fillRect(batch, x, y, w - 0.45f, h - 0.45f, tileColour(i, j));
            // Only plain land city cells get the cross of streets; coast cells are drawn as coast
            // whatever their block.
            if (land == LandClass::Land && blockKindOfCell(i, j) == BlockKind::City) {
                fillRect(batch, x, y + h / 2, w - 0.7f, 1.5f, streetColour);
                fillRect(batch, x + w / 2, y, 1.5f, h - 0.7f, streetColour);
            }
        }
}

// Each harbour basin is cut into the land as nine sea-coloured strips 0.2 R apart and 0.21 R tall,
// so they overlap slightly. Each strip is as wide as a circle of radius R at its offset: the
// middle one 2R, the outermost at t = ±0.8 1.2R.
void drawBasins(UiBatch& batch, const MapSquare& sq, float k) {
    for (const HarbourBasin& basin : harbourBasinTable) {
        const float R = k * basin.radius;
        const Vec2 c = mapSquarePoint(sq, {basin.x, basin.z});
        for (int n = -4; n <= 4; ++n) {
            const float t = float(n) / 5.0f;
            const float half = R * std::sqrt(1 - t * t);
            fillRect(batch, c.x - half, c.y + t * R, 2 * half, 0.21f * R, seaColour);
        }
    }
}

// Fixed world coordinates in metres. The runway is passed with both corners at one z, so it shows
// as a 3.8-unit strip at any scale; the airstrip, with zero minimums, shows only at its scaled
// size.
void drawFixedFeatures(UiBatch& batch, const MapSquare& sq) {
    fillWorldRect(batch, sq, {-900, -1765}, {500, -1765}, 0, 3.8f, runwayColour);
    drawWorldLine(batch, sq, {-148, 1702}, {827, 1702}, 2.5f, roadColour);
    drawWorldLine(batch, sq, {777, 1702}, {777, 1800}, 2.0f, roadColour);
    drawWorldLine(batch, sq, {-600, 1875}, {-253, 1875}, 2.2f, trackColour);
    for (size_t n = 1; n < westChannelLine.size(); ++n)
        drawWorldLine(batch, sq, westChannelLine[n - 1], westChannelLine[n], 2.1f, channelColour);
    fillWorldRect(batch, sq, {504, 1645}, {504 + 615, 1645 + 46}, 0, 0, airstripColour);
}

int32_t clampPlaceRow(int32_t row) { return std::clamp(row, 0, mapPlaceRows - 1); }

struct PageFacts {
    MapSquare square;
    float x0 = 0;     // the menu panel's left edge
    int32_t selected = 0;
    bool cursorOn = false;
    bool pinSet = false;
    int32_t destination = -1; // the GPS place
};

// The GPS destination is drawn large in its own colour even when also selected; the selected place
// is enlarged only while the free cursor is off.
void drawMarkers(UiBatch& batch, const PageFacts& f, const Game* game, bool english) {
    for (int32_t i = 0; i < mapPlaceRows; ++i) {
        const Place& place = gpsPlaces[size_t(i)];
        if (i == f.destination) drawMapDiamond(batch, f.square, {place.x, place.z}, 7.5f, destinationColour);
        else if (i == f.selected && !f.cursorOn) drawMapDiamond(batch, f.square, {place.x, place.z}, 7.5f, highlight);
        else drawMapDiamond(batch, f.square, {place.x, place.z}, 3, secondary);
    }
    if (!game) return;
    if (f.pinSet) drawMapDiamond(batch, f.square, {game->gps.pinX, game->gps.pinZ}, 8, destinationColour);
    if (game->career.enabled) {
        const TargetPoint target = operationTarget(game->career, *game);
        // With no valid target the S marker still shows, at operationFallback.
        const Vec2 p = mapSquarePoint(f.square, target.valid ? Vec2{target.point.x, target.point.z} : operationFallback);
        fillRect(batch, p.x - 8, p.y - 8, 16, 16, {0.025f, 0.1f, 0.1f, 0.96f});
        drawText(batch, p.x - 3.65f, p.y - 5.3f, 1.4f, "S", highlight);
        drawText(batch, f.square.left + 13, f.square.top + 36, 1.32f,
                 pick(english, "S  OPERACAO SENTINELA", "S  SENTINEL OPERATION"), highlight);
    }
    if (const Transform* player = game->playerTransform()) {
        // Clamped 8 inside so the arrow stays on the square at the border.
        const Vec2 p = clampInside(f.square, mapSquarePoint(f.square, {player->position.x, player->position.z}), 8);
        const Vec3 h = yawDirection(player->heading);
        // d is the heading on the map plane and n a perpendicular of length 6; the tip is 11 ahead
        // of the position and the base 6 behind, 12 wide.
        const Vec2 d{h.x, h.z}, n{-d.y * 6, d.x * 6};
        pushTriangle(batch, p + d * 11.0f, p - d * 6.0f + n, p - d * 6.0f - n, {1.0f, 0.73f, 0.32f, 1.0f});
    }
}

void drawCursor(UiBatch& batch, const PageFacts& f, const MenuState& menu) {
    if (!f.cursorOn) return;
    // Clamped 13 inside so the 12-long arms stay on the square; each arm runs from 4 to 12 off
    // centre, leaving the point itself open.
    const Vec2 p = clampInside(f.square, mapSquarePoint(f.square, {menu.mapCursorX, menu.mapCursorZ}), 13);
    for (Vec2 u : {Vec2{1, 0}, Vec2{0, 1}}) {
        drawLine(batch, p - u * 4.0f, p - u * 12.0f, 2.5f, highlight);
        drawLine(batch, p + u * 4.0f, p + u * 12.0f, 2.5f, highlight);
    }
}

// Lists rows from firstRow up to but not including endRow; the counter prints firstRow + 1 to
// endRow, a one-based inclusive range.
void drawPlaceList(UiBatch& batch, const PageFacts& f, const MenuLayout& l, bool english) {
    const float x = f.x0 + 559, top = f.square.top;
    drawText(batch, x, top + 9, 3.2f, pick(english, "MAPA", "MAP"), titleColour);
    char counter[64];
    std::snprintf(counter, sizeof counter, pick(english, "LOCAIS  %d-%d DE %d", "PLACES  %d-%d OF %d"),
                  int(l.firstRow + 1), int(l.endRow), int(mapPlaceRows));
    drawText(batch, x, top + 49, 1.48f, counter, secondary);
    for (int32_t i = l.firstRow; i < l.endRow; ++i) {
        // Rows are 42 tall at a 48 pitch.
        const float rowTop = top + 86 + 48.0f * float(i - l.firstRow);
        const bool chosen = i == f.selected && !f.cursorOn;
        fillRect(batch, x, rowTop, 243, 42, chosen ? Vec4{0.14f, 0.31f, 0.32f, 1.0f} : Vec4{0.047f, 0.092f, 0.12f, 1.0f});
        const Vec4 bar = i == f.destination ? destinationColour : chosen ? highlight : secondary;
        const Vec4 name = i == f.destination ? destinationColour : chosen ? highlight : titleColour;
        fillRect(batch, x, rowTop, 3, 42, bar);
        const Place& place = gpsPlaces[size_t(i)];
        drawText(batch, f.x0 + 572, rowTop + 15, 1.45f, pick(english, place.namePt, place.nameEn), name);
    }
    const float rows = float(mapPlaceRows);
    fillRect(batch, f.x0 + 807, top + 86, 3, 522, {0.1f, 0.17f, 0.2f, 1.0f});
    // The thumb is the visible share of the 522-tall track: with 22 places, firstRow 11 and endRow
    // 22, it starts 261 down and is 261 tall.
    fillRect(batch, f.x0 + 807, top + 86 + float(l.firstRow) * 522 / rows, 3,
             float(l.endRow - l.firstRow) * 522 / rows, highlight);
}

void drawHints(UiBatch& batch, const PageFacts& f, const FrameInfo& frame, const MenuState& menu) {
    const bool english = frame.english, pad = frame.padConnected;
    const float x = f.x0 + 559, top = f.square.top;
    if (pad) drawText(batch, x, top + 640, 1.4f, padText(pick(english, "A MARCA / REMOVE", "A SETS / CLEARS")), secondary);
    else drawText(batch, x, top + 640, 1.4f, pick(english, "ENTER MARCA / REMOVE", "ENTER SETS / CLEARS"), secondary);
    drawText(batch, x, top + 668, 1.35f,
             pad ? pick(english, "ANALOGICO OU D-PAD", "STICK OR D-PAD")
                 : pick(english, "MOUSE, SETAS OU RODA", "MOUSE, ARROWS OR SCROLL"),
             secondary);
    const Vec4 cursorColour = f.cursorOn ? highlight : secondary;
    if (pad)
        drawText(batch, x, top + 695, 1.35f,
                 padText(f.cursorOn ? pick(english, "ANALOGICO MOVE / Y SAI", "STICK MOVES / Y EXITS")
                                    : pick(english, "Y / CURSOR LIVRE", "Y / FREE CURSOR")),
                 cursorColour);
    else drawText(batch, x, top + 695, 1.35f, pick(english, "M / CURSOR OU CLIQUE", "M / CURSOR OR CLICK"), cursorColour);
    if (menu.titleShown) drawText(batch, x, top + 719, 1.35f, pick(english, "BOLA / VOLTAR", "CIRCLE / BACK"), secondary);
}

// Names the selected place, or CUSTOM PIN whenever the cursor is on or a pin is set. The second
// line asks for a confirm while the cursor is on and not within 18 m of the pin. Otherwise, for a
// set pin or a selected destination, it shows route status and, until reached, its length; failing
// both it invites a selection.
void drawDestinationBox(UiBatch& batch, const PageFacts& f, const Game* game, const MenuState& menu, bool english) {
    const float left = f.square.left, top = f.square.top;
    fillRect(batch, left + 12, top + 661, 265, 47, {0.03f, 0.06f, 0.07f, 0.96f});
    const Place& place = gpsPlaces[size_t(f.selected)];
    drawText(batch, left + 23, top + 669, 1.52f,
             f.cursorOn || f.pinSet ? pick(english, "PONTO LIVRE", "CUSTOM PIN") : pick(english, place.namePt, place.nameEn),
             highlight);
    bool farFromPin = true;
    if (f.pinSet) {
        // pinSet is true only when a game is attached, so game is not null here.
        const float dx = menu.mapCursorX - game->gps.pinX, dz = menu.mapCursorZ - game->gps.pinZ;
        // A NaN distance fails the test and so counts as far.
        farFromPin = !(std::sqrt(dx * dx + dz * dz) < pinConfirmDistance);
    }
    if (f.cursorOn && farFromPin) {
        drawText(batch, left + 23, top + 689, 1.29f, pick(english, "CONFIRME PARA MARCAR", "CONFIRM TO SET PIN"), secondary);
    } else if (game && (f.pinSet || f.destination == f.selected)) {
        std::string text = routeStatusName(int32_t(game->route.status), english);
        if (game->route.status != RouteStatus::Reached) text += "  /  " + formatDistance(game->route.length, english);
        drawText(batch, left + 23, top + 689, 1.29f, text, routeTextColour);
    } else {
        drawText(batch, left + 23, top + 689, 1.29f, pick(english, "SELECIONE PARA TRACAR ROTA", "SELECT TO PLOT A ROUTE"),
                 secondary);
    }
}

}

// Linear: world -mapWorldHalf lands on the left or top edge and +mapWorldHalf on the far edge, so
// world 0 is the square's centre. Callers pass world z as y.
Vec2 mapSquarePoint(const MapSquare& square, Vec2 world) {
    const float s = square.side / worldSide;
    return {square.left + (world.x + mapWorldHalf) * s, square.top + (world.y + mapWorldHalf) * s};
}

// Two triangles sharing the horizontal diagonal form a rhombus reaching radius each way; clamping
// by the radius keeps the whole shape inside.
void drawMapDiamond(UiBatch& batch, const MapSquare& square, Vec2 world, float radius, Vec4 colour) {
    const Vec2 p = clampInside(square, mapSquarePoint(square, world), radius);
    const Vec2 rx{radius, 0.0f}, ry{0.0f, radius};
    pushTriangle(batch, p - rx, p - ry, p + rx, colour);
    pushTriangle(batch, p - rx, p + rx, p + ry, colour);
}

// The step is raised to at least 1 because a zero step would never advance the tile loop. Layers
// go sea, land tiles, bridges at least 2 each way, the road polyline, piers at least 2 wide,
// basins and fixed features.
void drawMapTerrain(UiBatch& batch, float left, float top, float size, int step) {
    const int d = std::max(step, 1);
    const float k = size / worldSide;
    const MapSquare sq{left, top, size};
    fillRect(batch, left, top, size, size, seaColour);
    drawTiles(batch, left, top, k, d);
    for (const Bridge& b : bridgeTable) fillWorldRect(batch, sq, {b.x0, b.z0}, {b.x1, b.z1}, 2, 2, bridgeColour);
    const std::vector<Vec2>& road = evergladesRoad().points;
    for (size_t n = 1; n < road.size(); ++n) drawWorldLine(batch, sq, road[n - 1], road[n], 2.2f, roadColour);
    for (const PierDeck& p : pierTable) fillWorldRect(batch, sq, {p.minX, p.minZ}, {p.maxX, p.maxZ}, 2, 0, pierColour);
    drawBasins(batch, sq, k);
    drawFixedFeatures(batch, sq);
}

void drawMapPage(UiBatch& batch, const FrameInfo& frame, const MenuState& menu) {
    const MenuLayout l = layoutMenu(frame.width, frame.height, menuMap, menu.selected);
    // The batch is cleared first, so this page replaces anything queued before it.
    batch.vertices.clear();
    batch.uiScale = l.scale;
    // The canvas size in UI units is rebuilt from the layout's margins on both sides of the menu
    // panel.
    const float W = 2 * l.x0 + menuPanelWidth, H = 2 * l.y0 + l.panelHeight;
    const Game* game = menu.game;
    PageFacts f;
    // The square's top is 363 above the canvas's vertical centre.
    f.square = {l.x0 - 182, H / 2 - 363, mapSquareSize};
    f.x0 = l.x0;
    f.selected = clampPlaceRow(menu.selected);
    f.cursorOn = menu.mapCursorActive;
    f.pinSet = game && game->gps.pinSet;
    f.destination = game ? game->gps.place : -1;

    fillRect(batch, 0, 0, W, H, backdrop);
    // Step 2 draws one tile per two grid cells each way.
    drawMapTerrain(batch, f.square.left, f.square.top, mapSquareSize, 2);
    if (game) {
        MapView view;
        view.origin = {f.square.left, f.square.top};
        // The same scale as mapSquarePoint, so routes line up with the terrain and markers.
        view.pixelsPerMetre = mapSquareSize / worldSide;
        view.side = mapSquareSize;
        drawRoutes(batch, *game, view);
    }
    drawMarkers(batch, f, game, frame.english);
    drawCursor(batch, f, menu);
    drawText(batch, f.square.left + 12, f.square.top + 12, 1.65f, "N", {0.86f, 0.94f, 0.99f, 1.0f});
    drawPlaceList(batch, f, l, frame.english);
    drawHints(batch, f, frame, menu);
    drawDestinationBox(batch, f, game, menu, frame.english);
}

}
