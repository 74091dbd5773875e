// Every letter of a page shows in its picture at common window sizes: each
// vertical run of ink of every glyph covers at least one pixel of the text's
// colour, and lies within one pixel of where the layout puts it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "hud_draw.h"
#include "support/title_page.h"
#include "ui/text.h"
#include "ui/ui_batch.h"
#include "ui/ui_raster.h"

namespace {

using namespace dv;

// One pixel, and the rounding of single floats going between UI units and pixels.
constexpr float onePixel = 1.001f;

struct PixelBox {
    float left, top, right, bottom;
};

// The runs of ink of a text in framebuffer pixels, as the layout puts them:
// characters in order, columns left to right, runs top to bottom.
std::vector<PixelBox> laidOutRuns(const DrawnText& t, float scale) {
    std::vector<PixelBox> runs;
    for (size_t i = 0; i < t.text.size(); ++i) {
        const std::array<uint8_t, 5> glyph = glyphColumns(t.text[i]);
        for (int j = 0; j < 5; ++j)
            for (int k = 0; k < 7;) {
                if (!(glyph[size_t(j)] >> k & 1)) {
                    ++k;
                    continue;
                }
                int end = k;
                while (end < 7 && (glyph[size_t(j)] >> end & 1)) ++end;
                const float x = t.x + glyphAdvance * t.cell * float(i) + float(j) * t.cell;
                runs.push_back({x * scale, (t.y + float(k) * t.cell) * scale, (x + t.cell) * scale,
                                (t.y + float(end) * t.cell) * scale});
                k = end;
            }
    }
    return runs;
}

struct Page {
    UiBatch batch;
    std::vector<DrawnText> texts;
};

Page titlePage(int width, int height) {
    FrameInfo frame = hudtest::hudFrame(width, height);
    Page page;
    TextObserver observer;
    drawMenu(page.batch, frame, dvtest::titlePageMenu());
    page.texts = observer.texts;
    return page;
}

// Checks every run of every text of the page in its picture; returns the
// number of runs checked.
size_t checkRuns(const Page& page, int width, int height, const std::string& where) {
    const UiPicture picture = rasterizeUi(page.batch, width, height);
    const float scale = page.batch.uiScale;
    size_t checked = 0;
    for (const DrawnText& t : page.texts) {
        const std::vector<PixelBox> runs = laidOutRuns(t, scale);
        EXPECT_EQ((t.endVertex - t.firstVertex) / 6, runs.size()) << where << " " << t.text;
        if ((t.endVertex - t.firstVertex) / 6 != runs.size()) continue;
        const uint8_t ink[3] = {uint8_t(std::lround(t.colour.x * 255)), uint8_t(std::lround(t.colour.y * 255)),
                                uint8_t(std::lround(t.colour.z * 255))};
        for (size_t r = 0; r < runs.size(); ++r) {
            const UiVertex* v = &page.batch.vertices[t.firstVertex + 6 * r];
            PixelBox drawn{1e9f, 1e9f, -1e9f, -1e9f};
            for (int k = 0; k < 6; ++k) {
                drawn.left = std::min(drawn.left, v[k].x);
                drawn.right = std::max(drawn.right, v[k].x);
                drawn.top = std::min(drawn.top, v[k].y);
                drawn.bottom = std::max(drawn.bottom, v[k].y);
            }
            const PixelBox& want = runs[r];
            const std::string what = where + " " + t.text + " run " + std::to_string(r);
            EXPECT_LE(std::fabs(drawn.left - want.left), onePixel) << what;
            EXPECT_LE(std::fabs(drawn.right - want.right), onePixel) << what;
            EXPECT_LE(std::fabs(drawn.top - want.top), onePixel) << what;
            EXPECT_LE(std::fabs(drawn.bottom - want.bottom), onePixel) << what;
            // The pixels whose centres the run covers hold the text's colour
            // somewhere: the stroke is seen. (A see-through text's colour
            // depends on what lies under it.)
            if (t.colour.w < 1.0f) continue;
            int inked = 0;
            const int x0 = std::max(0, int(std::floor(drawn.left))), x1 = std::min(width, int(std::ceil(drawn.right)));
            const int y0 = std::max(0, int(std::floor(drawn.top))), y1 = std::min(height, int(std::ceil(drawn.bottom)));
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    if (x + 0.5f < drawn.left || x + 0.5f > drawn.right || y + 0.5f < drawn.top ||
                        y + 0.5f > drawn.bottom)
                        continue;
                    const uint8_t* p = &picture.rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
                    if (std::abs(p[0] - ink[0]) <= 1 && std::abs(p[1] - ink[1]) <= 1 && std::abs(p[2] - ink[2]) <= 1)
                        ++inked;
                }
            EXPECT_GE(inked, 1) << what;
            ++checked;
        }
    }
    return checked;
}

struct Size {
    int width, height;
};
constexpr Size windowSizes[] = {{640, 360},   {1180, 664},  {1280, 720},  {1366, 768},
                                {1600, 900},  {1920, 1080}, {2560, 1440}};

class TextPixels : public dvtest::SharedGameTest<TextPixels> {};

TEST_F(TextPixels, TitlePageShowsEveryStrokeAtEverySize) {
    for (Size size : windowSizes) {
        const std::string where = std::to_string(size.width) + "x" + std::to_string(size.height) + " title";
        Page page = titlePage(size.width, size.height);
        ASSERT_GT(page.texts.size(), 10u) << where;
        EXPECT_GT(checkRuns(page, size.width, size.height, where), 500u) << where;
    }
}

TEST_F(TextPixels, FootHudShowsEveryStrokeAtEverySize) {
    hudtest::resetForHud(*game);
    for (Size size : windowSizes) {
        const std::string where = std::to_string(size.width) + "x" + std::to_string(size.height) + " foot HUD";
        hudtest::DrawnHud hud = hudtest::drawHudFrame(*game, hudtest::hudFrame(size.width, size.height));
        Page page{hud.batch, hud.texts};
        ASSERT_GT(page.texts.size(), 5u) << where;
        EXPECT_GT(checkRuns(page, size.width, size.height, where), 200u) << where;
    }
}

}
