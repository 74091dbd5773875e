/*
 * These tests run the external probe program with command-line arguments and check its exit code
 * and text output. Exit code 0 means success and 2 means bad arguments. The probe covers three
 * areas: GPS routing from a given point to a place or a pin, the status, scene and radio word
 * tables in both languages, and the scripted flight to the island and back. Results are matched as
 * substrings of the output, so each expected block must appear exactly as printed, newlines
 * included.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/process.h"

namespace {

// A substring search; the text may appear anywhere in the output.
bool has(const std::string& out, const std::string& text) { return out.find(text) != std::string::npos; }

TEST(GpsProbe, RoutesFromAPointAndBadArguments) {
    // Place 2 is given twice: the first choice builds a road route ending at (1586, -432), and the
    // second clears it.
    dvtest::ProcessResult r = dvtest::runProbe({"gps", "--at", "0", "0", "--place", "2", "--place", "2"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(has(r.out, "destination 2\nstatus 1\n")) << r.out;
    EXPECT_TRUE(has(r.out, "first 0 0\nlast 1586 -432\n")) << r.out;
    // The same place again clears it: no points, so no first and last lines.
    EXPECT_TRUE(has(r.out, "destination -1\nstatus 0\npoints 0\nlength 0.0\n")) << r.out;

    // The boat's pin at (5000, -5000) is clamped to (2224, -2224). It gets a two-point straight
    // route (status 2), and 49 is what the probe prints as the destination of a pin.
    r = dvtest::runProbe({"gps", "--at", "200", "-100", "--boat", "--pin", "5000", "-5000"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(has(r.out, "destination 49\nstatus 2\npoints 2\n")) << r.out;
    EXPECT_TRUE(has(r.out, "last 2224 -2224\n")) << r.out;

    // Each of these invocations must exit with code 2: missing arguments, no destination, a
    // non-numeric coordinate, a pin with one coordinate, an unknown flag, and extra arguments to
    // the words command.
    for (std::vector<std::string> bad : {std::vector<std::string>{"gps"}, {"gps", "--at", "0", "0"},
                                         {"gps", "--at", "0", "x", "--place", "1"}, {"gps", "--at", "0", "0", "--pin", "1"},
                                         {"gps", "--at", "0", "0", "--place", "2", "--shop"}, {"words", "1"}})
        EXPECT_EQ(dvtest::runProbe(bad).exitCode, 2) << bad.size();
}

TEST(GpsProbe, WordTablesInBothLanguages) {
    dvtest::ProcessResult r = dvtest::runProbe({"words"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const char* line : {"status 0 pt \n", "status 3 en NO ROAD CONNECTION\n", "scene -1 pt PELIMAR\n",
                             "scene 31 en PELIMAR\n", "scene 30 pt AEROPORTO DE PELIMAR\n",
                             "radio 1 pt CENTRAL: SUSPEITO IDENTIFICADO. PARADO, POLICIA!\n",
                             "radio 11 en UNIT: PIT MANEUVER!\n"})
        EXPECT_TRUE(has(r.out, line)) << line;
}

TEST(GpsProbe, FlightToTheIslandAndBack) {
    dvtest::ProcessResult r = dvtest::runProbe({"flight"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The desk opens and stops the clock; the ticket takes 150 of the 500.
    EXPECT_TRUE(has(r.out, "state 1 clock 0.000 money 500\nstate 2 clock 0.000 money 350\nstate 3 clock 5.500")) << r.out;
    EXPECT_TRUE(has(r.out, "player 849.00 0.00 1696.00\nislandAccess 1\n")) << r.out;
    // The return flight is free and clears the island flag.
    EXPECT_TRUE(has(r.out, "player -298.00 0.00 -1702.00\nislandAccess 0\n")) << r.out;
    // Every money line printed after the island arrival must read exactly "money 350\n" (10
    // characters), which shows the return flight charges nothing.
    const std::string back = r.out.substr(r.out.find("islandAccess 1"));
    for (size_t at = back.find("money "); at != std::string::npos; at = back.find("money ", at + 1))
        EXPECT_EQ(back.compare(at, 10, "money 350\n"), 0) << back;
    // An extra argument to the flight command is rejected.
    EXPECT_EQ(dvtest::runProbe({"flight", "now"}).exitCode, 2);
}

}
