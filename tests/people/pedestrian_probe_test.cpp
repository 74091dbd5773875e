// The pedestrians and the climb-in seen from outside, through the probe's
// scene runs.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/process.h"

namespace {

// The number after "name " in the probe's output; -1 when the line is missing.
double probeValue(const std::string& out, const std::string& name) {
    // The leading newline means a name matches only at the start of a line after the first one.
    // The trailing space stops a longer name with the same prefix from matching, and the +2 skips
    // the newline and the space.
    const size_t at = out.find("\n" + name + " ");
    if (at == std::string::npos) return -1;
    std::istringstream in(out.substr(at + name.size() + 2));
    double value = -1;
    in >> value;
    return value;
}

TEST(PedestrianProbe, TheCityFillsWithWalkersWithinReach) {
    dvtest::ProcessResult r = dvtest::runProbe({"sim", "city", "1200"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const char* name : {"pedestrians.first", "pedestrians.live"}) {
        EXPECT_GE(probeValue(r.out, name), 72) << name << "\n" << r.out;
        EXPECT_LE(probeValue(r.out, name), 96) << name;
    }
    EXPECT_GE(probeValue(r.out, "pedestrians.farthest"), 0);
    EXPECT_LE(probeValue(r.out, "pedestrians.farthest"), 158.5);
    EXPECT_EQ(probeValue(r.out, "nonFinitePoseTicks"), 0);
}

TEST(PedestrianProbe, RolloverSceneClimbsInThroughTheUpperDoor) {
    dvtest::ProcessResult r = dvtest::runProbe({"sim", "rollover", "600"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(probeValue(r.out, "player.inVehicle"), 1) << r.out;
    // The name holds a space, so this reads the value on the line starting "counter 5 ".
    EXPECT_EQ(probeValue(r.out, "counter 5"), 1) << r.out;
    // The probe must reject this argument list with exit code 2.
    EXPECT_EQ(dvtest::runProbe({"sim", "city", "10", "--fast"}).exitCode, 2);
}

}
