// The HUD driver: which screen shows, the fixed layout against the canvas
// edges, the right column, rain streaks and the arrival card.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "hud_draw.h"

namespace {

using hudtest::DrawnHud;
using hudtest::drawHudFrame;
using hudtest::hudFrame;
using hudtest::sameColour;

constexpr dv::Vec4 amber = dv::hudAmber;
constexpr dv::Vec4 teal = dv::hudTeal;
constexpr dv::Vec4 greyStar{0.27f, 0.34f, 0.36f, 1.0f};

class HudTest : public dvtest::SharedGameTest<HudTest> {
protected:
    void SetUp() override { hudtest::resetForHud(*game); }
};

TEST_F(HudTest, ScreenChoice) {
    struct Case {
        const char* name;
        std::function<void(dv::Game&)> setUp;
        bool normalHud;
        const char* screen = nullptr; // what a screen of its own shows; null for nothing yet
    };
    const Case cases[] = {
        {"play", [](dv::Game&) {}, true},
        // An open island shop is the whole screen; its own painter draws it.
        {"island shop", [](dv::Game& g) { g.shop.open = 1; }, false, "LOJA DE ARMAS"},
        {"died", [](dv::Game& g) { g.down.kind = dv::DownKind::Died; }, false, "VOCE MORREU"},
        {"arrested", [](dv::Game& g) { g.down.kind = dv::DownKind::Arrested; }, true},
        // The flight desk does not take the screen: the HUD goes on.
        {"sequence", [](dv::Game& g) { g.sequence.state = dv::SequenceState::Cruise; }, true},
    };
    for (const Case& c : cases) {
        hudtest::resetForHud(*game);
        c.setUp(*game);
        DrawnHud hud = drawHudFrame(*game, hudFrame());
        EXPECT_EQ(hud.has("12:00"), c.normalHud) << c.name;
        if (!c.normalHud && c.screen) {
            EXPECT_TRUE(hud.has(c.screen)) << c.name;
        } else if (!c.normalHud) {
            EXPECT_TRUE(hud.batch.vertices.empty()) << c.name;
        }
    }
    game->sequence = dv::ScriptedSequence{};
}

TEST_F(HudTest, LayoutFollowsCanvasWidthAndFlags) {
    const std::string strip = "F6 ATROPELAMENTO  F7 COLISAO  F8 EXPLOSAO  F10 PERSEGUICAO  9 MASSA  0 LANCHA";
    struct Case {
        int width, height;
        bool telemetry, interactive, career;
        bool strip, pauseHint;
        float wantedY; // heading of the wanted panel
    };
    const Case cases[] = {
        {1050, 1080, true, true, false, false, true, 90.0f},
        {1390, 1080, true, true, false, false, true, 90.0f},  // the strip needs more than 1390
        {1391, 1080, true, true, false, true, true, 90.0f},
        {1920, 1080, false, true, false, false, true, 90.0f},
        {1920, 1080, false, false, false, false, false, 90.0f}, // a benchmark: no pause hint
        {1920, 1080, false, true, true, false, true, 138.0f},    // the money panel comes first
        {960, 540, true, true, false, true, true, 90.0f},        // scaled: 1920 units wide
    };
    game->wanted.stars = 2;
    game->wanted.seen = true;
    for (const Case& c : cases) {
        game->career.enabled = c.career ? 1 : 0;
        dv::FrameInfo f = hudFrame(c.width, c.height);
        f.telemetry = c.telemetry;
        f.interactive = c.interactive;
        DrawnHud hud = drawHudFrame(*game, f);
        const float W = float(c.width) / dv::uiScaleFor(c.width, c.height);
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const dv::DrawnText* s = hud.text(strip);
        ASSERT_EQ(s != nullptr, c.strip);
        if (s) {
            EXPECT_FLOAT_EQ(s->x, (W - 724) / 2 + 14);
        }
        EXPECT_EQ(hud.has("ESC / MAPA E PAUSA"), c.pauseHint);
        const dv::DrawnText* wanted = hud.text("PROCURADO");
        ASSERT_NE(wanted, nullptr);
        EXPECT_FLOAT_EQ(wanted->y, c.wantedY);
        EXPECT_FLOAT_EQ(wanted->x, W - 184);
        const dv::DrawnText* clock = hud.text("12:00");
        ASSERT_NE(clock, nullptr);
        EXPECT_FLOAT_EQ(clock->x, W - 184);
        // The frame rate replaces the name with telemetry on.
        EXPECT_EQ(hud.has(" 60 FPS"), c.telemetry);
        bool named = false; // in the clock's panel; the minimap's footer says it too
        for (const dv::DrawnText& t : hud.texts) named = named || (t.text == "PELIMAR" && t.x == W - 105);
        EXPECT_EQ(named, !c.telemetry);
        EXPECT_EQ(hud.has("$ 500"), c.career);
    }
}

TEST_F(HudTest, ClockShowsTruncatedMinutes) {
    const std::pair<float, const char*> cases[] = {
        {0.5f, "12:00"}, {0.999f, "23:58"}, {0.0f, "00:00"}, {0.25f, "06:00"}, {1.0f, "00:00"},
    };
    for (auto [time, text] : cases) {
        dv::FrameInfo f = hudFrame();
        f.timeOfDay = time;
        EXPECT_TRUE(drawHudFrame(*game, f).has(text)) << time;
    }
}

// Counts the triangles of the five star diamonds of a wanted panel at y.
int starTriangles(const DrawnHud& hud, float y, dv::Vec4 colour) {
    int n = 0;
    for (const hudtest::Triangle& t : hud.triangles())
        if (t.centre.y > y + 26 && t.centre.y < y + 46 && t.centre.x > 1920 - 182 && t.centre.x < 1920 - 42 &&
            sameColour(t.colour, colour))
            ++n;
    return n;
}

TEST_F(HudTest, WantedStarsBlinkWhileSearchingAndTheBustBarFills) {
    game->wanted.stars = 2;
    game->wanted.bustTimer = 1.2f;
    struct Case {
        bool seen;
        float lost, sceneTime;
        int litStars;
        const char* heading;
    };
    const Case cases[] = {
        {true, 0.0f, 0.3f, 2, "PROCURADO"},
        {false, 1.5f, 0.3f, 2, "PROCURADO"},              // not searching until past 1.5 s
        {false, 1.6f, 0.1f, 2, "BUSCA / FORA DE VISTA"},  // fmod(0.3, 1) < 0.6: lit
        {false, 1.6f, 0.3f, 0, "BUSCA / FORA DE VISTA"},  // fmod(0.9, 1): all grey
    };
    for (const Case& c : cases) {
        game->wanted.seen = c.seen;
        game->wanted.lostTimer = c.lost;
        DrawnHud hud = drawHudFrame(*game, hudFrame(), c.sceneTime);
        EXPECT_TRUE(hud.has(c.heading)) << c.lost;
        EXPECT_EQ(starTriangles(hud, 81, amber), 2 * c.litStars) << c.lost;
        EXPECT_EQ(starTriangles(hud, 81, greyStar), 2 * (5 - c.litStars)) << c.lost;
        std::vector<hudtest::Rect> bar = hud.rectsAt(1920 - 184, 81 + 47);
        ASSERT_EQ(bar.size(), 2u);
        EXPECT_FLOAT_EQ(bar[1].w, 1.2f / 2.4f * 146);
        EXPECT_TRUE(sameColour(bar[1].colour, amber));
    }
}

TEST_F(HudTest, RightColumnStacksItsPanels) {
    game->career.enabled = 1;
    game->wanted.stars = 1;
    hudtest::driveCar(*game, 2).cargoKg = 350; // a truck carries cargo
    dv::FrameInfo f = hudFrame();
    f.slowMotion = true;
    f.rain = 0.5f;
    f.english = true;
    DrawnHud hud = drawHudFrame(*game, f);
    ASSERT_TRUE(hud.has("WANTED"));
    EXPECT_FLOAT_EQ(hud.text("WANTED")->y, 129 + 9);
    const dv::DrawnText* cargo = hud.text("CARGO  350 KG  /  C");
    ASSERT_NE(cargo, nullptr);
    EXPECT_FLOAT_EQ(cargo->y, 189 + 12);
    EXPECT_TRUE(sameColour(cargo->colour, amber));
    ASSERT_TRUE(hud.has("SLOW MOTION"));
    EXPECT_FLOAT_EQ(hud.text("SLOW MOTION")->y, 231 + 8);
    // Slow motion takes the place of the wet-road line.
    EXPECT_FALSE(hud.has("WET ROAD"));

    // Stars gone: the police result shows for as long as its timer runs.
    game->wanted.stars = 0;
    game->wanted.bannerTimer = 2;
    for (bool arrested : {true, false}) {
        game->wanted.arrested = arrested;
        hud = drawHudFrame(*game, f);
        const dv::DrawnText* result = hud.text(arrested ? "ARRESTED" : "POLICE EVADED");
        ASSERT_NE(result, nullptr);
        EXPECT_FLOAT_EQ(result->y, 129 + 12);
        EXPECT_TRUE(sameColour(result->colour, arrested ? amber : teal));
    }
}

// The rain colour's triangles in a frame with rain 0.8.
int rainTriangles(const DrawnHud& hud, float rain) {
    int n = 0;
    for (const hudtest::Triangle& t : hud.triangles()) n += sameColour(t.colour, {0.64f, 0.78f, 0.91f, 0.26f * rain});
    return n;
}

TEST_F(HudTest, RainStreaksStopUnderAnythingWithin17Metres) {
    dv::FrameInfo f = hudFrame();
    f.rain = 0.8f;
    EXPECT_EQ(rainTriangles(drawHudFrame(*game, f), 0.8f), 43);
    f.rain = 0.12f;
    EXPECT_EQ(rainTriangles(drawHudFrame(*game, f), 0.12f), 0);

    // A slab 12 m above the player.
    f.rain = 0.8f;
    const dv::Vec3 p = game->playerTransform()->position;
    const dv::Vec3 top = p + dv::Vec3{1.0f, 12.5f, 1.0f};
    game->world.addCollider({p + dv::Vec3{-1, 12, -1}, top});
    EXPECT_EQ(rainTriangles(drawHudFrame(*game, f), 0.8f), 0);
    game->world.cellAt(top.x, top.z).colliders.pop_back();
    EXPECT_EQ(rainTriangles(drawHudFrame(*game, f), 0.8f), 43);
}

TEST_F(HudTest, ArrivalCardFadesTheHudInAsItGoes) {
    const std::string place = "PRAIA DO CENTRO";
    struct Case {
        float level;
        float hudOpacity; // multiplies every vertex drawn before the card
        float cardText;   // opacity of the card's texts
    };
    const Case cases[] = {
        {1.0f, 0.0f, 1.0f},
        {0.5f, 1.0f - 0.625f * 0.625f * (3 - 2 * 0.625f), 1.0f},
        {0.1f, 1.0f, (1.0f / 12) * (1.0f / 12) * (3 - 2.0f / 12)},
    };
    for (const Case& c : cases) {
        dv::FrameInfo f = hudFrame();
        f.startFade = c.level;
        f.startPlaceName = &place;
        DrawnHud hud = drawHudFrame(*game, f);
        // The clock panel is the first rectangle of the right column.
        std::vector<hudtest::Rect> clock = hud.rectsAt(1920 - 196, 24);
        ASSERT_FALSE(clock.empty());
        EXPECT_NEAR(clock[0].colour.w, 0.9f * c.hudOpacity, 1e-5f) << c.level;
        const dv::DrawnText* title = hud.text("PELIMAR");
        ASSERT_NE(title, nullptr);
        // The card's title comes after the clock's own name.
        title = &hud.texts.back() - 1;
        EXPECT_EQ(title->text, "PELIMAR");
        EXPECT_FLOAT_EQ(title->x, 0.035f * 1920 + 36);
        EXPECT_FLOAT_EQ(title->y, 0.69f * 1080);
        EXPECT_NEAR(title->colour.w, c.cardText, 1e-5f);
        EXPECT_EQ(hud.texts.back().text, place);
        EXPECT_FLOAT_EQ(hud.texts.back().y, 0.69f * 1080 + 55);
    }
    // No card at level 0, and no name when there is none.
    dv::FrameInfo f = hudFrame();
    for (const dv::DrawnText& t : drawHudFrame(*game, f).texts) {
        EXPECT_FALSE(t.x == 0.035f * 1920 + 36 && t.y == 0.69f * 1080) << t.text;
        EXPECT_NE(t.y, 0.69f * 1080 + 55) << t.text;
    }
}

}
