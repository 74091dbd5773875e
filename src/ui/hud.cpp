// The in-game overlay of one frame: which screen shows, and the normal HUD's
// elements in their fixed drawing order, later ones over earlier ones.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/game.h"
#include "gameplay/player_services.h"
#include "render/frame_info.h"
#include "ui/hud.h"

namespace dv {

namespace {

// Panels in the right column stack with an 8-unit gap, so each one's y grows by its height plus 8.
constexpr float columnWidth = 170.0f; // every panel of the right column
constexpr float columnMargin = 196.0f; // from the canvas's right edge to the column
constexpr float columnTextInset = 184.0f;
// The test key strip needs a canvas wider than this, leaving room for its 724-wide panel.
constexpr float testStripMinCanvas = 1390.0f;
constexpr float testStripWidth = 724.0f;
constexpr float searchLostSeconds = 1.5f; // unseen this long, the police are searching
// A bust timer of 1.2 s fills half the bar.
constexpr float bustSeconds = 2.4f;        // of bust time until the arrest

constexpr Vec4 moneyAccent{0.35f, 0.95f, 0.55f, 1.0f};
constexpr Vec4 moneyColour{0.45f, 1.0f, 0.62f, 1.0f};
// Colour of the star slots above the current wanted level, and of all stars during the off part of
// a blink.
constexpr Vec4 unlitStar{0.27f, 0.34f, 0.36f, 1.0f};

bool isAirborne(const Game& game) { return game.airborneMode != AirborneMode::Grounded; }
bool isPiloting(const Game& game) { return game.pilotedAircraft >= 0; }

// Rain streaks fall only where nothing stands within 17 m above the player.
void drawRainStreaks(UiBatch& batch, const Game& game, const FrameInfo& frame, float W, float H) {
    // Light rain, at or below 0.12, draws no streaks.
    if (frame.rain <= 0.12f) return;
    const Transform* player = game.playerTransform();
    if (!player) return;
    Vec3 p = player->position;
    // A cast result at or below 0.99 counts as a hit, so cover anywhere between 2 and 17 m above
    // the player hides the rain.
    if (game.world.castSegment(p + Vec3{0, 2, 0}, p + Vec3{0, 17, 0}, 0.05f) <= 0.99f) return;
    const float t = batch.sceneTime;
    const Vec4 colour{0.64f, 0.78f, 0.91f, 0.26f * frame.rain};
    // Draws 43 streaks placed only from the index and sceneTime, wrapped by fmod onto the canvas.
    // For j = 1, x moves at 100 units/s from an offset of 287, and y moves at 556 units/s from
    // 397.
    for (int j = 1; j <= 43; ++j) {
        float x = std::fmod(float(8 * (j % 7) + 92) * t + float(287 * j), W);
        float y = std::fmod(float(76 * (j % 4) + 480) * t + float(397 * j), H);
        // Each streak is a thin triangle 1.9 wide at the top, slanting 5.4 left and 13 to 24 long
        // by j % 12.
        pushTriangle(batch, {x, y}, {x + 1.9f, y}, {x - 5.4f, y + float(j % 12) + 13.0f}, colour);
    }
}

void drawPauseHint(UiBatch& batch, const FrameInfo& frame) {
    // Drawn only when the frame accepts input.
    if (!frame.interactive) return;
    drawAccentPanel(batch, 26, 24, 252, 31, hudTeal);
    const char* text = frame.padConnected ? pick(frame.english, "MENU / MAPA E PAUSA", "MENU / MAP AND PAUSE")
                                          : pick(frame.english, "ESC / MAPA E PAUSA", "ESC / MAP AND PAUSE");
    drawText(batch, 40, 34, 1.6f, frame.padConnected ? padText(text) : text, hudText);
}

void drawTestKeyStrip(UiBatch& batch, const FrameInfo& frame, float W) {
    if (!frame.telemetry || W <= testStripMinCanvas) return;
    float x = (W - testStripWidth) / 2;
    drawRuledPanel(batch, x, 24, testStripWidth, 43);
    drawText(batch, x + 14, 40, 1.48f,
             pick(frame.english, "F6 ATROPELAMENTO  F7 COLISAO  F8 EXPLOSAO  F10 PERSEGUICAO  9 MASSA  0 LANCHA",
                  "F6 PEDESTRIAN IMPACT  F7 CRASH  F8 BLAST  F10 PURSUIT  9 MASS  0 BOAT"),
             hudText);
}

// Minutes of the day from the day fraction, truncated.
int clockMinutes(float timeOfDay) {
    // A day fraction times 1440 minutes. For example, 0.5 gives 720 (12:00), and 0.99999 truncates
    // to 1439 (23:59).
    float minutes = std::trunc(timeOfDay * 1440.0f);
    // A non-finite time shows 00:00.
    if (!std::isfinite(minutes)) return 0;
    int m = int(std::fmod(minutes, 1440.0f));
    // fmod keeps the sign, so a negative fraction wraps around: −0.25 gives −360, then 1080
    // (18:00).
    return m < 0 ? m + 1440 : m;
}

void drawClock(UiBatch& batch, const FrameInfo& frame, float W) {
    const float x = W - columnMargin;
    drawRuledPanel(batch, x, 24, columnWidth, 49);
    char text[64];
    int minutes = clockMinutes(frame.timeOfDay);
    std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60, minutes % 60);
    drawText(batch, W - columnTextInset, 43, 2, text, hudText);
    // In telemetry or test mode the frame rate replaces the place label.
    if (frame.telemetry || frame.testMode) {
        std::snprintf(text, sizeof text, "%3.0f FPS", double(frame.fps));
        drawText(batch, W - 117, 43, 1.8f, text, hudTeal);
    } else {
        drawText(batch, W - 105, 45, 1.35f, "PELIMAR", hudDim);
    }
}

void drawWanted(UiBatch& batch, const Game& game, const FrameInfo& frame, float W, float y) {
    const WantedState& w = game.wanted;
    drawPanel(batch, W - columnMargin, y, columnWidth, 52);
    // Searching needs the player to be unseen for more than 1.5 s.
    const bool searching = !w.seen && w.lostTimer > searchLostSeconds;
    drawText(batch, W - columnTextInset, y + 9, 1.4f,
             searching ? pick(frame.english, "BUSCA / FORA DE VISTA", "SEARCH / OUT OF SIGHT")
                       : pick(frame.english, "PROCURADO", "WANTED"),
             hudAmber);
    // While the police search, the stars blink.
    const bool lit = !searching || std::fmod(3.0f * batch.sceneTime, 1.0f) < 0.6f;
    for (int j = 0; j < 5; ++j) {
        // Five star slots, 30 units apart from W − 172.
        Vec2 c{W - 172 + 30.0f * float(j), y + 36};
        Vec4 colour = j < w.stars && lit ? hudAmber : unlitStar;
        // The two triangles make one diamond, 16 units across.
        pushTriangle(batch, c - Vec2{0, 8}, c + Vec2{8, 0}, c + Vec2{0, 8}, colour);
        pushTriangle(batch, c - Vec2{0, 8}, c + Vec2{0, 8}, c - Vec2{8, 0}, colour);
    }
    // The bust bar shows only above 0.05 s and fills over 2.4 s, capped at full.
    if (w.bustTimer > 0.05f) {
        fillRect(batch, W - columnTextInset, y + 47, 146, 3, hudTrack);
        fillRect(batch, W - columnTextInset, y + 47, std::min(w.bustTimer / bustSeconds, 1.0f) * 146, 3, hudAmber);
    }
}

void drawRightColumn(UiBatch& batch, const Game& game, const FrameInfo& frame, float W) {
    const float x = W - columnMargin;
    const float textX = W - columnTextInset;
    char text[64];
    drawClock(batch, frame, W);
    // y follows the next free slot. The money panel at 81 is 40 tall, so the next panel starts at
    // 129.
    float y = 81;
    if (game.career.enabled) {
        drawAccentPanel(batch, x, 81, columnWidth, 40, moneyAccent);
        drawText(batch, W - 182, 92, 2.4f, formatMoney(game.career.money), moneyColour);
        y = 129;
    }
    if (game.wanted.stars >= 1) {
        drawWanted(batch, game, frame, W, y);
        y += 60;
    } else if (game.wanted.bannerTimer > 0.01f) {
        drawPanel(batch, x, y, columnWidth, 34);
        if (game.wanted.arrested)
            drawText(batch, textX, y + 12, 1.4f, pick(frame.english, "DETIDO PELA POLICIA", "ARRESTED"), hudAmber);
        else
            drawText(batch, textX, y + 12, 1.4f, pick(frame.english, "POLICIA DESPISTADA", "POLICE EVADED"), hudTeal);
        y += 42;
    }
    const Vehicle* car = game.entities.vehicle(game.entities.playerVehicleId);
    // The cargo line needs the player in a vehicle whose type has cargo capacity.
    if (game.isPlayerInVehicle() && car && vehicleType(car->type).cargoCapacity > 0) {
        drawPanel(batch, x, y, columnWidth, 34);
        std::snprintf(text, sizeof text, pick(frame.english, "CARGA %4.0f KG  /  C", "CARGO %4.0f KG  /  C"),
                      double(car->cargoKg));
        drawText(batch, textX, y + 12, 1.4f, text, car->cargoKg > 0 ? hudAmber : hudDim);
        y += 42;
    }
    // Slow motion takes the slot before wet road. Its bar pulses between 0.25 and 0.91 of 146
    // units.
    if (frame.slowMotion) {
        drawPanel(batch, x, y, columnWidth, 36);
        drawText(batch, textX, y + 8, 1.5f, pick(frame.english, "CAMERA LENTA", "SLOW MOTION"), hudTeal);
        fillRect(batch, textX, y + 25, 146, 3, hudTrack);
        fillRect(batch, textX, y + 25, (0.58f + 0.33f * std::sin(9.0f * batch.sceneTime)) * 146, 3, hudTeal);
    } else if (frame.rain > 0.1f && !isPiloting(game) && !isAirborne(game)) {
        drawPanel(batch, x, y, columnWidth, 36);
        drawText(batch, textX, y + 12, 1.5f, pick(frame.english, "PISTA MOLHADA", "WET ROAD"), hudTeal);
    }
}

// Clamped smoothstep: 3v² − 2v³, so 0.5 gives 0.5.
float smoothUnit(float v) {
    v = clamp(v, 0.0f, 1.0f);
    return v * v * (3.0f - 2.0f * v);
}

// The card that names the start place as the camera sweeps in; the HUD
// underneath fades in as the card goes.
void drawArrivalCard(UiBatch& batch, const FrameInfo& frame, float W, float H) {
    const float f = frame.startFade;
    if (!(f > 0.0f)) return;
    // HUD opacity is 1 for f ≤ 0.2 and 0 for f ≥ 0.68. For example, f = 0.44 gives 1 −
    // smoothUnit(0.5) = 0.5.
    const float hudOpacity = 1.0f - smoothUnit((f - 0.2f) / 0.48f);
    // Scales every vertex already in the batch, so this card must be drawn after all other HUD
    // elements or later ones would not fade.
    for (UiVertex& v : batch.vertices) v.a *= hudOpacity;
    // The backdrop darkens from f = 0.68 and is fully opaque at 1.
    fillRect(batch, 0, 0, W, H, {0.02f, 0.031f, 0.058f, smoothUnit((f - 0.68f) / 0.32f)});
    // The name and its rule reach full alpha at f = 0.32, starting from 0.08.
    const float k = smoothUnit((f - 0.08f) / 0.24f);
    const float left = 0.035f * W + 36;
    fillRect(batch, left, 0.69f * H - 15, 80, 3, {0.95f, 0.39f, 0.59f, k});
    drawText(batch, left, 0.69f * H, 4.65f, "PELIMAR", {0.99f, 0.95f, 0.92f, k});
    // The place name line is drawn only when the frame carries one.
    if (frame.startPlaceName)
        drawText(batch, left, 0.69f * H + 55, 1.95f, *frame.startPlaceName, {0.64f, 0.94f, 0.89f, k});
}

// Later elements draw over earlier ones.
void drawNormalHud(UiBatch& batch, const Game& game, const FrameInfo& frame, float W, float H) {
    drawRainStreaks(batch, game, frame, W, H);
    drawPauseHint(batch, frame);
    drawTestKeyStrip(batch, frame, W);
    drawRightColumn(batch, game, frame, W);
    drawStatusPanels(batch, game, frame, W, H);
    drawMinimap(batch, game, frame, W, H);
    drawPrompts(batch, game, frame, W, H);
    drawInfoPanels(batch, game, frame, W, H);
    drawAlerts(batch, game, frame, W, H);
    drawDownOverlay(batch, game, frame, W, H);
    // The dialogs and strips that a capture taken without the HUD leaves out.
    if (frame.hudInScene) {
        if (game.career.enabled) drawMissionHud(batch, game, frame, W, H);
        drawAircraftHud(batch, game, frame, W, H);
        if (!isPiloting(game) && !isAirborne(game)) drawAlleyShopAndTaxi(batch, game, frame, W, H);
        if (canUseInventory(game)) drawInventory(batch, game, frame, W, H);
    }
    drawCameraNotice(batch, game, frame, W, H);
    drawServiceNotices(batch, game, frame, W, H);
    drawPowerUpLines(batch, game, frame, W, H);
    drawBreakFreePanel(batch, game, frame, W, H);
    // Only in normal play with no sequence. drawFlightDesk then returns false and adds the place
    // elements only.
    if (frame.hudInScene && game.sequence.state == SequenceState::None) {
        drawFlightDesk(batch, game, frame, W, H);
        // A nonzero shop at the player shows the island shop over the HUD.
        if (shopAtPlayer(game) != 0) drawIslandShop(batch, game, frame, W, H);
        drawSpeechBubble(batch, game, frame, W, H);
    }
    drawArrivalCard(batch, frame, W, H);
}

}

void drawPanel(UiBatch& batch, float x, float y, float width, float height) {
    fillRect(batch, x, y, width, height, hudPanel);
}

void drawRuledPanel(UiBatch& batch, float x, float y, float width, float height) {
    drawPanel(batch, x, y, width, height);
    // The rule is drawn after the panel, so it lies on top of the panel's top edge.
    fillRect(batch, x, y, width, 1, hudRule);
}

void drawAccentPanel(UiBatch& batch, float x, float y, float width, float height, Vec4 accent) {
    drawPanel(batch, x, y, width, height);
    // The accent strip is 3 units wide along the panel's left edge, drawn over it.
    fillRect(batch, x, y, 3, height, accent);
}

void drawCenteredText(float W, UiBatch& batch, float y, float cell, std::string_view text, Vec4 colour) {
    // Centres using textWidth of the byte count at the given cell.
    drawText(batch, (W - textWidth(cell, text.size())) / 2, y, cell, text, colour);
}

void drawPromptBox(UiBatch& batch, float W, float H, std::string_view text, Vec4 colour) {
    // Width is 12 per byte plus 40. For example, a 10-byte text gives 160, with the box top 224
    // above the lower edge and the text 13 lower.
    const float w = 12.0f * float(text.size()) + 40.0f;
    const float x = (W - w) / 2;
    fillRect(batch, x, H - 224, w, 40, hudDialogPanel);
    drawText(batch, x + 20, H - 211, 2.0f, text, colour);
}

void drawHud(UiBatch& batch, const Game& game, const FrameInfo& frame) {
    beginUiFrame(batch, frame.width, frame.height);
    // The canvas is pixels divided by uiScale, with at least 1 pixel. For example, 1920 pixels at
    // uiScale 1.5 give 1280 units.
    const float W = float(std::max(frame.width, 1)) / batch.uiScale;
    const float H = float(std::max(frame.height, 1)) / batch.uiScale;
    // An open shop replaces everything else.
    if (game.shop.open != 0) {
        drawIslandShop(batch, game, frame, W, H);
        return;
    }
    // The wall climb returns false here, so the frame falls through to the normal HUD.
    if (game.sequence.state != SequenceState::None && drawFlightDesk(batch, game, frame, W, H)) return;
    // Death shows the hospital screen instead of the HUD.
    if (game.down.kind == DownKind::Died) {
        drawHospitalScreen(batch, game, frame, W, H);
        return;
    }
    drawNormalHud(batch, game, frame, W, H);
}

}
