// The controls help: one list of lines for each combination of test mode,
// gamepad and language.
#include <algorithm>
#include <array>
#include <span>

#include "render/frame_info.h"
#include "ui/hud.h"

namespace dv {

namespace {

// The four normal lists have 11 lines each. The test lists have 15 English and 18 Portuguese
// lines, so the two languages' lists need not line up, and drawHelpLines walks each span's own
// size.
constexpr std::array<const char*, 11> keyboardEn{
    "WASD / WALK OR DRIVE", "MOUSE / ORBIT CAMERA", "SHIFT / SPRINT OR HANDBRAKE", "E / ENTER OR EXIT",
    "SPACE / JUMP OR BRAKE", "F / SHOVE   Q / PUNCH", "G / RIGHT CAR OR CLIMB ROOF", "CTRL / CROUCH",
    "ESC / PAUSE, MAP AND SETTINGS", "V / SWITCH CAMERA", "SETTINGS / TEST MODE: SCENES",
};
constexpr std::array<const char*, 11> keyboardPt{
    "WASD / ANDAR OU DIRIGIR", "MOUSE / ORBITAR CAMERA", "SHIFT / CORRER OU FREIO DE MAO", "E / ENTRAR OU SAIR",
    "ESPACO / PULAR OU FREAR", "F / EMPURRAR   Q / SOCO", "G / DESVIRAR OU SUBIR NO TETO", "CTRL / AGACHAR",
    "ESC / PAUSA, MAPA E OPCOES", "V / TROCAR CAMERA", "OPCOES / MODO DE TESTE: CENAS",
};
constexpr std::array<const char*, 11> padEn{
    "LEFT STICK / MOVE OR STEER", "RIGHT STICK / ORBIT CAMERA", "RT / THROTTLE   LT / BRAKE OR REVERSE",
    "Y / ENTER OR EXIT", "X / JUMP   A / SPRINT", "A WHILE DRIVING / HANDBRAKE", "LB/RB / INVENTORY   RT / USE",
    "B WHEN OVERTURNED / RIGHT CAR", "L3 / CROUCH", "MENU / PAUSE, MAP AND SETTINGS", "VIEW OR R3 / SWITCH CAMERA",
};
constexpr std::array<const char*, 11> padPt{
    "ANALOGICO ESQ / ANDAR OU VIRAR", "ANALOGICO DIR / ORBITAR CAMERA", "RT / ACELERAR   LT / FREAR OU RE",
    "Y / ENTRAR OU SAIR", "X / PULAR   A / CORRER", "A NO CARRO / FREIO DE MAO", "LB/RB / INVENTARIO   RT / USAR",
    "B CAPOTADO / DESVIRAR", "L3 / AGACHAR", "MENU / PAUSA, MAPA E OPCOES", "VIEW OU R3 / TROCAR CAMERA",
};

constexpr std::array<const char*, 15> testKeyboardEn{
    "WASD / WALK OR DRIVE",
    "MOUSE / ORBIT CAMERA",
    "SHIFT / SPRINT   F / SHOVE",
    "E / ENTER OR EXIT",
    "SPACE / JUMP OR BRAKE",
    "F2 / DEBUG   F3 / SLOW MOTION",
    "R / RAIN   T / TIME   F5 / SHADERS",
    "F6 / PEDESTRIAN IMPACT   F7 / CRASH",
    "F8 / BLAST   F10 / PURSUIT",
    "F9 / FREE CAMERA   C / CARGO",
    "F11 / ROLLOVER   A AND D / ROCK CAR",
    "Q OR LEFT CLICK / PUNCH   G / RIGHT CAR",
    "ESC / PAUSE AND CAPTURE",
    "MISSIONS: STOP IN THE LIGHT BEAMS",
    "G ON FOOT / CLIMB ONTO ROOF OR DISMOUNT",
};
constexpr std::array<const char*, 18> testKeyboardPt{
    "WASD / ANDAR OU DIRIGIR",
    "MOUSE / ORBITAR CAMERA",
    "SHIFT / CORRER   F / EMPURRAR",
    "E / ENTRAR OU SAIR",
    "ESPACO / FREAR",
    "F2 / DEBUG     F3 / CAMERA LENTA",
    "R / CHUVA     T / HORA     F5 / GLSL",
    "F6 / ATROPELAMENTO   F7 / COLISAO",
    "F8 / EXPLOSAO   F10 / PERSEGUICAO",
    "F9 / CAM LIVRE  C / CARGA  BKSP / CIDADE",
    "5 / BRIGA  6 / ROUBO  9 / MASSA  0 / LANCHA",
    "F11 / CAPOTAMENTO   A E D / DESVIRAR",
    "1 / POSTE  2 / EXPLOSAO  3 / POLICIA  4 / MORTE",
    "Q OU CLIQUE ESQ / SOCO   G / DESVIRAR",
    "Y RENDICAO U TIROTEIO I BATER O ILHA P CURVA",
    "H DESVIRAR J RAGDOLL K AFUNDAR L AFOGAR",
    "MISSOES: PARE NOS FEIXES DE LUZ",
    "G A PE / SUBIR NO TETO OU DESCER",
};
constexpr std::array<const char*, 15> testPadEn{
    "LEFT STICK / MOVE OR STEER",
    "RIGHT STICK / ORBIT CAMERA",
    "RT / THROTTLE   LT / BRAKE OR REVERSE",
    "X / JUMP   B / SHOVE   L3 / CROUCH",
    "Y / ENTER OR EXIT   LB / CITY",
    "HOLD OR TAP A / SPRINT",
    "A WHILE DRIVING / HANDBRAKE",
    "D-PAD LEFT / PEDESTRIAN IMPACT",
    "D-PAD RIGHT / CRASH",
    "D-PAD UP / BLAST",
    "D-PAD DOWN / PURSUIT",
    "ROCK LEFT STICK TO RIGHT THE CAR",
    "RB / PUNCH   VIEW / SWITCH CAMERA",
    "MENU / PAUSE AND CAPTURE",
    "B BY A CAR / CLIMB ONTO ROOF",
};
constexpr std::array<const char*, 18> testPadPt{
    "ANALOGICO ESQ / ANDAR OU VIRAR",
    "ANALOGICO DIR / ORBITAR CAMERA",
    "RT / ACELERAR   LT / FREAR OU RE",
    "X / PULAR  B / EMPURRAR  L3 / AGACHAR",
    "Y / ENTRAR OU SAIR   LB / CIDADE",
    "A / CORRER   TOQUES / CORRER MAIS",
    "A NO CARRO / FREIO DE MAO   VIEW / LENTO",
    "D-PAD ESQ / ATROPELAMENTO",
    "D-PAD DIR / COLISAO",
    "D-PAD CIMA / EXPLOSAO",
    "D-PAD BAIXO / PERSEGUICAO",
    "CAPOTADO / ALTERNE ANALOGICO ESQ.",
    "TECLADO 1 A 4 / CENAS NOVAS",
    "RB A PE / SOCO   B CAPOTADO / DESVIRAR",
    "TECLADO Y U I O P / CENAS DA V3",
    "TECLADO H J K L / CENAS DA V4",
    "MISSOES: PARE NOS FEIXES DE LUZ",
    "B JUNTO AO CARRO / SUBIR NO TETO",
};

// Left edge of every help line.
constexpr float lineX = 42.0f;
// Top of the first line. With 17.5 spacing, 11 lines end at 334 and 18 lines end at 456.5.
constexpr float firstLineY = 159.0f;
constexpr float lineSpacing = 17.5f;
// A line wider than this at lineCell is shrunk until it fits.
constexpr float maxLineWidth = 370.0f;
constexpr float lineCell = 1.55f;

}

// Chooses by test mode, then pad, then language. In the test branch the arrays differ in size, so
// one branch is made a span explicitly to give the conditional a common type. The normal arrays
// share one type, so the conditional yields the array itself and the returned span refers to that
// static array.
std::span<const char* const> helpLines(bool testMode, bool pad, bool english) {
    if (testMode) {
        if (pad) return english ? std::span<const char* const>(testPadEn) : testPadPt;
        return english ? std::span<const char* const>(testKeyboardEn) : testKeyboardPt;
    }
    if (pad) return english ? padEn : padPt;
    return english ? keyboardEn : keyboardPt;
}

void drawHelpLines(UiBatch& batch, const FrameInfo& frame) {
    const std::span<const char* const> lines = helpLines(frame.testMode, frame.padConnected, frame.english);
    for (size_t i = 0; i < lines.size(); ++i) {
        // With a pad connected, padText rewrites each line, which can change its length.
        const std::string_view line = frame.padConnected ? padText(lines[i]) : std::string_view(lines[i]);
        // A long line is drawn smaller so that it stays inside the panel.
        const float cell = std::min(maxLineWidth / textWidth(1.0f, line.size()), lineCell);
        // Spacing stays fixed even when a line's cell shrinks.
        drawText(batch, lineX, firstLineY + lineSpacing * float(i), cell, line, hudText);
    }
}

}
