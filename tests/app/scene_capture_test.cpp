// What a person sees in three fixed views of the running game, judged by
// rules on the captured pixels (colours differ a little between GL drivers,
// so the rules use broad colour classes and generous counts).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "support/ppm.h"
#include "support/process.h"

namespace {

using dvtest::Ppm;
using Rgb = Ppm::Rgb;

// Three frames with no warm-up; the third is captured, so the fixed camera
// and the streamed world have settled. The HUD stays out: these rules judge
// the scene alone.
Ppm captureView(const std::string& name, const std::string& scene, const std::string& camera) {
    std::filesystem::path file = dvtest::freshTestDir("scene_capture_" + name) / (name + ".ppm");
    dvtest::ProcessResult r =
        dvtest::runEngine({"--hidden", "--width", "640", "--height", "360", "--preset", "medium", "--scene", scene,
                           "--camera", camera, "--no-hud", "--benchmark", "3", "--capture-frame", "2", "--capture",
                           file.string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    Ppm picture = dvtest::readPpm(file);
    EXPECT_EQ(picture.width, 640);
    EXPECT_EQ(picture.height, 360);
    return picture;
}

// Runs of consecutive indices whose value passes; each run is one line of
// street seen across the picture.
int countBands(const std::vector<float>& fractions, float atLeast) {
    int bands = 0;
    bool inside = false;
    for (float f : fractions) {
        if (f >= atLeast && !inside) ++bands;
        inside = f >= atLeast;
    }
    return bands;
}

bool isWater(Rgb c) { return c.g > c.r + 40 && c.b > c.r + 40; }

// Hue in degrees (0..360) and saturation (0..1).
void hueAndSaturation(Rgb c, float& hue, float& saturation) {
    int hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    saturation = hi > 0 ? float(hi - lo) / float(hi) : 0.0f;
    if (hi == lo) {
        hue = 0;
        return;
    }
    float d = float(hi - lo);
    if (hi == c.r) hue = 60.0f * std::fmod(float(c.g - c.b) / d + 6.0f, 6.0f);
    else if (hi == c.g) hue = 60.0f * (float(c.b - c.r) / d + 2.0f);
    else hue = 60.0f * (float(c.r - c.g) / d + 4.0f);
}

}

// Straight down on the downtown grid from 220 m: streets cross the whole
// picture as lines in both directions, with lighter blocks and roofs between
// them; no sky anywhere.
TEST(SceneCapture, CityGridFromAbove) {
    Ppm p = captureView("city_above", "city", "0,220,0,0,0,0");
    ASSERT_EQ(p.width, 640);
    // Asphalt under the midday haze: a middling blue-grey.
    auto street = [](Rgb c) {
        return c.luma() >= 90 && c.luma() <= 150 && c.b - c.r >= 8 && c.b - c.r <= 50 && c.spread() <= 60;
    };
    std::vector<float> rows(size_t(p.height), 0.0f), columns(size_t(p.width), 0.0f);
    int light = 0, streets = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            Rgb c = p.at(x, y);
            if (street(c)) {
                rows[size_t(y)] += 1.0f / float(p.width);
                columns[size_t(x)] += 1.0f / float(p.height);
                ++streets;
            }
            if (c.luma() >= 170) ++light;
        }
    float total = float(p.width * p.height);
    // Blocks 72 m apart: three streets across and six or seven down the picture.
    EXPECT_GE(countBands(rows, 0.7f), 3);
    EXPECT_GE(countBands(columns, 0.7f), 5);
    // Between the streets lie blocks, not more street: most lines are mostly not street.
    int blockRows = int(std::count_if(rows.begin(), rows.end(), [](float f) { return f < 0.4f; }));
    EXPECT_GT(blockRows, p.height / 2);
    EXPECT_GT(float(streets) / total, 0.15f);
    EXPECT_LT(float(streets) / total, 0.6f);
    EXPECT_GT(float(light) / total, 0.2f);
    // A line of street running from the top edge to the bottom leaves no room for sky.
    for (int x : {0, p.width - 1})
        for (int y : {0, p.height - 1}) EXPECT_FALSE(p.at(x, y).b > p.at(x, y).r + 60) << x << "," << y;
}

// Along the causeway deck from above its landward ramp: the dark roadway in
// the middle, a light band of sidewalk and barrier on each side of it, the
// sea beyond both, and a lamp post with its lit head on the right.
TEST(SceneCapture, CausewayDeckOverTheWater) {
    Ppm p = captureView("causeway", "causeway", "1236,14,-288,1420,6,-288");
    ASSERT_EQ(p.width, 640);
    auto light = [](Rgb c) { return c.luma() >= 165 && c.spread() <= 30; };
    auto deck = [](Rgb c) { return c.luma() >= 60 && c.luma() <= 140 && c.spread() <= 45 && c.b >= c.r; };
    // From the centre outwards (step -1 or +1): deck, then a light band, then water.
    auto sideShowsDeckBarrierWater = [&](int y, int step) {
        int x = p.width / 2, deckCount = 0, n = 0;
        for (; x > 0 && x < p.width - 1 && !light(p.at(x, y)) && !isWater(p.at(x, y)); x += step, ++n)
            deckCount += deck(p.at(x, y));
        if (n < 20 || deckCount < n * 6 / 10) return false;
        int band = 0;
        for (; x > 0 && x < p.width - 1 && !isWater(p.at(x, y)); x += step) band += light(p.at(x, y));
        if (band < 3) return false;
        int water = 0;
        for (int k = 0; k < 30; ++k, x += step) {
            if (x < 0 || x >= p.width) return false;
            water += isWater(p.at(x, y));
        }
        return water >= 24;
    };
    int rows = 0, passing = 0;
    for (int y = 270; y < p.height - 4; ++y, ++rows)
        passing += sideShowsDeckBarrierWater(y, -1) && sideShowsDeckBarrierWater(y, 1);
    EXPECT_GE(passing, rows * 8 / 10) << passing << " of " << rows;

    // The lower corners are open water.
    int water = 0, corners = 0;
    for (int y = p.height * 3 / 4; y < p.height; ++y)
        for (int x : {0, 20, 40, 60, p.width - 61, p.width - 41, p.width - 21, p.width - 1}) {
            water += isWater(p.at(x, y));
            ++corners;
        }
    EXPECT_GE(water, corners * 8 / 10);

    // A lamp post: a thin dark upright with something not dark close on both
    // sides, standing right of the roadway, and warm lamp light off the centre
    // line (the centre dashes are warm too).
    auto dark = [](Rgb c) { return c.luma() < 110 && !isWater(c); };
    int longestPole = 0;
    for (int x = p.width / 2 + 20; x < p.width - 4; ++x) {
        int n = 0;
        for (int y = 150; y < p.height; ++y)
            n += dark(p.at(x, y)) && !dark(p.at(x - 4, y)) && !dark(p.at(x + 4, y));
        longestPole = std::max(longestPole, n);
    }
    EXPECT_GE(longestPole, 30);
    int lampLight = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            Rgb c = p.at(x, y);
            lampLight += std::abs(x - p.width / 2) > 15 && c.r > c.b + 60 && c.r > 180;
        }
    EXPECT_GE(lampLight, 6);
}

// Up the forest road into the wooded hills: broadleaf crowns (a mid green),
// conifers (a darker blue-green) and brown trunks, all in the band of the
// picture around the horizon.
TEST(SceneCapture, ForestOfSeveralKinds) {
    Ppm p = captureView("forest", "forest", "-1004.8,9,-1280,-990,4,-1400");
    ASSERT_EQ(p.width, 640);
    int broadleaf = 0, conifer = 0, trunks = 0, pixels = 0;
    for (int y = p.height / 3; y < p.height * 3 / 4; ++y)
        for (int x = 0; x < p.width; ++x, ++pixels) {
            Rgb c = p.at(x, y);
            float hue = 0, saturation = 0;
            hueAndSaturation(c, hue, saturation);
            bool green = saturation > 0.25f && c.g >= c.r && c.g >= c.b;
            broadleaf += green && hue >= 120 && hue < 145;
            conifer += green && hue >= 145 && hue < 180;
            trunks += c.r > c.b + 4 && c.r >= c.g - 2 && c.spread() < 45 && c.luma() < 100;
        }
    EXPECT_GT(broadleaf, pixels / 50) << broadleaf;
    EXPECT_GT(conifer, pixels / 100) << conifer;
    EXPECT_GT(trunks, pixels / 250) << trunks;
}
