#include <gtest/gtest.h>

#include <filesystem>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "media/media.h"
#include "support/process.h"

namespace fs = std::filesystem;

TEST(CaptureFiles, FitInsideNeverEnlargesAndKeepsSidesEven) {
    struct Case {
        int w, h, boxW, boxH, fitW, fitH;
    };
    const Case cases[] = {
        {1920, 1080, 1280, 720, 1280, 720}, {1000, 1000, 1280, 720, 720, 720}, {1281, 721, 3840, 2160, 1280, 720},
        {1, 1, 3840, 2160, 2, 2},           {640, 360, 1280, 720, 640, 360},   {7680, 4320, 3840, 2160, 3840, 2160},
        {1281, 721, 1280, 720, 1278, 720},
    };
    for (const Case& c : cases) {
        dv::PictureSize s = dv::fitInside(c.w, c.h, c.boxW, c.boxH);
        EXPECT_EQ(s.width, c.fitW) << c.w << "x" << c.h;
        EXPECT_EQ(s.height, c.fitH) << c.w << "x" << c.h;
    }
}

namespace {

// "Dorvik-<date>_<time>-<ms>-<counter>.png" split into the part before the
// counter and the counter; false when the name has another form.
bool splitName(const std::string& name, std::string& stem, long long& counter) {
    int year, month, day, hour, minute, second, used = 0;
    char ms[8] = {};
    if (std::sscanf(name.c_str(), "Dorvik-%4d-%2d-%2d_%2d-%2d-%2d-%7[0-9]-%lld.png%n", &year, &month, &day, &hour,
                    &minute, &second, ms, &counter, &used) != 8 ||
        size_t(used) != name.size())
        return false;
    // Milliseconds are written without leading zeros.
    if (std::strlen(ms) > 3 || (ms[0] == '0' && ms[1] != '\0')) return false;
    stem = name.substr(0, name.rfind('-'));
    // Four-digit year and two-digit fields put the date's end at a fixed place.
    return name[17] == '_';
}

}

TEST(CaptureFiles, NamesAreUniqueAndTheFolderIsMade) {
    fs::path folder = dvtest::freshTestDir("capture_names") / "a" / "b";
    // Names made within one millisecond differ only in the counter.
    std::vector<std::string> names;
    for (int i = 0; i < 50; ++i) names.push_back(dv::captureFileName(folder, ".png").filename().string());
    EXPECT_TRUE(fs::is_directory(folder));
    int sameMillisecond = 0;
    std::string previousStem;
    long long previousCounter = -1;
    for (const std::string& name : names) {
        std::string stem;
        long long counter = 0;
        ASSERT_TRUE(splitName(name, stem, counter)) << name;
        if (previousCounter >= 0) {
            EXPECT_EQ(counter, previousCounter + 1);
        }
        sameMillisecond += stem == previousStem;
        previousStem = stem;
        previousCounter = counter;
    }
    EXPECT_GT(sameMillisecond, 0);
    EXPECT_EQ(dv::captureFileName(folder, ".mp4").extension(), ".mp4");

    // A folder that cannot be made is the standard library's file-system error.
    fs::path blocker = folder / "file";
    dvtest::writeFile(blocker, "x");
    try {
        dv::captureFileName(blocker / "sub", ".png");
        ADD_FAILURE();
    } catch (const fs::filesystem_error& e) {
        EXPECT_EQ(e.path1(), blocker / "sub");
        EXPECT_EQ(e.code(), std::errc::not_a_directory);
    }
}

TEST(CaptureFiles, FolderUnderTheDocuments) {
    // The tests run with HOME in the build tree and no user-dirs file.
    fs::path home = std::getenv("HOME");
    fs::path expected = dv::captureFolder("Pelimar");
    EXPECT_EQ(expected.filename(), "Capturas");
    EXPECT_EQ(expected.parent_path().filename(), "Pelimar");
    EXPECT_EQ(expected.parent_path().parent_path().parent_path(), home);
}

TEST(VideoColour, Nv12OfPureColours) {
    struct Case {
        uint8_t b, g, r;
        uint8_t y, cb, cr;
    };
    const Case cases[] = {{255, 255, 255, 235, 127, 128}, {0, 0, 0, 16, 128, 128}, {255, 0, 0, 32, 240, 118}};
    for (const Case& c : cases) {
        dv::VideoFrame f;
        f.width = 4;
        f.height = 2;
        for (int i = 0; i < 8; ++i) f.pixels.insert(f.pixels.end(), {c.b, c.g, c.r, 9});
        std::vector<uint8_t> out(12);
        dv::bgraToNv12(f, out.data());
        for (int i = 0; i < 8; ++i) EXPECT_EQ(out[size_t(i)], c.y) << int(c.b) << "," << int(c.g) << "," << int(c.r);
        EXPECT_EQ(out[8], c.cb);
        EXPECT_EQ(out[9], c.cr);
        EXPECT_EQ(out[10], c.cb);
        EXPECT_EQ(out[11], c.cr);
    }
}

TEST(VideoColour, SourceRowsRunBottomUp) {
    // Two rows of blue at the bottom of the source, two of white on top.
    dv::VideoFrame f;
    f.width = 2;
    f.height = 4;
    for (int row = 0; row < 4; ++row)
        for (int x = 0; x < 2; ++x) {
            uint8_t v = row < 2 ? 0 : 255;
            f.pixels.insert(f.pixels.end(), {255, v, v, 255});
        }
    std::vector<uint8_t> out(12);
    dv::bgraToNv12(f, out.data());
    EXPECT_EQ(out[0], 235); // Top of the picture: white
    EXPECT_EQ(out[7], 32);  // Bottom: blue
    EXPECT_EQ(out[8], 127); // Chroma row 0 covers the white rows
    EXPECT_EQ(out[10], 240);
}
