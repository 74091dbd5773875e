#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "gameplay/collectables.h"
#include "gameplay/missions.h"
#include "support/process.h"

namespace {

// A player's first run: no saved career, so a new one starts and the autosave
// writes it out while the game plays.
TEST(CareerAutosave, AFirstRunSavesTheNewCareer) {
    const std::filesystem::path data = dvtest::freshTestDir("career_autosave");
    const std::filesystem::path file = data / "Dorvik Games" / "Pelimar" / "career.txt";
    ASSERT_TRUE(dvtest::runUntilFileAppears(DV_ENGINE_EXE, {"--width", "640", "--height", "360", "--preset", "low"},
                                            {"XDG_DATA_HOME=" + data.string()}, file, 300))
        << "no career.txt in " << file;
    const std::string expected = "money=500\nmissions=" + std::string(dv::missionTable().size(), '0') +
                                 "\nshells=" + std::string(dv::shellTable().size(), '0') +
                                 "\nsights=" + std::string(dv::sightsTable().size(), '0') +
                                 "\ngold=000000\nsupplies=0\nammo=0 60 0 0 \ncargo=0 0 0 \npotions=0 0 0 0 0 0 \n";
    EXPECT_EQ(dvtest::readFile(file), expected);
}

}

namespace {

// A player's career on disk survives a run of the real program that is ended
// by force: a career too large to read is held back from every save (the run
// is ended once it said so at its first autosave), a damaged one is kept
// (the run is ended once it noticed the damage).
TEST(CareerAutosave, APlayersCareerSurvivesARun) {
    std::string player = "money=12345\nmissions=" + std::string(dv::missionTable().size(), '1') +
                         "\nshells=" + std::string(dv::shellTable().size(), '0') +
                         "\nsights=" + std::string(dv::sightsTable().size(), '0') +
                         "\ngold=000000\nsupplies=3\nammo=0 60 0 0 \ncargo=0 0 0 \npotions=0 0 0 0 0 0 \n";
    std::string damaged = player;
    damaged[damaged.find("missions=") + 12] = '?';
    struct Case {
        const char* name;
        std::string text;
        const char* notice;
    };
    const Case cases[] = {
        {"oversized", player + std::string(70 * 1024, '\n'), "Career not saved: "},
        {"damaged", damaged, "was read only in part"},
    };
    for (const Case& c : cases) {
        const std::filesystem::path data = dvtest::freshTestDir(std::string("career_survives_") + c.name);
        const std::filesystem::path folder = data / "Dorvik Games" / "Pelimar";
        std::filesystem::create_directories(folder);
        dvtest::writeFile(folder / "career.txt", c.text);
        auto noticed = [&c](const std::string& output) { return output.find(c.notice) != std::string::npos; };
        dvtest::RunUntilResult run =
            dvtest::runUntil(DV_ENGINE_EXE, {"--career", "--mute", "--width", "640", "--height", "360", "--preset", "low"},
                             {"XDG_DATA_HOME=" + data.string()}, noticed, 300);
        EXPECT_TRUE(run.met) << c.name << ":\n" << run.output;
        const bool kept = dvtest::readFile(folder / "career.txt") == c.text ||
                          dvtest::readFile(folder / "career.txt.bak") == c.text;
        EXPECT_TRUE(kept) << c.name;
    }
}

}
