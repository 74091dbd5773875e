// dvprobe events: the police and the player's fate as a scene runs, from
// outside the program.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "support/process.h"

namespace {

bool has(const std::string& out, const std::string& text) { return out.find(text) != std::string::npos; }

// The clock of the first event line "CLOCK TEXT" at or after from, -1 when none.
double firstAt(const std::string& out, const std::string& text, double from = 0) {
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        double clock = 0;
        int used = 0;
        // The %n conversion stores how many characters the clock and the whitespace after it took,
        // and it is not counted in the return value. Lines that do not start with a number, such
        // as "ticks 1" or "hash ...", are skipped. So are events earlier than from.
        if (std::sscanf(line.c_str(), "%lf %n", &clock, &used) != 1 || clock < from) continue;
        // The rest of the line must match exactly. For "1.400 surrendered", clock is 1.4, used is
        // 6, and the remainder is "surrendered".
        if (line.substr(size_t(used)) == text) return clock;
    }
    return -1;
}

// Three decimals, the same form as the clocks in the event lines, so a press time can be built
// from a clock read out of an earlier run.
std::string clockText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

// Each argument list is malformed in one way: an unknown scene, a press naming an unknown control,
// a press with no @time, a negative tick count, and no tick count. Each one must exit with code 2
// and print the usage text on stderr.
TEST(EventsProbe, RefusesUnknownScenesAndControls) {
    for (const auto& args : {std::vector<std::string>{"events", "nowhere", "10"},
                             std::vector<std::string>{"events", "pursuit", "10", "--press", "fly@1"},
                             std::vector<std::string>{"events", "pursuit", "10", "--press", "jump"},
                             std::vector<std::string>{"events", "pursuit", "-3"},
                             std::vector<std::string>{"events", "pursuit"}}) {
        const dvtest::ProcessResult r = dvtest::runProbe(args);
        EXPECT_EQ(r.exitCode, 2) << args[1];
        EXPECT_TRUE(has(r.err, "usage: dvprobe events")) << r.err;
    }
}

TEST(EventsProbe, ListsTheStateAfterTheResetThenTheCounters) {
    const dvtest::ProcessResult r = dvtest::runProbe({"events", "surrender", "1"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // rfind with position 0 only matches at the start, so this checks that the output opens with
    // the scene line followed at once by the state at clock 0.000.
    EXPECT_EQ(r.out.rfind("scene 17 surrender\n0.000 stars ", 0), 0u) << r.out;
    // The officer of the scene already holds the player.
    EXPECT_TRUE(has(r.out, "\n0.000 pursuit 0 pursue\n")) << r.out;
    EXPECT_TRUE(has(r.out, "\nticks 1\n")) << r.out;
    EXPECT_TRUE(has(r.out, "\nhash ")) << r.out;
}

TEST(EventsProbe, ManhuntSetsUpARoadblock) {
    const dvtest::ProcessResult r = dvtest::runProbe({"events", "manhunt", "1200"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // A clock of exactly 0.0 means the star level is already part of the state listed right after
    // the reset.
    EXPECT_EQ(firstAt(r.out, "stars 3"), 0.0) << r.out;
    EXPECT_GT(firstAt(r.out, "radio CENTRAL: BLOQUEIO MONTADO A FRENTE"), 0.0) << r.out;
    EXPECT_GT(firstAt(r.out, "unit 2 roadblock"), 0.0) << r.out;
    EXPECT_TRUE(has(r.out, "\ncounter 19 1\n")) << r.out;
}

TEST(EventsProbe, ThePursuitCarChasesWithinASecond) {
    const dvtest::ProcessResult r = dvtest::runProbe({"events", "pursuit", "240"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(firstAt(r.out, "stars 2"), 0.0) << r.out;
    const double chase = firstAt(r.out, "unit 0 chase");
    EXPECT_GE(chase, 0.0) << r.out;
    EXPECT_LT(chase, 1.0) << r.out;
}

TEST(EventsProbe, SurrenderArrestAndBreakingFree) {
    dvtest::ProcessResult r = dvtest::runProbe({"events", "surrender", "1800"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NEAR(firstAt(r.out, "surrendered"), 1.4, 0.1) << r.out;
    const double cuffed = firstAt(r.out, "pursuit 0 arrest");
    ASSERT_GT(cuffed, 0.0) << r.out;
    // The arrest must follow the handcuffing by 2.45 s, with 5 ms of tolerance.
    EXPECT_NEAR(firstAt(r.out, "down arrested"), cuffed + 2.45, 0.005) << r.out;

    // enter/exit, jump, enter/exit, 0.3 s apart from the handcuffing on.
    r = dvtest::runProbe({"events", "surrender", "1800", "--press", "enterExit@" + clockText(cuffed + 0.3), "--press",
                          "jump@" + clockText(cuffed + 0.6), "--press", "enterExit@" + clockText(cuffed + 0.9)});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The presses all come after the handcuffing, so the run up to that point must be identical
    // and reach it at the same clock.
    EXPECT_EQ(firstAt(r.out, "pursuit 0 arrest"), cuffed) << r.out;
    // The search starts at the handcuffing, so the pursue state listed at 0.000 after the reset is
    // not the one found.
    const double free = firstAt(r.out, "pursuit 0 pursue", cuffed);
    // Breaking free happens at the third press, 0.9 s after the handcuffing, within about two
    // ticks.
    EXPECT_NEAR(free, cuffed + 0.9, 0.02) << r.out;
    const double arrested = firstAt(r.out, "down arrested");
    // After breaking free there is either no arrest at all, or one more than 2.4 s past the first
    // arrest deadline.
    EXPECT_TRUE(arrested < 0 || arrested > cuffed + 2.45 + 2.4) << r.out;
}

}
