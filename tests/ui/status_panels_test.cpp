// The lower-left status panels: health and heat, the on-foot and vehicle
// panels with speed, dial and gauges, and the power-up lines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "hud_draw.h"
#include "vehicles/vehicle.h"

namespace {

using hudtest::DrawnHud;
using hudtest::drawHudFrame;
using hudtest::hudFrame;
using hudtest::sameColour;

// Colours are compared with sameColour. red is the low-health fill, and unlitTick is the colour of
// dial ticks that are not lit.
constexpr dv::Vec4 amber = dv::hudAmber;
constexpr dv::Vec4 teal = dv::hudTeal;
constexpr dv::Vec4 red{1.0f, 0.22f, 0.16f, 1.0f};
constexpr dv::Vec4 unlitTick{0.19f, 0.27f, 0.32f, 1.0f};
// Canvas height in units. Every panel position below is measured up from it.
constexpr float H = 1080;

class StatusPanelsTest : public dvtest::SharedGameTest<StatusPanelsTest> {
protected:
    // The table tests call resetForHud again for each case, since the game is reused across cases.
    void SetUp() override { hudtest::resetForHud(*game); }
};

TEST_F(StatusPanelsTest, HealthBarColourWidthAndBlink) {
    // The on-foot panel base is 995. The health track is 282 − 94 = 188 units wide, and its
    // rectangles start at (104, base − 31).
    constexpr float onFootBase = H - 85, track = 282 - 94;
    struct Case {
        float health;
        bool superdimension;
        float sceneTime;
        bool fillShown;
        dv::Vec4 colour;
        float fraction;
    };
    // Health is out of 150: 90 is 0.6 and still teal, 89 turns amber, 45 (30%) stays amber and 44
    // turns red. With SUPERDIMENSION the scale is out of 450, so 45 is 0.1. The blinking red case
    // is drawn at two scene times, and the fill shows only at 0.1.
    const Case cases[] = {
        {150.0f, false, 0.1f, true, teal, 1.0f},
        {90.0f, false, 0.1f, true, teal, 0.6f},
        {89.0f, false, 0.1f, true, amber, 89.0f / 150},
        {45.0f, false, 0.1f, true, amber, 0.3f},     // 30 %: still amber
        {44.0f, false, 0.1f, true, red, 44.0f / 150}, // below 30 %: red, blinking
        {44.0f, false, 0.3f, false, red, 0.0f},          // fmod(0.75, 1) >= 0.65: off
        {45.0f, true, 0.1f, true, red, 0.1f},         // SUPERDIMENSION: out of 450
        {300.0f, false, 0.1f, true, teal, 1.0f},         // never past the track
    };
    for (const Case& c : cases) {
        hudtest::playerOf(*game).health = c.health;
        game->powerUps.superdimension = c.superdimension ? 100.0f : 0.0f;
        DrawnHud hud = drawHudFrame(*game, hudFrame(), c.sceneTime);
        // Rectangle 0 is the full-width track. Rectangle 1 is the fill, present only while it is
        // shown.
        std::vector<hudtest::Rect> bar = hud.rectsAt(104, onFootBase - 31);
        ASSERT_EQ(bar.size(), c.fillShown ? 2u : 1u) << c.health;
        EXPECT_FLOAT_EQ(bar[0].w, track);
        if (!c.fillShown) continue;
        EXPECT_TRUE(sameColour(bar[1].colour, c.colour)) << c.health;
        EXPECT_NEAR(bar[1].w, c.fraction * track, 1e-3f) << c.health;
    }
    // A hurt flash covers the whole track in proportion to its strength.
    hudtest::playerOf(*game).health = 150;
    game->powerUps.superdimension = 0;
    hudtest::playerOf(*game).hurtFlash = 0.5f;
    std::vector<hudtest::Rect> bar = drawHudFrame(*game, hudFrame()).rectsAt(104, onFootBase - 31);
    // A hurt flash adds a third rectangle over the track. At strength 0.5 its alpha is 0.175.
    ASSERT_EQ(bar.size(), 3u);
    EXPECT_TRUE(sameColour(bar[2].colour, {1.0f, 0.25f, 0.2f, 0.175f}));
}

// The base line depends on the player's state: 995 on foot, 884 in a car, 832 when piloting. VIDA
// sits at base − 30, the panel title at base + 11 and the heat line at base − 63.
TEST_F(StatusPanelsTest, BaseLineAndPanelsFollowThePlayersState) {
    struct Case {
        const char* name;
        std::function<void(dv::Game&)> setUp;
        float base;
        const char* title;
        bool heatShown;
    };
    const Case cases[] = {
        {"on foot", [](dv::Game&) {}, H - 85, "VELKANO", false},
        {"swimming", [](dv::Game& g) {hudtest::playerOf(g).swimming = 1;}, H - 85, "NADANDO", false},
        {"in a car", [](dv::Game& g) { hudtest::driveCar(g, 1); }, H - 196, "SEDA", false},
        {"piloting", [](dv::Game& g) {g.pilotedAircraft = 3;}, H - 248, nullptr, false},
        {"near a fire", [](dv::Game& g) {hudtest::playerOf(g).heat = 0.3f;}, H - 85, "VELKANO", true},
        {"arrested near a fire", [](dv::Game& g) {
             hudtest::playerOf(g).heat = 0.3f;
             // Being arrested does not hide the heat panel.
             g.down.kind = dv::DownKind::Arrested;
         }, H - 85, "VELKANO", true},
    };
    for (const Case& c : cases) {
        hudtest::resetForHud(*game);
        c.setUp(*game);
        DrawnHud hud = drawHudFrame(*game, hudFrame());
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(hud.has("VIDA"));
        EXPECT_FLOAT_EQ(hud.text("VIDA")->y, c.base - 30);
        if (c.title) {
            ASSERT_TRUE(hud.has(c.title));
            EXPECT_FLOAT_EQ(hud.text(c.title)->y, c.base + 11);
        } else {
            EXPECT_FALSE(hud.has("VELKANO"));
            EXPECT_FALSE(hud.has("KM/H"));
        }
        const dv::DrawnText* heat = hud.text("CALOR / AFASTE-SE");
        ASSERT_EQ(heat != nullptr, c.heatShown);
        if (heat) {
            EXPECT_FLOAT_EQ(heat->y, c.base - 63);
            std::vector<hudtest::Rect> gauge = hud.rectsAt(282 - 38, c.base - 64);
            ASSERT_EQ(gauge.size(), 2u);
            // Heat 0.3 fills 0.51 of the 48-unit gauge. Rectangle 0 is the gauge's track.
            EXPECT_NEAR(gauge[1].w, 0.51f * 48, 1e-3f);
        }
    }
    // Out of breath in the water: the air bar turns amber.
    hudtest::resetForHud(*game);
    hudtest::playerOf(*game).swimming = 1;
    hudtest::playerOf(*game).breath = 0.2f;
    DrawnHud hud = drawHudFrame(*game, hudFrame());
    EXPECT_TRUE(hud.has("AR"));
    // The air bar is 176 units wide at (116, base + 36). Breath 0.2 fills 35.2 of it, in amber.
    std::vector<hudtest::Rect> air = hud.rectsAt(116, H - 85 + 36);
    ASSERT_EQ(air.size(), 2u);
    EXPECT_NEAR(air[1].w, 0.2f * 176, 1e-3f);
    EXPECT_TRUE(sameColour(air[1].colour, amber));
}

TEST_F(StatusPanelsTest, VehicleNameSpeedAndGear) {
    struct Case {
        int type;
        float speed;
        int gear;
        bool english;
        const char* name;
        const char* speedText;
        const char* gearText;
    };
    // Speed is shown in km/h as the magnitude of speed × 3.6, rounded: 20 shows 72, −12 shows 43,
    // 1 shows 4 and 100 shows 360. Gear −1 shows R and 0 shows N. Type 40 clamps to the last row
    // (VOLT X) and −3 to the first (ESPORTIVO).
    const Case cases[] = {
        {0, 20, 3, false, "ESPORTIVO", "72", "3"},
        {0, -12, -1, true, "SPORTS CAR", "43", "R"}, // reversing shows the magnitude
        {13, 0, 0, true, "BOX TRUCK", "0", "N"},
        // The row lookup clamps the type in both languages.
        {40, 100, 5, false, "VOLT X", "360", "5"},
        {40, 100, 5, true, "VOLT X", "360", "5"},
        {-3, 1, 1, false, "ESPORTIVO", "4", "1"},
    };
    for (const Case& c : cases) {
        hudtest::resetForHud(*game);
        dv::Vehicle& car = hudtest::driveCar(*game, c.type);
        car.speed = c.speed;
        car.gear = c.gear;
        dv::FrameInfo f = hudFrame();
        f.english = c.english;
        DrawnHud hud = drawHudFrame(*game, f);
        SCOPED_TRACE(c.name);
        const float B = H - 196;
        ASSERT_TRUE(hud.has(c.name));
        EXPECT_FLOAT_EQ(hud.text(c.name)->y, B + 11);
        ASSERT_TRUE(hud.has(c.speedText));
        EXPECT_FLOAT_EQ(hud.text(c.speedText)->cell, 6);
        ASSERT_TRUE(hud.has("KM/H"));
        // Speed digits are drawn at cell 6, which is 36 units each. KM/H follows them, so "72"
        // puts it at 36 × 2 + 49 = 121.
        EXPECT_FLOAT_EQ(hud.text("KM/H")->x, 36 * float(std::string(c.speedText).size()) + 49);
        const dv::DrawnText* gear = nullptr;
        for (const dv::DrawnText& t : hud.texts)
            if (t.x == 278 && t.y == B + 45) gear = &t;
        ASSERT_NE(gear, nullptr);
        EXPECT_EQ(gear->text, c.gearText);
        EXPECT_TRUE(hud.has(c.english ? "GEAR" : "MARCHA"));
    }
}

struct DialTicks {
    int teal = 0, amber = 0, unlit = 0;
};

// The dial's tick lines lie between radius 34 and 42 of its centre, none
// lower than 21 units below it (where the gauge rows begin).
DialTicks dialTicks(const DrawnHud& hud, float B) {
    // Each tick line is a band of two triangles, so the counts are halved, using integer division,
    // before returning.
    DialTicks n;
    for (const hudtest::Triangle& t : hud.triangles()) {
        // The dial's centre is at (286, B + 62).
        float r = std::hypot(t.centre.x - 286, t.centre.y - (B + 62));
        if (r < 33 || r > 43 || t.centre.y > B + 84) continue;
        n.teal += sameColour(t.colour, teal);
        n.amber += sameColour(t.colour, amber);
        n.unlit += sameColour(t.colour, unlitTick);
    }
    return {n.teal / 2, n.amber / 2, n.unlit / 2};
}

TEST_F(StatusPanelsTest, EngineDialAndRpmGaugeByTypeLimit) {
    struct Case {
        int type;
        float rpm;
        int teal, amber, unlit;
        dv::Vec4 rpmColour;
    };
    // Every case adds up to 18 ticks. 3000 / 3650 ≈ 0.82 lights 15 of them. 3066 lights one more
    // tick, in amber, while the RPM text stays teal until just past 0.84 of the limit. The
    // ambulance at 3700 / 6700 ≈ 0.55 lights 10.
    const Case cases[] = {
        {13, 3000, 15, 0, 3, teal}, // 3000 / 3650 lights ticks 0..14
        {13, 3066, 15, 1, 2, teal},
        {13, 3067, 15, 1, 2, amber}, // the gauge turns amber above 0.84
        {17, 3700, 10, 0, 8, teal},  // the ambulance revs to 6700
        {0, 6700, 15, 3, 0, amber},
    };
    const float B = H - 196;
    for (const Case& c : cases) {
        hudtest::resetForHud(*game);
        hudtest::driveCar(*game, c.type).rpm = c.rpm;
        DrawnHud hud = drawHudFrame(*game, hudFrame());
        SCOPED_TRACE(std::to_string(c.type) + " at " + std::to_string(c.rpm));
        DialTicks ticks = dialTicks(hud, B);
        EXPECT_EQ(ticks.teal, c.teal);
        EXPECT_EQ(ticks.amber, c.amber);
        EXPECT_EQ(ticks.unlit, c.unlit);
        char value[16];
        // The RPM value is formatted with no decimals and right-aligned at x 320. For example,
        // "3000" starts at 320 − 32 = 288.
        std::snprintf(value, sizeof value, "%.0f", double(c.rpm));
        const dv::DrawnText* rpm = hud.text(value);
        ASSERT_NE(rpm, nullptr);
        EXPECT_TRUE(sameColour(rpm->colour, c.rpmColour));
        EXPECT_FLOAT_EQ(rpm->x, 320 - 8 * float(std::strlen(value)));
        EXPECT_FLOAT_EQ(rpm->y, B + 96);
    }
}

TEST_F(StatusPanelsTest, GaugeRowsAndStatusWords) {
    struct Case {
        const char* name;
        int type;
        std::function<void(dv::Vehicle&)> setUp;
        const char* row96;
        const char* row142;
        const char* value142;
        const char* word;
        bool amberAccent;
    };
    // Each case sets the texts expected in rows B + 96 and B + 142, an optional value and status
    // word, and whether the panel's accent is amber.
    const Case cases[] = {
        {"sound", 0, [](dv::Vehicle&) {}, "RPM", "MOTOR", "100%", nullptr, false},
        {"damaged", 0, [](dv::Vehicle& v) { v.health = 29; }, "RPM", "MOTOR", "29%", nullptr, false},
        {"wet engine", 0, [](dv::Vehicle& v) {v.engineDamage = 0.5f;}, "RPM", "POTENCIA", nullptr, "SECANDO", true},
        {"stalled", 0, [](dv::Vehicle& v) { v.engineDead = 1; }, "RPM", "POTENCIA", "0%", "APAGOU", true},
        {"in water", 0, [](dv::Vehicle& v) {v.submersion = 0.2f;}, "RPM", "MOTOR", "100%", "NA AGUA", false},
        {"burning", 0, [](dv::Vehicle& v) { v.burning = 1; }, "RPM", "MOTOR", "100%", "EM CHAMAS", false},
        {"boat floods", 12, [](dv::Vehicle& v) {
             v.flooding = 0.25f;
             v.submersion = 0.5f;
             // The flooding row replaces MOTOR with ALAGADO at 25%, and no SECANDO word appears
             // even though engineDamage is 0.5.
             v.engineDamage = 0.5f;
         }, "RPM", "ALAGADO", "25%", nullptr, true},
        {"overturned", 0, [](dv::Vehicle& v) {
             v.roll = dv::pi / 2;
             v.rockEffort = 0.3f;
             v.stillTimer = 3;
             // On its side, row B + 96 changes from RPM to IMPULSO.
             v.rightHoldTimer = 0.3f;
         }, "IMPULSO", "MOTOR", "100%", nullptr, false},
    };
    const float B = H - 196;
    for (const Case& c : cases) {
        hudtest::resetForHud(*game);
        c.setUp(hudtest::driveCar(*game, c.type));
        DrawnHud hud = drawHudFrame(*game, hudFrame());
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(hud.has(c.row96));
        EXPECT_FLOAT_EQ(hud.text(c.row96)->y, B + 96);
        ASSERT_TRUE(hud.has(c.row142));
        EXPECT_FLOAT_EQ(hud.text(c.row142)->y, B + 142);
        if (c.value142) {
            EXPECT_TRUE(hud.has(c.value142));
        }
        if (c.word) {
            ASSERT_TRUE(hud.has(c.word));
            // The status word is right-aligned at x 320, 7.65 units per character. For example,
            // "SECANDO" starts at 266.45.
            EXPECT_FLOAT_EQ(hud.text(c.word)->x, 320 - 7.65f * float(std::strlen(c.word)));
        }
        std::vector<hudtest::Rect> panel = hud.rectsAt(26, B);
        // Rectangle 0 is the panel and rectangle 1 its accent, which is amber for a wet engine, a
        // stall or flooding.
        ASSERT_EQ(panel.size(), 2u);
        EXPECT_TRUE(sameColour(panel[1].colour, c.amberAccent ? amber : teal));
    }
    // The rocking row shows the held righting when it is further along.
    hudtest::resetForHud(*game);
    dv::Vehicle& car = hudtest::driveCar(*game, 0);
    car.roll = dv::pi / 2;
    car.rockEffort = 0.3f;
    car.stillTimer = 3;
    car.rightHoldTimer = 0.3f;
    EXPECT_TRUE(drawHudFrame(*game, hudFrame()).has("86%"));
    car.stillTimer = 2;
    // With the still timer at 2 the row shows the rocking effort, 30%, instead of 86%.
    EXPECT_TRUE(drawHudFrame(*game, hudFrame()).has("30%"));
    // A low tank is amber.
    car.roll = 0;
    // Setting roll back to 0 removes the rocking row. A fuel level of 0.1 shows 10% in amber.
    car.fuel = 0.1f;
    DrawnHud hud = drawHudFrame(*game, hudFrame());
    const dv::DrawnText* fuel = hud.text("10%");
    ASSERT_NE(fuel, nullptr);
    EXPECT_TRUE(sameColour(fuel->colour, amber));
}

TEST_F(StatusPanelsTest, FlatTyresAndTheTanksWeapon) {
    dv::Vehicle& car = hudtest::driveCar(*game, 0);
    // flatTyres is a bit mask, so 0b0111 marks three flat tyres.
    car.flatTyres = 0b0111;
    EXPECT_TRUE(drawHudFrame(*game, hudFrame()).has("3 PNEUS FURADOS"));
    // A wheel that came off is not counted.
    car.detachedParts = dv::wheelPartBit(0);
    EXPECT_TRUE(drawHudFrame(*game, hudFrame()).has("2 PNEUS FURADOS"));
    // Wheel 0 is still detached here, so its one flat tyre counts as none, and no line is drawn at
    // all rather than "0 PNEUS FURADOS".
    car.flatTyres = 0b0001;
    EXPECT_FALSE(drawHudFrame(*game, hudFrame()).has("0 PNEUS FURADOS"));
    EXPECT_FALSE(drawHudFrame(*game, hudFrame()).has("CANHAO PESADO"));

    car.type = dv::tankType;
    dv::FrameInfo f = hudFrame();
    DrawnHud hud = drawHudFrame(*game, f);
    ASSERT_TRUE(hud.has("CANHAO PESADO"));
    // The tank's weapon line sits 69 units above the vehicle panel's base, at y 815.
    EXPECT_FLOAT_EQ(hud.text("CANHAO PESADO")->y, H - 196 - 69);
    EXPECT_TRUE(hud.has("F / M MUDA"));
    game->sentinelBase.twinCannon = 1;
    f.padConnected = true;
    f.english = true;
    hud = drawHudFrame(*game, f);
    EXPECT_TRUE(hud.has("TWIN ROCKETS"));
    EXPECT_TRUE(hud.has("X / UP TO SWITCH"));
    // Cleared by hand after the check, so later tests start without the twin weapon.
    game->sentinelBase.twinCannon = 0;
}

TEST_F(StatusPanelsTest, PowerUpHintAndTimers) {
    struct Case {
        bool career, inScene, pad;
        float rainbow, superdimension;
        const char* hint;
        float listTop; // y of the first listed power-up; 0 none
    };
    // Red moon 24.5 shows "25 S" and rainbow 9.2 shows "10 S", so remaining time is rounded up,
    // and SUPERDIMENSION at 3 shows two digits. A hint takes y 712 and pushes the list from 712 up
    // to 686. Outside the scene only the rainbow hint stays. Without career mode nothing is drawn.
    const Case cases[] = {
        {true, true, false, 0.0f, 0.0f, nullptr, H - 368},
        {true, true, false, 9.2f, 0.0f, "RAINBOW 10 S / PULE PARA VOAR", H - 394},
        {true, true, true, 9.2f, 179.5f, "SUPERDIMENSAO 180 S / Y VOA", H - 394},
        {true, true, false, 0.0f, 3.0f, "SUPERDIMENSAO 03 S / ESPACO VOA", H - 394},
        // Held back from a capture: no SUPERDIMENSION hint, no list.
        {true, false, false, 9.2f, 3.0f, "RAINBOW 10 S / PULE PARA VOAR", 0.0f},
        {false, true, false, 0.0f, 0.0f, nullptr, 0.0f},
    };
    for (const Case& c : cases) {
        hudtest::resetForHud(*game);
        game->career.enabled = c.career;
        game->powerUps.redMoon = 24.5f;
        game->powerUps.ironSkin = 61;
        game->powerUps.rainbow = c.rainbow;
        game->powerUps.superdimension = c.superdimension;
        dv::FrameInfo f = hudFrame();
        f.hudInScene = c.inScene;
        f.padConnected = c.pad;
        DrawnHud hud = drawHudFrame(*game, f);
        SCOPED_TRACE(std::to_string(c.rainbow) + " " + std::to_string(c.superdimension));
        if (c.hint) {
            ASSERT_TRUE(hud.has(c.hint));
            EXPECT_FLOAT_EQ(hud.text(c.hint)->x, 44);
            EXPECT_FLOAT_EQ(hud.text(c.hint)->y, H - 368);
        }
        const dv::DrawnText* moon = hud.text("LUA VERMELHA 25 S");
        const dv::DrawnText* iron = hud.text("PELE DE FERRO 61 S");
        // The red moon and iron skin lines appear exactly when the case gives a list top.
        ASSERT_EQ(moon != nullptr, c.listTop > 0);
        ASSERT_EQ(iron != nullptr, c.listTop > 0);
        if (!moon) continue;
        // Listed upward: RED MOON first, then IRON SKIN one line higher.
        EXPECT_FLOAT_EQ(moon->y, c.listTop);
        EXPECT_FLOAT_EQ(iron->y, c.listTop - 24);
        EXPECT_TRUE(sameColour(moon->colour, {1.0f, 0.42f, 0.4f, 1.0f}));
        // Each listed power-up has one colour swatch, 18 units tall, at (36, line y − 4).
        std::vector<hudtest::Rect> swatch = hud.rectsAt(36, c.listTop - 4);
        ASSERT_EQ(swatch.size(), 1u);
        EXPECT_FLOAT_EQ(swatch[0].h, 18);
    }
}

}
