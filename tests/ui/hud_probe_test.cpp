// The HUD as a person sees it: dvprobe's headless frames and their pictures,
// and the running game's capture with and without the HUD.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "probe_texts.h"
#include "support/png.h"
#include "support/ppm.h"
#include "support/process.h"

namespace {

using dvtest::Ppm;
using Rgb = Ppm::Rgb;

using hudtest::contains;
using hudtest::listedTexts;

TEST(HudProbe, DrivingPresetListsItsTextsInBothLanguages) {
    dvtest::ProcessResult pt = dvtest::runProbe({"hud", "--preset", "driving", "--texts"});
    ASSERT_EQ(pt.exitCode, 0) << pt.err;
    EXPECT_EQ(pt.out.rfind("vertices ", 0), 0u);
    std::vector<std::string> texts = listedTexts(pt.out);
    for (const char* s : {"12:00", "ESPORTIVO", "72", "KM/H", "MARCHA", "RPM", "TANQUE", "MOTOR", "VIDA", "3", "4000",
                          "50%"})
        EXPECT_TRUE(contains(texts, s)) << s;

    dvtest::ProcessResult en = dvtest::runProbe({"hud", "--preset", "driving", "--texts", "--english", "--pad"});
    ASSERT_EQ(en.exitCode, 0) << en.err;
    texts = listedTexts(en.out);
    for (const char* s : {"SPORTS CAR", "GEAR", "FUEL", "ENGINE", "HEALTH", "MENU / MAP AND PAUSE"})
        EXPECT_TRUE(contains(texts, s)) << s;
    EXPECT_FALSE(contains(texts, "VIDA"));
}

TEST(HudProbe, OptionsChangeWhatIsDrawn) {
    std::vector<std::string> texts =
        listedTexts(dvtest::runProbe({"hud", "--preset", "career", "--texts", "--not-interactive"}).out);
    for (const char* s : {"$ 1.250", "PROCURADO", "LUA VERMELHA 25 S", "PELE DE FERRO 61 S", "PISTA MOLHADA"})
        EXPECT_TRUE(contains(texts, s)) << s;
    EXPECT_FALSE(contains(texts, "ESC / MAPA E PAUSA"));
    EXPECT_TRUE(contains(listedTexts(dvtest::runProbe({"hud", "--preset", "foot", "--texts"}).out), "FOLEGO"));
}

// Pixels of the software picture: the panels dark over the mid-grey
// background, the health fill Teal where the layout puts it.
TEST(HudProbe, DrivingPictureShowsPanelsAndHealthFill) {
    std::filesystem::path dir = dvtest::freshTestDir("hud_probe_picture");
    std::string file = (dir / "driving.png").string();
    dvtest::ProcessResult r = dvtest::runProbe({"hud", "--preset", "driving", "--size", "960x540", "--png", file});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Ppm p = dvtest::readPngPicture(file);
    ASSERT_EQ(p.width, 960);
    ASSERT_EQ(p.height, 540);
    // Half a pixel a unit: the canvas is 1920 x 1080 units.
    auto at = [&](float x, float y) { return p.at(int(x / 2), int(y / 2)); };
    auto dark = [](Rgb c) { return c.luma() < 40; };
    auto teal = [](Rgb c) { return c.g > 200 && c.b > 180 && c.r < 170 && c.r > 120; };
    auto grey = [](Rgb c) { return c.spread() <= 2 && std::abs(c.r - 128) <= 2; };
    const float B = 1080 - 196;
    EXPECT_TRUE(teal(at(200, B - 25))) << "health fill";
    EXPECT_TRUE(dark(at(60, B - 14))) << "health panel below the bar";
    EXPECT_TRUE(dark(at(34, B + 165))) << "vehicle panel";
    EXPECT_TRUE(dark(at(1920 - 60, 66))) << "clock panel";
    EXPECT_TRUE(grey(at(960, 540))) << "middle";
    EXPECT_TRUE(grey(at(700, B + 100))) << "right of the vehicle panel";
    // The speed's big digits are light on the dark panel.
    int light = 0;
    for (int x = 40; x < 110; x += 2)
        for (int y = 30; y < 72; y += 2) light += at(float(x), B + float(y)).luma() > 180;
    EXPECT_GT(light, 40);
}

TEST(HudProbe, BadPresetsAndOptionsWriteNothing) {
    std::filesystem::path dir = dvtest::freshTestDir("hud_probe_bad");
    std::string file = (dir / "out.png").string();
    const std::vector<std::vector<std::string>> bad = {
        {"hud", "--preset", "nowhere", "--png", file},
        {"hud", "--png", file},
        {"hud", "--preset", "foot", "--size", "0x540", "--png", file},
        {"hud", "--preset", "foot", "--size", "960", "--png", file},
        {"hud", "--preset", "foot", "--health", "nan", "--png", file},
        {"hud", "--preset", "foot", "--frobnicate", "--png", file},
        {"hud", "--preset", "foot", "--page", "1", "--png", file},
        {"menu", "--page", "9", "--png", file},
        {"menu", "--preset", "foot", "--png", file},
    };
    for (const auto& args : bad) {
        dvtest::ProcessResult r = dvtest::runProbe(args);
        EXPECT_EQ(r.exitCode, 2) << args[1] << " " << args[2];
        EXPECT_NE(r.err.find("usage: dvprobe"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(file));
    }
}

TEST(HudProbe, MenuDrawsItsPageAlike) {
    dvtest::ProcessResult r = dvtest::runProbe({"menu", "--page", "0", "--row", "2", "--texts"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.rfind("vertices ", 0), 0u);
}

// The mean absolute difference of two pictures over a rectangle of pixels.
double meanDifference(const Ppm& a, const Ppm& b, int x0, int y0, int x1, int y1) {
    double sum = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Rgb p = a.at(x, y), q = b.at(x, y);
            sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        }
    return sum / (3.0 * (x1 - x0) * (y1 - y0));
}

// The game in the city with and without its HUD: the clock and the status
// panels show over the scene, and nothing else changes.
TEST(HudCapture, ClockAndStatusPanelsOverTheCity) {
    std::filesystem::path dir = dvtest::freshTestDir("hud_capture");
    auto capture = [&](const std::string& name, bool hud) {
        std::filesystem::path file = dir / (name + ".ppm");
        std::vector<std::string> args = {"--hidden", "--benchmark", "4",   "--drive",         "--width",
                                         "640",      "--height",    "360", "--capture-frame", "2",
                                         "--capture", file.string()};
        if (!hud) args.push_back("--no-hud");
        dvtest::ProcessResult r = dvtest::runEngine(args, {"ASAN_OPTIONS=detect_leaks=0"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return dvtest::readPpm(file);
    };
    Ppm with = capture("hud", true);
    Ppm without = capture("plain", false);
    ASSERT_EQ(with.width, 640);
    ASSERT_EQ(without.width, 640);
    // A third of a pixel a unit. The clock panel: units (1724..1894, 24..73).
    EXPECT_GT(meanDifference(with, without, 577, 9, 629, 23), 20);
    // The lowest status panel, on foot or in a vehicle: units (30..300, 1000..1050).
    EXPECT_GT(meanDifference(with, without, 10, 333, 100, 350), 20);
    // The middle of the view has no HUD.
    EXPECT_LT(meanDifference(with, without, 180, 80, 460, 260), 1.0);
    // The panels are dark boxes over the scene.
    double clockLuma = 0;
    int n = 0;
    for (int x = 577; x < 629; x += 3, ++n) clockLuma += with.at(x, 22).luma();
    EXPECT_LT(clockLuma / n, 45);
}

}
