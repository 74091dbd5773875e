// The help and telemetry panels stacking down the left side, the renderer's
// status line, the test-mode impact banner, the shell's notices and the
// console.
#include <gtest/gtest.h>

#include <string>

#include "hud_draw.h"
#include "ui/info_panels.h"

namespace {

using hudtest::DrawnHud;
using hudtest::hudFrame;

class InfoPanelsTest : public dvtest::SharedGameTest<InfoPanelsTest> {
protected:
    void SetUp() override {
        hudtest::resetForHud(*game);
        game->lastImpact = dv::ImpactEvent{};
        game->counters = dv::GameCounters{};
    }

    // A frame drawn with the renderer's impact banner timer and status line.
    static DrawnHud draw(const dv::FrameInfo& frame, float bannerSeconds = 0, const std::string& status = "") {
        // Builds a DrawnHud by hand rather than through drawHudFrame, so the test can set the
        // banner timer and status line on the batch itself. Scene time is fixed at 0.1. The
        // observer is constructed before drawHud and read after it, so out.texts holds only what
        // was recorded during this one draw.
        DrawnHud out;
        out.batch.sceneTime = 0.1f;
        out.batch.explosionTimer = bannerSeconds;
        out.batch.statusText = status;
        dv::TextObserver observer;
        dv::drawHud(out.batch, *game, frame);
        out.texts = observer.texts;
        return out;
    }

    // A nonzero serial is what counts as an impact having happened. The "no impact yet" case
    // resets lastImpact to its default and expects no banner. A speed of 20 m/s reads as 72 KM/H
    // (20 × 3.6), and the four ragdolls feed the blast-wave detail line.
    static void registerImpact(dv::ImpactKind kind, float metresPerSecond) {
        game->lastImpact.serial = 3;
        game->lastImpact.kind = int32_t(kind);
        game->counters.setValue(dv::Counter::lastImpactSpeed, metresPerSecond);
        game->counters[dv::Counter::activeRagdolls] = 4;
    }
};

TEST_F(InfoPanelsTest, PanelsStackAndTheStatusLineFollowsThem) {
    struct Case {
        bool help, telemetry;
        float telemetryTop, statusY;
    };
    // A telemetryTop of -1 is never read, because the telemetry title is absent in those cases.
    const Case cases[] = {
        {false, false, -1, 121}, {true, false, -1, 508}, {false, true, 119, 470}, {true, true, 506, 857},
    };
    for (const Case& c : cases) {
        dv::FrameInfo frame = hudFrame();
        frame.showHelp = c.help;
        frame.telemetry = c.telemetry;
        DrawnHud hud = draw(frame, 0, "SHADERS RECARREGADOS");
        EXPECT_EQ(hud.has("CONTROLES"), c.help);
        const dv::DrawnText* title = hud.text("DEBUG / TELEMETRIA");
        EXPECT_EQ(title != nullptr, c.telemetry);
        if (title) {
            EXPECT_FLOAT_EQ(title->y, c.telemetryTop + 13);
        }
        const dv::DrawnText* status = hud.text("SHADERS RECARREGADOS");
        ASSERT_NE(status, nullptr);
        EXPECT_FLOAT_EQ(status->y, c.statusY) << c.help << c.telemetry;
    }
}

// Each counter gets a distinct value, so reading the wrong counter for a field produces a number
// that none of the expected strings contain.
TEST_F(InfoPanelsTest, TelemetryReadsCountersByMeaning) {
    game->startMode = 2;
    game->counters[dv::Counter::playerDeaths] = 5;
    game->counters[dv::Counter::pedestrianDeaths] = 9;
    game->counters[dv::Counter::playerPunches] = 7;
    game->counters[dv::Counter::blowsOnPlayer] = 8;
    game->counters[dv::Counter::revengesStarted] = 2;
    game->counters[dv::Counter::carsTakenByThieves] = 3;
    game->counters[dv::Counter::playerShoves] = 1;
    game->counters[dv::Counter::arrests] = 4;
    game->counters[dv::Counter::pullOuts] = 6;
    game->counters.setValue(dv::Counter::lastImpactSpeed, 20);
    dv::FrameInfo frame = hudFrame();
    frame.telemetry = true;
    frame.english = true;
    DrawnHud hud = draw(frame);
    for (const char* s : {"HIGH-SPEED COLLISION", "EJECTIONS 0 / LAST  72 KM/H",
                          "SHOVES 1 / BRAWLS 2 / PUNCHES 7 / THEFTS 3", "POSTS 0 / FIRES 0 / BLASTS 0 / DEATHS 5",
                          "HEALTH 150 / CAR 100 / ARRESTS 4 / DOORS 6"})
        EXPECT_TRUE(hud.has(s)) << s;
    // Put back by hand, because the fixture's SetUp shown here does not touch startMode and the
    // game object persists between tests.
    game->startMode = 0;
}

TEST_F(InfoPanelsTest, ImpactBannerOnlyInTestModeAfterAnImpact) {
    struct Case {
        const char* name;
        bool impact, testMode, help;
        int width;
        float timer;
        float titleY; // -1 no banner
    };
    // On the wide canvas the banner sits at 121 whatever the panels do. At width 1050 with help
    // open, it moves below the help panel to 549 (506 + 30 + 13). At width 1050 with help closed,
    // it stays at 121.
    const Case cases[] = {
        {"wide canvas", true, true, true, 1920, 1.0f, 121},
        {"narrow, help open", true, true, true, 1050, 1.0f, 506 + 30 + 13},
        {"narrow, panels closed", true, true, false, 1050, 1.0f, 121},
        {"no impact yet", false, true, true, 1920, 1.0f, -1},
        {"timer out", true, true, false, 1920, 0.001f, -1},
        {"not in test mode", true, false, false, 1920, 1.0f, -1},
    };
    for (const Case& c : cases) {
        // Cleared on every case, so an impact registered by an earlier case cannot satisfy the "no
        // impact yet" case.
        game->lastImpact = dv::ImpactEvent{};
        if (c.impact) registerImpact(dv::ImpactKind::Vehicle, 20);
        dv::FrameInfo frame = hudFrame(c.width, 1080);
        frame.testMode = c.testMode;
        frame.showHelp = c.help;
        DrawnHud hud = draw(frame, c.timer);
        const dv::DrawnText* title = hud.text("COLISAO");
        EXPECT_EQ(title != nullptr, c.titleY >= 0) << c.name;
        if (!title) continue;
        EXPECT_FLOAT_EQ(title->y, c.titleY) << c.name;
        EXPECT_TRUE(hud.has("IMPACTO  /  72 KM/H")) << c.name;
    }
    // The blast wave reports the ragdolls, fading in its last half second.
    registerImpact(dv::ImpactKind::Explosion, 20);
    dv::FrameInfo frame = hudFrame();
    frame.testMode = true;
    frame.english = true;
    // With 0.25 s left of a half-second fade, the detail text's alpha is 0.25 / 0.5 = 0.5.
    DrawnHud hud = draw(frame, 0.25f);
    const dv::DrawnText* detail = hud.text("ACTIVE RAGDOLLS / 4");
    ASSERT_NE(detail, nullptr);
    EXPECT_FLOAT_EQ(detail->colour.w, 0.5f);
    ASSERT_TRUE(hud.has("BLAST WAVE"));
}

TEST_F(InfoPanelsTest, HelpListsFitTheirPanel) {
    // Eight lists: 11 lines, or in test mode 15 in English and 18 in Portuguese.
    for (bool test : {false, true})
        for (bool pad : {false, true})
            for (bool english : {false, true}) {
                // The pad flag never changes the count; only test mode and language do.
                size_t expected = !test ? 11 : english ? 15 : 18;
                EXPECT_EQ(dv::helpLines(test, pad, english).size(), expected) << test << pad << english;
            }
    dv::FrameInfo frame = hudFrame();
    frame.showHelp = true;
    frame.testMode = true;
    DrawnHud hud = draw(frame);
    const dv::DrawnText* last = hud.text("G A PE / SUBIR NO TETO OU DESCER");
    ASSERT_NE(last, nullptr);
    EXPECT_FLOAT_EQ(last->y, 456.5f);
    // A line over 39 characters is drawn smaller so that it stays within 370.
    for (const dv::DrawnText& t : hud.texts) {
        // Selects the help panel's list lines: those at x 42 whose y falls between 159 and 457, a
        // range that includes the last line at 456.5.
        if (t.x != 42 || t.y < 159 || t.y > 457) continue;
        // The extra 0.001 absorbs float rounding in the width of lines scaled to fit exactly.
        EXPECT_LE(dv::textWidth(t.cell, t.text.size()), 370.001f) << t.text;
        if (t.text.size() <= 39) {
            EXPECT_FLOAT_EQ(t.cell, 1.55f) << t.text;
        }
    }
}

TEST_F(InfoPanelsTest, ConsoleShowsTheEndOfALongLine) {
    std::string line;
    // A 100-character line, far longer than the console can show at width 1050.
    for (int i = 0; i < 10; ++i) line += "0123456789";
    struct Case {
        int width;
        std::string input;
        std::string shown;
    };
    // At width 1050 only the last 58 characters fit, so the shown text is substr(42). Lower-case
    // input is shown upper-case.
    const Case cases[] = {
        {1050, line, line.substr(100 - 58)},
        {1920, "scene ilha", "SCENE ILHA"},
        {1920, "", ""},
    };
    for (const Case& c : cases) {
        dv::FrameInfo frame = hudFrame(c.width, 1080);
        frame.consoleText = &c.input;
        DrawnHud hud = draw(frame);
        const dv::DrawnText* cmd = hud.text("CMD:");
        ASSERT_NE(cmd, nullptr);
        const float x = cmd->x - 24;
        // The box is min(width - 62, 690) wide and centred. At 1050 it is min(988, 690) = 690, so
        // x = 180. At 1920 it is min(1858, 690) = 690, so x = 615. The "CMD:" label sits 24 inside
        // the box.
        EXPECT_FLOAT_EQ(x, (float(c.width) - std::min(float(c.width) - 62, 690.0f)) / 2);
        // Empty input draws no text to look up; only the caret is checked.
        if (!c.shown.empty()) {
            const dv::DrawnText* input = hud.text(c.shown);
            ASSERT_NE(input, nullptr) << c.shown;
            EXPECT_FLOAT_EQ(input->x, x + 77);
        }
        // The caret sits after the characters shown.
        EXPECT_EQ(hud.rectsAt(x + 77 + 10.2f * float(c.shown.size()), 1080 - 185 + 43).size(), 1u) << c.width;
    }
}

TEST_F(InfoPanelsTest, StatusMessageAndCameraNotice) {
    const std::string status = "SALVANDO MP4";
    const std::string camera = "PRIMEIRA PESSOA";
    dv::FrameInfo frame = hudFrame();
    frame.statusText = &status;
    frame.cameraLabel = &camera;
    DrawnHud hud = draw(frame);
    const dv::DrawnText* s = hud.text(status);
    ASSERT_NE(s, nullptr);
    // The status message is placed from the right edge, 249 in from 1920.
    EXPECT_FLOAT_EQ(s->x, 1920 - 249);
    const dv::DrawnText* c = hud.text(camera);
    ASSERT_NE(c, nullptr);
    EXPECT_FLOAT_EQ(c->x, 39);
    std::vector<hudtest::Rect> box = hud.rectsAt(27, 71);
    ASSERT_EQ(box.size(), 1u);
    // "PRIMEIRA PESSOA" has 15 characters, so the notice box is 10.2 × 15 + 27 = 180 wide. It
    // starts at 27, 12 left of its text at 39.
    EXPECT_FLOAT_EQ(box[0].w, 10.2f * 15 + 27);
}

}
