/*
 * Runs the probe program with "instances" and a scene, parses its text report of instance counts
 * per build step, and checks the counts and how the program rejects bad arguments. probeInstances
 * is the only bridge between the probe's output and the test cases.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "support/process.h"

namespace {

// The probe's "group NAME N" lines by name, and its first-instance line.
struct ProbeInstances {
    // Count per group name; a repeated name keeps the last count.
    std::map<std::string, int> groups;
    // Group names in the order printed, each followed by a space, so the expected string ends in
    // one.
    std::string order;
    // The "first" line without its six-character "first " prefix.
    std::string first;
    // Keyed by the text after the eight-character "figures." prefix.
    std::map<std::string, int> figures; // full, far, bodies
};

ProbeInstances probeInstances(const std::vector<std::string>& args) {
    std::vector<std::string> all{"instances"};
    all.insert(all.end(), args.begin(), args.end());
    dvtest::ProcessResult r = dvtest::runProbe(all);
    // A failed run is reported but still parsed, so the later checks see empty maps.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    ProbeInstances out;
    std::istringstream in(r.out);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key, name;
        words >> key;
        if (key == "group") {
            int n = -1;
            words >> name >> n;
            out.groups[name] = n;
            out.order += name + " ";
        } else if (key.rfind("figures.", 0) == 0) {
            int n = -1;
            words >> n;
            out.figures[key.substr(8)] = n;
        } else if (key == "first") {
            out.first = line.substr(6);
        }
    }
    return out;
}

}

// Signals must come in whole multiples of 16 instances; the first-person crash view and the
// on-foot view differ in their player and figure counts.
TEST(InstancesProbe, CountsEachStepOfTheBuild) {
    ProbeInstances city = probeInstances({"city"});
    EXPECT_EQ(city.order,
              "player traffic path police props markers air airborne signals figure passengers crowd pedestrians "
              "effects ");
    EXPECT_EQ(city.groups["player"], 24);
    EXPECT_EQ(city.first, "34 -1.88 0.16 0.45 3");
    EXPECT_GT(city.groups["signals"], 0);
    EXPECT_EQ(city.groups["signals"] % 16, 0);
    // Classic cars start with the box car's underbody.
    EXPECT_EQ(probeInstances({"city", "--classic-cars"}).first.rfind("1 ", 0), 0u);
    ProbeInstances crash = probeInstances({"crash", "--first-person"});
    EXPECT_EQ(crash.groups["player"], 15);
    EXPECT_EQ(crash.groups["signals"], 0);
    // The player in the car is not drawn on foot; on the island he is one figure.
    EXPECT_EQ(probeInstances({"crash"}).groups["figure"], 0);
    ProbeInstances sentinel = probeInstances({"sentinel"});
    EXPECT_GE(sentinel.groups["figure"], 45);
    EXPECT_LE(sentinel.groups["figure"], 60);
    // Each argument list is taken by value so "instances" can be put in front of it; every bad
    // command must exit with code 2.
    for (std::vector<std::string> bad : std::vector<std::vector<std::string>>{
             {}, {"nowhere"}, {"city", "-3"}, {"city", "5", "6"}, {"city", "--fast"}}) {
        bad.insert(bad.begin(), "instances");
        EXPECT_EQ(dvtest::runProbe(bad).exitCode, 2);
    }
}

// At 60 ticks the blast leaves at least 12 full figures, at 160 at least 12 bodies.
TEST(InstancesProbe, PedestriansAsFiguresFarBoxesAndBodies) {
    const struct {
        const char* ticks;
        int minFull, minBodies;
    } cases[] = {{"60", 12, 0}, {"160", 0, 12}};
    for (auto c : cases) {
        ProbeInstances blast = probeInstances({"blast", c.ticks});
        SCOPED_TRACE(c.ticks);
        const int full = blast.figures["full"], far = blast.figures["far"], bodies = blast.figures["bodies"];
        EXPECT_GE(full, c.minFull);
        EXPECT_GE(bodies, c.minBodies);
        // 2 boxes a far figure, 21 a body, 40 to 60 a full figure.
        const int figureBoxes = blast.groups["pedestrians"] - 2 * far - 21 * bodies;
        EXPECT_GE(figureBoxes, 40 * full);
        EXPECT_LE(figureBoxes, 60 * full);
    }
}
