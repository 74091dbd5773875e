#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "support/process.h"

using dvtest::runProbe;

namespace {

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

std::uint32_t bigEndian(const std::string& s, size_t at) {
    return std::uint32_t(std::uint8_t(s[at])) << 24 | std::uint32_t(std::uint8_t(s[at + 1])) << 16 |
           std::uint32_t(std::uint8_t(s[at + 2])) << 8 | std::uint32_t(std::uint8_t(s[at + 3]));
}

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

// Reads the 8-bit RGB, unfiltered PNG that the probe writes.
Picture readProbePng(const std::string& file) {
    Picture pic;
    if (file.size() < 8 || file.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return pic;
    std::string packed;
    for (size_t at = 8; at + 8 <= file.size();) {
        std::uint32_t size = bigEndian(file, at);
        std::string type = file.substr(at + 4, 4);
        std::string data = file.substr(at + 8, size);
        if (type == "IHDR") {
            pic.width = int(bigEndian(data, 0));
            pic.height = int(bigEndian(data, 4));
        } else if (type == "IDAT") {
            packed += data;
        }
        at += 12 + size;
    }
    std::vector<std::uint8_t> raw(size_t(pic.width * 3 + 1) * size_t(pic.height));
    uLongf rawSize = raw.size();
    if (uncompress(raw.data(), &rawSize, reinterpret_cast<const Bytef*>(packed.data()), uLong(packed.size())) != Z_OK ||
        rawSize != raw.size()) {
        return {};
    }
    for (int y = 0; y < pic.height; ++y) {
        const std::uint8_t* row = &raw[size_t(y) * size_t(pic.width * 3 + 1)];
        if (row[0] != 0) return {};
        pic.rgb.insert(pic.rgb.end(), row + 1, row + 1 + pic.width * 3);
    }
    return pic;
}

struct Colour {
    int r, g, b;
};

// The pixel of map point (x, z): north (+z) at the top, 4 m a pixel from -2232.
Colour at(const Picture& pic, float x, float z) {
    int col = int((x + 2232.0f) / 4.0f);
    int row = int((2232.0f - z) / 4.0f);
    const std::uint8_t* p = &pic.rgb[(size_t(row) * size_t(pic.width) + size_t(col)) * 3];
    return {p[0], p[1], p[2]};
}

bool isDeepSea(Colour c) { return c.b > 60 && c.b > c.r + 30 && c.r < 40; }
bool isShallowWater(Colour c) { return c.b > 180 && c.b > c.r + 50; }
bool isGrey(Colour c) { return std::abs(c.r - c.g) < 12 && std::abs(c.g - c.b) < 12 && c.r > 90; }
bool isHill(Colour c) { return c.r + c.g > 2 * c.b + 40; }

}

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

TEST(GeographyProbe, HeightMapPicture) {
    std::filesystem::path dir = dvtest::freshTestDir("heightmap");
    std::string file = (dir / "island.png").string();
    dvtest::ProcessResult r = runProbe({"heightmap", file});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Picture pic = readProbePng(dvtest::readFile(file));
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

TEST(GeographyProbe, HeightMapReportsAnUnwritableFile) {
    dvtest::ProcessResult r = runProbe({"heightmap", "/nonexistent-folder/island.png"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("cannot write"), std::string::npos);
}
