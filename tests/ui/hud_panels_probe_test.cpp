// The flight, inventory, telemetry, console, shop and taxi screens as dvprobe
// draws them headless: their texts and one picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "probe_texts.h"
#include "support/png.h"
#include "support/ppm.h"
#include "support/process.h"

namespace {

using hudtest::contains;
using hudtest::listedEntries;
using hudtest::listedTexts;

std::vector<std::string> presetTexts(const std::vector<std::string>& extra) {
    std::vector<std::string> args = {"hud", "--texts", "--preset"};
    args.insert(args.end(), extra.begin(), extra.end());
    dvtest::ProcessResult r = dvtest::runProbe(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return listedTexts(r.out);
}

TEST(HudPanelsProbe, PresetsShowTheirTexts) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {{"flying"}, {"TUCANO", "RUMO 354", "TREM ALTO", "180 KM/H", "SUBIDA +0.0 M/S"}},
        {{"jet", "--english"}, {"AUTO / LOCKED    12", "F FIRE / M SWITCH MODE", "GEAR UP"}},
        {{"inventory"}, {"5", "6", "7", "8", "9", "x12", "x3", "LUA VERMELHA  /  TAB TROCA  H USA"}},
        {{"armory", "--english"}, {"ARMORY", "$ 1500", "OWNED", "RESTOCKS AMMO FOR THIS WEAPON"}},
        {{"supply"}, {"LOJA DE UTILIDADES", "$ 180  x2", "+$ 1350", "SEM ESTOQUE"}},
        {{"alley"}, {"LOJA DO BECO", "SALDO $1500", "ESTOQUE CHEIO"}},
        {{"taxi", "--english"}, {"TAXI: WHERE TO?", "PELIMAR BEACH", "AMBER PORT"}},
        {{"taxi-tip"}, {"SEM GORJETA", "GORJETA 10%  ($26)", "GORJETA 20%  ($28)"}},
        {{"aiming", "--pad"}, {"PISTOLA  60", "D-PAD BAIXO / SILENCIADOR"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> texts = presetTexts(c.args);
        for (const std::string& s : c.shown) EXPECT_TRUE(contains(texts, s)) << c.args[0] << ": " << s;
    }
    // Slots 1 to 4 are scrolled out of the inventory's window.
    EXPECT_FALSE(contains(presetTexts({"inventory"}), "4"));
}

TEST(HudPanelsProbe, TelemetryAndConsoleOnTheNarrowestCanvas) {
    dvtest::ProcessResult r = dvtest::runProbe({"hud", "--preset", "telemetry", "--size", "1050x1080", "--texts"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    bool banner = false;
    for (const hudtest::ListedText& t : listedEntries(r.out))
        if (t.text == "COLISAO") {
            banner = true;
            EXPECT_FLOAT_EQ(t.y, 898);
        }
    EXPECT_TRUE(banner);
    EXPECT_TRUE(contains(listedTexts(r.out), "IMPACTO  /  72 KM/H"));

    r = dvtest::runProbe({"hud", "--preset", "console", "--size", "1050x1080", "--texts"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string line;
    for (int i = 0; i < 10; ++i) line += "0123456789";
    EXPECT_TRUE(contains(listedTexts(r.out), line.substr(100 - 58)));
}

// The taxi dialog's picture: the view dimmed around a dark panel with an
// amber strip along its top.
TEST(HudPanelsProbe, TaxiDialogPicture) {
    std::filesystem::path dir = dvtest::freshTestDir("hud_panels_probe");
    std::string file = (dir / "taxi.png").string();
    dvtest::ProcessResult r = dvtest::runProbe({"hud", "--preset", "taxi", "--size", "960x540", "--png", file});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    dvtest::Ppm p = dvtest::readPngPicture(file);
    ASSERT_EQ(p.width, 960);
    // Half a pixel a unit; the panel spans units (680..1240, 194.4..814.4).
    auto at = [&](float x, float y) { return p.at(int(x / 2), int(y / 2)); };
    dvtest::Ppm::Rgb strip = at(900, 196);
    EXPECT_GT(strip.r, 200);
    EXPECT_GT(strip.g, 150);
    EXPECT_LT(strip.b, 120);
    EXPECT_LT(at(1230, 700).luma(), 40) << "panel";
    // The dim leaves the background darker than its mid grey but not black.
    const float dimmed = at(300, 540).luma();
    EXPECT_LT(dimmed, 110);
    EXPECT_GT(dimmed, 60);
}

}
