/*
 * Runs the probe's terrain, ground, water, landmap and heightmap commands and checks their text
 * output or the written PNG. Small helpers split output into lines, turn map coordinates into
 * pixels and sort pixel colours into sea, shallow water, grey city and hill classes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "support/png.h"
#include "support/process.h"

using dvtest::runProbe;

namespace {

// getline drops each newline and yields no empty entry after a final newline. Output "1\n0.5\n"
// therefore gives two lines.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

using Colour = dvtest::Ppm::Rgb;

// The pixel of map point (x, z): north (+z) at the top, 4 m a pixel from -2232.
Colour at(const dvtest::Ppm& pic, float x, float z) {
    // x = -2232 maps to column 0 and x = 0 to column 558. z = 2232 maps to row 0. 1116 pixels
    // cover 4464 m.
    return pic.at(int((x + 2232.0f) / 4.0f), int((2232.0f - z) / 4.0f));
}

// Deep sea is blue above 60, beating red by 30, with red under 40. Shallow water is brighter blue
// beating red by 50. Grey has channels within 12 of each other and red above 90. Hill has red plus
// green beyond twice blue plus 40.
bool isDeepSea(Colour c) { return c.b > 60 && c.b > c.r + 30 && c.r < 40; }
bool isShallowWater(Colour c) { return c.b > 180 && c.b > c.r + 50; }
bool isGrey(Colour c) { return std::abs(c.r - c.g) < 12 && std::abs(c.g - c.b) < 12 && c.r > 90; }
bool isHill(Colour c) { return c.r + c.g > 2 * c.b + 40; }

}

// Output is compared as exact text, so the three-decimal formatting is part of each case. water
// prints a sea flag line and then a height. At (0, -2200) the flag is 1 and the height lies
// between about -1.30 and -0.14. A non-numeric argument gives exit code 2.
TEST(GeographyProbe, PointQueries) {
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    const Case cases[] = {
        {{"terrain", "975", "1745"}, "0.280\n"},
        {{"ground", "800", "5", "1668"}, "0.160\n"},
        {{"water", "0", "0"}, "0\n0.000\n"},
    };
    for (const Case& c : cases) {
        dvtest::ProcessResult r = runProbe(c.args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, c.out) << c.args[0];
    }
    std::vector<std::string> sea = lines(runProbe({"water", "0", "-2200"}).out);
    ASSERT_EQ(sea.size(), 2u);
    EXPECT_EQ(sea[0], "1");
    EXPECT_NEAR(std::stof(sea[1]), -0.72f, 0.583f);
    EXPECT_EQ(runProbe({"ground", "1", "x", "2"}).exitCode, 2);
}

// The map is 62 rows of 62 characters drawn only from '#', '+' and '.'. The top and bottom rows
// are all '.'. Rows run north at the top, so cell row j is printed at index 61 - j.
TEST(GeographyProbe, LandMapShowsTheMainlandAndTheSea) {
    dvtest::ProcessResult r = runProbe({"landmap"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> map = lines(r.out);
    ASSERT_EQ(map.size(), 62u);
    for (const std::string& line : map) {
        ASSERT_EQ(line.size(), 62u);
        EXPECT_EQ(line.find_first_not_of("#+."), std::string::npos);
    }
    EXPECT_EQ(map.front(), std::string(62, '.'));
    EXPECT_EQ(map.back(), std::string(62, '.'));
    // Downtown (0, 0) lies in cell (31, 31), row 61 - 31 from the top.
    EXPECT_EQ(map[30][31], '#');
}

// The picture must be 1116 by 1116 for at() to land on the right pixels. The point (216, 216)
// fails isShallowWater yet is still bluer than red by more than 30.
TEST(GeographyProbe, HeightMapPicture) {
    std::filesystem::path dir = dvtest::freshTestDir("heightmap");
    std::string file = (dir / "island.png").string();
    dvtest::ProcessResult r = runProbe({"heightmap", file});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    dvtest::Ppm pic = dvtest::readPngPicture(file);
    ASSERT_EQ(pic.width, 1116);
    ASSERT_EQ(pic.height, 1116);
    // Open sea all round, the city flats downtown and in Amber Port, hills on
    // Sentinel Island, marsh water in the west, the deep harbour lake.
    EXPECT_TRUE(isDeepSea(at(pic, -2200, -2200)));
    EXPECT_TRUE(isDeepSea(at(pic, 2200, 2200)));
    EXPECT_TRUE(isDeepSea(at(pic, 0, 1200)));
    EXPECT_TRUE(isGrey(at(pic, 10, 30)));
    EXPECT_TRUE(isGrey(at(pic, -1300, 1700)));
    EXPECT_TRUE(isHill(at(pic, 453, 1830)));
    EXPECT_TRUE(isHill(at(pic, -531, 1818)));
    EXPECT_TRUE(isShallowWater(at(pic, -1900, -600)));
    EXPECT_FALSE(isShallowWater(at(pic, 216, 216)));
    EXPECT_TRUE(at(pic, 216, 216).b > at(pic, 216, 216).r + 30);
    // Blocks are lighter than the streets between them.
    EXPECT_GT(at(pic, 30, 30).r, at(pic, 2, 30).r + 30);
}

// An unwritable path gives exit code 1 and a "cannot write" message on stderr.
TEST(GeographyProbe, HeightMapReportsAnUnwritableFile) {
    dvtest::ProcessResult r = runProbe({"heightmap", "/nonexistent-folder/island.png"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("cannot write"), std::string::npos);
}
