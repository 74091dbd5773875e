// dvprobe events: the police and the player's fate as a scene runs, from
// outside the program.
#include <gtest/gtest.h>

#include <string>

#include "support/process.h"

namespace {

bool has(const std::string& out, const std::string& text) { return out.find(text) != std::string::npos; }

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
    EXPECT_EQ(r.out.rfind("scene 17 surrender\n0.000 stars ", 0), 0u) << r.out;
    // The officer of the scene already holds the player.
    EXPECT_TRUE(has(r.out, "\n0.000 pursuit 0 pursue\n")) << r.out;
    EXPECT_TRUE(has(r.out, "\nticks 1\n")) << r.out;
    EXPECT_TRUE(has(r.out, "\nhash ")) << r.out;
}

}
