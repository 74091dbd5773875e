// The pause, explore, settings and where-to-start pages: one centred panel
// with a list of rows, and the tab bar of the pause menu. The map page has its
// own painter; what a chosen row does is the shell's.
#include <algorithm>
#include <cstdio>
#include <string>

#include "render/frame_info.h"
#include "ui/map_page.h"
#include "ui/menu_layout.h"
#include "ui/menu_pages.h"
#include "ui/menu_state.h"
#include "ui/menu_tables.h"
#include "ui/text.h"
#include "ui/title_menu.h"
#include "ui/word_tables.h"

namespace dv {

namespace {

constexpr Vec4 accent{0.56f, 0.93f, 0.8f, 1.0f};
constexpr Vec4 bright{0.92f, 0.96f, 0.94f, 1.0f};
constexpr Vec4 dim{0.65f, 0.75f, 0.75f, 1.0f};
constexpr Vec4 tabAccent{0.55f, 0.98f, 0.84f, 1.0f};

struct PageTitle {
    Words title;
    Words subtitle;
};

// Pages without an entry of their own fall back to the pause page's titles.
PageTitle pageTitle(int32_t page) {
    switch (page) {
    case menuExplore:
        return {{"EXPLORAR PELIMAR", "EXPLORE PELIMAR"},
                {"ATALHOS PARA LOCAIS E CENARIOS", "LOCATION AND SCENARIO SHORTCUTS"}};
    case menuSettings: return {{"OPCOES", "SETTINGS"}, {"AJUSTES DA PARTIDA ATUAL", "SETTINGS FOR THIS SESSION"}};
    case menuStart:
        return {{"ONDE COMECAR?", "WHERE TO START?"},
                {"ESCOLHA UM BAIRRO PARA ENTRAR A PE", "CHOOSE A DISTRICT TO START ON FOOT"}};
    default: return {{"JOGO PAUSADO", "GAME PAUSED"}, {"PARTIDA E CAPTURAS", "GAME AND CAPTURES"}};
    }
}

constexpr std::array<Words, 5> pauseLabels{{
    {"CONTINUAR", "RESUME"},
    {"TIRAR FOTO PNG", "TAKE PNG SCREENSHOT"},
    {"GRAVAR MP4", "RECORD MP4"},
    {"ABRIR CAPTURAS", "OPEN CAPTURE FOLDER"},
    {"SAIR DO JOGO", "QUIT GAME"},
}};
// The shortcut shown at the right of each pause row, empty for rows that have none.
constexpr std::array<const char*, 5> pauseKeys{"ESC", "CTRL+F5", "CTRL+F9", "", ""};

// Indexed by settings row, so the order must agree with settingsValue's cases and with the section
// starts in settingsSectionStarts.
constexpr std::array<Words, settingsRowCount> settingsLabels{{
    {"GRAFICOS", "GRAPHICS"},
    {"ESCALA DE RESOLUCAO", "RESOLUTION SCALE"},
    {"TELA CHEIA", "FULLSCREEN"},
    {"SINCRONIA VERTICAL", "VERTICAL SYNC"},
    {"SEMPRE DIA", "ALWAYS DAY"},
    {"CHUVA", "RAIN"},
    {"AVANCAR HORARIO", "ADVANCE TIME"},
    {"SOM DO JOGO", "GAME SOUND"},
    {"SENSIBILIDADE DO MOUSE", "MOUSE SENSITIVITY"},
    {"IDIOMA", "LANGUAGE"},
    {"CAPTURA SEM HUD", "CAPTURE WITHOUT HUD"},
    {"MODO DE TESTE", "TEST MODE"},
    {"VOLTAR", "BACK"},
}};

constexpr std::array<Words, 4> settingsSections{{
    {"VIDEO", "VIDEO"},
    {"MUNDO", "WORLD"},
    {"AUDIO E CONTROLE", "AUDIO AND CONTROLS"},
    {"SISTEMA", "SYSTEM"},
}};

constexpr std::array<Words, 4> presetNames{{{"BAIXO", "LOW"}, {"MEDIO", "MEDIUM"}, {"ALTO", "HIGH"}, {"ULTRA", "ULTRA"}}};
constexpr std::array<Words, 3> sensitivityNames{{{"BAIXA", "LOW"}, {"MEDIA", "MEDIUM"}, {"ALTA", "HIGH"}}};
constexpr Words backWords{"VOLTAR", "BACK"};

const char* word(const Words& w, bool english) { return pick(english, w.pt, w.en); }
const char* yesNo(bool on, bool english) { return on ? pick(english, "SIM", "YES") : pick(english, "NAO", "NO"); }

// Preset and sensitivity are clamped into their tables, so a value out of range shows the nearest
// name. A scale of 0 reads AUTO, and row 6 reads locked while always-day is on.
std::string settingsValue(int32_t row, const MenuState& m, bool english) {
    switch (row) {
    case 0: return word(presetNames[size_t(std::clamp(m.preset, 0, 3))], english);
    case 1: return m.scale == 0 ? std::string("AUTO") : std::to_string(m.scale) + "%";
    case 2: return yesNo(m.fullscreen, english);
    case 3: return yesNo(m.vsync, english);
    case 4: return yesNo(m.alwaysDay, english);
    case 5: return m.rainOn ? pick(english, "FORCADA", "FORCED") : "AUTO";
    case 6: return m.alwaysDay ? pick(english, "FIXO", "LOCKED") : pick(english, "3 HORAS", "3 HOURS");
    case 7: return yesNo(m.soundOn, english);
    case 8: return word(sensitivityNames[size_t(std::clamp(m.sensitivity, 0, 2))], english);
    case 9: return pick(english, "PORTUGUES", "ENGLISH");
    case 10: return yesNo(m.captureWithoutHud, english);
    case 11: return yesNo(m.testMode, english);
    default: return "ESC";
    }
}

struct RowText {
    std::string label;
    std::string right;
};

// Explore and start rows past the end of their tables read as the back row. Settings row 12 shows
// ESC on the right, and any other page takes the pause labels by row.
RowText rowText(int32_t page, int32_t row, const MenuState& m, bool english) {
    const size_t r = size_t(row);
    switch (page) {
    case menuExplore:
        if (r < exploreShortcuts.size()) {
            const ExploreShortcut& e = exploreShortcuts[r];
            return {pick(english, e.namePt, e.nameEn), pick(english, e.rightPt, e.rightEn)};
        }
        return {word(backWords, english), ""};
    case menuStart:
        if (r < startLocations.size()) {
            const StartLocation& s = startLocations[r];
            return {pick(english, s.namePt, s.nameEn), pick(english, s.rightPt, s.rightEn)};
        }
        return {word(backWords, english), ""};
    case menuSettings:
        if (row == settingsRowCount - 1) return {word(settingsLabels[r], english), "ESC"};
        return {word(settingsLabels[r], english), settingsValue(row, m, english)};
    default:
        if (row == 2) {
            // Finishing a video outranks the recording flag, which may still be set.
            const char* label = m.finishing   ? pick(english, "SALVANDO MP4", "SAVING MP4")
                                : m.recording ? pick(english, "PARAR GRAVACAO", "STOP RECORDING")
                                              : word(pauseLabels[2], english);
            return {label, pauseKeys[2]};
        }
        return {word(pauseLabels[r], english), pauseKeys[r]};
    }
}

// The side panel sits left of the main panel. Its boxes lie where settingsCategoryAt tests, and it
// highlights the section of the selected row.
void drawCategories(UiBatch& batch, const MenuLayout& l, int32_t selected, bool english) {
    const float x0 = l.x0, y0 = l.y0;
    fillRect(batch, x0 - 202, y0 + 89, 187, 294, {0.033f, 0.054f, 0.072f, 1.0f});
    drawText(batch, x0 - 191, y0 + 105, 1.5f, pick(english, "CATEGORIAS", "CATEGORIES"), dim);
    const int32_t current = settingsSectionOf(selected);
    for (int32_t k = 0; k < 4; ++k) {
        const bool on = k == current;
        const float top = y0 + 136 + 49.0f * float(k);
        fillRect(batch, x0 - 195, top, 173, 44, on ? Vec4{0.13f, 0.28f, 0.28f, 1.0f} : Vec4{0.064f, 0.097f, 0.116f, 1.0f});
        fillRect(batch, x0 - 195, top, 3, 44, on ? accent : dim);
        drawText(batch, x0 - 187, top + 17, 1.39f, word(settingsSections[size_t(k)], english), on ? accent : bright);
    }
    drawText(batch, x0 - 191, y0 + 349, 1.28f, pick(english, "ESQ / DIR PARA TROCAR", "LEFT / RIGHT TO SWITCH"), dim);
}

void drawRows(UiBatch& batch, const MenuLayout& l, const MenuState& m, bool english) {
    for (int32_t row = l.firstRow; row < l.endRow; ++row) {
        const bool chosen = row == m.selected;
        // Rows are placed relative to the first one shown, so a paged list always fills the panel
        // from its first slot.
        const float top = l.y0 + 136 + float(row - l.firstRow) * l.rowPitch;
        fillRect(batch, l.x0 + 24, top, 572, 62, chosen ? Vec4{0.125f, 0.259f, 0.251f, 1.0f} : Vec4{0.077f, 0.119f, 0.138f, 1.0f});
        fillRect(batch, l.x0 + 24, top, 3, 62, chosen ? accent : Vec4{0.22f, 0.32f, 0.34f, 1.0f});
        const RowText t = rowText(l.page, row, m, english);
        // Right text is right-aligned at x0 + 578 at 9.9 units a character, and menuLabelCell
        // shrinks the label to fit the width left over.
        const float rightWidth = 9.9f * float(t.right.size());
        drawText(batch, l.x0 + 578 - rightWidth, top + 25, 1.65f, t.right, chosen ? accent : dim);
        drawText(batch, l.x0 + 44, top + 23, menuLabelCell(t.label.size(), t.right.size()), t.label,
                 chosen ? accent : bright);
    }
}

const char* pageHint(int32_t page, bool english) {
    switch (page) {
    case menuSettings: return pick(english, "ALT+ENTER / TELA CHEIA", "ALT+ENTER / FULLSCREEN");
    case menuExplore:
    case menuStart: return pick(english, "ESC / VOLTAR", "ESC / BACK");
    default: return pick(english, "DOCUMENTOS / PELIMAR / CAPTURAS", "DOCUMENTS / PELIMAR / CAPTURAS");
    }
}

// A status message, when there is one, replaces the page hint; the control hint depends on whether
// a pad is connected.
void drawFooter(UiBatch& batch, const MenuLayout& l, const FrameInfo& frame, const MenuState& m) {
    const bool english = frame.english;
    const float bottom = l.y0 + l.panelHeight;
    fillRect(batch, l.x0 + 24, bottom - 72, 572, 1, {0.24f, 0.37f, 0.39f, 1.0f});
    if (m.statusText) drawText(batch, l.x0 + 24, bottom - 58, 1.7f, *m.statusText, accent);
    else drawText(batch, l.x0 + 24, bottom - 58, 1.7f, pageHint(l.page, english), dim);
    if (frame.padConnected)
        drawText(batch, l.x0 + 24, bottom - 31, 1.45f,
                 padText(pick(english, "ANALOGICO OU D-PAD / A CONFIRMA", "STICK OR D-PAD / A CONFIRMS")), dim);
    else
        drawText(batch, l.x0 + 24, bottom - 31, 1.45f,
                 pick(english, "MOUSE OU SETAS / ENTER CONFIRMA", "MOUSE OR ARROWS / ENTER CONFIRMS"), dim);
}

// Clears the batch and sets its scale before drawing; drawPauseTabs later adds to the same batch.
void drawPanelPage(UiBatch& batch, const FrameInfo& frame, const MenuState& m) {
    const MenuLayout l = layoutMenu(frame.width, frame.height, m.page, m.selected);
    batch.vertices.clear();
    batch.uiScale = l.scale;
    // W and H are the whole canvas in UI units, rebuilt from the centred panel, so the dimming
    // fill covers the screen.
    const float W = 2 * l.x0 + menuPanelWidth, H = 2 * l.y0 + l.panelHeight;
    const float x0 = l.x0, y0 = l.y0;
    fillRect(batch, 0, 0, W, H, {0.015f, 0.027f, 0.035f, 0.64f});
    // Drawn first and offset by (8, 10), the darker rectangle shows as the panel's shadow.
    fillRect(batch, x0 + 8, y0 + 10, menuPanelWidth, l.panelHeight, {0.01f, 0.015f, 0.02f, 0.45f});
    fillRect(batch, x0, y0, menuPanelWidth, l.panelHeight, {0.046f, 0.073f, 0.085f, 0.99f});
    fillRect(batch, x0, y0, menuPanelWidth, 3, accent);
    const PageTitle title = pageTitle(m.page);
    drawText(batch, x0 + 24, y0 + 23, 2, "PELIMAR", accent);
    drawText(batch, x0 + 24, y0 + 50, 4.8f, word(title.title, frame.english), bright);
    drawText(batch, x0 + 24, y0 + 103, 1.65f, word(title.subtitle, frame.english), dim);
    if (m.page == menuSettings) drawCategories(batch, l, m.selected, frame.english);
    drawRows(batch, l, m, frame.english);
    drawFooter(batch, l, frame, m);
}

}

// The label gets the row's 516 units less the right text, treating a character as 6 units wide at
// scale 1, and its scale is capped at 2.4. Example: 20 label characters beside 3 right characters
// give (516 - 29.7) / 120 ≈ 4.05, so 2.4; a 50-character label gets about 1.62.
float menuLabelCell(size_t labelCharacters, size_t rightCharacters) {
    // An empty label takes the largest size rather than dividing by zero.
    if (labelCharacters == 0) return 2.4f;
    return std::min((516.0f - 9.9f * float(rightCharacters)) / (6.0f * float(labelCharacters)), 2.4f);
}

void drawPauseTabs(UiBatch& batch, const FrameInfo& frame, const MenuState& menu) {
    constexpr std::array<Words, 4> tabNames{{{"MAPA", "MAP"}, {"OPCOES", "SETTINGS"}, {"CENARIOS", "SCENARIOS"}, {"JOGO", "GAME"}}};
    const bool english = frame.english;
    const MenuLayout l = layoutMenu(frame.width, frame.height, menu.page, menu.selected);
    // B is the tab bar's left edge, the same x0 - 182 that pauseTabAt and mapPointAt use.
    const float B = l.x0 - 182;
    drawText(batch, B, 32, 1.55f, pick(english, "PELIMAR / PAUSA", "PELIMAR / PAUSE"), tabAccent);
    for (int32_t k = 0; k < 4; ++k) {
        const bool current = pauseTabPages[k] == menu.page;
        const float left = B + 246.0f * float(k);
        fillRect(batch, left, 54, 243, 56, current ? Vec4{0.105f, 0.27f, 0.27f, 1.0f} : Vec4{0.042f, 0.077f, 0.094f, 1.0f});
        if (current) fillRect(batch, left, 107, 243, 3, tabAccent);
        const char* label = word(tabNames[size_t(k)], english);
        // Centres the label in its 246-unit slot, taking 13.5 units a character at this text size.
        const float x = left + (246 - 13.5f * float(std::char_traits<char>::length(label))) / 2;
        drawText(batch, x, 74, 2.25f, label, current ? tabAccent : Vec4{0.84f, 0.9f, 0.92f, 1.0f});
    }
    const std::string hint = frame.padConnected
                                 ? std::string(padText(pick(english, "LB / RB TROCAM ABAS", "LB / RB SWITCH TABS")))
                                 : std::string(pick(english, "Q / E TROCAM ABAS", "Q / E SWITCH TABS"));
    // The hint is right-aligned to the bar's right end at B + 984, four slots of 246.
    drawText(batch, B + 984 - 9.0f * float(hint.size()), 32, 1.5f, hint, {0.64f, 0.74f, 0.76f, 1.0f});
}

// The tabs are drawn on top of either kind of page unless the title screen is shown.
void drawMenuPages(UiBatch& batch, const FrameInfo& frame, const MenuState& menu) {
    if (menu.page == menuMap) drawMapPage(batch, frame, menu);
    else drawPanelPage(batch, frame, menu);
    if (!menu.titleShown) drawPauseTabs(batch, frame, menu);
}

}
