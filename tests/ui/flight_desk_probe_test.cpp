// The flight desk and the flight overlay as a person sees them: dvprobe's
// headless HUD frames, their texts and their pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/png.h"
#include "support/process.h"

namespace {

using dvtest::Ppm;
using Rgb = Ppm::Rgb;

bool has(const std::string& out, const std::string& text) { return out.find(text) != std::string::npos; }

// One preset drawn at 960 x 540 (half a pixel a unit), with its texts listed.
Ppm drawPreset(const std::string& preset, std::string& out) {
    std::filesystem::path file = dvtest::freshTestDir("flight_desk_" + preset) / "hud.png";
    dvtest::ProcessResult r =
        dvtest::runProbe({"hud", "--preset", preset, "--texts", "--english", "--size", "960x540", "--png", file.string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    out = r.out;
    return dvtest::readPngPicture(file);
}

TEST(FlightDeskProbe, DeskPictureShowsItsPanelAndButtons) {
    std::string out;
    Ppm p = drawPreset("desk", out);
    ASSERT_EQ(p.width, 960);
    for (const char* s : {" FLIGHT TO SENTINEL ISLAND\n", " AIRSTRIP / TICKET $150\n", " CONFIRM\n", " CANCEL\n",
                          " ENTER OR X CONFIRMS / ESC CANCELS\n"})
        EXPECT_TRUE(has(out, s)) << s;
    // Units: the panel spans x 640..1280 from y 410; the buttons lie at
    // y 553..601, confirm from x 664 and cancel from x 972.
    auto at = [&](float x, float y) { return p.at(int(x / 2), int(y / 2)); };
    const Rgb dimmed = at(100, 100), panel = at(1250, 520), confirm = at(940, 590), cancel = at(1240, 590);
    EXPECT_LT(dimmed.luma(), 70) << "the scene behind is dimmed";
    EXPECT_GT(dimmed.luma(), 40);
    EXPECT_LT(panel.luma(), 20);
    EXPECT_GT(confirm.g, confirm.r + 30) << "the confirm button is teal";
    EXPECT_GT(confirm.luma(), panel.luma() + 30);
    EXPECT_GT(cancel.luma(), panel.luma() + 10);
    EXPECT_GT(confirm.luma(), cancel.luma());
    EXPECT_GT(at(700, 411).g, 200) << "the accent line along the top";

    Ppm back = drawPreset("desk-return", out);
    EXPECT_TRUE(has(out, " RETURN TO PELIMAR\n"));
    EXPECT_TRUE(has(out, " RETURN INCLUDED IN YOUR TICKET\n"));
}

TEST(FlightDeskProbe, CruisePictureHasItsBarsAndCaptions) {
    std::string out;
    Ppm p = drawPreset("cruise", out);
    ASSERT_EQ(p.width, 960);
    for (const char* s : {" SENTINEL ISLAND\n", " PELIMAR AIR / FLIGHT PL-07\n", " PELIMAR AIR\n"})
        EXPECT_TRUE(has(out, s)) << s;
    // Black bars of 124 units above and below; the picture between shows.
    auto at = [&](float x, float y) { return p.at(int(x / 2), int(y / 2)); };
    for (float y : {2.0f, 120.0f, 960.0f, 1076.0f}) EXPECT_LT(at(40, y).luma(), 3) << y;
    EXPECT_GT(at(960, 540).luma(), 100) << "no fade 1.4 s into the shot";
    // The caption's pink accent bar at x 0.07 W, 92 units above the lower bar.
    const Rgb accent = at(0.07f * 1920 + 2, 1080 - 124 - 92 + 30);
    EXPECT_GT(accent.r, 200);
    EXPECT_LT(accent.g, accent.r - 40);
}

TEST(FlightDeskProbe, CompoundShowsPromptMessageAndSuspicion) {
    std::string out;
    Ppm p = drawPreset("compound", out);
    ASSERT_EQ(p.width, 960);
    for (const char* s : {" X / CROUCH AND OPEN THE SERVICE GATE\n", " CROUCH AND WAIT FOR THE ALERT TO CLEAR\n",
                          " GUARD SUSPICION\n"})
        EXPECT_TRUE(has(out, s)) << s;
    // The suspicion bar is half filled in amber.
    auto at = [&](float x, float y) { return p.at(int(x / 2), int(y / 2)); };
    const float barX = (1920 - 290) / 2.0f + 11, barY = 0.211f * 1080 + 30;
    const Rgb filled = at(barX + 60, barY), empty = at(barX + 220, barY);
    EXPECT_GT(filled.r, 200);
    EXPECT_LT(filled.b, 120);
    EXPECT_LT(empty.r, 90);
}

}
