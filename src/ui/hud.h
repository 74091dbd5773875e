#pragma once
// What the HUD's painters share: the palette, panels, the canvas in UI units,
// and every element painter that drawHud calls in its fixed order.
#include <string>
#include <string_view>

#include "core/math.h"
#include "ui/text.h"
#include "ui/ui_batch.h"

namespace dv {

struct Character;
struct Vehicle;

// The HUD palette.
constexpr Vec4 hudPanel{0.039f, 0.063f, 0.078f, 0.9f}; // the dark box behind every group
constexpr Vec4 hudRule{0.31f, 0.48f, 0.5f, 0.62f};     // the line along a panel's top edge
constexpr Vec4 hudTeal{0.57f, 0.91f, 0.82f, 1.0f};     // accents, good values, headings
constexpr Vec4 hudText{0.86f, 0.92f, 0.89f, 1.0f};     // main text
constexpr Vec4 hudDim{0.57f, 0.68f, 0.67f, 1.0f};      // labels, secondary text
constexpr Vec4 hudAmber{1.0f, 0.66f, 0.35f, 1.0f};     // warnings, wanted level, active values
constexpr Vec4 hudTrack{0.12f, 0.24f, 0.25f, 1.0f};    // behind the thin progress bars
constexpr Vec4 hudDialogPanel{0.039f, 0.063f, 0.078f, 0.92f}; // the on-foot dialogs and their prompt

// A Panel box, with a 1-unit Rule along its top or a 3-unit accent strip at
// its left edge.
void drawPanel(UiBatch& batch, float x, float y, float width, float height);
void drawRuledPanel(UiBatch& batch, float x, float y, float width, float height);
void drawAccentPanel(UiBatch& batch, float x, float y, float width, float height, Vec4 accent);

// A line of text centred on a canvas W wide, its top at y.
void drawCenteredText(float W, UiBatch& batch, float y, float cell, std::string_view text, Vec4 colour);
// The one prompt box of the on-foot dialogs, centred 184 units above the
// canvas's lower edge: a Panel with the text at cell 2 inside.
void drawPromptBox(UiBatch& batch, float W, float H, std::string_view text, Vec4 colour);

// A road vehicle standing in water deep enough to say so; the boat floats
// instead. The context prompt and the vehicle panel ask the same question.
bool standsInWater(const Vehicle& v);

// The player on foot; null only in a game without its player entities.
const Character* playerCharacterOf(const Game& game);
float playerHealth(const Game& game);

// The lower-left status panels hang off base line B and are C wide, both by
// the player's state; the controls line below them uses the same B.
struct StatusLayout {
    float base = 0;
    float width = 0;
};
StatusLayout statusLayout(const Game& game, float canvasHeight);
// The heat panel shows while a fire near the player heats them; the lines
// below the panels move up to make room.
bool heatPanelShown(const Game& game);

// Health, heat and the on-foot or vehicle panel at the lower left.
void drawStatusPanels(UiBatch& batch, const Game& game, const FrameInfo& frame, float W, float H);
// The running power-up's hint line and the list of lasting power-ups.
void drawPowerUpLines(UiBatch& batch, const Game& game, const FrameInfo& frame, float W, float H);

// Painters of the screens and elements that are drawn by their own code;
// W and H are the canvas in UI units.
void drawIslandShop(UiBatch& batch, const Game& game, const FrameInfo& frame, float W, float H);
// True when the flight desk took the whole screen.
bool drawFlightDesk(UiBatch& batch, const Game& game, const FrameInfo& frame, float W, float H);
// The report that replaces the HUD while the player is dead, and its
// hospital line: the career's bill follows the name.
void drawHospitalScreen(UiBatch& batch, const Game& game, const FrameInfo& frame, float W, float H);
std::string hospitalLine(const Game& game, bool english);
// The navigation panel at the lower right with the minimap in it.
void drawMinimap(UiBatch& batch, const Game& game, const FrameInfo& frame, float W, float H);
// The context prompt and the controls line.
void drawPrompts(UiBatch& batch, const Game& game, const FrameInfo& frame, float W, float H);
// Help, telemetry, the renderer's status line, the impact banner, the status
// message and the console.
void drawInfoPanels(UiBatch& batch, const Game& game, const FrameInfo& frame, float W, float H);
// Pedestrian health bars, the police shout, the open-sea warning, the radio
// line and the heat and hurt vignettes.
void drawAlerts(UiBatch& batch, const Game& game, const FrameInfo& frame, float W, float H);
// The down fade and the arrest card.
void drawDownOverlay(UiBatch& batch, const Game& game, const FrameInfo& frame, float W, float H);
void drawMissionHud(UiBatch& batch, const Game& game, const FrameInfo& frame, float W, float H);
// A warning line boxed in a Panel, centred at 15 % of the canvas height.
void drawWarningBanner(UiBatch& batch, float W, float H, std::string_view text, Vec4 colour);
void drawAircraftHud(UiBatch& batch, const Game& game, const FrameInfo& frame, float W, float H);
void drawAlleyShopAndTaxi(UiBatch& batch, const Game& game, const FrameInfo& frame, float W, float H);
void drawInventory(UiBatch& batch, const Game& game, const FrameInfo& frame, float W, float H);
void drawCameraNotice(UiBatch& batch, const Game& game, const FrameInfo& frame, float W, float H);
// The refuelling result and the survived air crash.
void drawServiceNotices(UiBatch& batch, const Game& game, const FrameInfo& frame, float W, float H);
void drawBreakFreePanel(UiBatch& batch, const Game& game, const FrameInfo& frame, float W, float H);
void drawSpeechBubble(UiBatch& batch, const Game& game, const FrameInfo& frame, float W, float H);

}
