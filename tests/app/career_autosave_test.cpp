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
