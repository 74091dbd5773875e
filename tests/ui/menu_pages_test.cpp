// The pause, explore, settings, where-to-start and map pages as drawn without
// a game: their rows' texts and values, the settings section, the tabs, the
// footer, the place list and the markers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "render/frame_info.h"
#include "ui/map_page.h"
#include "ui/menu_pages.h"
#include "ui/menu_state.h"
#include "ui/text.h"
#include "ui/ui_batch.h"

namespace {

using namespace dv;

// Holds what one draw produced: the batch's geometry and the drawn texts. text() returns the first
// exact match or null.
struct DrawnMenu {
    UiBatch batch;
    std::vector<DrawnText> texts;
    const DrawnText* text(std::string_view s) const {
        for (const DrawnText& t : texts)
            if (t.text == s) return &t;
        return nullptr;
    }
    bool has(std::string_view s) const { return text(s) != nullptr; }
};

// Draws on a 1920 x 1080 frame, in Portuguese unless english is set; pad switches the footer to
// gamepad hints. The texts are read from the observer that exists while drawMenu runs.
DrawnMenu drawPage(const MenuState& menu, bool english = false, bool pad = false) {
    FrameInfo frame;
    frame.width = 1920;
    frame.height = 1080;
    frame.english = english;
    frame.padConnected = pad;
    DrawnMenu out;
    TextObserver observer;
    drawMenu(out.batch, frame, menu);
    out.texts = observer.texts;
    return out;
}

// Opens the menu on page p with the given row selected; every other field keeps MenuState's
// defaults.
MenuState page(int32_t p, int32_t row = 0) {
    MenuState m;
    m.open = true;
    m.page = p;
    m.selected = row;
    return m;
}

TEST(MenuPages, PauseRowsAndTheVideoRow) {
    DrawnMenu d = drawPage(page(menuPause));
    for (const char* s : {"JOGO PAUSADO", "PARTIDA E CAPTURAS", "CONTINUAR", "ESC", "TIRAR FOTO PNG", "CTRL+F5",
                          "GRAVAR MP4", "CTRL+F9", "ABRIR CAPTURAS", "SAIR DO JOGO", "DOCUMENTOS / PELIMAR / CAPTURAS",
                          "MAPA", "OPCOES", "CENARIOS", "JOGO"})
        EXPECT_TRUE(d.has(s)) << s;
    // Finishing shows SAVING MP4 whether or not recording is still set. Otherwise recording
    // chooses between the record and stop labels.
    struct Case {
        bool recording, finishing;
        const char* label;
    };
    for (Case c : {Case{false, false, "RECORD MP4"}, Case{true, false, "STOP RECORDING"}, Case{true, true, "SAVING MP4"},
                   Case{false, true, "SAVING MP4"}}) {
        MenuState m = page(menuPause);
        m.recording = c.recording;
        m.finishing = c.finishing;
        EXPECT_TRUE(drawPage(m, true).has(c.label)) << c.label;
    }
}

TEST(MenuPages, SettingsValues) {
    struct Case {
        int32_t row;
        std::function<void(MenuState&)> set;
        bool english;
        const char* value;
    };
    // Out-of-range values read as the nearest end of their scale: preset 9 is ULTRA and -2 is the
    // low preset, while sensitivity 7 is HIGH and -1 is LOW. A scale of 0 reads AUTO, and
    // alwaysDay off shows the 3-hour cycle.
    const Case cases[] = {
        {0, [](MenuState& m) { m.preset = 9; }, true, "ULTRA"},
        {0, [](MenuState& m) { m.preset = -2; }, false, "BAIXO"},
        {1, [](MenuState& m) { m.scale = 75; }, true, "75%"},
        {1, [](MenuState& m) { m.scale = 0; }, true, "AUTO"},
        {2, [](MenuState& m) { m.fullscreen = true; }, false, "SIM"},
        {3, [](MenuState& m) { m.vsync = false; }, true, "NO"},
        {5, [](MenuState& m) { m.rainOn = true; }, true, "FORCED"},
        {6, [](MenuState& m) { m.alwaysDay = true; }, false, "FIXO"},
        {6, [](MenuState& m) { m.alwaysDay = false; }, true, "3 HOURS"},
        {8, [](MenuState& m) { m.sensitivity = 7; }, true, "HIGH"},
        {8, [](MenuState& m) { m.sensitivity = -1; }, true, "LOW"},
        {9, [](MenuState&) {}, true, "ENGLISH"},
        {9, [](MenuState&) {}, false, "PORTUGUES"},
        {12, [](MenuState&) {}, true, "ESC"},
    };
    for (const Case& c : cases) {
        MenuState m = page(menuSettings, c.row);
        c.set(m);
        EXPECT_TRUE(drawPage(m, c.english).has(c.value)) << c.row << " " << c.value;
    }
}

// Only the selected row's section shows, and its category box stands out.
TEST(MenuPages, SettingsShowOneSection) {
    // Row 5 lies in the 4-6 world section, so only world rows, the category list and the ALT+ENTER
    // hint show. The WORLD box's text takes the accent green of 0.93, while the others keep 0.96.
    DrawnMenu d = drawPage(page(menuSettings, 5), true);
    for (const char* s : {"ALWAYS DAY", "RAIN", "ADVANCE TIME", "CATEGORIES", "ALT+ENTER / FULLSCREEN"})
        EXPECT_TRUE(d.has(s)) << s;
    for (const char* s : {"GRAPHICS", "GAME SOUND", "TEST MODE", "BACK"}) EXPECT_FALSE(d.has(s)) << s;
    const Vec4 accent{0.56f, 0.93f, 0.8f, 1.0f};
    ASSERT_NE(d.text("WORLD"), nullptr);
    EXPECT_FLOAT_EQ(d.text("WORLD")->colour.y, accent.y);
    EXPECT_FLOAT_EQ(d.text("VIDEO")->colour.y, 0.96f);
    // The long label shrinks beside its value; a short one keeps 2.4.
    EXPECT_FLOAT_EQ(menuLabelCell(4, 4), 2.4f);
    EXPECT_NEAR(menuLabelCell(40, 5), (516 - 49.5f) / 240, 1e-5f);
}

TEST(MenuPages, ExploreAndStartRowsEndWithBack) {
    // Row 9 is the explore list's last row, VOLTAR. The start page below is drawn in English.
    DrawnMenu explore = drawPage(page(menuExplore, 9));
    for (const char* s : {"EXPLORAR PELIMAR", "CENTRO", "CIDADE", "ILHA SENTINELA", "BASE MILITAR", "VOLTAR", "ESC / VOLTAR"})
        EXPECT_TRUE(explore.has(s)) << s;
    DrawnMenu start = drawPage(page(menuStart), true);
    for (const char* s : {"WHERE TO START?", "AMBER PORT", "AMBER TOWER", "BACK", "MOUSE OR ARROWS / ENTER CONFIRMS"})
        EXPECT_TRUE(start.has(s)) << s;
}

TEST(MenuPages, StatusReplacesTheHintAndTheTitleFlowHasNoTabs) {
    const std::string status = "CAPTURA SALVA";
    MenuState m = page(menuPause);
    // statusText points at a string that outlives the draw, and it takes the place of the
    // captures-folder hint.
    m.statusText = &status;
    DrawnMenu d = drawPage(m, false, true);
    EXPECT_TRUE(d.has("CAPTURA SALVA"));
    EXPECT_FALSE(d.has("DOCUMENTOS / PELIMAR / CAPTURAS"));
    EXPECT_TRUE(d.has("ANALOGICO OU D-PAD / A CONFIRMA"));
    EXPECT_TRUE(d.has("LB / RB TROCAM ABAS"));
    // Every page shows the PELIMAR / PAUSA heading until titleShown is set.
    for (int32_t p : {menuPause, menuExplore, menuSettings, menuMap, menuStart}) {
        MenuState t = page(p);
        EXPECT_TRUE(drawPage(t).has("PELIMAR / PAUSA")) << p;
        t.titleShown = true;
        EXPECT_FALSE(drawPage(t).has("PELIMAR / PAUSA")) << p;
    }
}

TEST(MapPage, ListPagesAndCounter) {
    struct Case {
        int32_t row;
        const char* counter;
        const char* first;
    };
    // Places come in pages of 11 out of 49. Row 30 falls in rows 22-32, shown one-based as 23-33.
    // Row 60 clamps to the last page, 45-49, and -3 clamps to the first page, whose first place is
    // CENTRO.
    for (Case c : {Case{30, "LOCAIS  23-33 DE 49", nullptr}, Case{48, "LOCAIS  45-49 DE 49", nullptr},
                   Case{60, "LOCAIS  45-49 DE 49", nullptr}, Case{-3, "LOCAIS  1-11 DE 49", "CENTRO"}}) {
        DrawnMenu d = drawPage(page(menuMap, c.row));
        EXPECT_TRUE(d.has(c.counter)) << c.row;
        if (c.first) {
            EXPECT_TRUE(d.has(c.first)) << c.row;
        }
    }
}

// Without a game: terrain, places, the list and the plain second line only.
TEST(MapPage, WithoutAGame) {
    // There is no operation marker label and, without a pad, no CIRCLE / BACK hint.
    DrawnMenu d = drawPage(page(menuMap, 2), true);
    for (const char* s : {"MAP", "N", "PELIMAR BEACH", "SELECT TO PLOT A ROUTE", "ENTER SETS / CLEARS",
                          "M / CURSOR OR CLICK"})
        EXPECT_TRUE(d.has(s)) << s;
    EXPECT_FALSE(d.has("CIRCLE / BACK"));
    EXPECT_FALSE(d.has("S  SENTINEL OPERATION"));
    // The cursor asks for a confirm and the box names the custom pin.
    MenuState m = page(menuMap, 2);
    m.mapCursorActive = true;
    m.titleShown = true;
    d = drawPage(m, false, true);
    for (const char* s : {"PONTO LIVRE", "CONFIRME PARA MARCAR", "ANALOGICO MOVE / Y SAI", "BOLA / VOLTAR"})
        EXPECT_TRUE(d.has(s)) << s;
}

// A diamond at the map's corner is pulled inside by its radius.
TEST(MapPage, DiamondStaysInsideTheSquare) {
    // The square has left 100, top 50 and side 722. A corner point, a point far outside and the
    // origin each give one two-triangle diamond inside its bounds.
    const MapSquare sq{100, 50, 722};
    for (Vec2 world : {Vec2{2232.0f, -2232.0f}, Vec2{-5000.0f, 5000.0f}, Vec2{0.0f, 0.0f}}) {
        UiBatch batch;
        drawMapDiamond(batch, sq, world, 7.5f, {1, 1, 1, 1});
        ASSERT_EQ(batch.vertices.size(), 6u);
        for (const UiVertex& v : batch.vertices) {
            EXPECT_GE(v.x, sq.left - 1e-3f);
            EXPECT_LE(v.x, sq.left + sq.side + 1e-3f);
            EXPECT_GE(v.y, sq.top - 1e-3f);
            EXPECT_LE(v.y, sq.top + sq.side + 1e-3f);
        }
    }
    // The world origin maps to the square's centre, 361 in from each edge.
    const Vec2 centre = mapSquarePoint(sq, {0, 0});
    EXPECT_FLOAT_EQ(centre.x, 100 + 361);
    EXPECT_FLOAT_EQ(centre.y, 50 + 361);
}

}
