/*
 * Checks the low-level UI drawing calls. uiScaleFor turns a window size into a scale, and
 * beginUiFrame empties a UiBatch and sets its uiScale. fillRect, drawLine and pushTriangle append
 * coloured vertices in pixels, six for each rectangle or line. Each test builds its own batch, so
 * nothing carries over between tests.
 */
#include <gtest/gtest.h>

#include "ui/ui_batch.h"

namespace {

using dv::UiBatch;
using dv::Vec2;
using dv::Vec4;

TEST(UiPrimitives, ScaleKeepsTheCanvasAtLeast1050By1080) {
    struct Case {
        int width, height;
        float scale, canvasWidth, canvasHeight;
    };
    // Each row gives the window size, the expected scale, then the canvas size in units (window /
    // scale). For example, 3840x2160 at scale 2 and 960x540 at scale 0.5 both give a 1920x1080
    // canvas.
    const Case cases[] = {
        {1050, 1080, 1, 1050, 1080},
        {2100, 1080, 1, 2100, 1080}, // height bound: a wider canvas
        {1050, 2160, 1, 1050, 2160}, // width bound: a taller canvas
        {1920, 1080, 1, 1920, 1080},
        {960, 540, 0.5f, 1920.0f, 1080.0f},
        {3840, 2160, 2, 1920, 1080},
    };
    for (const Case& c : cases) {
        float s = dv::uiScaleFor(c.width, c.height);
        EXPECT_FLOAT_EQ(s, c.scale) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(float(c.width) / s, c.canvasWidth);
        EXPECT_FLOAT_EQ(float(c.height) / s, c.canvasHeight);
    }
}

TEST(UiPrimitives, BeginFrameEmptiesAndKeepsStorage) {
    UiBatch batch;
    dv::fillRect(batch, 0, 0, 10, 10, {1, 1, 1, 1});
    // Capacity is read after one draw, so the check below shows that beginUiFrame clears the
    // vector without releasing its storage.
    size_t capacity = batch.vertices.capacity();
    dv::beginUiFrame(batch, 960, 540);
    EXPECT_TRUE(batch.vertices.empty());
    EXPECT_EQ(batch.vertices.capacity(), capacity);
    // 960x540 maps to 0.5, the same value as in the scale table.
    EXPECT_FLOAT_EQ(batch.uiScale, 0.5f);
}

TEST(UiPrimitives, ShapesInUnitsBecomePixels) {
    UiBatch batch;
    batch.uiScale = 2;
    const Vec4 red{1.0f, 0.0f, 0.0f, 0.5f};
    // Origin (10,20) and size 30x40 at scale 2 cover pixels x 20..80 and y 40..120, split into the
    // two triangles listed below.
    dv::fillRect(batch, 10, 20, 30, 40, red);
    ASSERT_EQ(batch.vertices.size(), 6u);
    const float expected[6][2] = {{20, 40}, {80, 40}, {80, 120}, {20, 40}, {80, 120}, {20, 120}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(batch.vertices[size_t(i)].x, expected[i][0]);
        EXPECT_FLOAT_EQ(batch.vertices[size_t(i)].y, expected[i][1]);
        EXPECT_FLOAT_EQ(batch.vertices[size_t(i)].a, 0.5f);
    }
    // A rectangle of no width still appends its two triangles.
    dv::fillRect(batch, 0, 0, 0, 5, red);
    EXPECT_EQ(batch.vertices.size(), 12u);
}

TEST(UiPrimitives, LinesAreBandsAndVanishWhenTooShort) {
    UiBatch batch;
    // A segment only 0.0005 units long is dropped entirely and appends no vertices.
    dv::drawLine(batch, {5, 5}, {5.0005f, 5.0f}, 2, {1, 1, 1, 1});
    EXPECT_TRUE(batch.vertices.empty());
    // Width 2 along the x axis gives a band from y -1 to 1, and it does not reach past either end
    // point.
    dv::drawLine(batch, {0, 0}, {10, 0}, 2, {1, 1, 1, 1});
    ASSERT_EQ(batch.vertices.size(), 6u);
    // Square ends flush at both points, one unit to each side.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const dv::UiVertex& v : batch.vertices) {
        minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
    }
    EXPECT_FLOAT_EQ(minX, 0);
    EXPECT_FLOAT_EQ(maxX, 10);
    EXPECT_FLOAT_EQ(minY, -1);
    EXPECT_FLOAT_EQ(maxY, 1);
}

TEST(UiPrimitives, TrianglesKeepTheirOrderAndWinding) {
    UiBatch batch;
    dv::pushTriangle(batch, {0, 0}, {0, 10}, {10, 0}, {1, 0, 0, 1});
    // This triangle has the opposite winding. The checks below show that both triangles are stored
    // as given, vertices 0..2 and then 3..5, with their own colours.
    dv::pushTriangle(batch, {0, 0}, {10, 0}, {0, 10}, {0, 1, 0, 1});
    ASSERT_EQ(batch.vertices.size(), 6u);
    EXPECT_FLOAT_EQ(batch.vertices[1].y, 10);
    EXPECT_FLOAT_EQ(batch.vertices[0].r, 1);
    EXPECT_FLOAT_EQ(batch.vertices[3].g, 1);
    EXPECT_FLOAT_EQ(batch.vertices[4].x, 10);
}

}
