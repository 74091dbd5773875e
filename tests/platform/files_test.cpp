/*
 * These tests cover atomic file replacement, bounded reading of text files and removal of leftover
 * temporary files. replaceFileAtomically writes the new content to a temporary file beside the
 * target, named from the target and the process id, then renames it over the target. The tests
 * check that no temporary file survives success or failure, and that a link planted at that name
 * is not followed. readFileText returns a FileText holding the text, a failure kind and a reason.
 * The reason is empty exactly when the failure is none. removeStaleReplacementFiles deletes only
 * regular temporary files of the given target whose process no longer runs.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/process.h"
#include "support/process.h"

namespace fs = std::filesystem;

TEST(AtomicReplace, CreatesAndReplacesWithoutLeavingATemporaryFile) {
    fs::path dir = dvtest::freshTestDir("atomic-replace");
    fs::path target = dir / "data.txt";
    // The temporary name is the target's filename plus "." + pid + ".tmp", in the same folder, so
    // two processes never share one.
    EXPECT_EQ(dv::replacementTempPath(target).filename(),
              "data.txt." + std::to_string(dv::processId()) + ".tmp");

    ASSERT_TRUE(dv::replaceFileAtomically(target, "first\n"));
    EXPECT_EQ(dvtest::readFile(target), "first\n");
    ASSERT_TRUE(dv::replaceFileAtomically(target, "second"));
    EXPECT_EQ(dvtest::readFile(target), "second");
    // Empty content still replaces the file and leaves it empty.
    ASSERT_TRUE(dv::replaceFileAtomically(target, ""));
    EXPECT_EQ(dvtest::readFile(target), "");

    // 1 MiB of content checks that larger payloads arrive whole.
    std::string big(1 << 20, 'z');
    ASSERT_TRUE(dv::replaceFileAtomically(target, big));
    EXPECT_EQ(dvtest::readFile(target), big);

    // After all replacements the folder holds only data.txt: every temporary file was renamed
    // away.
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
    // The link at the exact temporary name points to victim. Replacement must write its own file
    // instead, so victim keeps "keep" and the target ends up a regular file, not the link.
    fs::create_symlink(victim, dv::replacementTempPath(target));

    ASSERT_TRUE(dv::replaceFileAtomically(target, "new"));
    EXPECT_EQ(dvtest::readFile(target), "new");
    EXPECT_EQ(dvtest::readFile(victim), "keep");
    EXPECT_FALSE(fs::is_symlink(target));
}

TEST(AtomicReplace, FailureLeavesTheTargetAlone) {
    fs::path dir = dvtest::freshTestDir("atomic-replace-fail");
    // A missing parent folder makes the call fail without creating that folder.
    EXPECT_FALSE(dv::replaceFileAtomically(dir / "missing" / "data.txt", "x"));
    EXPECT_FALSE(fs::exists(dir / "missing"));

    // Renaming a file over a folder fails; the temporary file goes away again.
    fs::path target = dir / "folder";
    fs::create_directories(target / "inside");
    // The target is a non-empty folder. The rename fails, the folder's contents survive, and the
    // temporary file is deleted.
    EXPECT_FALSE(dv::replaceFileAtomically(target, "x"));
    EXPECT_TRUE(fs::is_directory(target / "inside"));
    EXPECT_FALSE(fs::exists(dv::replacementTempPath(target)));
    // An empty path reports failure by returning false rather than throwing.
    EXPECT_FALSE(dv::replaceFileAtomically("", "x"));
}

TEST(ReadFileText, OnlyRegularFilesUpToTheLimit) {
    fs::path dir = dvtest::freshTestDir("read-file-text");
    // With a limit of 100 bytes, exactly 100 is accepted and 101 is tooLarge with empty text.
    dvtest::writeFile(dir / "exact", std::string(100, 'a'));
    dvtest::writeFile(dir / "over", std::string(101, 'a'));
    dvtest::writeFile(dir / "empty", "");
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    fs::create_symlink(dir / "exact", dir / "link");
    // The link is followed before the type check, so a link to a device counts as notRegularFile
    // like the device itself.
    fs::create_symlink("/dev/zero", dir / "zero");
    // A link to a file that does not exist is systemError, not missing.
    fs::create_symlink(dir / "gone", dir / "dangling");
    struct Case {
        fs::path path;
        dv::ReadFailure failure;
        size_t bytes;
    };
    // A pipe must neither stall the open nor be read; a device must not be
    // read endlessly; a link to nothing is not "no file".
    const Case cases[] = {
        {dir / "exact", dv::ReadFailure::none, 100},
        {dir / "link", dv::ReadFailure::none, 100},
        {dir / "empty", dv::ReadFailure::none, 0},
        {dir / "over", dv::ReadFailure::tooLarge, 0},
        {dir / "none", dv::ReadFailure::missing, 0},
        {dir / "no-folder" / "none", dv::ReadFailure::missing, 0},
        {dir / "exact" / "below-a-file", dv::ReadFailure::missing, 0},
        {dir, dv::ReadFailure::notRegularFile, 0},
        {dir / "pipe", dv::ReadFailure::notRegularFile, 0},
        {"/dev/zero", dv::ReadFailure::notRegularFile, 0},
        {dir / "zero", dv::ReadFailure::notRegularFile, 0},
        {dir / "dangling", dv::ReadFailure::systemError, 0},
    };
    for (const Case& c : cases) {
        dv::FileText read = dv::readFileText(c.path, 100);
        EXPECT_EQ(read.failure, c.failure) << c.path << ": " << read.reason;
        EXPECT_EQ(read.text.size(), c.bytes) << c.path;
        EXPECT_EQ(read.reason.empty(), c.failure == dv::ReadFailure::none) << c.path;
    }
    EXPECT_EQ(dv::readFileText(dir / "over", 100).reason, "larger than 100 bytes");
    // A limit of 0 rejects 100 bytes but accepts an empty file, so the limit is an inclusive upper
    // bound.
    EXPECT_EQ(dv::readFileText(dir / "exact", 0).failure, dv::ReadFailure::tooLarge);
    EXPECT_EQ(dv::readFileText(dir / "empty", 0).failure, dv::ReadFailure::none);
}

// A regular file that may not be opened is told apart from one that cannot
// be reached at all.
TEST(ReadFileText, ARegularFileThatMayNotBeOpened) {
    fs::path dir = dvtest::freshTestDir("read-file-locked");
    dvtest::writeFile(dir / "locked", "a");
    // Mode 0 makes the file unreadable. On the folder below, the same mode blocks reaching the
    // file inside.
    ASSERT_EQ(chmod((dir / "locked").c_str(), 0), 0);
    fs::create_directories(dir / "shut");
    dvtest::writeFile(dir / "shut" / "inside", "a");
    ASSERT_EQ(chmod((dir / "shut").c_str(), 0), 0);
    EXPECT_TRUE(dvtest::holdsWithoutFileOverride([&] {
        dv::FileText locked = dv::readFileText(dir / "locked", 100);
        dv::FileText inside = dv::readFileText(dir / "shut" / "inside", 100);
        // The unreadable file is unopenable, with strerror(EACCES) as its reason. The file inside
        // the shut folder cannot be reached and is systemError.
        return locked.failure == dv::ReadFailure::unopenable && locked.reason == std::strerror(EACCES) &&
               inside.failure == dv::ReadFailure::systemError;
    }));
    // Restores access to the folder so the files inside can be reached again.
    chmod((dir / "shut").c_str(), 0755);
}

TEST(AtomicReplace, StaleTemporaryFilesOfEndedProcessesAreRemoved) {
    fs::path dir = dvtest::freshTestDir("stale-temp");
    fs::path target = dir / "career.txt";
    // Beyond any process id the system hands out, so never a running process.
    const std::string ended = "999999999";
    const std::string own = std::to_string(dv::processId());
    dvtest::writeFile(target, "kept");
    // One temporary file is written for the ended process and one for this process. Neither
    // appears in the expected list, so both are removed.
    for (const std::string& name : {"career.txt." + ended + ".tmp", "career.txt." + own + ".tmp"})
        dvtest::writeFile(dir / name, "half a save");
    // Process 1 always runs; the others are not temporary files of this target
    // or not regular files.
    const std::vector<std::string> kept = {"career.txt.1.tmp", "career.txt.12x.tmp", "career.txt..tmp",
                                           "settings.txt." + ended + ".tmp", "career.txt." + ended + ".tmp.old",
                                           "career.txt.99999999.tmp", "career.txt.8888888.tmp"};
    for (const std::string& name : kept) dvtest::writeFile(dir / name, "x");
    // Two of the names are turned into a folder and a symlink, showing that only regular files are
    // deleted.
    fs::remove(dir / "career.txt.99999999.tmp");
    fs::create_directory(dir / "career.txt.99999999.tmp");
    fs::remove(dir / "career.txt.8888888.tmp");
    fs::create_symlink(target, dir / "career.txt.8888888.tmp");

    dv::removeStaleReplacementFiles(target);
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected = kept;
    expected.push_back("career.txt");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
    // The target itself is never touched by the cleanup.
    EXPECT_EQ(dvtest::readFile(target), "kept");
    // An empty target and a missing folder must simply return. The test fails if either throws.
    dv::removeStaleReplacementFiles("");
    dv::removeStaleReplacementFiles(dir / "missing-folder" / "career.txt");
}
