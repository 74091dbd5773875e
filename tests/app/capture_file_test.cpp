#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/ppm_capture.h"
#include "support/process.h"

TEST(PpmCapture, HeaderAndSize) {
    // "P6\n1280 720\n255\n" is 16 bytes.
    EXPECT_EQ(dv::ppmHeader(1280, 720).size(), 16u);
    std::filesystem::path dir = dvtest::freshTestDir("ppm_capture");
    std::vector<uint8_t> pixels(1280u * 720u * 3u, 7);
    dv::writePpmFile(dir / "a.ppm", 1280, 720, pixels.data());
    EXPECT_EQ(std::filesystem::file_size(dir / "a.ppm"), 2764816u);
    EXPECT_EQ(dv::recordFrameName(0), "frame-00000.ppm");
    EXPECT_EQ(dv::recordFrameName(123), "frame-00123.ppm");
}

TEST(PpmCapture, TopRowFirst) {
    // Rows as read from the framebuffer: the bottom row (red) first.
    const uint8_t rows[] = {255, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 254};
    std::filesystem::path file = dvtest::freshTestDir("ppm_rows") / "rows.ppm";
    dv::writePpmFile(file, 2, 2, rows);
    std::string text = dvtest::readFile(file);
    ASSERT_EQ(text.size(), dv::ppmHeader(2, 2).size() + 12);
    std::string body = text.substr(dv::ppmHeader(2, 2).size());
    EXPECT_EQ(uint8_t(body[2]), 255);  // Top-left pixel: blue
    EXPECT_EQ(uint8_t(body[5]), 254);
    EXPECT_EQ(uint8_t(body[6]), 255);  // Bottom-left: red
}

TEST(PpmCapture, FailuresAreReported) {
    std::vector<uint8_t> pixels(64u * 64u * 3u, 1);
    std::filesystem::path dir = dvtest::freshTestDir("ppm_fail");
    // A missing folder, and a full disk that only shows when the buffer is flushed.
    for (const std::filesystem::path& path : {dir / "missing" / "a.ppm", std::filesystem::path("/dev/full")}) {
        try {
            dv::writePpmFile(path, 64, 64, pixels.data());
            ADD_FAILURE() << path;
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), "could not write capture");
        }
    }
}
