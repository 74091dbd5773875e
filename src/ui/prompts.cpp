// The context prompt, chosen by a fixed priority list from the player's state
// and a few world queries, and the permanent controls line below the status
// panels.
#include "ui/prompts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "core/game.h"
#include "gameplay/gameplay.h"
#include "gameplay/garages.h"
#include "gameplay/player_services.h"
#include "people/people.h"
#include "render/frame_info.h"
#include "ui/hud.h"
#include "ui/word_tables.h"
#include "vehicles/boarding_queries.h"
#include "vehicles/vehicles.h"

namespace dv {

namespace {

// Both members hold Portuguese in pt and English in en, and pick chooses between them.
struct PromptRow {
    Words keys;
    Words pad; // null: the keyboard text serves the pad too
};

// Marks rows whose text names no control, so one wording serves both devices.
constexpr Words same{nullptr, nullptr};

// Rows 1..46; the entries of rows 6, 38 and 46 that depend on more than the
// input device are completed below.
constexpr std::array<PromptRow, 46> promptRows{{
    {{"ALGEMADO / PRESO", "HANDCUFFED / ARRESTED"}, same},
    {{"U / ABASTECER", "U / REFUEL"}, {"D-PAD BAIXO / ABASTECER", "D-PAD DOWN / REFUEL"}},
    {{"WASD / PLANAR   E / SOLTAR", "WASD / GLIDE   E / CUT CHUTE"},
     {"ANALOGICO / PLANAR   Y / SOLTAR", "LEFT STICK / GLIDE   Y / CUT CHUTE"}},
    {{"PARAQUEDAS SOLTO / QUEDA LIVRE", "CHUTE CUT / FREEFALL"}, same},
    {{"ESPACO / ABRIR PARAQUEDAS", "SPACE / OPEN PARACHUTE"}, {"X / ABRIR PARAQUEDAS", "X / OPEN PARACHUTE"}},
    {{"ESPACO / SUBIR   CTRL / DESCER", "SPACE / CLIMB   CTRL / DESCEND"}, {"X / SUBIR   L3 / DESCER", "X / CLIMB   L3 / DESCEND"}},
    {{"E / SAIR DO AVIAO", "E / EXIT AIRCRAFT"}, {"Y / SAIR DO AVIAO", "Y / EXIT AIRCRAFT"}},
    {{"E / SALTAR COM PARAQUEDAS", "E / BAIL OUT WITH PARACHUTE"},
     {"Y / SALTAR COM PARAQUEDAS", "Y / BAIL OUT WITH PARACHUTE"}},
    {{"ESPACO / FREIO DE RODAS", "SPACE / WHEEL BRAKE"}, {"A / FREIO DE RODAS", "A / WHEEL BRAKE"}},
    {{"CARRO PEGANDO FOGO / E PARA SAIR", "CAR ON FIRE / E TO EXIT"}, {"CARRO PEGANDO FOGO / Y PARA SAIR", "CAR ON FIRE / Y TO EXIT"}},
    {{"RENDIDO / MEXA-SE PARA TENTAR FUGIR", "SURRENDERED / MOVE TO TRY TO ESCAPE"}, same},
    {{"ARMA APONTADA / FIQUE PARADO PARA SE RENDER", "AT GUNPOINT / STAND STILL TO SURRENDER"},
     {"ARMA APONTADA / SOLTE O CONTROLE PARA SE RENDER", "AT GUNPOINT / RELEASE CONTROLS TO SURRENDER"}},
    {{"POLICIAL VINDO / SHIFT PARA CORRER", "OFFICER APPROACHING / SHIFT TO RUN"},
     {"POLICIAL VINDO / A PARA CORRER", "OFFICER APPROACHING / A TO RUN"}},
    {{"LEVARAM SEU CARRO", "YOUR CAR WAS STOLEN"}, same},
    {{"RAGDOLL / RECUPERANDO", "RAGDOLL / RECOVERING"}, same},
    {{"SUBINDO AO TETO", "CLIMBING ONTO ROOF"}, same},
    {{"ABRINDO ACESSO / SUBINDO", "OPENING DOOR / CLIMBING"}, same},
    {{"TETO / ESPACO PULA / G DESCE", "ROOF / SPACE JUMP / G DISMOUNT"}, {"TETO / X PULA / B DESCE", "ROOF / X JUMP / B DISMOUNT"}},
    {{"MOTOR APAGOU / E PARA SAIR", "ENGINE STALLED / E TO EXIT"}, {"MOTOR APAGOU / Y PARA SAIR", "ENGINE STALLED / Y TO EXIT"}},
    {{"MOTOR ALAGADO / AGUARDE", "WET ENGINE / WAIT FOR RESTART"}, same},
    {{"DIRIJA PARA O RASO", "DRIVE TOWARD SHALLOW WATER"}, same},
    {{"O BARCO AFUNDOU / NADE ATE A COSTA", "BOAT SANK / SWIM TO SHORE"}, same},
    {{"SEM AR / AFUNDANDO - NADE PARA O RASO", "OUT OF AIR / SWIM TO SHALLOW WATER"}, same},
    {{"O BARCO ESTA AFUNDANDO / VOLTE PARA A COSTA", "BOAT SINKING / HEAD TO SHORE"}, same},
    {{"VOLTANDO SOBRE AS RODAS", "RIGHTING THE CAR"}, same},
    {{"AFASTANDO DA PAREDE", "MOVING AWAY FROM WALL"}, same},
    {{"BLOQUEADO / SEM ESPACO - E PARA SAIR", "BLOCKED / E TO EXIT"}, {"BLOQUEADO / SEM ESPACO - Y PARA SAIR", "BLOCKED / Y TO EXIT"}},
    {{"CAPOTADO / SEGURE G PARA DESVIRAR", "OVERTURNED / HOLD G TO RIGHT CAR"},
     {"CAPOTADO / SEGURE B PARA DESVIRAR", "OVERTURNED / HOLD B TO RIGHT CAR"}},
    {{"SEM ESPACO / E PARA SAIR", "NO ROOM / E TO EXIT"}, {"SEM ESPACO / Y PARA SAIR", "NO ROOM / Y TO EXIT"}},
    {{"ALTERNE A E D PARA DESVIRAR", "ALTERNATE A AND D TO RIGHT CAR"},
     {"BALANCE O ANALOGICO ESQ. PARA OS LADOS", "ROCK LEFT STICK SIDE TO SIDE"}},
    {{"MOTOR SOLTANDO FUMACA", "ENGINE SMOKING"}, same},
    {{"SEM COMBUSTIVEL", "OUT OF FUEL"}, same},
    {{"E / SALTAR DO CARRO", "E / JUMP FROM CAR"}, {"Y / SALTAR DO CARRO", "Y / JUMP FROM CAR"}},
    {{"ESPACO / FREIO", "SPACE / BRAKE"}, {"LT / FREIO", "LT / BRAKE"}},
    {{"E / SAIR DA LANCHA", "E / EXIT BOAT"}, {"Y / SAIR DA LANCHA", "Y / EXIT BOAT"}},
    {{"E / SAIR DO CARRO", "E / EXIT CAR"}, {"Y / SAIR DO CARRO", "Y / EXIT CAR"}},
    {{"E / EMBARCAR NO JATO", "E / BOARD THE JET"}, {"Y / TRIANGULO PARA EMBARCAR NO JATO", "Y / TRIANGLE TO BOARD THE JET"}},
    {{"E / PILOTAR %s", "E / FLY THE %s"}, {"Y / PILOTAR %s", "Y / FLY THE %s"}},
    {{"JATO BLOQUEADO / LIBERE O HANGAR OU PEGUE OS PLANOS", "JET LOCKED / CLEAR THE HANGAR OR TAKE THE PLANS"}, same},
    {{"E / SUBIR PELA PORTA", "E / CLIMB INTO CAR"}, {"Y / SUBIR PELA PORTA", "Y / CLIMB INTO CAR"}},
    {{"E / TOMAR O CARRO", "E / TAKE CAR"}, {"Y / TOMAR O CARRO", "Y / TAKE CAR"}},
    {{"G / SUBIR NO TETO   E / ENTRAR", "G / CLIMB ONTO ROOF   E / ENTER"}, {"B / SUBIR NO TETO   Y / ENTRAR", "B / CLIMB ONTO ROOF   Y / ENTER"}},
    {{"E / ENTRAR NO VEICULO", "E / ENTER VEHICLE"}, {"Y / ENTRAR NO VEICULO", "Y / ENTER VEHICLE"}},
    {{"WASD / NADAR", "WASD / SWIM"}, {"ANALOGICO ESQ / NADAR", "LEFT STICK / SWIM"}},
    {{"BRIGA - F / EMPURRAR", "BRAWL - F / SHOVE"}, {"BRIGA - B / EMPURRAR", "BRAWL - B / SHOVE"}},
    {{"F / EMPURRAR   CLIQUE / SOCO", "F / SHOVE   CLICK / PUNCH"}, {"B / EMPURRAR   RB / SOCO", "B / SHOVE   RB / PUNCH"}},
}};

// Replaces row 6's pad text while the superdimension counter is above zero. The climb button
// differs from the table's X.
constexpr Words superdimensionFlightPad{"Y / SUBIR   L3 / DESCER", "Y / CLIMB   L3 / DESCEND"};
// In career mode the pad's punch button belongs to the inventory.
constexpr Words careerShovePad{"B / EMPURRAR", "B / SHOVE"};

// One-based row numbers, matching promptRow's results. They index promptRows as row - 1.
constexpr int rowPowerFlight = 6;
constexpr int rowFlyAircraft = 38;
constexpr int rowShove = 46;

// An aircraft within 7 m can be offered. 2 m/s separates still from rolling, and from 5 m/s
// jumping out of a car is offered.
constexpr float aircraftSearchRadius = 7.0f;  // m
constexpr float rollingSpeed = 2.0f;          // m/s
constexpr float jumpOutSpeed = 5.0f;          // m/s
constexpr float boatSinking = 0.25f;          // flooding
// Seconds an overturned car must stay still before the hold-to-right rows 27/28 replace the
// rocking rows 29/30.
constexpr float overturnedHintSeconds = 2.5f;
// Road vehicle health below this gives row 31.
constexpr float smokingHealth = 30.0f;

// Aircraft indices 5 and 6 give row 37 instead of 38 when boarded, and only they can give row 39.
bool isHangarJet(int aircraft) { return aircraft == 5 || aircraft == 6; }

// Landed and slower than 2 m/s gives 7, airborne at any speed gives 8, and landed but rolling
// gives 9. For example, landed at 3 m/s gives 9.
int32_t aircraftRow(const Aircraft& a) {
    const float speed = length(a.velocity);
    if (a.landed && speed < rollingSpeed) return 7;
    if (!a.landed) return 8;
    return 9;
}

// Righting in progress wins, then an active nudge. After 2.5 s still the result is 28, or 27 when
// rightBlocked; before that it is 30, or 29 when rockBlocked.
int32_t overturnedRow(const Vehicle& v) {
    if (v.righting) return 25;
    if (v.nudgeTimer > 0) return 26;
    if (v.stillTimer >= overturnedHintSeconds) return v.rightBlocked ? 27 : 28;
    return v.rockBlocked ? 29 : 30;
}

// Rows 10 to 36: the player sits in the car entity; 0 when none of them
// holds before the in-vehicle rows run out.
int32_t vehicleRow(const Game& g, const Vehicle& v) {
    const bool boat = v.type == speedboatType;
    const bool inWater = standsInWater(v);
    // Engine and water rows apply to road vehicles only. A dead engine in water gives 19, a dead
    // engine elsewhere 20, and water alone 21.
    if (!boat) {
        if (v.engineDead && inWater) return 19;
        if (v.engineDead) return 20;
        if (inWater) return 21;
    }
    // Checked here as well as on foot, so row 22 shows whether or not the player is still seated.
    if (g.boatSankTimer > 0) return 22;
    if (boat && v.flooding > boatSinking) return 24;
    if (isOverturned(v)) return overturnedRow(v);
    if (!boat && v.health < smokingHealth) return 31;
    if (v.fuel <= 0) return 32;
    // Boats skip the smoking and jump-out rows. A car at 6 m/s gets 33 and at 3 m/s gets 34, while
    // a boat at 6 m/s falls to 34.
    if (!boat && std::fabs(v.speed) >= jumpOutSpeed) return 33;
    if (std::fabs(v.speed) >= rollingSpeed) return 34;
    return boat ? 35 : 36;
}

// Rows 37 to 46, on foot; found receives the aircraft of row 38.
int32_t onFootRow(const Game& g, const Character& c, int& found) {
    // The aircraft rows need the player's transform and are skipped while swimming or climbing.
    // The car and other rows below still run.
    const Transform* pose = g.entities.transform(g.entities.playerCharacterId);
    if (pose && !c.swimming && !g.climb.climbing) {
        const int a = findEnterableAircraft(g, pose->position, aircraftSearchRadius, false);
        if (a >= 0) {
            // A hangar jet gives 37 without setting found.
            if (isHangarJet(a)) return 37;
            found = a;
            return 38;
        }
        // With nothing enterable, a second search with the last argument true gives row 39 if it
        // finds a hangar jet while hangar access is refused. isHangarJet of a negative result is
        // false.
        if (!hangarAccessAllowed(g) && isHangarJet(findEnterableAircraft(g, pose->position, aircraftSearchRadius, true)))
            return 39;
    }
    // One car allowing several actions shows the first in this order: climbing in, taking, roof
    // climb, plain entry.
    if (canClimbIntoCar(g)) return 40;
    if (canTakeCar(g)) return 41;
    if (canClimbVehicle(g)) return 42;
    if (canEnterVehicle(g)) return 43;
    if (c.swimming) return 44;
    if (isBrawlNearby(g)) return 45;
    if (findShoveTarget(g) >= 0) return 46;
    return 0;
}

// Returns the first matching row from the top, so every earlier check outranks every later one.
// For example, a seated wanted player with a pursuing officer nearby gets 13, not a vehicle row.
int32_t promptRow(const Game& g, int& found) {
    const Character* c = playerCharacterOf(g);
    // With no player character the prompt is row 0 with empty text.
    if (!c) return 0;
    const Vehicle* v = c->inVehicle ? g.entities.vehicle(g.entities.playerVehicleId) : nullptr;
    const bool roadVehicle = v && v->type != speedboatType;
    // Arrest, a surrender blend above 0.01 or raised hands outrank even the fuel station.
    if (g.down.kind == DownKind::Arrested || c->surrenderBlend > 0.01f || g.surrender.handsUp) return 1;
    if (atFuelStation(g)) return 2;
    switch (g.airborneMode) {
    case AirborneMode::Parachute: return 3;
    // Freefall gives 4 once parachuteUsed is set, otherwise 5.
    case AirborneMode::Freefall: return g.airborne.parachuteUsed ? 4 : 5;
    case AirborneMode::PowerFlight: return 6;
    default: break;
    }
    // A piloted index outside 0..aircraftCount-1 skips the aircraft rows instead of indexing past
    // the array.
    if (g.pilotedAircraft >= 0 && g.pilotedAircraft < aircraftCount) return aircraftRow(g.aircraft[size_t(g.pilotedAircraft)]);
    // A wreck about to burn up outranks every other warning about the car.
    if (roadVehicle && v->health <= 0 && !v->destroyed) return 10;
    if (g.combat.surrendered) return 11;
    // Row 12 needs the player out of any vehicle.
    if (!v && isHeldAtGunpoint(g)) return 12;
    if (g.wanted.stars >= 1 && nearestPursuingOfficer(g) >= 0) return 13;
    if (g.theft.noticeTimer > 0) return 14;
    if (g.playerRagdoll) return 15;
    if (g.climb.climbing && g.climb.candidate.ontoRoof) return 16;
    if (g.climb.climbing && !g.climb.candidate.throughDoor) return 17;
    if (g.roofRide.ridingRoof) return 18;
    // Once seated, the choice ends in vehicleRow and the on-foot rows never run.
    if (v) return vehicleRow(g, *v);
    // On foot, the sank notice and lack of breath come before any action row.
    if (g.boatSankTimer > 0) return 22;
    if (c->swimming && c->breath <= 0) return 23;
    return onFootRow(g, *c, found);
}

}

// Pad wording is used when a pad is connected and the row has one; rows 6 and 46 then get their
// overrides. After that come the language pick, the aircraft name for row 38, and padText for pad
// users.
HudPrompt chooseHudPrompt(const Game& game, bool english, bool pad) {
    HudPrompt prompt;
    int found = -1;
    prompt.row = promptRow(game, found);
    if (prompt.row == 0) return prompt;
    // The row is 1..46 here, so row - 1 stays inside the 46 entries.
    const PromptRow& r = promptRows[size_t(prompt.row - 1)];
    Words words = pad && r.pad.pt ? r.pad : r.keys;
    if (pad && prompt.row == rowPowerFlight && game.powerUps.superdimension > 0) words = superdimensionFlightPad;
    // In career mode, row 46 on the pad drops the punch half of the text.
    if (pad && prompt.row == rowShove && game.career.enabled) words = careerShovePad;
    const char* text = pick(english, words.pt, words.en);
    if (prompt.row == rowFlyAircraft) {
        char buffer[90];
        // Row 38's template has one %s for the type name of the aircraft onFootRow found. snprintf
        // cuts any result beyond 89 characters.
        std::snprintf(buffer, sizeof buffer, text, aircraftType(game.aircraft[size_t(found)].type).name);
        prompt.text = buffer;
    } else {
        prompt.text = text;
    }
    // padText is applied to the finished line, aircraft name included.
    if (pad) prompt.text = std::string(padText(prompt.text));
    return prompt;
}

// The panel is 6 cells per character plus margins. For example, W 300 and 30 characters give (300
// - 86) / 180 = 1.19, and then the box spans W - 52, 26 units in from each edge. W 400 and 20
// characters give 2.6, capped to 2.
float promptCell(float W, size_t characters) {
    // Avoids dividing by zero for an empty text.
    if (characters == 0) return 2.0f;
    return std::min((W - 86) / (6.0f * float(characters)), 2.0f);
}

void drawPrompts(UiBatch& batch, const Game& game, const FrameInfo& frame, float W, float H) {
    const HudPrompt prompt = chooseHudPrompt(game, frame.english, frame.padConnected);
    if (!prompt.text.empty()) {
        const size_t n = prompt.text.size();
        const float s = promptCell(W, n);
        // 34 units of padding: 17 on each side, matching the text offset x + 17.
        const float w = 6 * float(n) * s + 34;
        const float x = (W - w) / 2;
        // The inventory strip takes the bottom while it shows.
        const float y = canUseInventory(game) ? H - 327 : H - 69;
        drawRuledPanel(batch, x, y, w, 37);
        drawText(batch, x + 17, y + 11, s, prompt.text, hudText);
    }
    // The controls line is drawn every frame, prompt or not. It sits above the status panels'
    // base, 22 units higher when the heat panel shows.
    const float B = statusLayout(game, H).base;
    const float y = heatPanelShown(game) ? B - 90 : B - 68;
    const bool english = frame.english;
    // With a pad, the interactive flag chooses the longer hint that names the X button.
    if (frame.padConnected)
        drawText(batch, 28, y, 1.55f,
                 padText(frame.interactive ? pick(english, "MENU E X / CONTROLES", "MENU THEN X / CONTROLS")
                                           : pick(english, "MENU / CONTROLES", "MENU / CONTROLS")),
                 hudDim);
    else
        drawText(batch, 28, y, 1.55f, pick(english, "F1 / CONTROLES", "F1 / CONTROLS"), hudDim);
}

}
