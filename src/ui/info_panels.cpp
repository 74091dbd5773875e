// The panels a player or tester opens on the left side (controls help and
// telemetry), the renderer's status line, the test-mode impact banner, the
// shell's status message and camera notice, and the debug console.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/game.h"
#include "render/frame_info.h"
#include "ui/hud.h"
#include "ui/info_panels.h"
#include "ui/word_tables.h"
#include "vehicles/vehicle.h"

namespace dv {

namespace {

// Draws the left column of info panels and the overlays around it each frame. drawInfoPanels
// stacks the panels downward from a running y. The help panel, when shown, ends the column at a
// fixed 506. Telemetry, when shown, starts wherever the column stands and adds 349, so with both
// open telemetry starts at 506 and the column ends at 855. That final y places the renderer's
// status line and, on narrow canvases, the impact banner. The top-right status message and the
// console are drawn after that, and drawCameraNotice reads only the frame's camera label.
constexpr float panelsTop = 119.0f;
constexpr float belowHelp = 506.0f;
constexpr float telemetryHeight = 349.0f;
constexpr float narrowCanvas = 1200.0f; // below it the impact banner moves under the open panels
constexpr float bannerTop = 108.0f;
constexpr float kmhPerMs = 3.6f;

constexpr Vec4 consoleBox{0.036f, 0.055f, 0.072f, 0.97f};
constexpr Vec4 consoleField{0.1f, 0.17f, 0.18f, 1.0f};

// Titles of the impact banner by the impact's kind 0..3.
constexpr Words impactTitles[] = {
    {"ATROPELAMENTO", "PEDESTRIAN IMPACT"},
    {"COLISAO", "COLLISION"},
    {"MOTORISTA ARREMESSADO", "DRIVER EJECTED"},
    {"ONDA DE IMPACTO", "BLAST WAVE"},
};

// Scales only the alpha, so a colour that is already translucent fades from its own opacity; the
// banner passes its fade factor through here for every fill and text.
Vec4 withOpacity(Vec4 c, float a) { return {c.x, c.y, c.z, c.w * a}; }

// The accent panel spans 119..439 and the key strip under it 439..490; the returned 506 leaves a
// 16-unit gap before whatever is stacked next.
float drawHelp(UiBatch& batch, const FrameInfo& frame) {
    const bool en = frame.english;
    drawAccentPanel(batch, 26, panelsTop, 402, 320, hudTeal);
    drawPanel(batch, 26, 439, 402, 51);
    drawText(batch, 42, 134, 2.1f,
             frame.padConnected ? padText(pick(en, "CONTROLE XBOX", "XBOX CONTROLLER"))
                                : pick(en, "CONTROLES", "CONTROLS"),
             hudTeal);
    drawHelpLines(batch, frame);
    return belowHelp;
}

// Every line sits at a fixed offset from T, the y handed down by drawInfoPanels, so the whole
// block moves up as one when help is closed. The panel is 333 tall and the return adds 349, the
// same 16-unit gap the help panel leaves.
float drawTelemetry(UiBatch& batch, const Game& game, const FrameInfo& frame, float T) {
    const bool en = frame.english;
    const GameCounters& n = game.counters;
    auto line = [&](float dy, float cell, Vec4 colour, const std::string& text) {
        drawText(batch, 42, T + dy, cell, text, colour);
    };
    drawAccentPanel(batch, 26, T, 382, 333, hudAmber);
    line(13, 1.9f, hudAmber, pick(en, "DEBUG / TELEMETRIA", "DEBUG / TELEMETRY"));
    line(38, 1.65f, hudText, scenarioTitle(game.startMode, en));
    line(63, 1.65f, hudTeal,
         printed(pick(en, "PEDESTRES %d / RAGDOLLS %d", "PEDESTRIANS %d / RAGDOLLS %d"), n[Counter::livePedestrians],
                 n[Counter::activeRagdolls]));
    line(85, 1.65f, hudText,
         printed(pick(en, "IMPACTOS %d / ATROPELAMENTOS %d", "IMPACTS %d / PEDESTRIAN HITS %d"), n[Counter::impacts],
                 n[Counter::pedestriansHit]));
    line(107, 1.65f, hudText,
         printed(pick(en, "EJECOES %d / ULTIMO %3.0f KM/H", "EJECTIONS %d / LAST %3.0f KM/H"), n[Counter::ejections],
                 double(n.value(Counter::lastImpactSpeed) * kmhPerMs)));
    line(129, 1.5f, hudText,
         printed(pick(en, "CARROS IA %d / VIDROS %d / EMPURROES %d", "AI CARS %d / GLASS %d / PUSHES %d"),
                 n[Counter::civilianVehicles], n[Counter::glassBreaks], n[Counter::vehiclePushes]));
    // Without a player vehicle the car lines show a default-constructed Vehicle's fields instead
    // of dereferencing null.
    const Vehicle* car = game.entities.vehicle(game.entities.playerVehicleId);
    const Vehicle v = car ? *car : Vehicle{};
    line(151, 1.5f, hudTeal,
         printed(pick(en, "G CURVA %+.2f / LONGITUDINAL %+.2f", "LATERAL G %+.2f / LONGITUDINAL %+.2f"),
                 double(v.lateralG), double(v.accelG)));
    // The floor of 1 keeps the percentages finite when both axle loads are zero, and both then
    // read 0; loads of 600 and 400 read 60 / 40.
    const float S = std::max(v.frontAxleLoad + v.rearAxleLoad, 1.0f);
    line(173, 1.5f, hudText,
         printed(pick(en, "EIXO DIANT %2.0f / TRAS %2.0f / PISO %.2f", "AXLE FRONT %2.0f / REAR %2.0f / GRIP %.2f"),
                 double(v.frontAxleLoad * 100 / S), double(v.rearAxleLoad * 100 / S), double(v.gripAverage)));
    line(195, 1.5f, hudText,
         printed(pick(en, "MASSA %4.0f KG / PATINAGEM %.2f", "MASS %4.0f KG / WHEELSPIN %.2f"),
                 double(vehicleMass(v)), double(v.wheelSpin)));
    line(217, 1.5f, hudText,
         printed(pick(en, "OBJETOS %d / LANCADOS %d / VIATURAS %d", "OBJECTS %d / MOVED %d / POLICE %d"),
                 n[Counter::activeProps], n[Counter::propsLaunched], n[Counter::policeUnitsUpdated]));
    // Punches and deaths are the player's own, as the benchmark report counts them.
    line(239, 1.5f, hudAmber,
         printed(pick(en, "EMPURROES A PE %d / BRIGAS %d / SOCOS %d / ROUBOS %d",
                      "SHOVES %d / BRAWLS %d / PUNCHES %d / THEFTS %d"),
                 n[Counter::playerShoves], n[Counter::revengesStarted], n[Counter::playerPunches],
                 n[Counter::carsTakenByThieves]));
    line(261, 1.5f, hudAmber,
         printed(pick(en, "POSTES %d / FOGO %d / EXPLOSOES %d / MORTES %d", "POSTS %d / FIRES %d / BLASTS %d / DEATHS %d"),
                 n[Counter::lampPostsBroken], n[Counter::carFires], n[Counter::explosions], n[Counter::playerDeaths]));
    line(283, 1.5f, hudText,
         printed(pick(en, "VIDA %3.0f / CARRO %3.0f / PRISOES %d / PORTAS %d",
                      "HEALTH %3.0f / CAR %3.0f / ARRESTS %d / DOORS %d"),
                 double(playerHealth(game)), double(v.health), n[Counter::arrests], n[Counter::pullOuts]));
    line(308, 1.5f, hudDim, pick(en, "F2 / FECHAR   F3 / ALTERAR TEMPO", "F2 / CLOSE   F3 / SLOW MOTION"));
    return T + telemetryHeight;
}

// Drawn only in test mode, while the batch's explosion timer is above 0.001, and once an impact
// has been recorded (serial 0 means none); a NaN timer fails the test too. The kind is clamped
// into the four titles, so an out-of-range kind shows an end title.
void drawImpactBanner(UiBatch& batch, const Game& game, const FrameInfo& frame, float W, float Y) {
    const float timer = batch.explosionTimer;
    if (!frame.testMode || !(timer > 0.001f) || game.lastImpact.serial == 0) return;
    const bool en = frame.english;
    const int32_t kind = clamp(game.lastImpact.kind, 0, 3);
    const std::string_view title = pick(en, impactTitles[kind].pt, impactTitles[kind].en);
    const float n = float(title.size());
    // Text runs 6 units per character per unit of cell, 14.4 at cell 2.4; the box adds 36 and
    // never goes under 290. MOTORISTA ARREMESSADO, 21 characters, gives 338.4; COLLISION, 9, gives
    // 165.6 and so 290.
    const float w = std::max(14.4f * n + 36, 290.0f);
    const float x = (W - w) / 2;
    // Fully opaque while the timer is 0.5 or more, fading out below it: 0.25 gives half.
    const float a = clamp(2 * timer, 0.0f, 1.0f);
    // Y + 30 is measured from the end of the column passed in by drawInfoPanels.
    const float y = W < narrowCanvas && (frame.showHelp || frame.telemetry) ? Y + 30 : bannerTop;
    fillRect(batch, x, y, w, 71, withOpacity(hudPanel, a));
    fillRect(batch, x, y, w, 2, withOpacity(hudAmber, a));
    drawText(batch, (W - 14.4f * n) / 2, y + 13, 2.4f, title, withOpacity(hudText, a));
    const std::string detail =
        kind == int32_t(ImpactKind::Explosion)
            ? printed(pick(en, "RAGDOLLS ATIVOS / %d", "ACTIVE RAGDOLLS / %d"), game.counters[Counter::activeRagdolls])
            : printed(pick(en, "IMPACTO  /  %.0f KM/H", "IMPACT  /  %.0f KM/H"),
                      double(game.counters.value(Counter::lastImpactSpeed) * kmhPerMs));
    // Centred with the same 6-per-cell width, 9.6 per character at cell 1.6.
    drawText(batch, (W - 9.6f * float(detail.size())) / 2, y + 44, 1.6f, detail, withOpacity(hudAmber, a));
}

// The box is 690 wide, or the canvas width less 62 when that is smaller, centred, with its top 185
// above the bottom edge.
void drawConsole(UiBatch& batch, const std::string& input, const FrameInfo& frame, float W, float H) {
    const float c = std::min(W - 62, 690.0f);
    const float x = (W - c) / 2, y = H - 185;
    fillRect(batch, x, y, c, 100, consoleBox);
    fillRect(batch, x, y, c, 2, hudTeal);
    drawText(batch, x + 16, y + 13, 1.75f, pick(frame.english, "CONSOLE / ENTER PARA EXECUTAR", "CONSOLE / ENTER TO RUN"),
             hudTeal);
    fillRect(batch, x + 16, y + 35, c - 32, 32, consoleField);
    drawText(batch, x + 24, y + 44, 1.7f, "CMD:", hudDim);
    // A long line keeps its end in view, where the typing happens.
    const size_t fits = size_t(std::max(0.0f, std::floor((c - 90) / 10.2f)));
    std::string shown = input.size() > fits ? input.substr(input.size() - fits) : input;
    // Only the shown copy is uppercased; the cast to unsigned char keeps toupper defined for bytes
    // above 127.
    for (char& ch : shown) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    drawText(batch, x + 77, y + 44, 1.7f, shown, hudText);
    // The caret follows the last shown character, so its x comes from the shown text, not the
    // input.
    fillRect(batch, x + 77 + 10.2f * float(shown.size()), y + 43, 2, 13, hudTeal);
    drawText(batch, x + 16, y + 78, 1.15f,
             "CITY / ILHA / CURVA / DESVIRAR / RAGDOLL / AFUNDAR / AFOGAR / PERSEGUICAO / FLORESTA / MONTANHA / WANTED3",
             hudDim);
}

}

// The column's y is final only after help and telemetry, and the console goes last so it covers
// what lies beneath.
void drawInfoPanels(UiBatch& batch, const Game& game, const FrameInfo& frame, float W, float H) {
    float Y = panelsTop;
    if (frame.showHelp) Y = drawHelp(batch, frame);
    if (frame.telemetry) Y = drawTelemetry(batch, game, frame, Y);
    if (!batch.statusText.empty()) drawText(batch, 42, Y + 2, 1.6f, batch.statusText, hudAmber);
    drawImpactBanner(batch, game, frame, W, Y);
    if (frame.statusText && !frame.statusText->empty()) {
        drawPanel(batch, W - 258, 126, 232, 27);
        drawText(batch, W - 249, 132, 1.55f, *frame.statusText, hudAmber);
    }
    if (frame.consoleText) drawConsole(batch, *frame.consoleText, frame, W, H);
}

// The game and canvas size are unused; the panel grows with the label at 10.2 per character plus
// 27.
void drawCameraNotice(UiBatch& batch, const Game&, const FrameInfo& frame, float, float) {
    if (!frame.cameraLabel || frame.cameraLabel->empty()) return;
    const std::string& text = *frame.cameraLabel;
    drawPanel(batch, 27, 71, 10.2f * float(text.size()) + 27, 32);
    drawText(batch, 39, 81, 1.7f, text, hudTeal);
}

}
