// dvprobe place: the places and the compound from outside the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/process.h"

namespace {

bool has(const std::string& out, const std::string& text) { return out.find(text) != std::string::npos; }

TEST(PlaceProbe, DeskTrespassAndClimb) {
    dvtest::ProcessResult r = dvtest::runProbe({"place", "-284", "-1699", "--press"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(has(r.out, "prompt 1\nstate 1\n")) << r.out;

    // Inside the walls without clearance: back to the city airport at once.
    r = dvtest::runProbe({"place", "100", "1700"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(has(r.out, "state 0\nmessage 8\nislandAccess 0\n")) << r.out;
    EXPECT_TRUE(has(r.out, "player -282.80 0.00 -1699.00 heading 0.000\ninside 0\n")) << r.out;

    // Over the breach with the hook: the climb runs, then the player stands
    // inside the inner yard.
    r = dvtest::runProbe({"place", "32", "1748", "--island", "--hook", "--press"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(has(r.out, "prompt 10\nstate 9\n")) << r.out;
    r = dvtest::runProbe({"place", "32", "1748", "--island", "--hook", "--press", "--ticks", "600"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(has(r.out, "state 0\nmessage 0\nislandAccess 1\ncompoundEntered 1\n")) << r.out;
    EXPECT_TRUE(has(r.out, "player 32.00 0.00 1752.09")) << r.out;
    EXPECT_TRUE(has(r.out, "inside 1\n")) << r.out;
}

TEST(PlaceProbe, GatesAndGuards) {
    // The service gate opens only to a crouching player.
    dvtest::ProcessResult r = dvtest::runProbe({"place", "154", "1797", "--island", "--press"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(has(r.out, "prompt 6\nstate 0\nmessage 6\n")) << r.out;
    r = dvtest::runProbe({"place", "154", "1797", "--island", "--press", "--crouch", "--ticks", "120"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(has(r.out, "message 4\nislandAccess 1\ncompoundEntered 1\ngates 0 15 0 0 0\n")) << r.out;
    // The box truck in uniform at the truck gate.
    r = dvtest::runProbe({"place", "77", "1835", "--island", "--uniform", "--vehicle", "13", "--press"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(has(r.out, "prompt 5\nstate 0\nmessage 4\n")) << r.out;
    EXPECT_TRUE(has(r.out, "gates 15 0 0 0 0\n")) << r.out;
    // A guard from behind by the airstrip.
    r = dvtest::runProbe({"place", "600", "1660", "--island", "--guard", "600", "1658.5", "0", "--press"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(has(r.out, "prompt 9\nstate 0\nmessage 9\n")) << r.out;
    EXPECT_TRUE(has(r.out, "guardDown 1\n")) << r.out;

    for (std::vector<std::string> bad :
         {std::vector<std::string>{"place"}, {"place", "1"}, {"place", "1", "x"}, {"place", "1", "2", "--vehicle", "23"},
          {"place", "1", "2", "--guard", "1", "2"}, {"place", "1", "2", "--ticks", "-1"}, {"place", "1", "2", "--fly"}})
        EXPECT_EQ(dvtest::runProbe(bad).exitCode, 2) << bad.size();
}

}
