// What the HUD shows of the died and arrested sequences: the hospital report
// that replaces the HUD, the fade and the arrest card over it, and the panel
// that asks for the key sequence to break free of the handcuffs.
#include <array>
#include <cmath>
#include <string>

#include "core/game.h"
#include "gameplay/missions.h"
#include "people/people.h"
#include "render/frame_info.h"
#include "ui/hud.h"

namespace dv {

namespace {

constexpr float cuffSeconds = 2.45f; // of break-free time at the start of a cuffing
// Fades at or below this alpha are skipped instead of drawn as an invisible rectangle.
constexpr float fadeShown = 0.001f;

float unit(float v) { return clamp(v, 0.0f, 1.0f); }
// Smoothstep 3v² - 2v³: 0.5 stays 0.5 and 0.25 becomes about 0.156.
float smooth(float v) { return v * v * (3 - 2 * v); }
Vec4 withAlpha(Vec4 c, float a) { return {c.x, c.y, c.z, a}; }

}

std::string hospitalLine(const Game& game, bool english) {
    std::string line = pick(english, "HOSPITAL DE PELIMAR", "PELIMAR HOSPITAL");
    // The bill is the career's; a result of another kind is not a bill.
    if (game.career.enabled && game.career.resultCode == ResultDied)
        line += "   /   $" + std::to_string(game.career.resultAmount);
    return line;
}

void drawHospitalScreen(UiBatch& batch, const Game& game, const FrameInfo& frame, float W, float H) {
    const float a = downFadeAlpha(game);
    // k brings the report in between down.time 0.12 and 0.85 s. m fills the red progress line as
    // the fade alpha rises from 0.63 to 1.
    const float k = smooth(unit((game.down.time - 0.12f) / 0.73f));
    const float m = smooth(unit((a - 0.63f) / 0.37f));
    const float x = 0.1f * W, y = 0.53f * H;
    fillRect(batch, 0, 0, W, H, {0.12f, 0.016f, 0.033f, 0.31f * k});
    // The fade sits above the red tint but below the report strip, which is drawn next and stays
    // readable.
    if (a > fadeShown) fillRect(batch, 0, 0, W, H, {0.012f, 0.025f, 0.043f, a});
    fillRect(batch, 0, y - 27, W, 174, {0.019f, 0.031f, 0.051f, 0.92f * k});
    fillRect(batch, x, y - 27, 88, 3, {1.0f, 0.3f, 0.31f, k});
    drawText(batch, x, y, 1.7f, pick(frame.english, "VELKANO / RELATORIO MEDICO", "VELKANO / MEDICAL REPORT"),
             {0.76f, 0.84f, 0.9f, k});
    drawText(batch, x, y + 29, 6.2f, pick(frame.english, "VOCE MORREU", "YOU DIED"), {1.0f, 0.34f, 0.37f, k});
    drawText(batch, x, y + 100, 2, hospitalLine(game, frame.english), {0.84f, 0.89f, 0.93f, k});
    fillRect(batch, x, y + 128, 0.8f * W, 2, {0.18f, 0.26f, 0.33f, k});
    fillRect(batch, x, y + 128, 0.8f * W * m, 2, {1.0f, 0.35f, 0.39f, k});
}

void drawDownOverlay(UiBatch& batch, const Game& game, const FrameInfo& frame, float W, float H) {
    const float alpha = downFadeAlpha(game);
    if (alpha > fadeShown) fillRect(batch, 0, 0, W, H, {0, 0, 0, alpha});
    const DownState& down = game.down;
    // The arrest card needs the last sequence to have been an arrest. While the arrest runs, the
    // card fades in from 0.7 s to 1.5 s; afterwards it fades out over the final 0.6 s of
    // afterTimer.
    if (down.lastKind != DownKind::Arrested) return;
    const bool running = down.kind == DownKind::Arrested;
    float o = 0;
    if (running && down.time > 0.7f) o = unit((down.time - 0.7f) / 0.8f);
    else if (!running && down.afterTimer > 0) o = unit(down.afterTimer / 0.6f);
    else return;
    drawCenteredText(W, batch, 0.4f * H, 7, pick(frame.english, "PRESO", "ARRESTED"), withAlpha(hudAmber, o));
    drawCenteredText(W, batch, 0.4f * H + 71, 2, pick(frame.english, "DELEGACIA DE PELIMAR", "PELIMAR POLICE STATION"),
                     withAlpha(hudText, 0.85f * o));
}

void drawBreakFreePanel(UiBatch& batch, const Game& game, const FrameInfo& frame, float W, float H) {
    const SurrenderState& s = game.surrender;
    // The panel is hidden once the arrest itself is running.
    if (!(s.breakFreeTimer > 0) || game.down.kind == DownKind::Arrested) return;
    const float x = (W - 356) / 2, y = 0.64f * H;
    fillRect(batch, x, y, 356, 94, {0.042f, 0.065f, 0.092f, 0.96f});
    fillRect(batch, x, y, 356, 2, hudAmber);
    drawText(batch, x + 14, y + 13, 1.75f, pick(frame.english, "SOLTE AS ALGEMAS", "BREAK FREE"), hudText);
    // Three presses make up the sequence. Pad names go through padText, and keyboard names stand
    // as written.
    const std::array<const char*, 3> keys =
        frame.padConnected ? std::array<const char*, 3>{"Y", "X", "Y"}
                           : std::array<const char*, 3>{"E", pick(frame.english, "ESPACO", "SPACE"), "E"};
    for (int i = 0; i < 3; ++i) {
        const float bx = x + 14 + 111.0f * float(i);
        fillRect(batch, bx, y + 39, 105, 30, {0.105f, 0.155f, 0.2f, 1.0f});
        const std::string key(frame.padConnected ? padText(keys[size_t(i)]) : std::string_view(keys[size_t(i)]));
        // Keys already pressed are teal, the next key is amber, and the rest are dim.
        const Vec4 colour = i < s.struggleCount ? hudTeal : i == s.struggleCount ? hudAmber : hudDim;
        drawText(batch, bx + (105 - 9 * float(key.size())) / 2, y + 48, 1.5f, key, colour);
    }
    fillRect(batch, x + 14, y + 79, 328, 4, {0.22f, 0.28f, 0.31f, 1.0f});
    // The bar shrinks with the time left: a full 2.45 s fills 328, and 1.225 s fills 164.
    fillRect(batch, x + 14, y + 79, unit(s.breakFreeTimer / cuffSeconds) * 328, 4, hudAmber);
}

}
