// The HUD of the scripted sequences and the island's places: the boarding
// desk, the cinematic flight overlay with its letterbox, fades and captions,
// and in normal play the place prompt, the place message and the guard alert.
#include <array>
#include <cmath>
#include <string>

#include "core/game.h"
#include "gameplay/compound.h"
#include "gameplay/player_services.h"
#include "render/frame_info.h"
#include "ui/hud.h"

namespace dv {

namespace {

// A pair of texts for one line, Portuguese first and English second; say picks one of the two by
// the frame's language flag.
struct Words {
    const char* pt;
    const char* en;
};

// Indexed by prompt id; row 0 unused. The climb has a second text for the
// breach without the hook.
constexpr std::array<Words, placePromptCount + 1> promptWords{{
    {"", ""},
    {"VIAGEM PARA ILHA SENTINELA - PISTA DE POUSO", "FLIGHT TO SENTINEL ISLAND - AIRSTRIP"},
    {"VOLTA PARA PELIMAR", "RETURN FLIGHT TO PELIMAR"},
    {"CARRO PARA A FESTA DO FAROL", "SHUTTLE TO THE LIGHTHOUSE PARTY"},
    {"VESTIR UNIFORME", "PUT ON UNIFORM"},
    {"APRESENTAR CREDENCIAL DO CAMINHAO", "PRESENT TRUCK CREDENTIALS"},
    {"AGACHE E ABRA O ACESSO DE SERVICO", "CROUCH AND OPEN THE SERVICE GATE"},
    {"ABRIR PORTAO DO HANGAR MILITAR", "OPEN MILITARY HANGAR GATE"},
    {"SAQUEAR CAIXA", "LOOT CRATE"},
    {"NOCAUTEAR SOLDADO", "KNOCK OUT SOLDIER"},
    {"ESCALAR O MURO COM O GANCHO", "CLIMB THE WALL WITH THE HOOK"},
    {"ABRIR O PORTAO COM O CARTAO", "OPEN THE GATE WITH THE KEYCARD"},
    {"APRESENTAR CREDENCIAL NA GUARITA", "SHOW CHECKPOINT CREDENTIALS"},
}};
// Replaces the PromptClimb row in promptText when the career's supplies lack GrapplingHook, so the
// prompt names what the player still needs.
constexpr Words breachWithoutHook{"USAR GANCHO NA BRECHA", "USE HOOK AT THE BREACH"};

// Indexed by message id; row 0 is the empty text.
constexpr std::array<Words, placeMessageCount + 1> messageWords{{
    {"", ""},
    {"SALDO INSUFICIENTE", "INSUFFICIENT FUNDS"},
    {"DESPISTE A BUSCA ANTES DE EMBARCAR", "LOSE YOUR WANTED LEVEL TO BOARD"},
    {"UNIFORME VESTIDO", "UNIFORM EQUIPPED"},
    {"ACESSO LIBERADO", "ACCESS GRANTED"},
    {"PRECISA DE UNIFORME E CAMINHAO PARADO", "STOP WITH A UNIFORM AND A TRUCK"},
    {"AGACHE E ESPERE O ALERTA ACABAR", "CROUCH AND WAIT FOR THE ALERT TO CLEAR"},
    {"ENTRE NO COMPLEXO PARA LIBERAR O HANGAR", "ENTER THE COMPOUND TO UNLOCK THE HANGAR"},
    {"PISTA RESTRITA / EMBARQUE NO AEROPORTO", "RESTRICTED RUNWAY / BOARD AT THE AIRPORT"},
    {"SOLDADO NOCAUTEADO", "SOLDIER KNOCKED OUT"},
    {"COMPRE UM GANCHO NO AEROPORTO", "BUY A HOOK AT THE AIRPORT"},
    {"ESTA PORTA PEDE UM CARTAO", "THIS DOOR REQUIRES A KEYCARD"},
    {"POUSO NA PISTA PUBLICA AUTORIZADO", "PUBLIC AIRSTRIP ARRIVAL CLEARED"},
    {"ONIBUS IDENTIFICADO / PORTAO ABERTO", "BUS IDENTIFIED / GATE OPEN"},
    {"GUARITA PEDE UNIFORME OU CARTAO", "CHECKPOINT REQUIRES A UNIFORM OR KEYCARD"},
    {"CARTAO ACEITO / PORTAO ABERTO", "KEYCARD ACCEPTED / GATE OPEN"},
    {"SEM ESPACO PARA DESCER DO OUTRO LADO", "NO ROOM TO CLIMB DOWN THE OTHER SIDE"},
}};

// One cruise shot's captions: the title comes from outbound or returning, chosen by
// sequence.returnFlight, and the subtitle is shared by both directions.
struct Caption {
    Words outbound;
    Words returning;
    Words subtitle;
};

// The three shots of the cruise.
constexpr std::array<Caption, 3> cruiseCaptions{{
    {{"ILHA SENTINELA", "SENTINEL ISLAND"},
     {"RETORNO A PELIMAR", "RETURN TO PELIMAR"},
     {"PELIMAR AIR / VOO PL-07", "PELIMAR AIR / FLIGHT PL-07"}},
    {{"BAIA DE PELIMAR", "PELIMAR BAY"},
     {"BAIA DE PELIMAR", "PELIMAR BAY"},
     {"ALTITUDE 230 M / VELOCIDADE DE CRUZEIRO", "ALTITUDE 230 M / CRUISING SPEED"}},
    {{"ILHA SENTINELA A VISTA", "SENTINEL ISLAND AHEAD"},
     {"AEROPORTO DE PELIMAR", "PELIMAR AIRPORT"},
     {"INICIANDO A DESCIDA", "BEGINNING THE DESCENT"}},
}};

// The phase caption of states 2 to 8 (index state - 2).
constexpr std::array<Words, 7> phaseWords{{
    {"EMBARQUE", "BOARDING"},
    {"DECOLAGEM", "TAKEOFF"},
    {"PELIMAR AIR", "PELIMAR AIR"},
    {"APROXIMACAO FINAL", "FINAL APPROACH"},
    {"X / SAIR DO AVIAO", "X / LEAVE AIRCRAFT"},
    {"DESEMBARQUE", "DISEMBARKING"},
    {"RUMO A FESTA DO FAROL", "ON THE WAY TO THE LIGHTHOUSE PARTY"},
}};

// The near-opaque box colour behind the desk, the place prompt, the place message and the guard
// alert.
constexpr Vec4 deskPanel{0.023f, 0.048f, 0.071f, 0.97f};
constexpr Vec4 deskTeal{0.49f, 0.94f, 0.84f, 1.0f};
constexpr Vec4 deskDim{0.61f, 0.75f, 0.78f, 1.0f};
constexpr Vec4 deskWhite{0.91f, 0.95f, 0.94f, 1.0f};
constexpr Vec4 deskAmber{1.0f, 0.68f, 0.32f, 1.0f};
constexpr Vec4 alarmRed{1.0f, 0.31f, 0.29f, 1.0f};
constexpr Vec4 black{0.0f, 0.0f, 0.0f, 1.0f};
// flightFade and drawCruiseCaption both split the cruise state's time into legs of this length.
// Time past the second boundary stays on the third leg, so T = 6.0 s is leg 2 with t = 0.4 s.
constexpr float cruiseLegSeconds = 2.8f;
// Each letterbox bar is this share of the canvas height, rounded. For example, H = 720 gives 82.8,
// which rounds to 83 units.
constexpr float letterboxShare = 0.115f;
// Any suspicion at or below this stays hidden unless an alarm or an investigation is running.
constexpr float suspicionShown = 0.015f;

const char* say(const FrameInfo& frame, Words w) { return pick(frame.english, w.pt, w.en); }

// Key hints name the pad's buttons when one is connected.
std::string hint(const FrameInfo& frame, const char* text) {
    // With a pad connected, padText rewrites the key names in the text. Both branches return an
    // owned string.
    return frame.padConnected ? std::string(padText(text)) : std::string(text);
}

// Eases a ratio such as (T - start) / duration through smoothstep over 0..1. The fades below are
// built from it.
float smooth(float s) { return smoothstep(0, 1, s); }

// Dims the whole screen at 0.57 alpha and draws a 640 × 218 panel on top with the title, the price
// line, two button boxes and a key line. returnFlight switches the title and the price text.
void drawBoardingDesk(UiBatch& batch, const Game& game, const FrameInfo& frame, float W, float H) {
    const bool returning = game.sequence.returnFlight != 0;
    // Centres the panel horizontally and places its top at 38 % of the height. For example, W =
    // 1280 and H = 720 give x0 = 320 and y0 = 273.6.
    const float x0 = (W - 640) / 2, y0 = 0.38f * H;
    fillRect(batch, 0, 0, W, H, {0.0f, 0.0f, 0.0f, 0.57f});
    fillRect(batch, x0, y0, 640, 218, deskPanel);
    fillRect(batch, x0, y0, 640, 3, deskTeal);
    drawText(batch, x0 + 24, y0 + 22, 1.55f,
             say(frame, {"PELIMAR AIR / GUICHE DE EMBARQUE", "PELIMAR AIR / BOARDING DESK"}), deskDim);
    drawText(batch, x0 + 24, y0 + 55, 2.6f,
             returning ? say(frame, {"RETORNO A PELIMAR", "RETURN TO PELIMAR"})
                       : say(frame, {"VIAGEM PARA ILHA SENTINELA", "FLIGHT TO SENTINEL ISLAND"}),
             deskWhite);
    drawText(batch, x0 + 24, y0 + 86, 1.74f,
             returning ? say(frame, {"RETORNO INCLUIDO NA PASSAGEM", "RETURN INCLUDED IN YOUR TICKET"})
                       : say(frame, {"PISTA DE POUSO / PASSAGEM $150", "AIRSTRIP / TICKET $150"}),
             deskAmber);
    // The confirm box is tinted teal and the cancel box is darker. Both are 284 wide with a
    // 24-unit gap between them, from 308 to 332.
    fillRect(batch, x0 + 24, y0 + 143, 284, 48, {0.12f, 0.34f, 0.35f, 1.0f});
    fillRect(batch, x0 + 332, y0 + 143, 284, 48, {0.1f, 0.16f, 0.21f, 1.0f});
    drawText(batch, x0 + 41, y0 + 159, 1.9f, say(frame, {"CONFIRMAR", "CONFIRM"}), deskTeal);
    drawText(batch, x0 + 349, y0 + 159, 1.9f, say(frame, {"CANCELAR", "CANCEL"}), deskWhite);
    // The pad and keyboard wordings differ, and the pad text also passes through hint so that
    // padText can rename its buttons.
    const char* keys = frame.padConnected
                           ? say(frame, {"A CONFIRMA / B CANCELA", "A CONFIRMS / B CANCELS"})
                           : say(frame, {"ENTER OU X CONFIRMA / ESC CANCELA", "ENTER OR X CONFIRMS / ESC CANCELS"});
    drawText(batch, x0 + 24, y0 + 201, 1.27f, hint(frame, keys), deskDim);
}

// How black the picture between the bars is: each shot fades in and out.
float flightFade(SequenceState state, float T) {
    // Returns the alpha of the black drawn over the picture between the bars: 0 is clear and 1 is
    // fully black.
    switch (state) {
    // Boarding opens from full black to clear over its first 0.6 s.
    case SequenceState::Boarding: return 1 - smooth(T / 0.6f);
    // Takeoff stays clear until 5.05 s, then goes black over 0.35 s.
    case SequenceState::Takeoff: return smooth((T - 5.05f) / 0.35f);
    case SequenceState::Cruise: {
        // t is the time within the current leg. For example, T = 3.5 gives floor(min(1.25, 2)) = 1
        // and t = 0.7.
        const float t = T - cruiseLegSeconds * std::floor(std::min(T / cruiseLegSeconds, 2.0f));
        // Each leg fades in over its first 0.32 s and out between 2.5 and 2.8 s; max keeps the
        // darker of the two. At t = 0.7 both terms are 0, so the picture is clear.
        return std::max(smooth((t - 2.5f) / 0.3f), 1 - smooth(t / 0.32f));
    }
    // Landing opens from black over 0.35 s.
    case SequenceState::Landing: return 1 - smooth(T / 0.35f);
    // Every other state draws no fade.
    default: return 0;
    }
}

void drawCruiseCaption(UiBatch& batch, const Game& game, const FrameInfo& frame, float W, float H, float b) {
    const float T = game.sequence.stateTime;
    // Splits the time into the same three legs as flightFade, so each caption matches its shot.
    const int leg = T < cruiseLegSeconds ? 0 : (T < 2 * cruiseLegSeconds ? 1 : 2);
    const float t = T - cruiseLegSeconds * float(leg);
    // Alpha rises from t = 0.3 to 0.8, because 2·(t − 0.3) reaches 1 at 0.8, and falls between
    // 2.25 and 2.6 s. At t = 1.0, a = 1.
    const float a = smooth(2 * (t - 0.3f)) * (1 - smooth((t - 2.25f) / 0.35f));
    const Caption& c = cruiseCaptions[size_t(leg)];
    // b is the letterbox height, so the caption block sits 92 units above the lower bar, at 7 % of
    // the width from the left.
    const float x = 0.07f * W, y = H - b - 92;
    fillRect(batch, x, y, 4, 60, {1.0f, 0.62f, 0.78f, a});
    drawText(batch, x + 18, y + 4, 3.2f, say(frame, game.sequence.returnFlight ? c.returning : c.outbound),
             {0.98f, 0.96f, 0.92f, a});
    drawText(batch, x + 20, y + 44, 1.45f, say(frame, c.subtitle), {0.55f, 0.93f, 0.88f, a});
}

void drawFlightOverlay(UiBatch& batch, const Game& game, const FrameInfo& frame, float W, float H) {
    const SequenceState state = game.sequence.state;
    // Rounding keeps both bars on whole units.
    const float b = std::round(letterboxShare * H);
    fillRect(batch, 0, 0, W, b, black);
    fillRect(batch, 0, H - b, W, b, black);
    const float v = flightFade(state, game.sequence.stateTime);
    // The fade box is skipped at zero so a clear picture adds no vertices.
    if (v > 0) fillRect(batch, 0, b, W, H - 2 * b, {0.0f, 0.0f, 0.0f, v});
    // Places the text top 8 units above the lower bar's middle.
    const float y = H - b / 2 - 8;
    // Cruise shows the leg captions and a fixed small line on the bar instead of a phase word.
    if (state == SequenceState::Cruise) {
        drawCruiseCaption(batch, game, frame, W, H, b);
        drawCenteredText(W, batch, y, 1.6f, "PELIMAR AIR", {0.62f, 0.7f, 0.72f, 1.0f});
        return;
    }
    // phaseWords covers the seven states from Boarding on. drawFlightDesk routes None, TicketDesk
    // and WallClimb elsewhere, and Cruise returns above.
    const char* caption = say(frame, phaseWords[size_t(int(state) - int(SequenceState::Boarding))]);
    // Only the WaitToLeave caption names a key, so only it goes through hint.
    drawCenteredText(W, batch, y, 2.35f, state == SequenceState::WaitToLeave ? hint(frame, caption) : caption,
                     deskTeal);
}

std::string promptText(const Game& game, const FrameInfo& frame, int32_t prompt) {
    // This copies the pointer pair, so the breach override below leaves the table untouched.
    Words words = promptWords[size_t(prompt)];
    // At the breach the prompt tells a player without the hook what it needs.
    if (prompt == PromptClimb && !(game.career.supplies & GrapplingHook)) words = breachWithoutHook;
    // Builds "X / text", where hint rewrites the X into the pad's button.
    return hint(frame, "X") + " / " + say(frame, words);
}

void drawPlacePrompt(UiBatch& batch, const Game& game, const FrameInfo& frame, float W, float H) {
    const int32_t prompt = promptAtPlayer(game);
    // An id of 0 or anything outside 1..placePromptCount draws nothing.
    if (prompt < 1 || prompt > placePromptCount) return;
    // While the loot button is held the loot panel shows instead.
    if (prompt == PromptLoot && game.career.lootHold > 0) return;
    const std::string text = promptText(game, frame, prompt);
    // Estimates the box width at 9.9 units per byte plus 26 of padding. For example, a 20-byte
    // prompt gives a 224-wide box.
    const float w = 9.9f * float(text.size()) + 26;
    fillRect(batch, (W - w) / 2, H - 250, w, 33, deskPanel);
    drawCenteredText(W, batch, H - 240, 1.65f, text, deskTeal);
}

// These messages are drawn teal and all others amber.
bool goodNews(int32_t id) {
    return id == MessageUniformOn || id == MessageAccessGranted || id == MessageKnockedOut ||
           id == MessageBusIdentified || id == MessageKeycardAccepted;
}

void drawPlaceMessage(UiBatch& batch, const Game& game, const FrameInfo& frame, float W, float H) {
    const ScriptedSequence& s = game.sequence;
    // The negated test also rejects a NaN timer.
    if (!(s.messageTimer > 0)) return;
    // Clamping keeps the index inside the table: a negative id shows row 0's empty text, and an id
    // that is too large shows the last message.
    const int32_t id = clamp(s.messageId, 0, placeMessageCount);
    const std::string_view text = say(frame, messageWords[size_t(id)]);
    const float w = 9.3f * float(text.size()) + 30;
    // Sits 38 units above the place prompt's box, so both can show at once.
    fillRect(batch, (W - w) / 2, H - 288, w, 30, deskPanel);
    drawCenteredText(W, batch, H - 278, 1.55f, text, goodNews(id) ? deskTeal : deskAmber);
}

void drawGuardAlert(UiBatch& batch, const Game& game, const FrameInfo& frame, float W, float H) {
    const SentinelBase& base = game.sentinelBase;
    const float suspicion = game.sequence.guardSuspicion;
    const bool alarm = base.alarmTimer > 0;
    const bool investigating = base.investigateUntil > game.clock;
    // The panel appears if any one of the three conditions holds.
    if (!(suspicion > suspicionShown) && !alarm && !investigating) return;
    const float x = (W - 290) / 2, y = 0.211f * H;
    fillRect(batch, x, y, 290, 40, deskPanel);
    const Vec4 colour = alarm ? alarmRed : deskAmber;
    // Priority order: the alarm first, then an investigation, then suspicion alone.
    const char* label = alarm ? say(frame, {"GUARNICAO EM ALERTA", "GARRISON ALERTED"})
                              : investigating ? say(frame, {"GUARDAS INVESTIGANDO", "GUARDS INVESTIGATING"})
                                              : say(frame, {"SUSPEITA DOS SOLDADOS", "GUARD SUSPICION"});
    drawCenteredText(W, batch, y + 8, 1.52f, label, colour);
    fillRect(batch, x + 11, y + 29, 268, 4, {0.25f, 0.24f, 0.2f, 1.0f});
    // The bar is full during an alarm. Otherwise it is suspicion clamped to 0..1 times 268, so 0.5
    // fills 134.
    fillRect(batch, x + 11, y + 29, 268 * (alarm ? 1 : clamp(suspicion, 0.0f, 1.0f)), 4, colour);
}

}

// Returns true only when the desk or the flight overlay took the whole screen, so drawHud stops
// there. A false result lets the normal HUD continue.
bool drawFlightDesk(UiBatch& batch, const Game& game, const FrameInfo& frame, float W, float H) {
    // Without a career, nothing of the desk or the places is drawn.
    if (!game.career.enabled) return false;
    const SequenceState state = game.sequence.state;
    // The wall climb keeps the normal HUD: false with nothing drawn.
    if (state == SequenceState::WallClimb) return false;
    if (state == SequenceState::TicketDesk) {
        drawBoardingDesk(batch, game, frame, W, H);
        return true;
    }
    if (state != SequenceState::None) {
        drawFlightOverlay(batch, game, frame, W, H);
        return true;
    }
    // No sequence is running: the place elements go over the normal HUD, and false tells the
    // caller to keep drawing.
    drawPlacePrompt(batch, game, frame, W, H);
    drawPlaceMessage(batch, game, frame, W, H);
    drawGuardAlert(batch, game, frame, W, H);
    return false;
}

}
