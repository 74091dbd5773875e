#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/capture_error.h"
#include "platform/png_file.h"
#include "support/process.h"

namespace fs = std::filesystem;

namespace {

std::string errorOf(void (*call)(const fs::path&), const fs::path& path) {
    try {
        call(path);
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

}

TEST(CaptureError, ResultCodes) {
    struct Case {
        int status;
        uint32_t code;
    };
    // Errnos map into 0x8007xxxx; library statuses carry an errno as -e; any
    // other failure is the generic code.
    const Case cases[] = {
        {-ENOENT, 0x80070002u}, {-ENOSPC, 0x8007001cu}, {-EACCES, 0x8007000du},
        {-0x20464F45, 0x80004005u}, {INT_MIN, 0x80004005u}, {0, 0u}, {5, 0u},
    };
    for (const Case& c : cases) EXPECT_EQ(uint32_t(dv::resultFromStatus(c.status)), c.code) << c.status;
    EXPECT_EQ(uint32_t(dv::resultFromErrno(EFBIG)), 0x8007001bu);
    EXPECT_EQ(uint32_t(dv::resultFromErrno(0)), 0x80004005u);
}

TEST(CaptureError, TextAndThrowing) {
    EXPECT_EQ(dv::captureErrorText("Criar arquivo MP4", dv::resultFromErrno(ENOENT)),
              "Criar arquivo MP4 (0x80070002)");
    // Success, and success with information, never throw.
    EXPECT_NO_THROW(dv::checkHr(0, "x"));
    EXPECT_NO_THROW(dv::checkHr(1, "x"));
    try {
        dv::checkHr(dv::genericFailureCode, "Gravar PNG");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Gravar PNG (0x80004005)");
    }
}

TEST(PngFile, FailuresNameTheStepAndTheErrno) {
    fs::path dir = dvtest::freshTestDir("png_file_errors");
    // Noise, so the compressed file is far larger than the limit below.
    static std::vector<uint8_t> rgb(size_t(256) * 256 * 3);
    uint32_t x = 1;
    for (uint8_t& b : rgb) b = uint8_t((x = x * 1664525u + 1013904223u) >> 24);
    auto write = [](const fs::path& p) { dv::writeRgbPngFile(p, 256, 256, rgb.data()); };
    EXPECT_EQ(errorOf(write, dir / "missing" / "a.png"), "Abrir arquivo PNG (0x80070002)");

    // A file-size limit makes the writes fail part way, with EFBIG.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &small);
    std::string error = errorOf(write, dir / "big.png");
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(error, "Gravar PNG (0x8007001b)");
}
