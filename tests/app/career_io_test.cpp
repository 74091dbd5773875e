#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "app/career_io.h"
#include "gameplay/career.h"
#include "support/process.h"

TEST(CareerFile, SavedAndLoadedBesideSettings) {
    std::filesystem::path dir = dvtest::freshTestDir("career_io");
    std::filesystem::path path = dv::careerPath(dir / "sub" / "settings.txt");
    EXPECT_EQ(path, dir / "sub" / "career.txt");
    EXPECT_TRUE(dv::careerPath({}).empty());

    dv::Career career;
    dv::resetCareer(career);
    career.money = 1234;
    // Career mode off: nothing is written and the career stays changed.
    EXPECT_FALSE(dv::saveCareerFile(career, path));
    EXPECT_EQ(career.dirty, 1);
    career.enabled = 1;
    ASSERT_TRUE(dv::saveCareerFile(career, path));
    EXPECT_EQ(career.dirty, 0);

    dv::Career loaded;
    EXPECT_TRUE(dv::loadCareerFile(loaded, path));
    EXPECT_EQ(loaded.money, 1234);
}

TEST(CareerFile, OnlySmallRegularFilesAreRead) {
    std::filesystem::path dir = dvtest::freshTestDir("career_io_bad");
    // A folder in the file's place, and a file past 64 KiB.
    std::filesystem::create_directories(dir / "folder" / "career.txt");
    std::string big = "money=999\n" + std::string(dv::maxCareerBytes, '\n');
    dvtest::writeFile(dir / "big.txt", big);
    for (const auto& path : {dir / "folder" / "career.txt", dir / "big.txt", dir / "missing.txt"}) {
        dv::Career career;
        EXPECT_FALSE(dv::loadCareerFile(career, path)) << path;
        EXPECT_EQ(career.money, 500);
    }
}

TEST(CareerFile, UnwritableFolderKeepsTheCareerChanged) {
    std::filesystem::path dir = dvtest::freshTestDir("career_io_ro");
    dvtest::writeFile(dir / "blocker", "a file where a folder should be");
    dv::Career career;
    career.enabled = 1;
    career.dirty = 1;
    EXPECT_FALSE(dv::saveCareerFile(career, dir / "blocker" / "career.txt"));
    EXPECT_EQ(career.dirty, 1);
}

TEST(CareerFile, SavedOnceWhenPlayFails) {
    int saves = 0;
    try {
        dv::runSavingOnError([] { throw std::runtime_error("OpenGL error 1282"); }, [&] { ++saves; });
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "OpenGL error 1282");
    }
    EXPECT_EQ(saves, 1);
    // A save that fails as well never hides the first error.
    try {
        dv::runSavingOnError([] { throw std::runtime_error("first"); },
                             [] { throw std::runtime_error("save failed"); });
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "first");
    }
    // An ordinary end leaves the save to the caller.
    saves = 0;
    dv::runSavingOnError([] {}, [&] { ++saves; });
    EXPECT_EQ(saves, 0);
}
