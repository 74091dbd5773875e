/*
 * Runs the separate probe program through dvtest::runProbe and checks its printed lines and exit
 * code. Mission runs print their results and the career's money. The career-file command reads a
 * file by the career text rules, prints the career it got, then prints a read line with the parse
 * result. Other commands print the mission, shell and road tables and the routes between points,
 * and bad arguments end the probe with exit code 2.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gameplay/collectables.h"
#include "support/process.h"

namespace {

// True when the line appears anywhere in out, so expected lines can be checked in any order and
// among other lines.
bool has(const std::string& out, const std::string& line) { return out.find(line) != std::string::npos; }

TEST(CareerProbe, MissionRunsPayTheirRewards) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> lines;
    };
    // Money 1200 after mission 0 is the new career's 500 plus the mission's 700 reward. A replay
    // pays 175, which gives 675. Mission 15 is still locked, so the probe prints only its unlocked
    // line, as the exact check after the loop confirms.
    const Case cases[] = {
        {{"mission", "0"}, {"unlocked 1\nresult 1 0 0\nresult 2 1 0\n", "result 2 4 0\nresult 3 700 0\nmoney 1200\n"}},
        {{"mission", "0", "--replay"}, {"result 10 175 0\nmoney 675\n"}},
        {{"mission", "15"}, {"unlocked 0\n"}},
    };
    for (const Case& c : cases) {
        dvtest::ProcessResult r = dvtest::runProbe(c.args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        for (const std::string& line : c.lines) EXPECT_TRUE(has(r.out, line)) << r.out;
    }
    EXPECT_EQ(dvtest::runProbe({"mission", "15"}).out, "unlocked 0\n");
    // Each of these exits with code 2: no mission index, index 20 or -1 outside the table, an
    // unknown flag, a route one number short, a route on an unknown map, and career-file without a
    // path.
    for (std::vector<std::string> bad : {std::vector<std::string>{"mission"}, {"mission", "20"}, {"mission", "-1"},
                                         {"mission", "0", "--again"}, {"route", "city", "0", "0", "1"},
                                         {"route", "town", "0", "0", "1", "1"}, {"career-file"}})
        EXPECT_EQ(dvtest::runProbe(bad).exitCode, 2) << bad[0];
}

TEST(CareerProbe, CareerFileFollowsTheReadingRules) {
    // Each case gets its own file in a fresh directory, named by the case's index.
    const std::filesystem::path dir = dvtest::freshTestDir("career_probe");
    const std::string zeros(dv::shellTable().size(), '0');
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    // read 1 or read 0 follows the money line, so money=abc gives read 0 even though the other
    // lines still read. Short flag strings come out padded with 0 to their table sizes. A potion
    // count of 120 comes out as 99, and the list stops at the x. The largest 32-bit money reads,
    // and the wrong-case and spaced keys after it change nothing.
    const Case cases[] = {
        // A file of the current build, with 40 shell characters.
        {"money=900\nmissions=11\nshells=1" + std::string(39, '0') + "\nsights=001\ngold=1\nsupplies=9\n",
         {"money=900\nmissions=11000000000000000000\nshells=1" + zeros.substr(1) + "\nsights=001000000000\n",
          "gold=100000\nsupplies=9\nammo=0 60 0 0 \n", "read 1\n"}},
        {"money=-50", {"money=0\n", "read 1\n"}},
        {"money=abc\nsupplies=-1\nammo=1 800 -3 2", {"money=500\n", "supplies=0\nammo=1 720 0 2 \n", "read 0\n"}},
        {"supplies=4294967296\npotions=120 x 3", {"supplies=0\n", "potions=99 0 0 0 0 0 \n", "read 0\n"}},
        {"money=2147483647\nMoney=5\nmoney =6", {"money=2147483647\n", "read 1\n"}},
    };
    int i = 0;
    for (const Case& c : cases) {
        const std::filesystem::path file = dir / ("career" + std::to_string(i++) + ".txt");
        dvtest::writeFile(file, c.text);
        dvtest::ProcessResult r = dvtest::runProbe({"career-file", file.string()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        // The printed career always opens with its money line.
        EXPECT_EQ(r.out.rfind("money=", 0), 0u) << r.out;
        for (const std::string& line : c.lines) EXPECT_TRUE(has(r.out, line)) << c.text << "\n" << r.out;
    }
    // No file reads as a new career.
    dvtest::ProcessResult r = dvtest::runProbe({"career-file", (dir / "missing.txt").string()});
    EXPECT_TRUE(has(r.out, "money=500\n") && has(r.out, "shells=" + zeros + "\n") && has(r.out, "read 0\n")) << r.out;
}

TEST(CareerProbe, TablesAndRoutes) {
    dvtest::ProcessResult r = dvtest::runProbe({"missions"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.rfind("mission 0 kind race limit 125 reward 700 stars 0 cargo 0 story -1 checkpoints 5 "
                          "unlocked 1\n", 0),
              0u);
    EXPECT_TRUE(has(r.out, "mission 19 kind getaway limit 240 reward 5000 stars 3 cargo 0 story 5 checkpoints 0 "
                           "unlocked 0\n"));
    r = dvtest::runProbe({"shells"});
    EXPECT_EQ(r.out.rfind("count " + std::to_string(dv::shellTable().size()) + "\nshell 0 ", 0), 0u);
    r = dvtest::runProbe({"roads"});
    EXPECT_TRUE(has(r.out, "city.nodes 3863\n") && has(r.out, "island.nodes 19\nisland.edges 17\n"));
    // From (0, -144) the route runs to (0, -432) and then to (288, -432), 288 m each leg, so its
    // length is 576.
    r = dvtest::runProbe({"route", "city", "0", "-144", "288", "-432"});
    EXPECT_EQ(r.out, "ok\npoints 3\nlength 576.000\npoint 0.000 -144.000\npoint 0.000 -432.000\n"
                     "point 288.000 -432.000\n");
    // On the island no path is found, so the probe prints fail with no points and length 0.
    r = dvtest::runProbe({"route", "island", "0", "1702", "-350", "1719"});
    EXPECT_EQ(r.out, "fail\npoints 0\nlength 0.000\n");
}

}
