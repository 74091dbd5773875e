/*
 * Checks the settings text format and its file handling. parseSettings turns key=value lines into
 * a dv::Settings, and serializeSettings writes the five keys back in a fixed order. readSettings
 * and writeSettings move settings through a file whose place settingsPath derives from
 * XDG_DATA_HOME. Each file test first points XDG_DATA_HOME or a path at a fresh test folder.
 * Writing goes through a temporary file beside the target, and a failed write must leave the old
 * file as it was.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/settings.h"
#include "platform/files.h"
#include "support/process.h"

namespace fs = std::filesystem;

namespace {

// Compares field by field. The brace lists below give the fields in the order always_day,
// graphics, scale, english, test_mode.
bool sameSettings(const dv::Settings& a, const dv::Settings& b) {
    return a.always_day == b.always_day && a.graphics == b.graphics && a.scale == b.scale &&
           a.english == b.english && a.test_mode == b.test_mode;
}

}

TEST(Settings, ParsedValues) {
    // The defaults are graphics 1, scale 100 and every flag off. Graphics is clamped to 0..3. A
    // nonzero scale below 50 rises to 50, and one above 100 falls to 100. A value that does not
    // parse or overflows keeps the default, and flags accept only 1. A trailing space spoils a
    // value but a leading one does not, and the last line for a key wins.
    const struct {
        const char* text;
        dv::Settings expected;
    } cases[] = {
        {"", {}},
        {"graphics=7\n", {false, 3, 100, false, false}},
        {"graphics=-2\n", {false, 0, 100, false, false}},
        {"graphics=abc\n", {false, 1, 100, false, false}},
        {"graphics= 2\n", {false, 2, 100, false, false}},
        {"graphics=99999999999\n", {false, 1, 100, false, false}},
        {"scale=0\n", {false, 1, 0, false, false}},
        {"scale=30\n", {false, 1, 50, false, false}},
        {"scale=150\n", {false, 1, 100, false, false}},
        {"scale=75%\n", {false, 1, 75, false, false}},
        {"english=yes\n", {false, 1, 100, false, false}},
        {"english=1\n", {false, 1, 100, true, false}},
        {"always_day=1 \n", {false, 1, 100, false, false}},
        {"always_day=1\ntest_mode=1\n", {true, 1, 100, false, true}},
        {"=1\nenglish\ncolour=red\nEnglish=1\n", {}},
        {"graphics=2\ngraphics=0\n", {false, 0, 100, false, false}},
        {"english=1\r\ngraphics=3\r\n", {false, 3, 100, true, false}},
        {"test_mode=1", {false, 1, 100, false, true}},
    };
    for (const auto& c : cases) {
        dv::Settings s = dv::parseSettings(c.text);
        EXPECT_TRUE(sameSettings(s, c.expected)) << c.text;
    }
}

TEST(Settings, WrittenInTheirOrder) {
    dv::Settings s{true, 2, 0, true, false};
    EXPECT_EQ(dv::serializeSettings(s), "always_day=1\ngraphics=2\nscale=0\nenglish=1\ntest_mode=0\n");
}

TEST(Settings, PathFollowsTheDataHome) {
    fs::path home = dvtest::freshTestDir("settings-home");
    // Overwrite 1 replaces any XDG_DATA_HOME the process had, and the new value stays set for the
    // tests run after this one.
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    EXPECT_EQ(dv::settingsPath(), home / "Dorvik Games" / "Pelimar" / "settings.txt");
}

TEST(Settings, RoundTripThroughTheDataFolder) {
    fs::path home = dvtest::freshTestDir("settings-round-trip");
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    fs::path path = dv::settingsPath();

    // Nothing there yet: the defaults, and writing creates the folders.
    EXPECT_TRUE(sameSettings(dv::readSettings(path), {}));
    dv::Settings s{true, 3, 65, true, true};
    ASSERT_TRUE(dv::writeSettings(path, s));
    EXPECT_TRUE(sameSettings(dv::readSettings(path), s));

    dv::Settings t{false, 0, 0, false, true};
    ASSERT_TRUE(dv::writeSettings(path, t));
    EXPECT_TRUE(sameSettings(dv::readSettings(path), t));

    // Only settings.txt is left in the folder: no temporary file.
    int entries = 0;
    // Both writes went through the replacement file, so a leftover temporary would show up here as
    // a second entry.
    for (const auto& e : fs::directory_iterator(path.parent_path())) {
        ++entries;
        EXPECT_EQ(e.path().filename(), "settings.txt");
    }
    EXPECT_EQ(entries, 1);
    EXPECT_TRUE(sameSettings(dv::readSettings(""), {}));
    EXPECT_FALSE(dv::writeSettings("", s));
}

TEST(Settings, OversizedFileIsIgnored) {
    fs::path path = dvtest::freshTestDir("settings-oversized") / "settings.txt";
    std::string text = "graphics=3\n";
    // Newlines pad the text to exactly maxSettingsBytes, the largest size still read. One byte
    // more and readSettings returns the defaults, so graphics is 1.
    text.resize(dv::maxSettingsBytes, '\n');
    dvtest::writeFile(path, text);
    EXPECT_EQ(dv::readSettings(path).graphics, 3);
    dvtest::writeFile(path, text + "\n");
    EXPECT_EQ(dv::readSettings(path).graphics, 1);
}

TEST(Settings, FailedWriteKeepsTheOldFile) {
    fs::path dir = dvtest::freshTestDir("settings-failed-write");
    fs::path path = dir / "settings.txt";
    ASSERT_TRUE(dv::writeSettings(path, {true, 2, 80, false, false}));
    // The temporary name is taken by a folder, so no new file can be written.
    fs::create_directory(dv::replacementTempPath(path));
    EXPECT_FALSE(dv::writeSettings(path, {false, 0, 50, true, true}));
    EXPECT_EQ(dvtest::readFile(path), "always_day=1\ngraphics=2\nscale=80\nenglish=0\ntest_mode=0\n");

    // A file where the folder should be: writing fails, nothing is touched.
    fs::path blocked = dir / "file" / "settings.txt";
    dvtest::writeFile(dir / "file", "x");
    EXPECT_FALSE(dv::writeSettings(blocked, {}));
    EXPECT_EQ(dvtest::readFile(dir / "file"), "x");
}
