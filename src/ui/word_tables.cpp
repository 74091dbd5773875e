/*
 * Looks up the HUD's fixed texts in two languages: translateRadioLine searches the header's
 * radioLines by exact string match, while routeStatusName and scenarioTitle index the local tables
 * directly. Each lookup checks its input first and falls back to a fixed text (the given text, the
 * empty text or "PELIMAR") instead of reading outside a table.
 */
#include "ui/word_tables.h"

#include <cstring>

#include "ui/text.h"

namespace dv {

namespace {

// Statuses 1..4.
constexpr std::array<Words, 4> routeStatusNames{{
    {"PELAS RUAS", "VIA ROADS"},
    {"RUMO DIRETO", "DIRECT HEADING"},
    {"SEM LIGACAO POR RUA", "NO ROAD CONNECTION"},
    {"VOCE CHEGOU", "DESTINATION REACHED"},
}};

constexpr std::array<Words, 31> sceneTitles{{
    {"CIDADE ABERTA", "OPEN CITY"},
    {"ATROPELAMENTO", "PEDESTRIAN IMPACT"},
    {"COLISAO EM ALTA VELOCIDADE", "HIGH-SPEED COLLISION"},
    {"ONDA DE IMPACTO", "BLAST WAVE"},
    {"PERSEGUICAO", "PURSUIT"},
    {"RECUPERACAO DE CAPOTAMENTO", "ROLLOVER RECOVERY"},
    {"IMPACTO ENTRE CARROS", "VEHICLE COLLISION"},
    {"COSTA / MAR ABERTO", "COAST / OPEN SEA"},
    {"LAGO DO CENTRO", "DOWNTOWN LAKE"},
    {"LABORATORIO DE MASSA", "MASS TEST"},
    {"LANCHA / MAR ABERTO", "SPEEDBOAT / OPEN SEA"},
    {"BRIGA / EMPURRAO", "BRAWL / SHOVE"},
    {"REVANCHE / ROUBO DE CARRO", "REVENGE / CAR THEFT"},
    {"POSTE / BATIDA", "LAMP POST CRASH"},
    {"CARRO EM CHAMAS / EXPLOSAO", "CAR FIRE / EXPLOSION"},
    {"POLICIA A PE / PRISAO", "POLICE ON FOOT / ARREST"},
    {"MORTE / HOSPITAL", "DEATH / HOSPITAL"},
    {"RENDICAO / FIQUE PARADO", "SURRENDER / STAND STILL"},
    {"TIROTEIO / POLICIA ARMADA", "ARMED POLICE"},
    {"BATER NA POLICIA", "FIGHT AN OFFICER"},
    {"ILHA / ESTRADA ATE O MAR", "ISLAND / ROAD TO THE SEA"},
    {"CURVA A 40 KM/H", "CORNER AT 40 KM/H"},
    {"DESVIRAR / CARRO CAPOTADO", "RIGHT OVERTURNED CAR"},
    {"RAGDOLL / ATROPELAMENTO NO CAPO", "RAGDOLL / HOOD IMPACT"},
    {"AGUAS PERIGOSAS / BARCO AFUNDANDO", "DANGEROUS WATER / BOAT SINKING"},
    {"FOLEGO / AFOGAMENTO", "BREATH / DROWNING"},
    {"PERSEGUICAO 3 ESTRELAS / BLOQUEIO", "THREE STARS / ROADBLOCK"},
    {"PINHAIS DO NORTE", "NORTH FLATWOODS"},
    {"EVERGLADES / RODOVIA DO PANTANO", "EVERGLADES HIGHWAY"},
    {"CAUSEWAY / PELIMAR BEACH", "CAUSEWAY / PELIMAR BEACH"},
    {"AEROPORTO DE PELIMAR", "PELIMAR AIRPORT"},
}};

}

const char* translateRadioLine(const char* text, bool english) {
    // A null text comes back as null, and in Portuguese nothing is searched, since every stored
    // line is already Portuguese.
    if (!english || !text) return text;
    // A linear scan with strcmp over all eleven lines: the police text must match a stored line
    // byte for byte, and a line that differs anywhere falls through untranslated.
    for (const Words& line : radioLines)
        if (std::strcmp(text, line.pt) == 0) return line.en;
    return text;
}

const char* routeStatusName(int32_t status, bool english) {
    // Statuses are 1-based: 0, negatives and 5 or more give the empty text rather than an index
    // out of range.
    if (status < 1 || status > int32_t(routeStatusNames.size())) return "";
    // status - 1 maps 1..4 onto rows 0..3; status 3, for example, reads row 2.
    const Words& w = routeStatusNames[size_t(status - 1)];
    return pick(english, w.pt, w.en);
}

const char* scenarioTitle(int32_t scene, bool english) {
    // Negative scenes and scenes of 31 or more show the fixed title rather than indexing past the
    // table.
    if (scene < 0 || scene >= int32_t(sceneTitles.size())) return "PELIMAR";
    const Words& w = sceneTitles[size_t(scene)];
    return pick(english, w.pt, w.en);
}

}
