// The island's guard posts and alarm as the sentinel scene runs, read from
// dvprobe events outside the program.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "support/process.h"

namespace {

TEST(SentinelProbe, TheScenesPlayerHasTheNearPermanentPostsMannedAndPost41OnlyInAnAlarm) {
    const dvtest::ProcessResult r = dvtest::runProbe({"events", "sentinel", "1200"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::istringstream lines(r.out);
    std::string line;
    std::string firstScan;
    std::set<int> firstPosts;
    std::set<int> manned;
    bool alarm = false;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string time, key;
        words >> time >> key;
        if (key == "alarm") {
            float seconds = -1;
            words >> seconds;
            alarm = seconds > 0;
            continue;
        }
        if (key != "guard") continue;
        int post = -1, serial = -1;
        words >> post >> serial;
        if (firstScan.empty()) firstScan = time;
        if (time == firstScan) firstPosts.insert(post);
        if (serial != 0) manned.insert(post);
        if (post == 41) { EXPECT_TRUE(alarm || serial == 0) << line; }
    }
    // The permanent posts within 146 m of the player, all in the first scan.
    EXPECT_EQ(firstPosts, (std::set<int>{0, 1, 2, 6, 7, 8, 22})) << r.out;
    manned.erase(41);
    EXPECT_EQ(manned, firstPosts) << r.out;
}

}
