/*
 * Runs the separate probe program through dvtest::runProbe and checks its text output for three
 * commands: the fleet of a new game, a simulated trainer flight and the count of instances drawn
 * at the airport. keyValues turns the flight's "key value" lines into a map that the flight test
 * reads by name. Each test checks the exit code before the output, and two of them also pass
 * malformed argument lists that must fail.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/process.h"

namespace {

// The probe's "key value" lines.
std::map<std::string, std::string> keyValues(const std::string& out) {
    std::map<std::string, std::string> values;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key, value;
        // Only the first two whitespace-separated words count, so any further words on a line are
        // dropped, and a line holding just a key stores an empty value.
        words >> key >> value;
        // A key that repeats keeps the value from its last line.
        values[key] = value;
    }
    return values;
}

}

TEST(AircraftProbe, FleetOfANewGame) {
    dvtest::ProcessResult r = dvtest::runProbe({"fleet"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::istringstream in(r.out);
    std::string line;
    int slots = 0;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string aircraft, type, active, landed, position;
        int slot = -1, t = -1, a = -1, l = -1;
        float x, y, z;
        // Each line must read "aircraft N type T active A landed L position X Y Z"; an unparsed
        // field keeps its -1 default and fails the checks below.
        words >> aircraft >> slot >> type >> t >> active >> a >> landed >> l >> position >> x >> y >> z;
        ASSERT_EQ(aircraft, "aircraft") << line;
        EXPECT_EQ(slot, slots);
        // Together with the count of 12 below, this means slots 0 to 7 start active and slots 8 to
        // 11 start inactive, and every slot starts landed.
        EXPECT_EQ(a, slot < 8 ? 1 : 0) << line;
        EXPECT_EQ(l, 1);
        ++slots;
    }
    EXPECT_EQ(slots, 12);
    // The whole line is matched, trailing newline included, so any change to number formatting or
    // field order breaks this check.
    EXPECT_NE(r.out.find("aircraft 0 type 0 active 1 landed 1 position -660 1.25 -1698 heading 0\n"), std::string::npos);
    EXPECT_NE(r.out.find("aircraft 5 type 3 active 1 landed 1 position -208 1.43 1696.5 heading 1.5708\n"),
              std::string::npos);
    // Any nonzero code passes here, unlike the flight's bad arguments, which must give exactly 2.
    EXPECT_NE(dvtest::runProbe({"fleet", "extra"}).exitCode, 0);
}

TEST(AircraftProbe, TrainerTakesOffAndClimbs) {
    dvtest::ProcessResult r = dvtest::runProbe({"fly", "0", "15", "--pull", "0.6", "--empty-world"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::map<std::string, std::string> v = keyValues(r.out);
    // A missing key makes v[...] insert an empty string, and std::stof then throws, which fails
    // the test instead of reading a zero.
    const float liftOff = std::stof(v["liftoff.speed"]);
    EXPECT_GT(liftOff, 31.0f);
    EXPECT_LT(liftOff, 36.0f);
    EXPECT_LE(std::stof(v["max.speed"]), 74.0f);
    EXPECT_GT(std::stof(v["max.height"]), 50.0f);
    EXPECT_EQ(v["wrecked"], "0");
    // One line a simulated second.
    EXPECT_NE(r.out.find("t 15 speed "), std::string::npos);
    // With the line for second 15 present and none for 16, the flight stops at the requested
    // duration.
    EXPECT_EQ(r.out.find("t 16 "), std::string::npos);

    // Each list must be rejected with code 2: too few words, slot 12 and slot 8, a missing or
    // out-of-range pull, a fractional slot, a negative duration and an unknown flag.
    for (std::vector<std::string> bad : std::vector<std::vector<std::string>>{
             {"fly"}, {"fly", "0"}, {"fly", "12", "5"}, {"fly", "8", "5"}, {"fly", "0", "5", "--pull"},
             {"fly", "0", "5", "--pull", "2"}, {"fly", "0.5", "5"}, {"fly", "0", "-1"}, {"fly", "0", "5", "--fast"}}) {
        EXPECT_EQ(dvtest::runProbe(bad).exitCode, 2) << bad.size();
    }
}

TEST(AircraftProbe, AirportDrawsTheParkedFleet) {
    dvtest::ProcessResult r = dvtest::runProbe({"instances", "airport"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Trainers 33 + 33, the business jet 47, the airliners 29 + 27 and the
    // helicopter 17, as seen from the airport's start.
    EXPECT_NE(r.out.find("group air 186\n"), std::string::npos) << r.out;
}
