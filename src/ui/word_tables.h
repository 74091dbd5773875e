#pragma once
// Words the HUD cannot take from the records themselves: the English form of
// the police radio lines, the name of the GPS route's status and the title of
// the loaded scene.
#include <array>
#include <cstdint>

namespace dv {

// A text of the HUD in both languages.
struct Words {
    const char* pt;
    const char* en;
};

// The police code's radio lines, which it writes in Portuguese only.
inline constexpr std::array<Words, 11> radioLines{{
    {"CENTRAL: SUSPEITO IDENTIFICADO. PARADO, POLICIA!", "DISPATCH: SUSPECT IDENTIFIED. STOP, POLICE!"},
    {"CENTRAL: PERSEGUICAO AUTORIZADA. PODEM ABALROAR", "DISPATCH: PURSUIT AUTHORIZED. RAM IF NEEDED"},
    {"CENTRAL: TODAS AS UNIDADES. MONTEM BLOQUEIOS", "DISPATCH: ALL UNITS. SET UP ROADBLOCKS"},
    {"CENTRAL: REFORCOS A CAMINHO", "DISPATCH: BACKUP ON THE WAY"},
    {"CENTRAL: PRIORIDADE MAXIMA. TODAS AS VIATURAS", "DISPATCH: TOP PRIORITY. ALL PATROL CARS"},
    {"CENTRAL: PERDEMOS CONTATO. VASCULHEM A AREA", "DISPATCH: LOST VISUAL. SEARCH THE AREA"},
    {"UNIDADE: SUSPEITO AVISTADO DE NOVO!", "UNIT: SUSPECT SPOTTED AGAIN!"},
    {"CENTRAL: BUSCA ENCERRADA. TODAS AS UNIDADES LIBERADAS", "DISPATCH: SEARCH ENDED. ALL UNITS CLEAR"},
    {"CENTRAL: BLOQUEIO MONTADO A FRENTE", "DISPATCH: ROADBLOCK SET UP AHEAD"},
    {"CENTRAL: POLICIAL A PE A CAMINHO", "DISPATCH: OFFICER ON FOOT RESPONDING"},
    {"UNIDADE: MANOBRA PIT!", "UNIT: PIT MANEUVER!"},
}};

// The English line for one of the police code's fixed Portuguese lines; any
// other text, and every text in Portuguese, comes back as it was given.
const char* translateRadioLine(const char* text, bool english);
// Status 1..4 of the navigation route; the empty text for any other.
const char* routeStatusName(int32_t status, bool english);
// The scene of start mode 0..30; "PELIMAR" for any other.
const char* scenarioTitle(int32_t scene, bool english);

}
