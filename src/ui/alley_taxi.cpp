// The on-foot dialog layer: the back-alley potion shop, its counter prompt,
// the weapon panel with its slot markers, the aiming crosshair, the taxi and
// patrol-car prompts, the taxi dialog and the taxi's arrival message.
#include <algorithm>
#include <cstdio>
#include <string>

#include "core/game.h"
#include "gameplay/gameplay.h"
#include "gameplay/items.h"
#include "gameplay/player_services.h"
#include "render/frame_info.h"
#include "ui/hud.h"
#include "vehicles/boarding_queries.h"
#include "vehicles/vehicles.h"

namespace dv {

namespace {

constexpr Vec4 light{0.86f, 0.92f, 0.89f, 1.0f};
constexpr Vec4 pink{1.0f, 0.42f, 0.72f, 1.0f};
constexpr Vec4 amber{1.0f, 0.78f, 0.3f, 1.0f};
constexpr Vec4 red{1.0f, 0.35f, 0.3f, 1.0f};
constexpr Vec4 green{0.45f, 1.0f, 0.62f, 1.0f};
constexpr Vec4 suppressedGreen{0.45f, 1.0f, 0.8f, 1.0f};
// Full-screen dims behind the alley shop and the taxi dialog. The alley dim is tinted and darker.
constexpr Vec4 alleyDim{0.02f, 0.01f, 0.05f, 0.55f};
constexpr Vec4 taxiDim{0.0f, 0.0f, 0.0f, 0.35f};
constexpr Vec4 alleyRow{0.12f, 0.11f, 0.19f, 1.0f};
constexpr Vec4 alleyRowSelected{0.3f, 0.12f, 0.32f, 1.0f};
constexpr Vec4 taxiRow{0.07f, 0.1f, 0.12f, 1.0f};
constexpr Vec4 taxiRowSelected{0.25f, 0.2f, 0.05f, 1.0f};
constexpr Vec4 white{1.0f, 1.0f, 1.0f, 0.9f};

// The name colour of each potion on the alley shop's rows, by potion.
constexpr Vec4 potionColours[potionCount] = {
    {1.0f, 0.32f, 0.46f, 1.0f},  {0.36f, 0.71f, 1.0f, 1.0f}, {1.0f, 0.64f, 0.87f, 1.0f},
    {0.68f, 0.66f, 1.0f, 1.0f}, {0.41f, 0.91f, 0.81f, 1.0f}, {0.81f, 0.84f, 0.91f, 1.0f},
};

// Tip options by row of the tip stage: row 0 is no tip, rows 1 and 2 add 10% and 20%.
constexpr int32_t tipPercents[3] = {0, 10, 20};

// Gamepad wording goes through padText; the keyboard's stands as written.
std::string_view keyText(const FrameInfo& frame, const char* keyboard, const char* pad) {
    return frame.padConnected ? padText(pad) : std::string_view(keyboard);
}

// A 520-wide panel centred horizontally, with potion rows stacked 66 units apart starting 71 below
// its top. The key hint and balance sit at fixed offsets near the panel's bottom.
void drawAlleyShop(UiBatch& batch, const Game& game, const FrameInfo& frame, float W, float H) {
    const bool en = frame.english;
    const float x0 = (W - 520) / 2, y0 = 0.23f * H;
    // The whole screen is dimmed first, so the panel is drawn over the dimmed world.
    fillRect(batch, 0, 0, W, H, alleyDim);
    fillRect(batch, x0, y0, 520, 539, hudDialogPanel);
    fillRect(batch, x0, y0, 520, 4, pink);
    drawText(batch, x0 + 22, y0 + 19, 3.2f, pick(en, "LOJA DO BECO", "BACK ALLEY SHOP"), light);
    const int32_t selection = game.shopMessages.alleySelection;
    for (int i = 0; i < potionCount; ++i) {
        const PotionInfo& potion = potionTable[size_t(i)];
        const float y = y0 + 71 + 66 * float(i);
        // A selection outside the rows highlights none of them.
        fillRect(batch, x0 + 16, y, 488, 57, i == selection ? alleyRowSelected : alleyRow);
        drawText(batch, x0 + 28, y + 10, 1.9f, pick(en, potion.name, potion.englishName), potionColours[i]);
        drawText(batch, x0 + 28, y + 34, 1.35f, pick(en, potion.description, potion.englishDescription), light);
        drawText(batch, x0 + 416, y + 16, 2.0f, printed("$%d", potion.price), amber);
    }
    drawText(batch, x0 + 22, y0 + 475, 1.5f,
             keyText(frame, pick(en, "SETAS / ENTER COMPRA / BACKSPACE VOLTA", "ARROWS / ENTER BUY / BACKSPACE CANCEL"),
                     pick(en, "ANALOGICO OU D-PAD / A COMPRA / B VOLTA", "STICK OR D-PAD / A BUY / B BACK")),
             light);
    // The balance comes from the career's money.
    drawText(batch, x0 + 22, y0 + 502, 1.75f, printed(pick(en, "SALDO $%d", "BALANCE $%d"), game.career.money),
             amber);
    const ShopMessages& m = game.shopMessages;
    // A result of -2 means stock is full and any other negative means too little money. Zero or
    // positive results print nothing here.
    if (m.alleyMessageTimer > 0 && m.alleyResult < 0)
        drawText(batch, x0 + 190, y0 + 502, 1.45f,
                 m.alleyResult == -2 ? pick(en, "ESTOQUE CHEIO", "STOCK FULL")
                                     : pick(en, "SALDO INSUFICIENTE", "NOT ENOUGH MONEY"),
                 red);
}

void drawWeaponPanel(UiBatch& batch, const Game& game, const FrameInfo& frame, float W, float H) {
    const Character* c = playerCharacterOf(game);
    const WeaponState& w = game.weapons;
    const float displayTimer = game.shopMessages.weaponDisplayTimer;
    // The name panel is shown only on foot and outside a piloted aircraft, and only when a slot of
    // 1 or more is held or the weapon display timer is running. Slot 0 can still appear during
    // that timer.
    if (c && !c->inVehicle && game.pilotedAircraft < 0 && (w.slot >= 1 || displayTimer > 0)) {
        // The suppressed look, with a green stripe, a different name and smaller text, applies
        // only to slot 1 with the suppressor fitted.
        const bool suppressed = w.slot == 1 && game.lastShot.suppressorFitted;
        fillRect(batch, W - 516, H - 62, 236, 36, hudDialogPanel);
        fillRect(batch, W - 516, H - 62, 3, 36, suppressed ? suppressedGreen : pink);
        const WeaponSpec& info = weaponSpec(w.slot);
        const char* name = suppressed ? pick(frame.english, "PISTOLA SILENCIADA", "SUPPRESSED PISTOL")
                                      : pick(frame.english, info.name, info.englishName);
        const std::string text =
            w.slot <= 0 ? std::string(name) : printed("%s  %d", name, w.ammo[size_t(std::min(w.slot, 3))]);
        drawText(batch, W - 502, H - 50, suppressed ? 1.55f : 1.8f, text, light);
    }
    if (displayTimer > 0) {
        for (int i = 0; i < weaponSlotCount; ++i) {
            // Markers sit 59 units apart while the display timer runs. The held slot is pink, slot
            // 0 and loaded slots are light, and empty slots take the panel colour.
            Vec4 colour = i == w.slot ? pink : (i == 0 || w.ammo[size_t(i)] > 0 ? light : hudDialogPanel);
            fillRect(batch, W - 516 + 59 * float(i), H - 76, 53, 5, colour);
        }
    }
}

void drawCrosshair(UiBatch& batch, const Game& game, const FrameInfo& frame, float W, float H) {
    if (!game.aiming) return;
    const Character* c = playerCharacterOf(game);
    const float recoil = c ? clamp(c->kick, 0.0f, 1.0f) : 0.0f;
    // The gap widens with recoil: kick 0.5 gives g = 11. Each 10-unit arm starts g units from the
    // centre.
    const float cx = W / 2, cy = H / 2, g = 10 * recoil + 6;
    fillRect(batch, cx - g - 10, cy - 1, 10, 2, white);
    fillRect(batch, cx + g, cy - 1, 10, 2, white);
    fillRect(batch, cx - 1, cy - g - 10, 2, 10, white);
    fillRect(batch, cx - 1, cy + g, 2, 10, white);
    fillRect(batch, cx - 1, cy - 1, 2, 2, pink);
    // The suppressor key hint is shown under the crosshair only with slot 1 held.
    if (game.weapons.slot == 1) {
        const bool en = frame.english;
        std::string_view hint = keyText(frame, pick(en, "N / SILENCIADOR", "N / SUPPRESSOR"),
                                        pick(en, "D-PAD BAIXO / SILENCIADOR", "D-PAD DOWN / SUPPRESSOR"));
        drawText(batch, cx - textWidth(1.3f, hint.size()) / 2, cy + 30, 1.3f, hint, light);
    }
}

void drawHailOrStealPrompt(UiBatch& batch, const Game& game, const FrameInfo& frame, float W, float H) {
    const bool en = frame.english;
    // The taxi prompt takes priority. The steal prompt appears only when a patrol car is found and
    // canEnterVehicle is false.
    if (!frame.taxiDialogOpen && taxiNearby(game)) {
        drawPromptBox(batch, W, H,
                      keyText(frame, pick(en, "SEGURE E: CHAMAR O TAXI", "HOLD E: HAIL THE TAXI"),
                              pick(en, "SEGURE Y: CHAMAR O TAXI", "HOLD Y: HAIL THE TAXI")),
                      amber);
        const float p = clamp(frame.taxiHold, 0.0f, 1.0f);
        // The hold progress bar is 200 wide: taxiHold 0.5 fills 100.
        if (p > 0) fillRect(batch, (W - 200) / 2, H - 183, 200 * p, 4, amber);
    } else if (findPatrolCar(game) >= 0 && !canEnterVehicle(game)) {
        drawPromptBox(batch, W, H,
                      keyText(frame, pick(en, "E: ROUBAR A VIATURA", "E: STEAL THE PATROL CAR"),
                              pick(en, "Y: ROUBAR A VIATURA", "Y: STEAL THE PATROL CAR")),
                      red);
    }
}

const char* destinationName(int32_t row, bool english) {
    // Out-of-range rows are clamped to the first or last destination.
    const TaxiDestination& d = taxiDestinations[size_t(clamp(row, 0, taxiDestinationCount - 1))];
    return pick(english, d.namePt, d.nameEn);
}

void drawTaxiDialog(UiBatch& batch, const Game& game, const FrameInfo& frame, float W, float H) {
    const bool en = frame.english;
    // Stage 0 lists the destinations and any other stage lists the three tip options. The panel
    // height is 110 + 40 per row, and the key hint sits 28 above its bottom.
    const bool destinations = frame.taxiStage == 0;
    const int n = destinations ? taxiDestinationCount : 3;
    const float B = (W - 560) / 2, C = 0.18f * H, P = C + 110 + 40 * float(n);
    fillRect(batch, 0, 0, W, H, taxiDim);
    fillRect(batch, B, C, 560, P - C, hudDialogPanel);
    fillRect(batch, B, C, 560, 4, amber);
    drawText(batch, B + 20, C + 20, 3.0f,
             destinations ? pick(en, "TAXI: PARA ONDE?", "TAXI: WHERE TO?")
                          : pick(en, "GORJETA PRO MOTORISTA", "TIP FOR THE DRIVER"),
             amber);
    // The chosen destination's fare, which the tip rows build on.
    const int32_t fare = taxiFare(game, frame.taxiDestination);
    for (int i = 0; i < n; ++i) {
        const float y = C + 70 + 40 * float(i);
        const bool selected = i == frame.taxiSelection;
        fillRect(batch, B + 16, y, 528, 34, selected ? taxiRowSelected : taxiRow);
        std::string text;
        if (destinations)
            text = destinationName(i, en);
        else if (i == 0)
            text = pick(en, "SEM GORJETA", "NO TIP");
        else
            text = printed("%s %d%%  ($%d)", pick(en, "GORJETA", "TIP"), tipPercents[i],
                           fare + fare * tipPercents[i] / 100);
        drawText(batch, B + 30, y + 10, 2.0f, text, selected ? amber : light);
        // On the destination stage each row shows its own fare at the right.
        if (destinations) drawText(batch, B + 440, y + 10, 2.0f, printed("$%d", taxiFare(game, i)), green);
    }
    drawText(batch, B + 20, P - 28, 1.5f,
             keyText(frame,
                     pick(en, "SETAS ESCOLHEM / ENTER CONFIRMA / BACKSPACE SAI",
                          "ARROWS SELECT / ENTER CONFIRM / BACKSPACE BACK"),
                     pick(en, "D-PAD ESCOLHE / A CONFIRMA / B SAI", "D-PAD SELECT / A CONFIRM / B BACK")),
             light);
}

void drawTaxiArrival(UiBatch& batch, const Game& game, const FrameInfo& frame, float W, float H) {
    const TaxiState& t = game.taxi;
    if (!(t.timer > 0)) return;
    const bool en = frame.english;
    const float y = 0.24f * H;
    drawCenteredText(W, batch, y, 4.0f, destinationName(t.destination, en), amber);
    drawCenteredText(W, batch, y + 40, 2.4f,
                     printed(pick(en, "CORRIDA $%d  +  GORJETA $%d", "FARE $%d  +  TIP $%d"), t.fare, t.tip), light);
    // Any tip of 1 or more gets the green thanks; no tip gets the curt reply.
    if (t.tip >= 1)
        drawCenteredText(W, batch, y + 72, 2.2f,
                         pick(en, "MOTORISTA: VALEU, PATRAO! VOLTE SEMPRE!", "DRIVER: THANKS, BOSS! COME BACK ANY TIME!"),
                         green);
    else
        drawCenteredText(W, batch, y + 72, 2.2f, pick(en, "MOTORISTA: ...TA BOM.", "DRIVER: ...SURE."), light);
}

}

void drawAlleyShopAndTaxi(UiBatch& batch, const Game& game, const FrameInfo& frame, float W, float H) {
    // An open alley shop replaces this whole layer, so the prompts, weapon panel, crosshair and
    // taxi screens are not drawn under it.
    if (game.alleyShopOpen) {
        drawAlleyShop(batch, game, frame, W, H);
        return;
    }
    if (atBackAlleyShop(game))
        drawPromptBox(batch, W, H,
                      keyText(frame, pick(frame.english, "E / LOJA DO BECO", "E / BACK ALLEY SHOP"),
                              pick(frame.english, "Y / LOJA DO BECO", "Y / BACK ALLEY SHOP")),
                      pink);
    drawWeaponPanel(batch, game, frame, W, H);
    drawCrosshair(batch, game, frame, W, H);
    drawHailOrStealPrompt(batch, game, frame, W, H);
    // The taxi dialog comes after the weapon panel and crosshair so its dim covers them. The
    // arrival message is drawn last, over everything.
    if (frame.taxiDialogOpen) drawTaxiDialog(batch, game, frame, W, H);
    drawTaxiArrival(batch, game, frame, W, H);
}

}
