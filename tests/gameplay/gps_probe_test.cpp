#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/process.h"

namespace {

bool has(const std::string& out, const std::string& text) { return out.find(text) != std::string::npos; }

TEST(GpsProbe, RoutesFromAPointAndBadArguments) {
    dvtest::ProcessResult r = dvtest::runProbe({"gps", "--at", "0", "0", "--place", "2", "--place", "2"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(has(r.out, "destination 2\nstatus 1\n")) << r.out;
    EXPECT_TRUE(has(r.out, "first 0 0\nlast 1586 -432\n")) << r.out;
    // The same place again clears it: no points, so no first and last lines.
    EXPECT_TRUE(has(r.out, "destination -1\nstatus 0\npoints 0\nlength 0.0\n")) << r.out;

    r = dvtest::runProbe({"gps", "--at", "200", "-100", "--boat", "--pin", "5000", "-5000"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(has(r.out, "destination 49\nstatus 2\npoints 2\n")) << r.out;
    EXPECT_TRUE(has(r.out, "last 2224 -2224\n")) << r.out;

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

}
