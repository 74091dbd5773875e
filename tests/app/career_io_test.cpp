#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "app/career_io.h"
#include "gameplay/career.h"
#include "support/process.h"

namespace fs = std::filesystem;

namespace {

// A player's career of 12345 dollars with every mission done, as saved.
std::string playerCareer() {
    dv::Career c;
    dv::resetCareer(c);
    c.money = 12345;
    c.missionsDone.assign(c.missionsDone.size(), 1);
    return dv::serializeCareer(c);
}

// A run's career as the shell keeps it: career mode on, the file read.
struct Session {
    dv::Career career;
    dv::CareerFile file;
    dv::CareerLoad load = dv::CareerLoad::none;
};

void start(Session& s, const fs::path& path) {
    s.career.enabled = 1;
    s.file.path = path;
    s.load = dv::loadCareerFile(s.career, s.file);
}

}

TEST(CareerFile, SavedAndLoadedBesideSettings) {
    fs::path dir = dvtest::freshTestDir("career_io");
    fs::path path = dv::careerPath(dir / "sub" / "settings.txt");
    EXPECT_EQ(path, dir / "sub" / "career.txt");
    EXPECT_EQ(dv::careerCopyPath(path), dir / "sub" / "career.txt.bak");
    EXPECT_TRUE(dv::careerPath({}).empty());

    dv::Career career;
    dv::CareerFile file{.path = path};
    EXPECT_EQ(dv::loadCareerFile(career, file), dv::CareerLoad::none);
    career.money = 1234;
    // Career mode off: nothing is written and the career stays changed.
    EXPECT_EQ(dv::saveCareerFile(career, file).outcome, dv::CareerSave::off);
    EXPECT_EQ(career.dirty, 1);
    career.enabled = 1;
    ASSERT_EQ(dv::saveCareerFile(career, file).outcome, dv::CareerSave::saved);
    EXPECT_EQ(career.dirty, 0);

    Session next;
    start(next, path);
    EXPECT_EQ(next.load, dv::CareerLoad::read);
    EXPECT_EQ(next.career.money, 1234);
    // A file read whole needs no copy.
    ASSERT_EQ(dv::saveCareerFile(next.career, next.file).outcome, dv::CareerSave::saved);
    EXPECT_FALSE(fs::exists(dv::careerCopyPath(path)));
}

// Whatever stands at career.txt that the game cannot read whole is neither
// "no career" nor saved over, until the player starts a new career; that
// moves it aside to the copy's name first.
TEST(CareerFile, AFileThatCannotBeReadIsKeptAsItIs) {
    fs::path base = dvtest::freshTestDir("career_io_unreadable");
    const std::string big = playerCareer() + std::string(70 * 1024, '\n');
    struct Case {
        const char* name;
        void (*make)(const fs::path& path, const std::string& big);
    };
    const Case cases[] = {
        {"over the cap", [](const fs::path& p, const std::string& b) { dvtest::writeFile(p, b); }},
        {"10 MB", [](const fs::path& p, const std::string&) { dvtest::writeFile(p, std::string(10 << 20, 'm')); }},
        {"pipe", [](const fs::path& p, const std::string&) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
        {"link to a device", [](const fs::path& p, const std::string&) { fs::create_symlink("/dev/zero", p); }},
        {"link to nothing", [](const fs::path& p, const std::string&) { fs::create_symlink(p.string() + ".gone", p); }},
        {"folder", [](const fs::path& p, const std::string&) { fs::create_directories(p / "inside"); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        fs::path dir = base / std::to_string(n++);
        fs::create_directories(dir);
        fs::path path = dir / "career.txt";
        c.make(path, big);
        const fs::file_type type = fs::symlink_status(path).type();

        Session s;
        start(s, path);
        EXPECT_EQ(s.load, dv::CareerLoad::unreadable) << c.name;
        EXPECT_FALSE(s.file.problem.empty()) << c.name;
        dv::resetCareer(s.career);
        // Autosaves and the final save hold back; the first is said, once.
        dv::CareerSaveResult held = dv::saveCareerFile(s.career, s.file);
        EXPECT_EQ(held.outcome, dv::CareerSave::keptAsIs) << c.name;
        EXPECT_TRUE(dv::firstMissedSave(s.file, held)) << c.name;
        EXPECT_FALSE(dv::firstMissedSave(s.file, dv::saveCareerFile(s.career, s.file))) << c.name;
        EXPECT_EQ(s.career.dirty, 1) << c.name;
        EXPECT_EQ(fs::symlink_status(path).type(), type) << c.name;
        if (std::string(c.name) == "over the cap") EXPECT_EQ(dvtest::readFile(path), big);

        // The player starts a new career: the old entry is kept under the
        // copy's name and the new career takes the file's.
        s.file.newCareerChosen = true;
        dv::CareerSaveResult saved = dv::saveCareerFile(s.career, s.file);
        ASSERT_EQ(saved.outcome, dv::CareerSave::saved) << c.name << ": " << saved.reason;
        EXPECT_FALSE(dv::firstMissedSave(s.file, saved));
        EXPECT_EQ(fs::symlink_status(dv::careerCopyPath(path)).type(), type) << c.name;
        if (std::string(c.name) == "over the cap") EXPECT_EQ(dvtest::readFile(dv::careerCopyPath(path)), big);
        EXPECT_EQ(dvtest::readFile(path).rfind("money=500\n", 0), 0u) << c.name;
    }
}

// Root reads every file, so a file without read permission is given to the
// loader as the failure reading it reports.
TEST(CareerFile, AFileWithoutReadPermissionIsKeptAsItIs) {
    fs::path dir = dvtest::freshTestDir("career_io_permission");
    fs::path path = dir / "career.txt";
    dvtest::writeFile(path, playerCareer());
    dv::Career career;
    career.enabled = 1;
    dv::CareerFile file{.path = path};
    dv::FileText denied;
    denied.failure = dv::ReadFailure::systemError;
    denied.reason = "Permission denied";
    EXPECT_EQ(dv::takeCareerFile(career, file, denied), dv::CareerLoad::unreadable);
    EXPECT_EQ(file.problem, "Permission denied");
    dv::CareerSaveResult held = dv::saveCareerFile(career, file);
    EXPECT_EQ(held.outcome, dv::CareerSave::keptAsIs);
    EXPECT_EQ(held.reason, "Permission denied");
    EXPECT_EQ(dvtest::readFile(path), playerCareer());
}

// A career read only in part is saved, but the player's text is first copied
// to career.txt.bak, once per run.
TEST(CareerFile, AFileReadInPartKeepsACopy) {
    fs::path base = dvtest::freshTestDir("career_io_damaged");
    const std::string whole = playerCareer();
    const size_t moneyEnd = whole.find('\n');
    std::string badByte = whole;
    badByte[6] = 'x';
    std::string nul = whole;
    nul[7] = '\0';
    struct Case {
        const char* name;
        std::string text;
        int32_t moneyAfter;
    };
    const Case cases[] = {
        {"bad byte in money", badByte, 500},
        {"lost newline", whole.substr(0, moneyEnd) + whole.substr(moneyEnd + 1), 12345},
        {"NUL", nul, 1},
        {"truncated", whole.substr(0, moneyEnd - 2), 123},
        {"empty", "", 500},
    };
    int n = 0;
    for (const Case& c : cases) {
        fs::path dir = base / std::to_string(n++);
        fs::create_directories(dir);
        fs::path path = dir / "career.txt";
        dvtest::writeFile(path, c.text);
        Session s;
        start(s, path);
        EXPECT_EQ(s.load, dv::CareerLoad::readInPart) << c.name;
        EXPECT_EQ(s.career.money, c.moneyAfter) << c.name;
        s.career.money += 1;
        ASSERT_EQ(dv::saveCareerFile(s.career, s.file).outcome, dv::CareerSave::saved) << c.name;
        EXPECT_EQ(dvtest::readFile(dv::careerCopyPath(path)), c.text) << c.name;
        EXPECT_EQ(dvtest::readFile(path), dv::serializeCareer(s.career)) << c.name;
        // Later saves of the run leave the copy alone.
        dvtest::writeFile(dv::careerCopyPath(path), "seen");
        ASSERT_EQ(dv::saveCareerFile(s.career, s.file).outcome, dv::CareerSave::saved) << c.name;
        EXPECT_EQ(dvtest::readFile(dv::careerCopyPath(path)), "seen") << c.name;
    }
}

TEST(CareerFile, AFailedSaveIsSaidOnceAndKeepsTheCareerChanged) {
    fs::path dir = dvtest::freshTestDir("career_io_fail");
    dvtest::writeFile(dir / "blocker", "a file where a folder should be");
    dv::Career career;
    career.enabled = 1;
    dv::CareerFile file{.path = dir / "blocker" / "career.txt"};
    dv::CareerSaveResult failed = dv::saveCareerFile(career, file);
    EXPECT_EQ(failed.outcome, dv::CareerSave::failed);
    EXPECT_EQ(failed.reason, "Not a directory");
    EXPECT_EQ(career.dirty, 1);
    EXPECT_TRUE(dv::firstMissedSave(file, failed));
    EXPECT_FALSE(dv::firstMissedSave(file, dv::saveCareerFile(career, file)));
    // Once a save succeeds, the next failure is said again.
    file.path = dir / "career.txt";
    EXPECT_FALSE(dv::firstMissedSave(file, dv::saveCareerFile(career, file)));
    file.path = dir / "blocker" / "career.txt";
    EXPECT_TRUE(dv::firstMissedSave(file, dv::saveCareerFile(career, file)));

    // A copy that cannot be kept stops the save: the damaged file stays.
    fs::path damaged = dir / "damaged" / "career.txt";
    fs::create_directories(dv::careerCopyPath(damaged) / "inside");
    dvtest::writeFile(damaged, "money=12x45\n");
    Session s;
    start(s, damaged);
    ASSERT_EQ(s.load, dv::CareerLoad::readInPart);
    dv::CareerSaveResult noCopy = dv::saveCareerFile(s.career, s.file);
    EXPECT_EQ(noCopy.outcome, dv::CareerSave::failed);
    EXPECT_NE(noCopy.reason.find("career.txt.bak"), std::string::npos) << noCopy.reason;
    EXPECT_EQ(dvtest::readFile(damaged), "money=12x45\n");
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
