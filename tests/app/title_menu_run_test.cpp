// The title menu on the real program and through dvprobe.
#include <gtest/gtest.h>

#include <string>

#include "support/ppm.h"
#include "support/process.h"

namespace {

// A new career opens on the title page over the live world; frame 10 is
// captured with the menu in it.
TEST(TitleMenuRun, CareerOpensOnTheTitlePage) {
    std::filesystem::path dir = dvtest::freshTestDir("title_menu_run");
    std::filesystem::path file = dir / "title.ppm";
    dvtest::ProcessResult r = dvtest::runEngine(
        {"--hidden", "--width", "640", "--height", "360", "--preset", "low", "--career", "--title", "--benchmark",
         "12", "--capture", file.string(), "--capture-frame", "10"},
        {"XDG_DATA_HOME=" + (dir / "data").string(), "ASAN_OPTIONS=detect_leaks=0"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    dvtest::Ppm p = dvtest::readPpm(file);
    ASSERT_EQ(p.width, 640);
    // The canvas is 1920 x 1080 units at a third of a pixel each: the
    // selected first row (plum) and the second (dark blue) in the right-hand
    // column, over the shade that darkens the right of the world.
    dvtest::Ppm::Rgb selected = p.at(490, 110), other = p.at(490, 140), shade = p.at(600, 30);
    EXPECT_GT(selected.r, selected.g + 15);
    EXPECT_GT(selected.b, selected.g + 10);
    EXPECT_GT(other.b, other.r + 10);
    EXPECT_LT(other.luma(), 60.0f);
    EXPECT_LT(shade.luma(), 70.0f);
    // The world still shows on the left.
    EXPECT_GT(p.at(100, 100).luma(), shade.luma() + 40.0f);
}

TEST(TitleMenuRun, ProbeListsRowsSummaryAndNotice) {
    dvtest::ProcessResult r = dvtest::runProbe({"menu", "--page", "3", "--career", "--latest", "20301", "--texts"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const char* text : {" CONTINUAR\n", " ESCOLHER INICIO\n", " NOVO JOGO\n", " OPCOES\n", " SAIR\n",
                             " $500 / 0 DE 20 MISSOES / 0 DE 40 CONCHAS\n", " PELIMAR 2.3.1 DISPONIVEL NO SITE\n"})
        EXPECT_NE(r.out.find(text), std::string::npos) << text;
    // The build's own version is not news.
    r = dvtest::runProbe({"menu", "--page", "3", "--latest", "20203", "--texts"});
    EXPECT_EQ(r.out.find("DISPONIVEL"), std::string::npos);
    // A status line, such as a career file that could not be read, shows on
    // the title in the notice's place while it lasts.
    r = dvtest::runProbe({"menu", "--page", "3", "--career", "--latest", "20301", "--status", "ERRO AO LER CARREIRA",
                          "--texts"});
    EXPECT_NE(r.out.find(" ERRO AO LER CARREIRA\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("DISPONIVEL"), std::string::npos);
}

}
