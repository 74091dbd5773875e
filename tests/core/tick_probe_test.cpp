/*
 * Runs the probe program as a separate process and checks its text output. The trace mode must
 * list one tick's calls, starting with the shop menu, with the world step before the pedestrian
 * wait and that before the on-foot step. The sim mode must report the tick count, the player's
 * state and the timing, and must exit with 2 when the count is negative or missing.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/process.h"

namespace dv {
namespace {

TEST(TickProbe, TracePrintsTheCallsOfOneTick) {
    dvtest::ProcessResult r = dvtest::runProbe({"trace"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // rfind at position 0 matches only a prefix, so the trace must begin with this line.
    EXPECT_EQ(r.out.rfind("tickShopMenu\n", 0), 0u);
    const size_t world = r.out.find("stepWorld\n");
    const size_t wait = r.out.find("waitPedestrianJob\n");
    const size_t foot = r.out.find("stepPlayerOnFoot\n");
    ASSERT_NE(world, std::string::npos);
    EXPECT_LT(world, wait);
    EXPECT_LT(wait, foot);
    EXPECT_NE(r.out.find("updateGpsRoute\n"), std::string::npos);
}

TEST(TickProbe, SimRunsTicksAndReportsTheirTime) {
    dvtest::ProcessResult r = dvtest::runProbe({"sim", "30"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const char* line : {"ticks 30\n", "player.position 2 0 -11\n", "player.inVehicle 0\n", "car.speed 0\n",
                             "nonFinitePoseTicks 0\n", "msPerTick.mean ", "msPerTick.max "})
        EXPECT_NE(r.out.find(line), std::string::npos) << line;
    EXPECT_EQ(dvtest::runProbe({"sim", "-4"}).exitCode, 2);
    EXPECT_EQ(dvtest::runProbe({"sim"}).exitCode, 2);
}

}
}
