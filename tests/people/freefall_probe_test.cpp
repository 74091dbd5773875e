// The free fall as a tester sees it through the developer probe.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/process.h"

namespace {

// One trace line of the probe: time, height, vertical velocity and movement mode, in that order.
struct Sample {
    float t = 0, y = 0, vy = 0;
    std::string mode;
};

// A value of -1 or an empty string means the probe printed no line with that key.
struct FreefallRun {
    std::vector<Sample> samples;
    float parachuteAt = -1;
    std::string surface, landing;
    float landingSpeed = -1;
    float health = -1;
    std::string down;
};

// Prepends the freefall subcommand. The first word of each output line picks a summary field, and
// any other line is read as a trace sample.
FreefallRun probeFreefall(const std::vector<std::string>& args) {
    std::vector<std::string> all{"freefall"};
    all.insert(all.end(), args.begin(), args.end());
    const dvtest::ProcessResult r = dvtest::runProbe(all);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    FreefallRun run;
    std::istringstream in(r.out);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "parachute") {
            words >> run.parachuteAt;
        } else if (key == "landed") {
            float t;
            // The landing line carries a time first. It is read and dropped before the surface,
            // the kind of landing and the speed.
            words >> t >> run.surface >> run.landing >> run.landingSpeed;
        } else if (key == "health") {
            words >> run.health;
        } else if (key == "down") {
            words >> run.down;
        } else {
            // The line is read again from its start because the key read above used up the
            // sample's time.
            Sample s;
            std::istringstream again(line);
            again >> s.t >> s.y >> s.vy >> s.mode;
            run.samples.push_back(s);
        }
    }
    return run;
}

}

TEST(FreefallProbe, OverTheSeaWithAndWithoutTheParachute) {
    const FreefallRun plain = probeFreefall({"4.6", "1250", "300"});
    ASSERT_FALSE(plain.samples.empty());
    float fastest = 0;
    for (const Sample& s : plain.samples) fastest = std::max(fastest, -s.vy);
    // The fastest downward speed over the whole fall. It must settle at 54 exactly.
    EXPECT_FLOAT_EQ(fastest, 54.0f);
    EXPECT_EQ(plain.parachuteAt, -1);
    EXPECT_EQ(plain.surface, "water");
    EXPECT_EQ(plain.landing, "thrown");
    EXPECT_EQ(plain.health, 0.0f);
    EXPECT_EQ(plain.down, "died");

    // With a fourth argument the probe reports a parachute opening. From then on every sample must
    // be in parachute mode and fall no faster than 8.
    const FreefallRun chute = probeFreefall({"4.6", "1250", "300", "150"});
    ASSERT_GT(chute.parachuteAt, 0);
    for (const Sample& s : chute.samples)
        if (s.t >= chute.parachuteAt) {
            EXPECT_EQ(s.mode, "parachute");
            EXPECT_LE(-s.vy, 8.0f);
        }
    EXPECT_NEAR(chute.samples.back().vy, -5.0f, 0.05f);
    EXPECT_EQ(chute.surface, "water");
    EXPECT_EQ(chute.landing, "swim");
    EXPECT_NEAR(chute.landingSpeed, 5.0f, 0.05f);
    EXPECT_EQ(chute.health, 150.0f);
    EXPECT_EQ(chute.down, "none");

    // Argument lists of other than three or four values, or with a value that is not a number,
    // must exit with code 2.
    for (std::vector<std::string> bad : std::vector<std::vector<std::string>>{
             {}, {"1", "2"}, {"1", "2", "x"}, {"1", "2", "3", "4", "5"}}) {
        bad.insert(bad.begin(), "freefall");
        EXPECT_EQ(dvtest::runProbe(bad).exitCode, 2);
    }
}
