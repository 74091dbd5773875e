// What a person sees in fixed views of the running game, judged by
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
#include "world/beach_sign.h"

namespace {

using dvtest::Ppm;
using Rgb = Ppm::Rgb;

// Three frames (or the number asked for) with no warm-up; the last is captured, so the fixed camera
// and the streamed world have settled. The HUD stays out: these rules judge
// the scene alone.
Ppm captureView(const std::string& name, const std::string& scene, const std::string& camera,
                const std::vector<std::string>& extra = {}, int frames = 3) {
    std::filesystem::path file = dvtest::freshTestDir("scene_capture_" + name) / (name + ".ppm");
    std::vector<std::string> args{"--hidden", "--width",  "640",    "--height",    "360", "--preset",
                                  "medium",   "--scene",  scene,    "--camera",    camera, "--no-hud",
                                  "--benchmark", std::to_string(frames), "--capture-frame", std::to_string(frames - 1),
                                  "--capture", file.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    dvtest::ProcessResult r = dvtest::runEngine(args);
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
// sea beyond both (under the pylons' stay cables), and a lamp post with its
// lit head on the right.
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
        // Mostly water: the stay cables of the bridge's pylons cross it, a few pixels each.
        int water = 0;
        for (int k = 0; k < 40; ++k, x += step) {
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

// The airport terminal from the apron: a row across the glass front meets the
// light columns one after another, each between panes of glass, and the name
// glows cyan on the dark sign board above.
TEST(SceneCapture, AirportTerminalFront) {
    Ppm p = captureView("airport_terminal", "airport", "-300,12,-1700,-300,10,-1634");
    ASSERT_EQ(p.width, 640);
    auto glass = [](Rgb c) { return c.b > c.r + 50 && c.g > c.r + 30 && c.luma() < 150; };
    auto column = [](Rgb c) { return c.luma() >= 150 && c.spread() <= 35; };
    int alternatingRows = 0;
    for (int y = 0; y < p.height; ++y) {
        // Light runs with glass close on both sides.
        int columns = 0;
        for (int x = 8; x < p.width - 8; ++x) {
            if (!column(p.at(x, y)) || column(p.at(x - 1, y))) continue;
            int end = x;
            while (end < p.width - 8 && column(p.at(end, y))) ++end;
            bool glassLeft = false, glassRight = false;
            for (int k = 1; k <= 6; ++k) {
                glassLeft = glassLeft || glass(p.at(x - k, y));
                glassRight = glassRight || (end + k - 1 < p.width && glass(p.at(end + k - 1, y)));
            }
            columns += glassLeft && glassRight && end - x <= 20;
            x = end;
        }
        alternatingRows += columns >= 8;
    }
    EXPECT_GE(alternatingRows, 15);

    // Cyan glow, far brighter than the sky's blue, in clusters spread across the board.
    auto letter = [](Rgb c) { return c.g >= 210 && c.b >= 210 && c.r >= 100 && c.r <= c.g - 40; };
    int glow = 0;
    std::vector<int> glowColumns(size_t(p.width), 0);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (letter(p.at(x, y))) {
                ++glow;
                ++glowColumns[size_t(x)];
            }
    EXPECT_GE(glow, 60);
    std::vector<float> spread(glowColumns.begin(), glowColumns.end());
    EXPECT_GE(countBands(spread, 1), 5);
}

// The PELIMAR letters on the beach, seen from the water 35 m off at 6 m up:
// along a row through the letters the glyphs' colours run pink, teal,
// yellow, pink, teal, yellow, pink from left to right.
TEST(SceneCapture, BeachLetterSign) {
    const float zs = dv::beachSignZ();
    const std::string camera = "1553.4,6," + std::to_string(zs + 35) + ",1553.4,5," + std::to_string(zs);
    Ppm p = captureView("beach_sign", "causeway", camera);
    ASSERT_EQ(p.width, 640);
    auto classOf = [](Rgb c) {
        if (c.r > c.g + 40 && c.b > c.g && c.r > 170) return 'P';
        if (c.r > c.b + 60 && c.g > c.b + 40 && c.r > 170) return 'Y';
        if (c.g > c.r + 60 && c.b > c.r + 60 && std::abs(c.g - c.b) < 35 && c.g > 170) return 'T';
        return '.';
    };
    int rows = 0;
    for (int y = 0; y < p.height; ++y) {
        // The colours of the runs of at least three pixels, each once in a row.
        std::string order;
        for (int x = 0; x < p.width;) {
            char k = classOf(p.at(x, y));
            int end = x;
            while (end < p.width && classOf(p.at(end, y)) == k) ++end;
            if (k != '.' && end - x >= 3 && (order.empty() || order.back() != k)) order += k;
            x = end;
        }
        rows += order.find("PTYPTYP") != std::string::npos;
    }
    EXPECT_GE(rows, 10);
}

// The lighthouse on the Keys from above and beside it: down its middle the
// drums alternate red and white, from the lantern to the foot.
TEST(SceneCapture, LighthouseBands) {
    Ppm p = captureView("lighthouse", "sentinel", "1500,45,1512,1530,12,1520");
    ASSERT_EQ(p.width, 640);
    auto classOf = [](Rgb c) {
        if (c.r >= 150 && c.r >= c.g + 60 && c.r >= c.b + 60) return 'R';
        if (std::min({c.r, c.g, c.b}) >= 180 && c.spread() <= 15) return 'W';
        return '.';
    };
    int striped = 0;
    for (int x = 0; x < p.width; ++x) {
        // The colours of the runs of at least three pixels down the column.
        std::string order;
        for (int y = 0; y < p.height;) {
            char k = classOf(p.at(x, y));
            int end = y;
            while (end < p.height && classOf(p.at(x, end)) == k) ++end;
            if (k != '.' && end - y >= 3 && (order.empty() || order.back() != k)) order += k;
            y = end;
        }
        striped += order.find("RWRWR") != std::string::npos;
    }
    EXPECT_GE(striped, 8);
}

// The checkpoint of the island base from the road outside: the perimeter
// wall stands as a wide grey band on both sides of the opening, and across
// the opening, within the band's height, run the dark beams over the gate.
TEST(SceneCapture, SentinelWallBesideTheCheckpoint) {
    Ppm p = captureView("sentinel_wall", "sentinel", "545,5,1702,493,6,1702");
    ASSERT_EQ(p.width, 640);
    // The wall's concrete in daylight: a blue-grey, greener and bluer than it is red.
    auto wall = [](Rgb c) {
        return c.b - c.r >= 25 && c.b - c.r <= 60 && c.g - c.r >= 12 && c.b >= c.g && c.luma() >= 80 &&
               c.luma() <= 175;
    };
    auto fraction = [&](int y, int x0, int x1, auto&& pass) {
        int n = 0;
        for (int x = x0; x < x1; ++x) n += pass(p.at(x, y));
        return float(n) / float(x1 - x0);
    };
    int bandRows = 0, bandTop = p.height, bandBottom = -1;
    for (int y = 0; y < p.height; ++y)
        if (fraction(y, 0, 260, wall) >= 0.25f && fraction(y, 380, 640, wall) >= 0.5f) {
            ++bandRows;
            bandTop = std::min(bandTop, y);
            bandBottom = std::max(bandBottom, y);
        }
    EXPECT_GE(bandRows, 40);
    int beamRows = 0;
    for (int y = bandTop; y <= bandBottom; ++y)
        beamRows += fraction(y, 290, 350, [](Rgb c) { return c.luma() < 90; }) >= 0.9f;
    EXPECT_GE(beamRows, 3);
}

// Down onto the hangar's door from above its yard: the grey roof fills the
// top of the picture, and over the door "02" glows amber on the left and
// "01" cyan on the right, on the same rows.
TEST(SceneCapture, SentinelHangarRoofAndBayNumbers) {
    Ppm p = captureView("sentinel_hangar", "sentinel", "-140,32,1707,-166,10,1707");
    ASSERT_EQ(p.width, 640);
    // The roof's grey sheet metal in sun and shade: never green nor the sea's blue.
    auto roof = [](Rgb c) {
        return c.spread() <= 45 && c.b >= c.r && c.g >= c.r && c.luma() >= 40 && c.luma() <= 235;
    };
    int roofPixels = 0;
    for (int y = 0; y < p.height / 3; ++y)
        for (int x = p.width / 4; x < p.width * 3 / 4; ++x) roofPixels += roof(p.at(x, y));
    EXPECT_GE(roofPixels, p.width / 2 * p.height / 3 * 6 / 10);

    auto amberGlow = [](Rgb c) { return c.r >= 200 && c.g >= 150 && c.b <= c.g - 60 && c.r >= c.b + 80; };
    auto cyanGlow = [](Rgb c) { return c.g >= 180 && c.b >= 180 && c.r <= c.g - 80; };
    // Rows above the bay floor where both numbers glow, amber left of cyan
    // (the road lights and the bays' floor lamps glow in the same colours
    // lower down).
    int numberRows = 0, amber = 0, cyan = 0;
    for (int y = 0; y < p.height * 6 / 10; ++y) {
        std::vector<int> a, c;
        for (int x = 0; x < p.width; ++x) {
            if (amberGlow(p.at(x, y))) a.push_back(x);
            if (cyanGlow(p.at(x, y))) c.push_back(x);
        }
        if (a.size() < 2 || c.size() < 2 || a[a.size() / 2] >= c[c.size() / 2]) continue;
        ++numberRows;
        amber += int(a.size());
        cyan += int(c.size());
    }
    EXPECT_GE(numberRows, 4);
    EXPECT_GE(amber, 15);
    EXPECT_GE(cyan, 15);
}

// The player's magenta car a few metres ahead of the camera in the city: it
// shows in the middle of the picture whether drawn from the model pack or
// from boxes, and the two looks differ there.
TEST(SceneCapture, PlayersCarFromPackOrBoxes) {
    const std::string camera = "-1.5,2.2,-20,4.6,0.6,-13.5";
    Ppm pack = captureView("car_pack", "city", camera);
    Ppm boxes = captureView("car_boxes", "city", camera, {"--classic-cars"});
    ASSERT_EQ(pack.width, 640);
    ASSERT_EQ(boxes.width, 640);
    auto magenta = [](Rgb c) { return c.r > 140 && c.b > 90 && c.r - c.g > 70 && c.b - c.g > 40; };
    int packCar = 0, boxCar = 0, differ = 0;
    for (int y = 120; y < 260; ++y)
        for (int x = 200; x < 440; ++x) {
            Rgb a = pack.at(x, y), b = boxes.at(x, y);
            packCar += magenta(a);
            boxCar += magenta(b);
            differ += std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > 40;
        }
    EXPECT_GT(packCar, 1500);
    EXPECT_GT(boxCar, 1500);
    EXPECT_GT(differ, 800);
}

// The trainer of the first fleet slot parked on the apron, seen from ahead
// of its left wing: its magenta nose, fin and wing stripe stand out from the
// grey concrete near the middle of the picture.
TEST(SceneCapture, ParkedTrainerOnTheApron) {
    Ppm p = captureView("parked_trainer", "airport", "-652,6,-1708,-660,1.3,-1699");
    ASSERT_EQ(p.width, 640);
    auto magenta = [](Rgb c) { return c.r > 150 && c.r > c.g + 90 && c.b > c.g + 40; };
    int paint = 0, left = p.width, right = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (magenta(p.at(x, y))) {
                ++paint;
                left = std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_GE(paint, 500);
    EXPECT_GT(left, 160);
    EXPECT_LT(right, 480);
}

// Straight down on the street of the blast scene: before the blast the
// standing people form a ring of colourful figures on the dark asphalt around
// the centre; after it they have been thrown clear and the asphalt there is
// bare but for a few sparks.
TEST(SceneCapture, BlastClearsTheRing) {
    const std::string camera = "0,16,-24.99,0,0.8,-25";
    // Pixels within 100 px of the centre, off the yellow centre line, that
    // are not asphalt: saturated or light.
    auto figurePixels = [](const Ppm& p) {
        int n = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                const int dx = x - p.width / 2, dy = y - p.height / 2;
                if (dx * dx + dy * dy > 100 * 100 || std::abs(dx) < 8) continue;
                Rgb c = p.at(x, y);
                if (c.spread() > 60 || c.luma() > 140) ++n;
            }
        return n;
    };
    const int before = figurePixels(captureView("blast_before", "blast", camera));
    const int after = figurePixels(captureView("blast_after", "blast", camera, {}, 100));
    EXPECT_GE(before, 300);
    EXPECT_LE(after * 10, before) << "before " << before << " after " << after;
}

// In front of the player in the island's hangar: the player's purple shirt
// stands in the middle of the picture, and nowhere else.
TEST(SceneCapture, PlayerStandsInTheHangar) {
    Ppm p = captureView("player_hangar", "sentinel", "-203,1.5,1699.5,-204,1,1703");
    ASSERT_EQ(p.width, 640);
    int middle = 0, elsewhere = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const Rgb c = p.at(x, y);
            if (!(c.b > c.g + 40 && c.r > c.g + 20)) continue;
            const bool centre = std::abs(x - 320) < 70 && std::abs(y - 180) < 100;
            ++(centre ? middle : elsewhere);
        }
    EXPECT_GE(middle, 600);
    EXPECT_LE(elsewhere, 50);
}
