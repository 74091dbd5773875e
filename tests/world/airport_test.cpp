// The airport field, on a world holding only what its stage builds.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "stage_world.h"
#include "world/letter_glyphs.h"
#include "world/world_build.h"

namespace dv {
namespace {

struct AirportWorld : ::testing::Test {
    static void SetUpTestSuite() { world = buildOnly({buildAirportField}).release(); }
    static void TearDownTestSuite() {
        delete world;
        world = nullptr;
    }
    static inline StaticWorld* world = nullptr;

    static int count(Vec3 size, const std::function<bool(Vec3)>& where = {}) {
        int n = 0;
        forEachInstance(*world, [&](const Instance& inst, const WorldCell&) {
            n += hasSize(inst, size) && (!where || where(instanceCentre(inst)));
        });
        return n;
    }
};

TEST_F(AirportWorld, MarkingsAndLightsComeInTheirNumbers) {
    struct Row {
        const char* what;
        Vec3 size;
        std::function<bool(Vec3)> where;
        int expected;
    };
    const Row rows[] = {
        {"centre dashes", {24, 0.03f, 0.9f}, {}, 26},
        {"west threshold bars", {26, 0.03f, 1.6f}, [](Vec3 c) { return c.x < -800; }, 8},
        {"east threshold bars", {26, 0.03f, 1.6f}, [](Vec3 c) { return c.x > 400; }, 8},
        {"south edge lights", {0.36f, 0.2f, 0.36f}, [](Vec3 c) { return c.z < -1765; }, 39},
        {"north edge lights", {0.36f, 0.2f, 0.36f}, [](Vec3 c) { return c.z > -1765; }, 39},
        {"taxiway lights", {0.3f, 0.14f, 0.3f}, {}, 44},
        {"guidance lights at one stand", {0.4f, 0.1f, 0.4f}, [](Vec3 c) { return c.x == -100; }, 7},
        {"guidance lights", {0.4f, 0.1f, 0.4f}, {}, 21},
        {"mullions", {0.22f, 11, 0.4f}, {}, 13},
        {"columns", {1.1f, 14, 1.1f}, {}, 15},
        {"west approach lights", {0.32f, 0.48f, 0.32f}, [](Vec3 c) { return c.x < -900; }, 15},
        {"east approach lights", {0.32f, 0.48f, 0.32f}, [](Vec3 c) { return c.x > 500; }, 15},
    };
    for (const Row& r : rows) EXPECT_EQ(count(r.size, r.where), r.expected) << r.what;
}

// The runway tops out at 0.03 m, the taxiway at 0.025 and the connectors at
// 0.015, and nothing paved collides: vehicles roll on the flat ground.
TEST_F(AirportWorld, PavedSurfacesAreFlushAndCollideNowhere) {
    struct Surface {
        Vec3 point;
        float top;
    };
    const Surface surfaces[] = {{{-600, 0, -1765}, 0.03f}, {{100, 0, -1710}, 0.025f}, {{-660, 0, -1727}, 0.015f}};
    for (const Surface& s : surfaces) {
        // The one asphalt box under the point.
        std::vector<float> tops;
        forEachInstance(*world, [&](const Instance& inst, const WorldCell&) {
            Vec3 c = instanceCentre(inst);
            if (inst.tint.w == 1.0f && std::fabs(s.point.x - c.x) < axisScale(inst, 0) / 2 &&
                std::fabs(s.point.z - c.z) < axisScale(inst, 2) / 2)
                tops.push_back(c.y + axisScale(inst, 1) / 2);
        });
        ASSERT_EQ(tops.size(), 1u) << s.point.x;
        EXPECT_NEAR(tops[0], s.top, 1e-4f) << s.point.x;
    }
    // Along the runway, the taxiway and across the connectors and apron, a
    // low sweep meets no collider.
    const std::pair<Vec3, Vec3> sweeps[] = {{{-890, 0.02f, -1765}, {490, 0.02f, -1765}},
                                           {{-850, 0.02f, -1710}, {440, 0.02f, -1710}},
                                           {{-660, 0.02f, -1768}, {-660, 0.02f, -1700}},
                                           {{-600, 0.02f, -1680}, {-200, 0.02f, -1680}}};
    for (const auto& [from, to] : sweeps) EXPECT_GE(world->castSegment(from, to, 0.3f), 1.0f) << from.z;
}

TEST(GlyphRows, RunsOfSetColumns) {
    struct Case {
        uint8_t row;
        int count;
        int first[3], end[3];
    };
    const Case cases[] = {{0b11111, 1, {0}, {5}},
                          {0b10101, 3, {0, 2, 4}, {1, 3, 5}},
                          {0b01110, 1, {1}, {4}},
                          {0b10011, 2, {0, 3}, {1, 5}},
                          {0, 0, {}, {}}};
    for (const Case& c : cases) {
        GlyphRowRuns runs = glyphRowRuns(c.row);
        ASSERT_EQ(runs.count, c.count) << int(c.row);
        for (int k = 0; k < c.count; ++k) {
            EXPECT_EQ(runs.first[size_t(k)], c.first[k]) << int(c.row);
            EXPECT_EQ(runs.end[size_t(k)], c.end[k]) << int(c.row);
        }
    }
}

// Each run of a letter row is one glowing box: the full top row of the E
// (second glyph) is a single 1.97 m box, the row 1-0-1-0-1 of the M (fifth
// glyph) three 0.37 m boxes. Columns advance toward -x.
TEST_F(AirportWorld, TerminalLettersAreOneBoxPerRun) {
    ASSERT_EQ(pelimarGlyphs[1][0], 0b11111);
    ASSERT_EQ(pelimarGlyphs[4][2], 0b10101);
    auto letterAt = [&](float x, float y, float width) {
        return count({width, 0.36f, 0.09f}, [&](Vec3 c) {
            return nearlyEqual(c.x, x) && nearlyEqual(c.y, y) && nearlyEqual(c.z, -1634.13f);
        });
    };
    EXPECT_EQ(letterAt(-292 - 0.4f * (2 + 6), 14.05f, 1.97f), 1);
    for (int c : {0, 2, 4}) EXPECT_EQ(letterAt(-292 - 0.4f * float(c + 24), 13.25f, 0.37f), 1) << c;
    int boxes = 0, runs = 0;
    forEachInstance(*world, [&](const Instance& inst, const WorldCell&) {
        boxes += nearlyEqual(instanceCentre(inst).z, -1634.13f);
    });
    for (const Glyph& g : pelimarGlyphs)
        for (uint8_t row : g) runs += glyphRowRuns(row).count;
    EXPECT_EQ(boxes, runs);
}

}
}
