// The HUD's short-lived messages and markers: health bars over pedestrians
// just hit, the police shout, the open-sea warning, the radio line, the heat
// and hurt vignettes, the service notices and the bystander's speech bubble.
// Each shows only while the simulation's timer or flag for it is set.
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/game.h"
#include "core/geography.h"
#include "gameplay/player_services.h"
#include "people/people.h"
#include "render/frame_info.h"
#include "ui/alerts.h"
#include "ui/hud.h"
#include "ui/word_tables.h"

namespace dv {

namespace {

// The divisor for a pedestrian's health bar. A pedestrian at 67.5 health gets a half-filled bar,
// and health above 135 is clamped to a full bar.
constexpr float pedestrianFullHealth = 135.0f;
// The warning starts once seaLimitDistance rises above -70. Negative distances are short of the
// limit and positive ones are past it.
constexpr float seaWarningRange = 70.0f; // m before the open-sea limit

// Clamps to [0, 1]. Every fade alpha and fill fraction in this file goes through it.
float unit(float v) { return clamp(v, 0.0f, 1.0f); }

// Only the Died kind counts, so the arrested sequence still lets the shout, sea warning, vignettes
// and air-crash notice draw.
bool playerDead(const Game& game) { return game.down.kind == DownKind::Died; }

// Red through yellow to green as health goes from none to full.
Vec3 healthColour(float f) {
    // The two linear halves meet at f = 0.5, where both give (1, 0.84, 0.2), so the colour has no
    // jump there. f = 0 gives (1, 0.2, 0.14) and f = 1 gives (0.3, 0.92, 0.38).
    if (f <= 0.5f) {
        const float u = 2 * f;
        return {1.0f, 0.2f + 0.64f * u, 0.14f + 0.06f * u};
    }
    const float v = 2 * f - 1;
    return {1.0f - 0.7f * v, 0.84f + 0.08f * v, 0.2f + 0.18f * v};
}

// The loop walks pedestrian slots by index and reads pedStagger and pedRagdolls at the same index.
// Those arrays must therefore have an entry for every slot.
void drawHealthBars(UiBatch& batch, const Game& game, const FrameInfo& frame, float W, float H) {
    const auto& slots = game.pedestrians.slots;
    for (size_t l = 0; l < slots.size(); ++l) {
        const Pedestrian& p = slots[l];
        const float timer = game.pedStagger[l];
        // Written as !(timer > 0) so a zero, negative or NaN stagger timer skips the pedestrian.
        // Pedestrians who are riding get no bar.
        if (!(timer > 0) || !p.active || p.riding) continue;
        const std::optional<RagdollBody>& body = game.pedRagdolls[l];
        // A ragdolled pedestrian is anchored 0.85 above its pelvis. Otherwise the anchor is the
        // position blended between the last two updates by frame.alpha, raised 2.12; with alpha
        // 0.5 it is the midpoint.
        const Vec3 anchor = body ? pelvisPosition(body->ragdoll) + Vec3{0, 0.85f, 0}
                                 : p.previousPosition + (p.position - p.previousPosition) * frame.alpha + Vec3{0, 2.12f, 0};
        const PedestrianBar bar = pedestrianBar(batch.viewProjection, anchor, W, H);
        if (!bar.shown) continue;
        // The bar fades over the last 0.9 s of the stagger timer: a timer of 0.45 draws at half
        // opacity.
        const float a = unit(timer / 0.9f);
        const float f = unit(p.health / pedestrianFullHealth);
        // Three layers are drawn: a dark border 2 units outside the bar, the dim track, then the
        // coloured fill f * width wide. Officers also get a blue stripe 3 units above the bar.
        fillRect(batch, bar.x - 2, bar.y - 2, bar.width + 4, bar.height + 4, {0.02f, 0.03f, 0.04f, 0.75f * a});
        fillRect(batch, bar.x, bar.y, bar.width, bar.height, {0.16f, 0.1f, 0.1f, 0.85f * a});
        if (f > 0) fillRect(batch, bar.x, bar.y, f * bar.width, bar.height, Vec4{healthColour(f), a});
        if (p.officer) fillRect(batch, bar.x, bar.y - 3, bar.width, 2, {0.35f, 0.55f, 1.0f, a});
    }
}

void drawShout(UiBatch& batch, const Game& game, const FrameInfo& frame, float W, float H) {
    struct Shout {
        Words words;
        Vec4 colour;
    };
    static constexpr std::array<Shout, 4> shouts{{
        {{"PARADO!", "STOP!"}, hudAmber},
        {{"MAOS PRA CIMA!", "HANDS UP!"}, hudAmber},
        {{"RENDIDO", "SURRENDERED"}, hudText},
        {{"POLICIA ATIRANDO!", "POLICE FIRING!"}, {1.0f, 0.25f, 0.18f, 1.0f}},
    }};
    const CombatState& c = game.combat;
    // A kind outside the table draws nothing rather than reading past it.
    if (!(c.playerPoseTimer > 0) || playerDead(game) || c.playerPose < 1 || c.playerPose > shouts.size()) return;
    const Shout& s = shouts[size_t(c.playerPose - 1)];
    const char* text = pick(frame.english, s.words.pt, s.words.en);
    // The box is centred on the text's measured width and padded 18 units on each side.
    const float L = textWidth(4.2f, std::char_traits<char>::length(text));
    fillRect(batch, (W - L) / 2 - 18, 0.24f * H - 14, L + 36, 57.4f, {0.03f, 0.04f, 0.05f, 0.72f});
    drawText(batch, (W - L) / 2, 0.24f * H, 4.2f, text, s.colour);
}

void drawSeaWarning(UiBatch& batch, const Game& game, const FrameInfo& frame, float W, float H) {
    const Character* c = playerCharacterOf(game);
    const Transform* pose = game.playerTransform();
    if (!c || !pose || playerDead(game)) return;
    // The vehicle is only looked up while the player is inside one. A swimmer needs no vehicle to
    // get the warning.
    const Vehicle* car = c->inVehicle ? game.entities.vehicle(game.entities.playerVehicleId) : nullptr;
    if (!c->swimming && !(car && car->type == speedboatType)) return;
    const float d = seaLimitDistance(pose->position);
    // The negated test also hides the warning when the distance is NaN.
    if (!(d > -seaWarningRange)) return;
    const bool beyond = d > 0;
    const char* text = beyond ? pick(frame.english, "AGUAS PERIGOSAS / VOLTE", "DANGEROUS WATER / TURN BACK")
                              : pick(frame.english, "AGUAS PERIGOSAS A FRENTE", "DANGEROUS WATER AHEAD");
    const float L = textWidth(3.2f, std::char_traits<char>::length(text));
    const float x = (W - L) / 2, y = 0.15f * H;
    // The panel stays up while the text blinks. 2 * sceneTime completes a cycle every 0.5 s, and
    // beyond the limit the text is drawn for the first 0.35 s of each cycle.
    fillRect(batch, x - 18, y - 12, L + 36, 46.4f, {0.2f, 0.03f, 0.02f, 0.78f});
    // Beyond the limit the text blinks.
    if (!beyond || std::fmod(2 * batch.sceneTime, 1.0f) < 0.7f) drawText(batch, x, y, 3.2f, text, {1.0f, 0.42f, 0.25f, 1.0f});
}

void drawRadioLine(UiBatch& batch, const Game& game, const FrameInfo& frame, float W, float H) {
    if (!(game.radio.timer > 0) || !game.radio.text) return;
    const char* text = translateRadioLine(game.radio.text, frame.english);
    // The line fades out over the last 0.5 s of the radio timer.
    const float r = unit(2 * game.radio.timer);
    // The width is estimated at 10.2 units per character rather than through textWidth. The box
    // and the centring both use this estimate.
    const float L = 10.2f * float(std::char_traits<char>::length(text));
    // The line sits higher, at H - 354, whenever canUseInventory is true.
    const float x = (W - L) / 2, y = canUseInventory(game) ? H - 354 : H - 118;
    fillRect(batch, x - 14, y - 9, L + 28, 29.9f, {0.03f, 0.05f, 0.1f, 0.8f * r});
    fillRect(batch, x - 14, y - 9, 3, 29.9f, {0.35f, 0.55f, 1.0f, r});
    drawText(batch, x, y, 1.7f, text, {0.7f, 0.82f, 1.0f, r});
}

// The top and bottom bands span the full width. The side bands cover only the height between them,
// so the translucent corners are not drawn twice.
void drawEdgeBands(UiBatch& batch, float W, float H, float band, Vec4 colour) {
    fillRect(batch, 0, 0, W, band, colour);
    fillRect(batch, 0, H - band, W, band, colour);
    fillRect(batch, 0, band, band, H - 2 * band, colour);
    fillRect(batch, W - band, band, band, H - 2 * band, colour);
}

void drawVignettes(UiBatch& batch, const Game& game, float W, float H) {
    const Character* c = playerCharacterOf(game);
    if (!c || playerDead(game)) return;
    // Heat alpha reaches its 0.32 maximum at heat 2/3; heat 0.4 gives 0.32 * 0.6 = 0.192. A
    // hurtFlash of 0.01 or less skips the red band.
    if (heatPanelShown(game)) drawEdgeBands(batch, W, H, 18, {1.0f, 0.34f, 0.055f, 0.32f * std::min(1.5f * c->heat, 1.0f)});
    if (c->hurtFlash > 0.01f) drawEdgeBands(batch, W, H, 22, {0.75f, 0.03f, 0.02f, 0.32f * c->hurtFlash});
}

}

PedestrianBar pedestrianBar(const Mat4& viewProjection, Vec3 anchor, float W, float H) {
    PedestrianBar bar;
    const Vec4 clip = viewProjection * Vec4{anchor, 1.0f};
    const float w = clip.w;
    // Written so that a NaN anywhere fails the test and hides the bar.
    if (!(w >= 0.5f && w <= 60.0f)) return bar;
    const float x = clip.x / w, y = clip.y / w, z = clip.z / w;
    // Allowing 1.05 instead of 1 keeps a bar whose anchor is just past a screen edge. z above 1 is
    // beyond the far plane.
    if (!(std::fabs(x) <= 1.05f && std::fabs(y) <= 1.05f && z <= 1.0f)) return bar;
    // Scale falls with distance. w = 12 gives size 1 and a 52-wide bar. w = 4 clamps to 1.35,
    // giving a width of 70.2. w = 40 clamps to 0.55, giving 28.6 wide and the 4-unit minimum
    // height.
    const float size = clamp(12.0f / w, 0.55f, 1.35f);
    bar.width = 52 * size;
    bar.height = std::max(7 * size, 4.0f);
    // NDC maps to canvas units with y flipped. The bar is centred horizontally on the anchor, and
    // its bottom edge sits at the anchor's projected height.
    bar.x = (x * 0.5f + 0.5f) * W - bar.width / 2;
    bar.y = (1 - (y * 0.5f + 0.5f)) * H - bar.height;
    bar.shown = true;
    return bar;
}

const char* remarkLine(int32_t group, int32_t line, bool english) {
    static constexpr std::array<std::array<Words, 4>, 7> remarks{{
        {{{"TIROS! SAIAM DAQUI!", "SHOTS! GET OUT OF HERE!"},
          {"CORRE, CORRE! ELE TA ATIRANDO!", "RUN, RUN! HE'S SHOOTING!"},
          {"ALGUEM CHAMA A POLICIA!", "SOMEBODY CALL THE POLICE!"},
          {"TODO MUNDO PRO CHAO!", "EVERYBODY GET DOWN!"}}},
        {{{"EI, ABAIXA ESSA ARMA!", "HEY, PUT THAT GUN DOWN!"},
          {"CALMA... NINGUEM PRECISA SE MACHUCAR.", "EASY... NOBODY NEEDS TO GET HURT."},
          {"ELE TA ARMADO!", "HE'S ARMED!"},
          {"NAO APONTA ISSO PRA MIM!", "DON'T POINT THAT AT ME!"}}},
        {{{"EI! SE AFASTEM!", "HEY! BACK OFF!"},
          {"BRIGA! ALGUEM SEPARA!", "FIGHT! SOMEBODY BREAK IT UP!"},
          {"PARA COM ISSO!", "CUT IT OUT!"},
          {"TO FILMANDO TUDO, HEIN!", "I'M FILMING ALL OF THIS!"}}},
        {{{"CUIDADO COM O CARRO!", "WATCH OUT FOR THAT CAR!"},
          {"QUEM TE DEU CARTEIRA?", "WHO GAVE YOU A LICENSE?"},
          {"ALGUEM ANOTA A PLACA!", "SOMEBODY GET THE PLATE!"},
          {"TA LOUCO? QUASE ME ATROPELA!", "ARE YOU CRAZY? YOU ALMOST HIT ME!"}}},
        {{{"QUE MAQUINA!", "WHAT A MACHINE!"},
          {"ISSO E CARRO DE CORRIDA DE VERDADE?", "IS THAT A REAL RACE CAR?"},
          {"ME DA UMA CARONA?", "GIVE ME A RIDE?"},
          {"OLHA O BRILHO DESSA PINTURA!", "LOOK AT THAT PAINT SHINE!"}}},
        {{{"ABRAM CAMINHO, E EMERGENCIA!", "MAKE WAY, IT'S AN EMERGENCY!"},
          {"SAI DA FRENTE, OLHA A SIRENE!", "OUT OF THE WAY, SIREN COMING!"},
          {"LA VAI A SIRENE DE NOVO...", "THERE GOES THE SIREN AGAIN..."},
          {"TOMARA QUE NAO SEJA NADA GRAVE.", "HOPE IT'S NOTHING SERIOUS."}}},
        {{{"BOM DIA, VIZINHO.", "MORNING, NEIGHBOR."},
          {"BELA CAMISA!", "NICE SHIRT!"},
          {"JA SUBIU NA TORRE AMBAR? A VISTA E INCRIVEL.", "BEEN UP AMBER TOWER? THE VIEW IS UNREAL."},
          {"CUIDADO COM A POLICIA PORTUARIA POR AQUI.", "WATCH OUT FOR THE HARBOR POLICE AROUND HERE."}}},
    }};
    if (group < 1 || group > int32_t(remarks.size())) return nullptr;
    const Words& w = remarks[size_t(group - 1)][size_t(clamp(line, 0, 3))];
    return pick(english, w.pt, w.en);
}

// Later calls draw on top, so the vignettes overlay every other alert.
void drawAlerts(UiBatch& batch, const Game& game, const FrameInfo& frame, float W, float H) {
    drawHealthBars(batch, game, frame, W, H);
    drawShout(batch, game, frame, W, H);
    drawSeaWarning(batch, game, frame, W, H);
    drawRadioLine(batch, game, frame, W, H);
    drawVignettes(batch, game, W, H);
}

void drawServiceNotices(UiBatch& batch, const Game& game, const FrameInfo& frame, float, float H) {
    const ShopMessages& m = game.shopMessages;
    // A negative fuelResult means not enough money and zero means a full tank. A positive value is
    // the amount charged: 42 prints "REFUELED / $42".
    if (m.fuelMessageTimer > 0) {
        char text[64];
        if (m.fuelResult < 0) std::snprintf(text, sizeof text, "%s", pick(frame.english, "DINHEIRO INSUFICIENTE", "NOT ENOUGH MONEY"));
        else if (m.fuelResult == 0) std::snprintf(text, sizeof text, "%s", pick(frame.english, "TANQUE CHEIO", "TANK FULL"));
        else std::snprintf(text, sizeof text, pick(frame.english, "ABASTECIDO / $%d", "REFUELED / $%d"), int(m.fuelResult));
        drawText(batch, 44, H - 317, 1.7f, text, hudTeal);
    }
    // The air-crash notice is suppressed while the player is dead.
    if (game.powerUps.airCrashMessageTimer > 0 && !playerDead(game))
        drawText(batch, 44, H - 344, 1.8f, pick(frame.english, "ACIDENTE AEREO / VELKANO SOBREVIVEU", "AIR CRASH / VELKANO SURVIVED"),
                 hudAmber);
}

void drawSpeechBubble(UiBatch& batch, const Game& game, const FrameInfo& frame, float W, float H) {
    const RemarkState& r = game.remarks;
    // The bubble yields to an active career dialogue. The remark kind is used directly as the
    // remarkLine group.
    if (!(r.showTimer > 0) || game.career.isDialogueActive()) return;
    const char* text = remarkLine(int32_t(r.kind), r.voice, frame.english);
    if (!text) return;
    // The bubble fades out over the last third of a second of its timer.
    const float q = unit(3 * r.showTimer);
    // The width is 11 per character plus 13 padding on each side; the text starts at x + 13.
    const float B = 11 * float(std::char_traits<char>::length(text)) + 26;
    const float x = (W - B) / 2;
    fillRect(batch, x, H - 305, B, 34, {0.03f, 0.07f, 0.09f, 0.92f * q});
    drawText(batch, x + 13, H - 295, 1.82f, text, {0.94f, 0.94f, 0.89f, q});
}

}
