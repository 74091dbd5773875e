// The pause pages, the map page and the down screens as a person sees them:
// dvprobe's headless frames, their texts and pictures.
#include <gtest/gtest.h>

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

// Runs dvprobe with args and reports stderr if the exit code is not 0. It still returns the listed
// texts, in drawing order, so the caller's checks run and show what appeared.
std::vector<std::string> probeTexts(const std::vector<std::string>& args) {
    dvtest::ProcessResult r = dvtest::runProbe(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return listedTexts(r.out);
}

TEST(ScreensProbe, PausePageAndMapCounter) {
    // Page 0 in the default Portuguese wording.
    std::vector<std::string> texts = probeTexts({"menu", "--page", "0", "--texts"});
    for (const char* s : {"JOGO PAUSADO", "PARTIDA E CAPTURAS", "CONTINUAR", "TIRAR FOTO PNG", "GRAVAR MP4",
                          "ABRIR CAPTURAS", "SAIR DO JOGO", "DOCUMENTOS / PELIMAR / CAPTURAS", "MAPA", "OPCOES",
                          "CENARIOS", "JOGO"})
        EXPECT_TRUE(contains(texts, s)) << s;
    // With these flags together, the saving notice and the given status text appear. The map
    // entry, the pause title and the captures path must not appear.
    texts = probeTexts({"menu", "--page", "0", "--texts", "--english", "--saving", "--recording", "--title-flow",
                        "--status", "VIDEO SAVED"});
    for (const char* s : {"SAVING MP4", "VIDEO SAVED"}) EXPECT_TRUE(contains(texts, s)) << s;
    for (const char* s : {"MAP", "PELIMAR / PAUSE", "DOCUMENTS / PELIMAR / CAPTURAS"}) EXPECT_FALSE(contains(texts, s)) << s;
    // Page 2, row 4 with always-day set shows its value as FIXO.
    EXPECT_TRUE(contains(probeTexts({"menu", "--page", "2", "--row", "4", "--always-day", "--texts"}), "FIXO"));

    texts = probeTexts({"menu", "--page", "4", "--row", "30", "--texts"});
    // The list shows eleven entries, 23 to 33, out of 49 places while row 30 is selected.
    EXPECT_TRUE(contains(texts, "LOCAIS  23-33 DE 49"));
    // A cursor position on the map offers a custom pin. At x 9000 the probe must exit with an
    // error.
    texts = probeTexts({"menu", "--page", "4", "--cursor", "100,-50", "--texts", "--english"});
    EXPECT_TRUE(contains(texts, "CUSTOM PIN"));
    EXPECT_TRUE(contains(texts, "CONFIRM TO SET PIN"));
    EXPECT_NE(dvtest::runProbe({"menu", "--page", "4", "--cursor", "9000,0"}).exitCode, 0);
}

TEST(ScreensProbe, DownPresets) {
    std::vector<std::string> texts = probeTexts({"hud", "--preset", "died", "--texts"});
    for (const char* s : {"VOCE MORREU", "HOSPITAL DE PELIMAR   /   $250"}) EXPECT_TRUE(contains(texts, s)) << s;
    // The clock must not appear on the death screen.
    EXPECT_FALSE(contains(texts, "12:00"));
    texts = probeTexts({"hud", "--preset", "arrested", "--texts", "--english"});
    for (const char* s : {"ARRESTED", "PELIMAR POLICE STATION", "HANDCUFFED / ARRESTED"})
        EXPECT_TRUE(contains(texts, s)) << s;
    texts = probeTexts({"hud", "--preset", "breakfree", "--texts"});
    for (const char* s : {"SOLTE AS ALGEMAS", "ESPACO"}) EXPECT_TRUE(contains(texts, s)) << s;
    EXPECT_TRUE(contains(probeTexts({"hud", "--preset", "wreck", "--texts"}), "CARRO PEGANDO FOGO / E PARA SAIR"));
    texts = probeTexts({"hud", "--preset", "sea", "--texts", "--english"});
    EXPECT_TRUE(contains(texts, "DANGEROUS WATER / TURN BACK"));
    EXPECT_TRUE(contains(texts, "WASD / SWIM"));
}

// The map square shows sea and land beside the dark list column; the hospital
// report band lies dark across the red-tinted screen.
TEST(ScreensProbe, Pictures) {
    // Both pictures are drawn at 960x540, half of the 1920x1080 unit canvas.
    std::filesystem::path dir = dvtest::freshTestDir("screens_probe_pictures");
    std::string map = (dir / "map.png").string(), died = (dir / "died.png").string();
    ASSERT_EQ(dvtest::runProbe({"menu", "--page", "4", "--size", "960x540", "--png", map}).exitCode, 0);
    ASSERT_EQ(dvtest::runProbe({"hud", "--preset", "died", "--size", "960x540", "--png", died}).exitCode, 0);
    Ppm p = dvtest::readPngPicture(map);
    ASSERT_EQ(p.width, 960);
    // Half a pixel a unit; the square spans x 468..1190, y 177..899.
    auto at = [&](float x, float y) { return p.at(int(x / 2), int(y / 2)); };
    // Sea counts as dark water whose blue is more than 40 above red and whose green is more than
    // 30 above red. Land needs green above 60 and brightness above 60.
    auto sea = [](Rgb c) { return c.b > c.r + 40 && c.g > c.r + 30 && c.luma() < 90; };
    auto land = [](Rgb c) { return c.g > 60 && c.luma() > 60; };
    EXPECT_TRUE(sea(at(476, 185))) << "north-west corner";
    int landPixels = 0;
    // Samples every 10 units from x 500 to 1150 along y 540, which is 66 points. More than 30 of
    // them must be land.
    for (int x = 500; x < 1160; x += 10) landPixels += land(at(float(x), 540));
    EXPECT_GT(landPixels, 30) << "the island across the middle";
    // (1300,140) lies right of the map square, which ends at x 1190.
    EXPECT_LT(at(1300, 140).luma(), 30) << "backdrop beside the list";

    Ppm d = dvtest::readPngPicture(died);
    ASSERT_EQ(d.width, 960);
    auto dAt = [&](float x, float y) { return d.at(int(x / 2), int(y / 2)); };
    // The tint is sampled at the top centre. The band is sampled at x 1500, y 0.53 × 1080 + 60 =
    // 632.4 units, which is pixel (750,316).
    Rgb tint = dAt(960, 100), band = dAt(1500, 0.53f * 1080 + 60);
    EXPECT_GT(tint.r, tint.b) << "red tint over the scene";
    EXPECT_LT(band.luma(), 30) << "the report band";
}

}
