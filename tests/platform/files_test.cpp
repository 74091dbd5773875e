#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/files.h"
#include "platform/process.h"
#include "support/process.h"

namespace fs = std::filesystem;

TEST(AtomicReplace, CreatesAndReplacesWithoutLeavingATemporaryFile) {
    fs::path dir = dvtest::freshTestDir("atomic-replace");
    fs::path target = dir / "data.txt";
    EXPECT_EQ(dv::replacementTempPath(target).filename(),
              "data.txt." + std::to_string(dv::processId()) + ".tmp");

    ASSERT_TRUE(dv::replaceFileAtomically(target, "first\n"));
    EXPECT_EQ(dvtest::readFile(target), "first\n");
    ASSERT_TRUE(dv::replaceFileAtomically(target, "second"));
    EXPECT_EQ(dvtest::readFile(target), "second");
    ASSERT_TRUE(dv::replaceFileAtomically(target, ""));
    EXPECT_EQ(dvtest::readFile(target), "");

    std::string big(1 << 20, 'z');
    ASSERT_TRUE(dv::replaceFileAtomically(target, big));
    EXPECT_EQ(dvtest::readFile(target), big);

    int entries = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        ++entries;
        EXPECT_EQ(e.path().filename(), "data.txt");
    }
    EXPECT_EQ(entries, 1);
}

TEST(AtomicReplace, NeverWritesThroughALinkAtTheTemporaryName) {
    fs::path dir = dvtest::freshTestDir("atomic-replace-link");
    fs::path target = dir / "data.txt";
    fs::path victim = dir / "victim.txt";
    dvtest::writeFile(victim, "keep");
    fs::create_symlink(victim, dv::replacementTempPath(target));

    ASSERT_TRUE(dv::replaceFileAtomically(target, "new"));
    EXPECT_EQ(dvtest::readFile(target), "new");
    EXPECT_EQ(dvtest::readFile(victim), "keep");
    EXPECT_FALSE(fs::is_symlink(target));
}

TEST(AtomicReplace, FailureLeavesTheTargetAlone) {
    fs::path dir = dvtest::freshTestDir("atomic-replace-fail");
    EXPECT_FALSE(dv::replaceFileAtomically(dir / "missing" / "data.txt", "x"));
    EXPECT_FALSE(fs::exists(dir / "missing"));

    // Renaming a file over a folder fails; the temporary file goes away again.
    fs::path target = dir / "folder";
    fs::create_directories(target / "inside");
    EXPECT_FALSE(dv::replaceFileAtomically(target, "x"));
    EXPECT_TRUE(fs::is_directory(target / "inside"));
    EXPECT_FALSE(fs::exists(dv::replacementTempPath(target)));
    EXPECT_FALSE(dv::replaceFileAtomically("", "x"));
}

TEST(SmallFile, ReadsUpToTheLimitAndRefusesMore) {
    fs::path dir = dvtest::freshTestDir("small-file");
    dvtest::writeFile(dir / "exact", std::string(100, 'a'));
    dvtest::writeFile(dir / "over", std::string(101, 'a'));
    dvtest::writeFile(dir / "empty", "");
    EXPECT_EQ(dv::readSmallFile(dir / "exact", 100).value_or("?").size(), 100u);
    EXPECT_FALSE(dv::readSmallFile(dir / "over", 100).has_value());
    EXPECT_EQ(dv::readSmallFile(dir / "empty", 100).value_or("?"), "");
    EXPECT_FALSE(dv::readSmallFile(dir / "none", 100).has_value());
    EXPECT_FALSE(dv::readSmallFile(dir, 100).has_value());
    // Neither a device nor a named pipe is read (the pipe would stall the open).
    EXPECT_FALSE(dv::readSmallFile("/dev/zero", 100).has_value());
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    EXPECT_FALSE(dv::readSmallFile(dir / "pipe", 100).has_value());
}
