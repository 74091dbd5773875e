// Long runs of the scenes with props, through the probe and the real program.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>

#include "support/process.h"

namespace {

// The value after "name " on its own line, or -1 when the line is missing.
double valueOf(const std::string& out, const std::string& name) {
    size_t at = out.find("\n" + name + " ");
    if (at == std::string::npos) return -1;
    return std::atof(out.c_str() + at + name.size() + 2);
}

std::string lineOf(const std::string& out, const std::string& start) {
    size_t at = out.find(start);
    return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
}

TEST(PropsProbe, LongRunsStayFiniteAndRepeatThemselves) {
    auto weight = std::async(std::launch::async, [] { return dvtest::runProbe({"sim", "weight", "1440"}); });
    auto again = std::async(std::launch::async, [] { return dvtest::runProbe({"sim", "weight", "1440"}); });
    dvtest::ProcessResult city = dvtest::runProbe({"sim", "city", "1200"});
    dvtest::ProcessResult a = weight.get(), b = again.get();
    ASSERT_EQ(a.exitCode, 0) << a.err;
    ASSERT_EQ(city.exitCode, 0) << city.err;

    EXPECT_EQ(valueOf(a.out, "nonFinitePoseTicks"), 0) << a.out;
    EXPECT_EQ(lineOf(a.out, "hash "), lineOf(b.out, "hash "));
    EXPECT_FALSE(lineOf(a.out, "hash ").empty());
    // Its eleven props and the ten floating ones; nothing streams in this scene.
    double active = valueOf(a.out, "props.active");
    EXPECT_GE(active, 15) << a.out;
    EXPECT_LE(active, 21) << a.out;
    // Cones launched (counter 23), at least a drum moved (counter 60, kg).
    EXPECT_GE(valueOf(a.out, "counter 23"), 3) << a.out;
    EXPECT_GE(valueOf(a.out, "counter 60"), 62) << a.out;

    EXPECT_EQ(valueOf(city.out, "nonFinitePoseTicks"), 0) << city.out;
    // Street props streamed in around the player besides the ten floating ones.
    EXPECT_GT(valueOf(city.out, "props.active"), 20) << city.out;
}

TEST(PropsProbe, TheFrameDrawsEveryPropWithinRangeAsItsBoxes) {
    // The weight scene's eleven props: three cones of four boxes, two crates of
    // three, two drums of four, a bin and a tyre of two, a skip of four and a
    // barrier of six. The floating ones lie beyond the drawing range.
    dvtest::ProcessResult r = dvtest::runProbe({"instances", "weight"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(valueOf(r.out, "group props"), 40) << r.out;
}

TEST(PropsProgram, TheBenchmarkReportCountsTheWeightScenesProps) {
    // Forty frames reach the first cones; the program opens a GL context, whose
    // driver leaks are not ours.
    dvtest::ProcessResult r =
        dvtest::runEngine({"--benchmark", "40", "--hidden", "--mute", "--width", "640", "--height", "360", "--preset",
                           "low", "--scene", "weight"},
                          {"ASAN_OPTIONS=detect_leaks=0"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string line = lineOf(r.out, "Rigid props: ");
    ASSERT_FALSE(line.empty()) << r.out;
    int active = -1, launched = -1, broken = -1;
    float heaviest = -1;
    ASSERT_EQ(std::sscanf(line.c_str(), "Rigid props: %d; launched: %d; broken: %d; heaviest moved: %f kg", &active,
                          &launched, &broken, &heaviest),
              4)
        << line;
    // The scene's eleven props and the ten floating ones.
    EXPECT_EQ(active, 21) << line;
    EXPECT_GE(launched, 1) << line;
    EXPECT_EQ(broken, 0) << line;
    EXPECT_FLOAT_EQ(heaviest, 3.2f) << line;
}

}
