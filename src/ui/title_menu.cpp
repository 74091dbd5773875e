// The title page the game opens on in career mode, drawn over the live world:
// the logo on the left, the five choices on the right, the career summary,
// the update notice, the input hint and the version line.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "render/frame_info.h"
#include "ui/hud.h"
#include "ui/menu_layout.h"
#include "ui/menu_state.h"
#include "ui/title_menu.h"

namespace dv {

namespace {

// One choice of the title page: its label and the line below it, in Portuguese and English.
struct TitleRow {
    const char* labelPt;
    const char* labelEn;
    const char* linePt;
    const char* lineEn;
};

// The array index is the choice index that drawRows compares with the selection.
constexpr TitleRow titleRows[5] = {
    {"CONTINUAR", "CONTINUE", "VOLTAR AO MUNDO ABERTO", "RETURN TO THE OPEN WORLD"},
    {"ESCOLHER INICIO", "CHOOSE START", "SETE PONTOS DE PARTIDA", "SEVEN STARTING LOCATIONS"},
    {"NOVO JOGO", "NEW GAME", "REINICIAR A CARREIRA", "RESET YOUR CAREER"},
    {"OPCOES", "SETTINGS", "GRAFICOS, AUDIO E CONTROLES", "GRAPHICS, AUDIO AND CONTROLS"},
    {"SAIR", "QUIT", "FECHAR PELIMAR", "CLOSE PELIMAR"},
};

constexpr Vec4 shade{0.025f, 0.038f, 0.079f, 0.88f};
constexpr Vec4 rowBox{0.066f, 0.09f, 0.149f, 0.94f};
constexpr Vec4 rowBoxSelected{0.29f, 0.14f, 0.26f, 0.97f};
constexpr Vec4 pink{1.0f, 0.74f, 0.88f, 1.0f};
constexpr Vec4 white{0.98f, 0.95f, 1.0f, 1.0f};
constexpr Vec4 sky{0.62f, 0.94f, 1.0f, 1.0f};

// Shades the right 46% of the canvas, fades into it over 144 units as 24 strips of 6 whose alpha
// grows as the square of k, and darkens the bottom third of the left part the same way, downward.
void drawBackdrop(UiBatch& batch, float W, float H) {
    fillRect(batch, 0.54f * W, 0, W - 0.54f * W, H, shade);
    for (int k = 0; k < 24; ++k) {
        float f = float(k + 1) / 24.0f;
        fillRect(batch, 0.54f * W - 144.0f + 6.0f * float(k), 0, 6.0f, H, {shade.x, shade.y, shade.z, 0.88f * f * f});
    }
    float strip = 0.33f * H / 24.0f;
    for (int k = 0; k < 24; ++k) {
        float f = float(k + 1) / 24.0f;
        fillRect(batch, 0, 0.67f * H + strip * float(k), 0.54f * W, strip, {shade.x, shade.y, shade.z, 0.96f * f * f});
    }
}

void drawLogo(UiBatch& batch, float W, float H) {
    // A disc of radius 35 cut into 10 bands; each band's half-width comes from the circle at its
    // centre height: band 0 (m = 0.05, o = −31.5) reaches about 15.3 each side.
    float cx = 0.067f * W + 35.0f, cy = 0.8f * H - 53.0f;
    for (int j = 0; j < 10; ++j) {
        float m = (float(j) + 0.5f) / 10.0f;
        float o = (2.0f * m - 1.0f) * 35.0f;
        float half = std::sqrt(1225.0f - o * o);
        // The lower half is drawn in thinner bands, leaving the gaps of a
        // setting sun.
        float h = j <= 4 ? 7.0f : 4.0f;
        // The colour blends from (1, 0.82, 0.38) at the top band towards (1, 0.35, 0.6) at the
        // bottom.
        fillRect(batch, cx - half, cy + o, 2.0f * half, h,
                 {1.0f, 0.82f * (1.0f - m) + 0.35f * m, 0.38f * (1.0f - m) + 0.6f * m, 1.0f});
    }
    float x = 0.067f * W, y = 0.8f * H;
    // Drawn first and 4 units lower right, the pink copy shows as a shadow behind the white title.
    drawText(batch, x + 4.0f, y + 4.0f, 10.0f, "PELIMAR", {1.0f, 0.34f, 0.64f, 1.0f});
    drawText(batch, x, y, 10.0f, "PELIMAR", white);
    fillRect(batch, x, y + 71.0f, 58.0f, 3.0f, {1.0f, 0.57f, 0.71f, 1.0f});
    drawText(batch, x, y + 84.0f, 2.05f, "DORVIK GAMES", {0.48f, 0.91f, 0.94f, 1.0f});
}

void drawRows(UiBatch& batch, const FrameInfo& frame, int32_t selected, float W, float H) {
    float x = 0.58f * W;
    for (int i = 0; i < 5; ++i) {
        // A selected index outside 0..4 highlights no row.
        bool chosen = i == selected;
        // Rows are 66 units high on a 78-unit pitch, leaving 12-unit gaps.
        float t = 0.29f * H + 78.0f * float(i);
        fillRect(batch, x, t, 420.0f, 66.0f, chosen ? rowBoxSelected : rowBox);
        if (chosen) fillRect(batch, x, t, 5.0f, 66.0f, {1.0f, 0.54f, 0.74f, 1.0f});
        else fillRect(batch, x, t, 2.0f, 66.0f, {0.37f, 0.82f, 0.89f, 0.7f});
        if (chosen) drawText(batch, x + 383.0f, t + 19.0f, 2.55f, ">", pink);
        const TitleRow& r = titleRows[i];
        drawText(batch, x + 24.0f, t + 13.0f, 2.75f, pick(frame.english, r.labelPt, r.labelEn),
                 chosen ? pink : Vec4{0.95f, 0.92f, 1.0f, 1.0f});
        drawText(batch, x + 24.0f, t + 44.0f, 1.25f, pick(frame.english, r.linePt, r.lineEn),
                 {0.76f, 0.72f, 0.85f, 1.0f});
    }
}

}

// The code is read as major × 10000 + minor × 100 + patch: 20203 gives 2.2.3 and 20200 gives 2.2;
// negative codes are also empty.
std::string titleVersionText(int32_t code) {
    if (code <= 0) return {};
    unsigned v = unsigned(code);
    char text[18];
    if (v % 100 != 0) std::snprintf(text, sizeof text, "%u.%u.%u", v / 10000, (v / 100) % 100, v % 100);
    else std::snprintf(text, sizeof text, "%u.%u", v / 10000, (v / 100) % 100);
    return text;
}

std::string updateNoticeText(int32_t code, bool english) {
    std::string version = titleVersionText(code);
    if (version.empty()) return {};
    char text[64];
    std::snprintf(text, sizeof text, english ? "PELIMAR %s AVAILABLE ON THE SITE" : "PELIMAR %s DISPONIVEL NO SITE",
                  version.c_str());
    return text;
}

// A line takes characters × 6 × cell units: 60 characters shrink to 1.1, while 42 or fewer keep
// 1.55.
float careerLineCell(size_t characters) {
    if (characters == 0) return 1.55f;
    return std::min(396.0f / (6.0f * float(characters)), 1.55f);
}

void drawTitleMenu(UiBatch& batch, const FrameInfo& frame, const MenuState& menu) {
    // The layout's margins and panel size give the canvas in UI units, W and H, with equal margins
    // on either side.
    MenuLayout l = layoutMenu(frame.width, frame.height, menuTitle, menu.selected);
    // This page starts the batch anew itself and sets the layout's scale before any drawing.
    batch.vertices.clear();
    batch.uiScale = l.scale;
    float W = 2.0f * l.x0 + menuPanelWidth, H = 2.0f * l.y0 + l.panelHeight;
    drawBackdrop(batch, W, H);
    drawLogo(batch, W, H);

    float x = 0.58f * W, top = 0.29f * H;
    drawText(batch, x, top - 58.0f, 1.55f, pick(frame.english, "COSTA DA FLORIDA", "FLORIDA COAST"), sky);
    drawText(batch, x, top - 34.0f, 2.5f, pick(frame.english, "MENU INICIAL", "MAIN MENU"), white);
    drawRows(batch, frame, menu.selected, W, H);

    if (!menu.careerLine.empty()) {
        fillRect(batch, x, top + 390.0f, 420.0f, 38.0f, {0.066f, 0.09f, 0.149f, 0.92f});
        drawText(batch, x + 12.0f, top + 403.0f, careerLineCell(menu.careerLine.size()), menu.careerLine, sky);
    }
    // A status line (a career file that could not be read, a failed save)
    // takes the notice's place while it lasts: the title is the screen a
    // career starts on.
    std::string notice = updateNoticeText(menu.latestVersion, frame.english);
    // Any status text replaces the notice, an empty one too, which then hides it.
    if (menu.statusText) notice = *menu.statusText;
    if (!notice.empty()) drawText(batch, x, top + 430.0f, 1.55f, notice, {1.0f, 0.75f, 0.4f, 1.0f});

    drawText(batch, x, H - 60.0f, 1.45f,
             pick(frame.english, "MOUSE / SETAS + ENTER / CONTROLE XBOX", "MOUSE / ARROWS + ENTER / XBOX CONTROLLER"),
             {0.75f, 0.7f, 0.85f, 1.0f});
    drawText(batch, x, H - 38.0f, 1.45f, "PELIMAR 2.2.3 / DORVIK ENGINE 2.1.0", {0.67f, 0.62f, 0.75f, 1.0f});
}

void drawMenu(UiBatch& batch, const FrameInfo& frame, const MenuState& menu) {
    // The title page draws alone; every other page goes to drawMenuPages.
    if (menu.page == menuTitle) {
        drawTitleMenu(batch, frame, menu);
        return;
    }
    drawMenuPages(batch, frame, menu);
}

}
