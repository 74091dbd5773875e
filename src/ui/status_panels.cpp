// The lower-left corner of the HUD: health, heat, the on-foot or vehicle panel
// with its speed, dial and gauges, and the power-up lines above them.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/game.h"
#include "gameplay/items.h"
#include "people/people.h"
#include "render/frame_info.h"
#include "ui/hud.h"

namespace dv {

namespace {

// The health bar divides by this, or by three times it, and clamps, so health above the maximum
// still shows a full bar.
constexpr float healthBase = 150.0f;  // full health; three times that while SUPERDIMENSION runs
constexpr Vec4 barTrack{0.18f, 0.26f, 0.28f, 1.0f};
constexpr Vec4 gaugeTrack{0.16f, 0.23f, 0.25f, 1.0f};
constexpr Vec4 dangerRed{1.0f, 0.22f, 0.16f, 1.0f};
constexpr Vec4 unlitTick{0.19f, 0.27f, 0.32f, 1.0f};
constexpr float wetEngine = 0.06f;    // engine wetness that shows as drying
// A speedboat whose flooding passes this share turns its panel accent amber and swaps the engine
// row for the FLOODED row.
constexpr float floodingShown = 0.02f;
// A road vehicle whose submersion passes 0.1 reads IN WATER, unless its engine is dead.
constexpr float standingInWater = 0.1f;

// Any mode but Grounded counts as airborne; airborne, a vehicle takes the smallest layout and the
// on-foot panel is not drawn.
bool isAirborne(const Game& game) { return game.airborneMode != AirborneMode::Grounded; }

// Whole seconds left, as the timers count: 0.2 s still reads 1.
int secondsLeft(float timer) { return int(std::ceil(clamp(timer, 0.0f, 9999.0f))); }

// The engine of a road vehicle took water or died; the boat floods instead.
bool engineTroubled(const Vehicle& v) {
    // Both tests look at the type, so a speedboat never shows DRYING or POWER and a road vehicle
    // never shows FLOODED.
    return v.type != speedboatType && (v.engineDamage > wetEngine || v.engineDead);
}
bool boatFlooding(const Vehicle& v) { return v.type == speedboatType && v.flooding > floodingShown; }

}

// Outside the anonymous namespace, so this one has external linkage; a speedboat never counts as
// standing in water.
bool standsInWater(const Vehicle& v) { return v.type != speedboatType && v.submersion > standingInWater; }

namespace {

void drawHealthPanel(UiBatch& batch, const Game& game, const FrameInfo& frame, StatusLayout layout) {
    // B is the layout's base, the panels hang above it; C is the layout's width.
    const float B = layout.base, C = layout.width;
    const Character* c = playerCharacterOf(game);
    // Example: health 200 with SUPERDIMENSION running gives 200 / 450 ≈ 0.44, an amber bar;
    // without it the same health clamps to a full teal bar.
    const float maximum = game.powerUps.superdimension > 0 ? 3 * healthBase : healthBase;
    const float f = clamp(playerHealth(game) / maximum, 0.0f, 1.0f);
    drawRuledPanel(batch, 26, B - 40, C, 32);
    drawText(batch, 42, B - 30, 1.55f, pick(frame.english, "VIDA", "HEALTH"), hudDim);
    fillRect(batch, 104, B - 31, C - 94, 13, barTrack);
    // Below 0.3 the fill is red and blinks: fmod(2.5 × sceneTime, 1) runs 0..1 every 0.4 s and the
    // fill shows for the first 65% of each period.
    const Vec4 fill = f < 0.3f ? dangerRed : f < 0.6f ? hudAmber : hudTeal;
    // Low health blinks.
    if (f >= 0.3f || std::fmod(2.5f * batch.sceneTime, 1.0f) < 0.65f) fillRect(batch, 104, B - 31, f * (C - 94), 13, fill);
    // Drawn after the fill and over the whole track, so the flash tints empty and full parts
    // alike; its alpha is 0.35 × hurtFlash and nothing is drawn up to 0.01.
    if (c && c->hurtFlash > 0.01f) fillRect(batch, 104, B - 31, C - 94, 13, {1.0f, 0.25f, 0.2f, 0.35f * c->hurtFlash});
}

void drawHeatPanel(UiBatch& batch, const Game& game, const FrameInfo& frame, StatusLayout layout) {
    // heatPanelShown also requires a player character, so c is not null below.
    if (!heatPanelShown(game)) return;
    const Character* c = playerCharacterOf(game);
    const float B = layout.base, C = layout.width;
    fillRect(batch, 26, B - 70, C, 25, {0.21f, 0.08f, 0.03f, 0.88f});
    fillRect(batch, 26, B - 70, 3, 25, hudAmber);
    drawText(batch, 42, B - 63, 1.55f, pick(frame.english, "CALOR / AFASTE-SE", "HEAT / MOVE AWAY"), hudAmber);
    fillRect(batch, C - 38, B - 64, 48, 11, {0.35f, 0.14f, 0.04f, 1.0f});
    // Heat of 1 / 1.7 ≈ 0.59 or more fills the 48-unit bar; heat 0.3 fills 51% of it, about 24.5
    // units.
    fillRect(batch, C - 38, B - 64, std::min(1.7f * c->heat, 1.0f) * 48, 11, hudAmber);
}

void drawOnFootPanel(UiBatch& batch, const Game& game, const FrameInfo& frame, float B) {
    const Character* c = playerCharacterOf(game);
    if (!c) return;
    drawAccentPanel(batch, 26, B, 282, 59, hudTeal);
    // Ragdoll wins over swimming and swimming over climbing; otherwise the title is the same word
    // in both languages.
    const char* title = game.playerRagdoll      ? pick(frame.english, "MODO / RAGDOLL", "MODE / RAGDOLL")
                        : c->swimming           ? pick(frame.english, "NADANDO", "SWIMMING")
                        : game.climb.climbing   ? pick(frame.english, "SUBINDO", "CLIMBING")
                                                : "VELKANO";
    drawText(batch, 42, B + 11, 1.7f, title, hudText);
    drawText(batch, 42, B + 35, 1.35f,
             c->swimming ? pick(frame.english, "AR", "AIR") : pick(frame.english, "FOLEGO", "STAMINA"), hudDim);
    // Swimming swaps stamina for breath in the same bar; both are clamped as 0..1 shares.
    const float v = c->swimming ? c->breath : c->stamina;
    fillRect(batch, 116, B + 36, 176, 8, barTrack);
    // Only breath below 0.25 turns amber; low stamina stays teal.
    fillRect(batch, 116, B + 36, clamp(v, 0.0f, 1.0f) * 176, 8, c->swimming && c->breath < 0.25f ? hudAmber : hudTeal);
}

// One labelled bar with its value right-aligned at x = 320.
void drawGaugeRow(UiBatch& batch, float B, float r, const char* label, float f, const char* value, Vec4 colour) {
    drawText(batch, 42, B + r, 1.31f, label, hudDim);
    fillRect(batch, 123, B + r + 1, 151, 8, gaugeTrack);
    fillRect(batch, 123, B + r + 1, clamp(f, 0.0f, 1.0f) * 151, 8, colour);
    // Right-aligning counts 8 units a character, close to the 6-cell advance of a 1.33 cell (7.98
    // units).
    drawText(batch, 320 - 8 * float(std::strlen(value)), B + r, 1.33f, value, colour);
}

void drawTankWeapon(UiBatch& batch, const Game& game, const FrameInfo& frame, float B) {
    // A separate strip above the vehicle panel, at B − 78, naming the tank's current weapon.
    drawPanel(batch, 26, B - 78, 310, 29);
    drawText(batch, 42, B - 69, 1.35f,
             game.sentinelBase.twinCannon ? pick(frame.english, "FOGUETES DUPLOS", "TWIN ROCKETS")
                                          : pick(frame.english, "CANHAO PESADO", "HEAVY CANNON"),
             hudAmber);
    // With a pad connected the prompt goes through padText; the keyboard prompt is drawn as it is.
    if (frame.padConnected)
        drawText(batch, 191, B - 69, 1.23f, padText(pick(frame.english, "X / CIMA MUDA", "X / UP TO SWITCH")), hudText);
    else
        drawText(batch, 191, B - 69, 1.23f, pick(frame.english, "F / M MUDA", "F / M TO SWITCH"), hudText);
}

const char* statusWord(const Vehicle& v, bool english) {
    // The order sets the priority: a dead engine reads STALLED even in water, and ON FIRE shows
    // only when no other word applies. Null means no word, and the caller then draws none.
    if (v.engineDead) return pick(english, "APAGOU", "STALLED");
    if (standsInWater(v)) return pick(english, "NA AGUA", "IN WATER");
    if (engineTroubled(v)) return pick(english, "SECANDO", "DRYING");
    if (v.burning) return pick(english, "EM CHAMAS", "ON FIRE");
    return nullptr;
}

// Eighteen ticks over 4.25 rad, clockwise from straight up, lit up to the
// engine speed's share of the type's limit.
void drawEngineDial(UiBatch& batch, const Vehicle& v, float B) {
    const Vec2 centre{286.0f, B + 62};
    // share can pass 1 when rpm exceeds the limit, which simply lights every tick.
    const float share = v.rpm / engineSpeedLimit(v.type);
    for (int i = 0; i < 18; ++i) {
        // i / 17 runs 0..1, so the angles span −2.125 to +2.125 rad around straight up; a = 0
        // gives direction (0, −1), up on a screen whose y grows downward.
        float a = (float(i) / 17.0f - 0.5f) * 4.25f;
        Vec2 direction{std::sin(a), -std::cos(a)};
        // Tick i lights while i / 18 < share: at share 0.5 ticks 0 to 8 light, since 9 / 18 is not
        // below 0.5.
        bool lit = float(i) / 18.0f < share;
        float outer = lit ? 42.0f : 39.0f;
        // Lit ticks 15 to 17, the top sixth of the dial, are amber, and lit ticks reach 3 units
        // further out than unlit ones.
        Vec4 colour = !lit ? unlitTick : i < 15 ? hudTeal : hudAmber;
        drawLine(batch, centre + direction * 34.0f, centre + direction * outer, 2.3f, colour);
    }
}

int flatTyreCount(const Vehicle& v) {
    int n = 0;
    // A wheel that came off has no tyre to be flat.
    for (int i = 0; i < 4; ++i) n += isTyreFlat(v, i) && !isPartDetached(v, wheelPartBit(i)) ? 1 : 0;
    return n;
}

void drawGauges(UiBatch& batch, const Vehicle& v, bool english, float B) {
    char value[64];
    // An overturned vehicle shows its rocking effort in place of the RPM row.
    if (isOverturned(v)) {
        float f = v.rockEffort;
        // After 2.5 s standing still, holding right for 0.35 s fills the gauge: held 0.21 s gives
        // 0.6, unless rockEffort is already higher.
        if (v.stillTimer >= 2.5f) f = std::max(f, std::min(v.rightHoldTimer / 0.35f, 1.0f));
        std::snprintf(value, sizeof value, "%.0f%%", double(f * 100));
        drawGaugeRow(batch, B, 96, pick(english, "IMPULSO", "ROCK"), f, value, hudAmber);
    } else {
        float f = v.rpm / engineSpeedLimit(v.type);
        std::snprintf(value, sizeof value, "%.0f", double(v.rpm));
        // RPM turns amber above 84% of the type's limit.
        drawGaugeRow(batch, B, 96, "RPM", f, value, f > 0.84f ? hudAmber : hudTeal);
    }
    std::snprintf(value, sizeof value, "%.0f%%", double(v.fuel * 100));
    drawGaugeRow(batch, B, 119, pick(english, "TANQUE", "FUEL"), v.fuel, value, v.fuel < 0.15f ? hudAmber : hudTeal);
    // Third row: flooding for a flooding boat, else remaining engine power for a troubled road
    // engine, else vehicle health.
    if (boatFlooding(v)) {
        std::snprintf(value, sizeof value, "%.0f%%", double(v.flooding * 100));
        drawGaugeRow(batch, B, 142, pick(english, "ALAGADO", "FLOODED"), v.flooding, value, hudAmber);
    } else if (engineTroubled(v)) {
        float power = enginePowerFactor(v);
        std::snprintf(value, sizeof value, "%.0f%%", double(power * 100));
        drawGaugeRow(batch, B, 142, pick(english, "POTENCIA", "POWER"), power, value, hudAmber);
    } else {
        // health is printed as a percentage as it stands and divided by 100 for the bar, so it is
        // read as 0..100; below 30 it turns amber.
        std::snprintf(value, sizeof value, "%.0f%%", double(v.health));
        drawGaugeRow(batch, B, 142, pick(english, "MOTOR", "ENGINE"), v.health / 100, value,
                     v.health < 30 ? hudAmber : hudTeal);
    }
}

void drawVehiclePanel(UiBatch& batch, const Game& game, const FrameInfo& frame, StatusLayout layout) {
    const Vehicle* car = game.entities.vehicle(game.entities.playerVehicleId);
    // If no vehicle is found for the player's id, nothing is drawn, although the layout was sized
    // for a vehicle panel.
    if (!car) return;
    const Vehicle& v = *car;
    const float B = layout.base;
    const bool english = frame.english;
    // The accent turns amber on engine trouble or boat flooding.
    drawAccentPanel(batch, 26, B, layout.width, 170, engineTroubled(v) || boatFlooding(v) ? hudAmber : hudTeal);
    // The row lookup clamps the type, so both languages name the same row.
    const VehicleType& row = vehicleType(v.type);
    drawText(batch, 42, B + 11, 1.62f, english ? row.englishName : row.name, hudText);
    if (v.type == tankType) drawTankWeapon(batch, game, frame, B);
    // The word is right-aligned at 320 with 7.65 units a character, about the 6-cell advance of a
    // 1.27 cell (7.62).
    if (const char* word = statusWord(v, english))
        drawText(batch, 320 - 7.65f * float(std::strlen(word)), B + 12, 1.27f, word, hudAmber);

    char text[64];
    // The factor 3.6 and the KM/H label read speed as m/s; fabs makes reversing read positive:
    // −12.5 prints 45.
    int n = std::snprintf(text, sizeof text, "%.0f", double(std::fabs(v.speed) * 3.6f));
    // snprintf returns the length it would have written, or a negative value on error, so n is
    // clamped to what the buffer holds.
    n = clamp(n, 0, int(sizeof text) - 1);
    drawText(batch, 40, B + 30, 6, text, hudText);
    // Each digit at cell 6 advances 36 units, so KM/H starts just after the number: three digits
    // put it at x = 157.
    drawText(batch, 36 * float(n) + 49, B + 57, 1.45f, "KM/H", hudDim);

    drawEngineDial(batch, v, B);
    drawText(batch, 266, B + 67, 1.14f, pick(english, "MARCHA", "GEAR"), hudDim);
    // A negative gear reads R and gear 0 reads N; any other gear prints its number.
    if (v.gear < 0) std::snprintf(text, sizeof text, "R");
    else if (v.gear == 0) std::snprintf(text, sizeof text, "N");
    else std::snprintf(text, sizeof text, "%d", v.gear);
    drawText(batch, 278, B + 45, 2.55f, text, hudText);

    // The line is drawn only when at least one tyre is flat.
    if (int flat = flatTyreCount(v); flat > 0) {
        std::snprintf(text, sizeof text, pick(english, "%d PNEUS FURADOS", "%d FLAT TYRES"), flat);
        drawText(batch, 42, B + 76, 1.22f, text, hudAmber);
    }
    drawGauges(batch, v, english, B);
}

// A potion whose remaining time gets its own HUD line, and the colour of that line and its marker.
struct LastingPowerUp {
    int potion;  // row of the potion table
    Vec4 colour;
};

// Listed upward in this order.
constexpr LastingPowerUp lastingPowerUps[] = {
    {potionRedMoon, {1.0f, 0.42f, 0.4f, 1.0f}},
    {potionBlueWind, {0.45f, 0.78f, 1.0f, 1.0f}},
    {potionTidebreath, {0.38f, 0.95f, 0.86f, 1.0f}},
    {potionIronSkin, {0.8f, 0.82f, 0.86f, 1.0f}},
};

}

// Callers here treat the result as possibly null, when the player has no character.
const Character* playerCharacterOf(const Game& game) {
    return game.entities.character(game.entities.playerCharacterId);
}

// Without a player character the health reads 0, an empty bar.
float playerHealth(const Game& game) {
    const Character* c = playerCharacterOf(game);
    return c ? c->health : 0.0f;
}

// Piloting an aircraft comes first, then a grounded vehicle; airborne or on foot share the lowest
// layout. With H = 1080 the base is 832, 884 or 995.
StatusLayout statusLayout(const Game& game, float H) {
    if (game.pilotedAircraft >= 0) return {H - 248, 300};
    if (game.isPlayerInVehicle() && !isAirborne(game)) return {H - 196, 310};
    return {H - 85, 282};
}

// The panel shows above heat 0.025, but not once the player's down state is Died.
bool heatPanelShown(const Game& game) {
    const Character* c = playerCharacterOf(game);
    return c && c->heat > 0.025f && game.down.kind != DownKind::Died;
}

// Health and heat always draw; then the vehicle panel, or the on-foot panel only when neither
// piloting an aircraft nor airborne. The unnamed float is not used.
void drawStatusPanels(UiBatch& batch, const Game& game, const FrameInfo& frame, float, float H) {
    const StatusLayout layout = statusLayout(game, H);
    drawHealthPanel(batch, game, frame, layout);
    drawHeatPanel(batch, game, frame, layout);
    if (game.isPlayerInVehicle()) drawVehiclePanel(batch, game, frame, layout);
    else if (game.pilotedAircraft < 0 && !isAirborne(game)) drawOnFootPanel(batch, game, frame, layout.base);
}

void drawPowerUpLines(UiBatch& batch, const Game& game, const FrameInfo& frame, float, float H) {
    const PowerUps& p = game.powerUps;
    char text[64];
    // SUPERDIMENSION takes the first line only with the HUD in the scene; otherwise RAINBOW can
    // take it, even outside the scene.
    if (p.superdimension > 0 && frame.hudInScene) {
        const char* format =
            frame.padConnected
                ? pick(frame.english, "SUPERDIMENSAO %02d S / Y VOA", "SUPERDIMENSION %02d S / Y TO FLY")
                : pick(frame.english, "SUPERDIMENSAO %02d S / ESPACO VOA", "SUPERDIMENSION %02d S / SPACE TO FLY");
        // %02d pads the whole seconds: 7.3 s left reads 08.
        std::snprintf(text, sizeof text, format, secondsLeft(p.superdimension));
        drawText(batch, 44, H - 368, 1.55f, frame.padConnected ? padText(text) : text, {0.64f, 0.77f, 1.0f, 1.0f});
    } else if (p.rainbow > 0) {
        std::snprintf(text, sizeof text, pick(frame.english, "RAINBOW %02d S / PULE PARA VOAR", "RAINBOW %02d S / JUMP TO FLY"),
                      secondsLeft(p.rainbow));
        drawText(batch, 44, H - 368, 1.55f, text, {1.0f, 0.54f, 0.87f, 1.0f});
    }
    if (!game.career.enabled || !frame.hudInScene) return;
    // The potion lines start 26 units higher exactly when one of the timed lines above was drawn,
    // since leaving the HUD out of the scene returns first.
    float y = p.superdimension > 0 || p.rainbow > 0 ? H - 394 : H - 368;
    for (const LastingPowerUp& line : lastingPowerUps) {
        // potionTimers holds member pointers into PowerUps, indexed by potion row, so each entry
        // reads its own timer.
        float timer = p.*potionTimers[size_t(line.potion)];
        // Expired potions are skipped without leaving a gap.
        if (timer <= 0) continue;
        const PotionInfo& potion = potionTable[size_t(line.potion)];
        fillRect(batch, 36, y - 4, 6, 18, line.colour);
        std::snprintf(text, sizeof text, "%s %02d S", pick(frame.english, potion.name, potion.englishName),
                      secondsLeft(timer));
        drawText(batch, 48, y, 1.45f, text, line.colour);
        // Each line moves up 24 units, so later entries stack above earlier ones.
        y -= 24;
    }
}

}
