// The hospital screen, arrest card and break-free panel; the pedestrian health
// bars, police shout, open-sea warning, radio line and speech bubble; and the
// map page over a game: the pin, the route text and the operation marker.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/geography.h"
#include "gameplay/missions.h"
#include "hud_draw.h"
#include "ui/alerts.h"
#include "ui/menu_state.h"
#include "ui/word_tables.h"

namespace {

using dv::Game;
using dv::Vec4;
using hudtest::DrawnHud;
using hudtest::drawHudFrame;
using hudtest::hudFrame;
using hudtest::playerOf;
using hudtest::sameColour;

// The canvas size in UI units, matching the 1920 x 1080 that hudFrame uses by default.
constexpr float W = 1920, H = 1080;

// The game is shared across tests, so each test starts by wiping the state the HUD reads.
// resetForHud runs first because it resets the world; the fields cleared after it are the ones
// these screens draw from.
class HudScreensTest : public dvtest::SharedGameTest<HudScreensTest> {
protected:
    void SetUp() override {
        hudtest::resetForHud(*game);
        game->surrender = dv::SurrenderState{};
        game->combat = dv::CombatState{};
        game->remarks = dv::RemarkState{};
        game->pedStagger.fill(0);
        game->career.resultCode = 0;
        game->career.dialogue = dv::DialogueState{};
        game->gps = dv::GpsTarget{};
    }
};

// Clip x and y are the point's own, w its depth z: a point straight ahead at
// depth d lands in the canvas middle.
dv::Mat4 depthProjection() {
    dv::Mat4 m;
    m.setColumn(0, {1, 0, 0, 0});
    m.setColumn(1, {0, 1, 0, 0});
    // The third column routes z into clip w, so the divide scales x and y by 1/z. For example,
    // (14, 0, 12) lands at x = 14/12 > 1, off the canvas, which is the "off the side" case below.
    m.setColumn(2, {0, 0, 0, 1});
    return m;
}

// Like drawHudFrame, but it sets a view projection so that world-anchored elements such as
// pedestrian bars are projected. The observer is created before drawHud so that it catches every
// text drawn.
DrawnHud drawWithProjection(const Game& game, float sceneTime = 0.1f) {
    DrawnHud out;
    out.batch.sceneTime = sceneTime;
    out.batch.viewProjection = depthProjection();
    dv::TextObserver observer;
    dv::drawHud(out.batch, game, hudFrame());
    out.texts = observer.texts;
    return out;
}

// A sea point east of the beach whose distance past the open-sea limit is
// about the given one.
dv::Vec3 seaPoint(float beyondLimit) {
    // The point steps east by 0.25 m from a fixed start until seaLimitDistance first reaches the
    // requested value, so it overshoots by at most one step's worth. Negative values (the test
    // uses -50 and -80) mean inside the limit.
    dv::Vec3 p{1700.0f, 0.0f, -432.0f};
    while (dv::seaLimitDistance(p) < beyondLimit) p.x += 0.25f;
    return p;
}

TEST(HudScreens, PedestrianBarSizes) {
    struct Case {
        const char* name;
        dv::Vec3 anchor;
        bool shown;
        float width, height;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // At 12 m the bar is 52 x 7. At 5 m, scaling by 12/5 would give 124.8 wide, so it is capped at
    // 70.2 x 9.45, which is 1.35 times the 12 m size. At 30 m it would be 20.8 wide, so the width
    // is floored at 28.6 (0.55 times) and the height at 4.
    const Case cases[] = {
        {"12 m", {0, 0, 12}, true, 52, 7},
        {"5 m, capped", {0, 0, 5}, true, 70.2f, 9.45f},
        {"30 m, floored", {0, 0, 30}, true, 28.6f, 4.0f},
        {"70 m", {0, 0, 70}, false, 0, 0},
        {"closer than half a metre", {0, 0, 0.3f}, false, 0, 0},
        {"behind", {0, 0, -5}, false, 0, 0},
        {"off the side", {14, 0, 12}, false, 0, 0},
        {"not finite", {nan, 0, 12}, false, 0, 0},
        {"depth not finite", {0, 0, nan}, false, 0, 0},
    };
    for (const Case& c : cases) {
        dv::PedestrianBar bar = dv::pedestrianBar(depthProjection(), c.anchor, W, H);
        EXPECT_EQ(bar.shown, c.shown) << c.name;
        if (!c.shown) continue;
        EXPECT_NEAR(bar.width, c.width, 1e-3f) << c.name;
        EXPECT_NEAR(bar.height, c.height, 1e-3f) << c.name;
        // The bar is centred horizontally on the projected anchor, and its bottom edge sits on it.
        // Here the anchor is always the canvas middle.
        EXPECT_NEAR(bar.x, W / 2 - c.width / 2, 1e-3f) << c.name;
        EXPECT_NEAR(bar.y, H / 2 - c.height, 1e-3f) << c.name;
    }
}

TEST(HudScreens, RemarkLinesAreBounded) {
    // Voices 9 and -2 still give a line, but groups outside 1 to 7 give null.
    EXPECT_STREQ(dv::remarkLine(1, 0, true), "SHOTS! GET OUT OF HERE!");
    EXPECT_STREQ(dv::remarkLine(7, 9, false), "CUIDADO COM A POLICIA PORTUARIA POR AQUI.");
    EXPECT_STREQ(dv::remarkLine(4, -2, true), "WATCH OUT FOR THAT CAR!");
    for (int group : {0, 8, -1, 1000}) EXPECT_EQ(dv::remarkLine(group, 0, true), nullptr) << group;
}

TEST_F(HudScreensTest, HospitalBillAndScreen) {
    struct Case {
        bool career;
        uint8_t result;
        const char* line;
    };
    // The bill is appended only when career mode is on and the result is a death. An arrest or no
    // result gives just the name.
    for (Case c : {Case{true, dv::ResultDied, "HOSPITAL DE PELIMAR   /   $250"}, Case{false, dv::ResultDied, "HOSPITAL DE PELIMAR"},
                   Case{true, dv::ResultArrested, "HOSPITAL DE PELIMAR"}, Case{true, 0, "HOSPITAL DE PELIMAR"}}) {
        game->career.enabled = c.career;
        game->career.resultCode = c.result;
        game->career.resultAmount = 250;
        EXPECT_EQ(dv::hospitalLine(*game, false), c.line) << int(c.result);
    }
    // The report replaces the normal HUD: the clock and the health label are gone. At 2 s it is
    // fully opaque.
    game->career.resultCode = dv::ResultDied;
    game->down.kind = dv::DownKind::Died;
    game->down.time = 2;
    DrawnHud hud = drawHudFrame(*game, hudFrame());
    for (const char* s : {"VELKANO / RELATORIO MEDICO", "VOCE MORREU", "HOSPITAL DE PELIMAR   /   $250"})
        EXPECT_TRUE(hud.has(s)) << s;
    EXPECT_FALSE(hud.has("12:00"));
    EXPECT_FALSE(hud.has("VIDA"));
    EXPECT_FLOAT_EQ(hud.text("VOCE MORREU")->colour.w, 1.0f);
    // Just after the death the report has not faded in yet.
    game->down.time = 0.1f;
    EXPECT_FLOAT_EQ(drawHudFrame(*game, hudFrame()).text("VOCE MORREU")->colour.w, 0.0f);
}

TEST_F(HudScreensTest, ArrestCardAndBreakFree) {
    struct Card {
        dv::DownKind kind;
        float time, after;
        float opacity; // -1: no card
    };
    // Cases by time: no card at 0.6 s, half opacity at 1.1 s, full at 3 s. After the release, with
    // lastKind still Arrested and afterTimer 0.3, the card shows at half opacity; with afterTimer
    // 0 it is gone.
    for (Card c : {Card{dv::DownKind::Arrested, 0.6f, 0, -1}, Card{dv::DownKind::Arrested, 1.1f, 0, 0.5f},
                   Card{dv::DownKind::Arrested, 3, 0, 1}, Card{dv::DownKind::NotDown, 0, 0.3f, 0.5f},
                   Card{dv::DownKind::NotDown, 0, 0, -1}}) {
        game->down.kind = c.kind;
        game->down.lastKind = dv::DownKind::Arrested;
        game->down.time = c.time;
        game->down.afterTimer = c.after;
        DrawnHud hud = drawHudFrame(*game, hudFrame());
        const dv::DrawnText* card = hud.text("PRESO");
        if (c.opacity < 0) {
            EXPECT_EQ(card, nullptr) << c.time;
            continue;
        }
        ASSERT_NE(card, nullptr) << c.time;
        EXPECT_NEAR(card->colour.w, c.opacity, 1e-5f) << c.time;
        // The card is centred for five characters of 42 units each: (1920 - 210) / 2 = 855.
        EXPECT_FLOAT_EQ(card->x, (W - 42 * 5) / 2);
        EXPECT_TRUE(hud.has("DELEGACIA DE PELIMAR"));
    }

    // SetUp runs again to clear the down state before the break-free checks.
    SetUp();
    game->surrender.breakFreeTimer = 1.225f;
    game->surrender.struggleCount = 2;
    dv::FrameInfo frame = hudFrame();
    frame.english = true;
    DrawnHud hud = drawHudFrame(*game, frame);
    ASSERT_TRUE(hud.has("BREAK FREE"));
    // The panel is 356 wide and centred, with its top at 0.64 x 1080 = 691.2. The key row sits 48
    // below the top.
    const float x = (W - 356) / 2, y = 0.64f * H;
    std::vector<const dv::DrawnText*> keys;
    // The key texts are found by their exact y. The middle one names the key, and the colours of
    // the outer two change with struggleCount and the input device.
    for (const dv::DrawnText& t : hud.texts)
        if (t.y == y + 48) keys.push_back(&t);
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[1]->text, "SPACE");
    EXPECT_TRUE(sameColour(keys[0]->colour, dv::hudTeal));
    EXPECT_TRUE(sameColour(keys[1]->colour, dv::hudTeal));
    EXPECT_TRUE(sameColour(keys[2]->colour, dv::hudAmber));
    // Half the time left: half the bar.
    std::vector<hudtest::Rect> bar = hud.rectsAt(x + 14, y + 79);
    ASSERT_EQ(bar.size(), 2u);
    EXPECT_NEAR(bar[1].w, 164, 1e-3f);
    game->surrender.struggleCount = 0;
    frame.padConnected = true;
    hud = drawHudFrame(*game, frame);
    keys.clear();
    for (const dv::DrawnText& t : hud.texts)
        if (t.y == y + 48) keys.push_back(&t);
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[1]->text, "X");
    EXPECT_TRUE(sameColour(keys[0]->colour, dv::hudAmber));
    EXPECT_TRUE(sameColour(keys[2]->colour, dv::hudDim));
    // Not while the arrest itself runs.
    game->down.kind = dv::DownKind::Arrested;
    EXPECT_FALSE(drawHudFrame(*game, frame).has("BREAK FREE"));
}

TEST_F(HudScreensTest, HealthBarsOverPedestrians) {
    dv::Pedestrian& p = game->pedestrians.slots[0];
    p.active = 1;
    p.position = p.previousPosition = {0, -2.12f, 12};
    p.health = 135;
    game->pedStagger[0] = 0.45f;
    // The anchor at (0, -2.12, 12) projects to the canvas middle at 12 m depth, so the bar is 52 x
    // 7 with its top-left here.
    const float x0 = W / 2 - 26, y0 = H / 2 - 7;
    DrawnHud hud = drawWithProjection(*game);
    std::vector<hudtest::Rect> at = hud.rectsAt(x0, y0);
    ASSERT_EQ(at.size(), 2u) << "track and fill";
    EXPECT_NEAR(at[1].w, 52, 1e-3f);
    // Full health is green, and the bar fades in its last 0.9 s.
    EXPECT_TRUE(sameColour(at[1].colour, {0.3f, 0.92f, 0.38f, 0.5f}));
    // A single border rectangle lies 2 units outside the bar.
    EXPECT_EQ(hud.rectsAt(x0 - 2, y0 - 2).size(), 1u);

    // Killed: the border and the dark track only.
    p.health = 0;
    EXPECT_EQ(drawWithProjection(*game).rectsAt(x0, y0).size(), 1u);
    // Riding in a car, or the hit long past: no bar.
    p.health = 60;
    p.riding = 1;
    EXPECT_TRUE(drawWithProjection(*game).rectsAt(x0, y0).empty());
    p.riding = 0;
    game->pedStagger[0] = 0;
    EXPECT_TRUE(drawWithProjection(*game).rectsAt(x0, y0).empty());
    // An officer gets a blue strip above the bar.
    game->pedStagger[0] = 2;
    p.officer = 1;
    at = drawWithProjection(*game).rectsAt(x0, y0 - 3);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_TRUE(sameColour(at[0].colour, {0.35f, 0.55f, 1.0f, 1.0f}));
    // The shared game keeps pedestrians between tests, and SetUp does not clear this slot.
    p = dv::Pedestrian{};
}

TEST_F(HudScreensTest, ShoutSeaWarningRadioAndBubble) {
    game->combat.playerPoseTimer = 1;
    game->combat.playerPose = 4;
    DrawnHud hud = drawHudFrame(*game, hudFrame());
    ASSERT_TRUE(hud.has("POLICIA ATIRANDO!"));
    EXPECT_TRUE(sameColour(hud.text("POLICIA ATIRANDO!")->colour, {1.0f, 0.25f, 0.18f, 1.0f}));
    // A kind outside the table shows nothing.
    game->combat.playerPose = 5;
    hud = drawHudFrame(*game, hudFrame());
    // The shout is the only text drawn with cell 4.2, so no text of that size means no shout.
    for (const dv::DrawnText& t : hud.texts) EXPECT_NE(t.cell, 4.2f) << t.text;
    game->combat = dv::CombatState{};

    // Swimming 50 m inside the open-sea limit: steady; 10 m beyond: blinking.
    playerOf(*game).swimming = 1;
    hudtest::placeOnFoot(*game, seaPoint(-50));
    // The steady warning shows at scene time 0.4. The blinking one is on at 0.1 and off at 0.4.
    EXPECT_TRUE(drawHudFrame(*game, hudFrame(), 0.4f).has("AGUAS PERIGOSAS A FRENTE"));
    hudtest::placeOnFoot(*game, seaPoint(10));
    EXPECT_TRUE(drawHudFrame(*game, hudFrame(), 0.1f).has("AGUAS PERIGOSAS / VOLTE"));
    EXPECT_FALSE(drawHudFrame(*game, hudFrame(), 0.4f).has("AGUAS PERIGOSAS / VOLTE"));
    hudtest::placeOnFoot(*game, seaPoint(-80));
    EXPECT_FALSE(drawHudFrame(*game, hudFrame()).has("AGUAS PERIGOSAS A FRENTE"));
    // SetUp runs resetForHud again before the radio checks.
    SetUp();

    // The radio line in the player's language, moved up over the inventory.
    game->radio.text = dv::radioLines[3].pt;
    game->radio.timer = 1;
    dv::FrameInfo english = hudFrame();
    english.english = true;
    hud = drawHudFrame(*game, english);
    ASSERT_TRUE(hud.has("DISPATCH: BACKUP ON THE WAY"));
    EXPECT_FLOAT_EQ(hud.text("DISPATCH: BACKUP ON THE WAY")->y, H - 118);
    game->career.enabled = 1;
    // Career mode lifts the line from H - 118 to H - 354, 236 units higher.
    EXPECT_FLOAT_EQ(drawHudFrame(*game, english).text("DISPATCH: BACKUP ON THE WAY")->y, H - 354);
    game->radio = dv::RadioLine{};

    // The bystander's remark, not during a story dialogue.
    game->remarks.kind = dv::RemarkKind::Gunshot;
    game->remarks.voice = 9;
    game->remarks.showTimer = 1;
    EXPECT_TRUE(drawHudFrame(*game, hudFrame()).has("TODO MUNDO PRO CHAO!"));
    // Any dialogue with lines hides the remark. The state points at this local vector, so it is
    // reset below, before the vector goes out of scope.
    const std::vector<dv::DialogueLine> lines(1);
    game->career.dialogue.lines = &lines;
    EXPECT_FALSE(drawHudFrame(*game, hudFrame()).has("TODO MUNDO PRO CHAO!"));
    game->career.dialogue = dv::DialogueState{};
    game->remarks.kind = dv::RemarkKind::None;
    EXPECT_FALSE(drawHudFrame(*game, hudFrame()).has("TODO MUNDO PRO CHAO!"));
}

// Draws the menu page instead of the HUD, with the same default frame.
DrawnHud drawMapMenu(const dv::MenuState& menu) {
    dv::FrameInfo frame = hudFrame();
    DrawnHud out;
    dv::TextObserver observer;
    dv::drawMenu(out.batch, frame, menu);
    out.texts = observer.texts;
    return out;
}

TEST_F(HudScreensTest, MapPageOverAGame) {
    dv::MenuState menu;
    menu.page = dv::menuMap;
    menu.game = game;
    menu.selected = 3;
    // The pin counts as hit within 18 m of the cursor.
    game->gps.pinSet = true;
    game->gps.pinX = 100;
    game->gps.pinZ = 200;
    game->route.status = dv::RouteStatus::ViaRoads;
    game->route.length = 1500;
    menu.mapCursorActive = true;
    // The cursor is 17 m from the pin at (100, 200), so the pin is hit; 118 is 18 m away and is
    // not. The route of 1500 m is shown as 1,5 KM.
    menu.mapCursorX = 117;
    menu.mapCursorZ = 200;
    DrawnHud page = drawMapMenu(menu);
    EXPECT_TRUE(page.has("PELAS RUAS  /  1,5 KM"));
    EXPECT_TRUE(page.has("PONTO LIVRE"));
    menu.mapCursorX = 118;
    EXPECT_TRUE(drawMapMenu(menu).has("CONFIRME PARA MARCAR"));

    // The destination reached shows no distance.
    game->gps = dv::GpsTarget{};
    game->gps.place = 3;
    game->route.status = dv::RouteStatus::Reached;
    menu.mapCursorActive = false;
    page = drawMapMenu(menu);
    EXPECT_TRUE(page.has("VOCE CHEGOU"));
    EXPECT_TRUE(page.has("PONTE PELIMAR"));

    // In career mode with no operation running, its marker stands at the
    // island's default point.
    game->career.enabled = 1;
    page = drawMapMenu(menu);
    EXPECT_TRUE(page.has("S  OPERACAO SENTINELA"));
    // The map starts at x = 468 and y = 177, and 722 units span 4464 m, with world coordinates
    // offset by 2232. The default point (-279, -1688) lands near (783.9, 265.0), and the 16-wide
    // marker is centred there.
    const float left = 650 - 182, top = H / 2 - 363, s = 722.0f / 4464.0f;
    const float px = left + (-279 + 2232) * s, pz = top + (-1688 + 2232) * s;
    std::vector<hudtest::Rect> marker = page.rectsAt(px - 8, pz - 8);
    ASSERT_EQ(marker.size(), 1u);
    EXPECT_FLOAT_EQ(marker[0].w, 16);
}

}
