// Scenes of the real simulation through the developer probe: a car righted,
// a car pushed along with parts torn off, and the city's traffic at work.
#include <gtest/gtest.h>

#include <future>
#include <map>
#include <sstream>
#include <string>

#include "support/process.h"

namespace {

// The counters a "dvprobe sim" run printed, by slot.
std::map<int, long> counters(const std::string& out) {
    std::map<int, long> values;
    std::istringstream lines(out);
    std::string word;
    while (lines >> word) {
        if (word != "counter") continue;
        int slot = 0;
        long value = 0;
        lines >> slot >> value;
        values[slot] = value;
    }
    return values;
}

}

TEST(TrafficProbe, UnflipPushAndCityScenes) {
    auto unflip = std::async(std::launch::async, [] { return dvtest::runProbe({"sim", "unflip", "840"}); });
    auto push = std::async(std::launch::async, [] { return dvtest::runProbe({"sim", "push", "600"}); });
    dvtest::ProcessResult city = dvtest::runProbe({"sim", "city", "3600"});

    ASSERT_EQ(city.exitCode, 0) << city.err;
    EXPECT_NE(city.out.find("nonFinitePoseTicks 0\n"), std::string::npos);
    std::map<int, long> c = counters(city.out);
    // Civilian vehicles, red-light stops, junctions crossed.
    EXPECT_GT(c[9], 0) << city.out;
    EXPECT_GT(c[10], 0) << city.out;
    EXPECT_GT(c[12], 0) << city.out;

    dvtest::ProcessResult u = unflip.get();
    ASSERT_EQ(u.exitCode, 0) << u.err;
    c = counters(u.out);
    // Righted, and with the right-car control held.
    EXPECT_GE(c[6], 1) << u.out;
    EXPECT_GE(c[7], 1) << u.out;

    dvtest::ProcessResult p = push.get();
    ASSERT_EQ(p.exitCode, 0) << p.err;
    c = counters(p.out);
    EXPECT_GE(c[16], 2) << p.out;
    // The struck car, set at (3.2, 0, -47), is pushed on up the street; the
    // player's car crashes into it a few times, not on every tick of the
    // contact, and nothing catches fire.
    const size_t at = p.out.find("\npathVehicle.0.position ");
    ASSERT_NE(at, std::string::npos) << p.out;
    std::istringstream struck(p.out.substr(at + 24));
    float x = 0, y = 0, z = 0;
    struck >> x >> y >> z;
    EXPECT_LT(z, -47.0f - 4.0f) << p.out;
    EXPECT_GE(c[0], 1) << p.out;
    EXPECT_LE(c[0], 8) << p.out;
    EXPECT_EQ(c[45], 0) << p.out;
}
