/*
 * Runs the probe as a separate process through runProbe and checks its text output. A reset prints
 * the scene, the car's pose and state, and a "hash" line that matches across processes and scene
 * aliases. The sim command prints the tick count first. Bad scenes, counts or argument lists exit
 * with code 2 and print usage on stderr.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/process.h"

namespace {

// Returns the "hash ..." line without its newlines, or an empty string when no line starts with
// "hash ". A hash on the very first line has no newline before it and is not found.
std::string hashLine(const std::string& out) {
    size_t at = out.find("\nhash ");
    return at == std::string::npos ? std::string() : out.substr(at + 1, out.find('\n', at + 1) - at - 1);
}

TEST(ResetProbe, PrintsTheSceneStartAndAStableHash) {
    dvtest::ProcessResult a = dvtest::runProbe({"reset", "coast"});
    ASSERT_EQ(a.exitCode, 0) << a.err;
    for (const char* line : {"scene 7 coast\n", "car.position 4.600 0.000 561.000\n", "car.heading 3.142\n",
                             "car.speed 24.000\n", "car.gear 3\n", "player.inVehicle 1\n", "player.swimming 0\n"})
        EXPECT_NE(a.out.find(line), std::string::npos) << line;
    // Five characters for the "hash " prefix plus sixteen for the value; an empty result from
    // hashLine fails here.
    ASSERT_EQ(hashLine(a.out).size(), 5u + 16u);

    // An alias names the same scene; a second process gives the same state.
    dvtest::ProcessResult b = dvtest::runProbe({"reset", "mar"});
    ASSERT_EQ(b.exitCode, 0) << b.err;
    EXPECT_EQ(hashLine(b.out), hashLine(a.out));

    dvtest::ProcessResult drown = dvtest::runProbe({"reset", "drown"});
    ASSERT_EQ(drown.exitCode, 0) << drown.err;
    EXPECT_NE(drown.out.find("player.swimming 1\nplayer.health 150.000\nplayer.breath 0.300\n"), std::string::npos);
    EXPECT_NE(hashLine(drown.out), hashLine(a.out));
}

TEST(ResetProbe, SimRunsTicksAndRejectsBadArguments) {
    dvtest::ProcessResult r = dvtest::runProbe({"sim", "corner", "120"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // rfind from position 0 can only match at the start, so this checks that the output begins
    // with these two lines.
    EXPECT_EQ(r.out.rfind("scene 21 corner\nticks 120\n", 0), 0u) << r.out;
    EXPECT_EQ(hashLine(r.out).size(), 5u + 16u);
    for (std::vector<std::string> args : {std::vector<std::string>{"sim", "nowhere", "10"}, {"sim", "city", "-1"},
                                          {"sim", "city", "10x"}, {"reset"}, {"reset", "atlantis"}}) {
        dvtest::ProcessResult bad = dvtest::runProbe(args);
        EXPECT_EQ(bad.exitCode, 2) << args[0];
        EXPECT_NE(bad.err.find("usage: dvprobe"), std::string::npos);
    }
}

}
