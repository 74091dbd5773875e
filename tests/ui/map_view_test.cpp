// Map views: filled polygons and route lines cut to the view's square.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/game.h"
#include "gameplay/missions.h"
#include "support/shared_game.h"
#include "ui/map_view.h"
#include "ui/ui_batch.h"

namespace {

using dv::UiBatch;
using dv::Vec2;
using dv::Vec4;

constexpr Vec4 white{1, 1, 1, 1};

// A 100-unit square at (10, 20) on the screen, one unit a metre, unturned, so
// that the world point (x, z) lies at local (x, z).
dv::MapView squareView() { return dv::turnedMapView({10, 20}, {50, 50}, 0, 1, 100); }

float span(const dv::UiVertex& a, const dv::UiVertex& b) { return std::hypot(a.x - b.x, a.y - b.y); }

TEST(MapView, ProjectionTurnsScalesAndCentres) {
    const dv::MapView v = dv::turnedMapView({0, 0}, {100, 200}, float(M_PI / 2), 2, 50);
    const Vec2 local = dv::mapViewLocal(v, {110, 200}); // 10 m along +x
    EXPECT_NEAR(local.x, 25, 1e-4f);
    EXPECT_NEAR(local.y, 25 - 20, 1e-4f);
}

TEST(MapView, PolygonsAreCutToTheSquare) {
    const dv::MapView v = squareView();
    UiBatch batch;
    batch.uiScale = 2;
    // A quadrilateral over the whole square gives the square: two triangles on its corners.
    const std::vector<Vec2> cover{{-50, -50}, {150, -50}, {150, 150}, {-50, 150}};
    dv::fillPolygonInView(v, batch, cover, white);
    ASSERT_EQ(batch.vertices.size(), 6u);
    for (const dv::UiVertex& p : batch.vertices) {
        // (10 + 0 or 100) x scale 2, and (20 + 0 or 100) x 2.
        EXPECT_NEAR(std::min(std::fabs(p.x - 20), std::fabs(p.x - 220)), 0, 1e-3f) << p.x;
        EXPECT_NEAR(std::min(std::fabs(p.y - 40), std::fabs(p.y - 240)), 0, 1e-3f) << p.y;
    }

    struct Case {
        const char* what;
        std::vector<Vec2> polygon;
        size_t triangles;
    };
    const Case cases[] = {
        {"wholly outside", {{120, 10}, {140, 10}, {130, 30}}, 0},
        {"one corner outside", {{10, 10}, {90, 10}, {50, 130}}, 2},
        {"inside, on the edges", {{0, 0}, {100, 0}, {0, 100}}, 1},
        {"five corners", {{10, 10}, {20, 10}, {25, 20}, {15, 30}, {5, 20}}, 0},
    };
    for (const Case& c : cases) {
        batch.vertices.clear();
        dv::fillPolygonInView(v, batch, c.polygon, white);
        EXPECT_EQ(batch.vertices.size(), 3 * c.triangles) << c.what;
    }
    // The cut runs along the bottom edge.
    batch.vertices.clear();
    dv::fillPolygonInView(v, batch, cases[1].polygon, white);
    float lowest = 0;
    for (const dv::UiVertex& p : batch.vertices) lowest = std::max(lowest, p.y);
    EXPECT_NEAR(lowest, 240, 1e-3f);
}

TEST(MapView, RouteLinesKeepThreeUnitsInsideTheEdge) {
    const dv::MapView v = squareView();
    struct Case {
        float x;     // of a line parallel to the left edge
        size_t vertices;
    };
    // An active line is an outline band and the route band over it.
    const Case cases[] = {{3, 12}, {2.9f, 0}, {97, 12}, {97.1f, 0}, {50, 12}};
    for (const Case& c : cases) {
        UiBatch batch;
        dv::drawRoutePolyline(batch, {Vec2{c.x, 20.0f}, Vec2{c.x, 80.0f}}, v, white, true, 0);
        EXPECT_EQ(batch.vertices.size(), c.vertices) << c.x;
    }
    // A segment running off the square stops at the margin.
    UiBatch batch;
    dv::drawRoutePolyline(batch, {{50, 50}, {50, 500}}, v, white, true, 0);
    ASSERT_EQ(batch.vertices.size(), 12u);
    EXPECT_FLOAT_EQ(span(batch.vertices[6], batch.vertices[7]), 47); // 50 to 97
    EXPECT_FLOAT_EQ(batch.vertices[7].y, 20 + 97);
}

TEST(MapView, InactiveRoutesAreDashed) {
    const dv::MapView v = squareView();
    struct Case {
        float length;
        std::vector<float> dashes;
    };
    const Case cases[] = {{10, {7}}, {13, {7, 1}}, {24.5f, {7, 7, 0.5f}}, {0.005f, {}}};
    for (const Case& c : cases) {
        UiBatch batch;
        dv::drawRoutePolyline(batch, {Vec2{20.0f, 50.0f}, Vec2{20 + c.length, 50.0f}}, v, white, false, 0);
        ASSERT_EQ(batch.vertices.size(), 6 * c.dashes.size()) << c.length;
        for (size_t i = 0; i < c.dashes.size(); ++i)
            EXPECT_NEAR(span(batch.vertices[6 * i], batch.vertices[6 * i + 1]), c.dashes[i], 1e-4f) << c.length;
    }
    // Each segment starts its own pattern; firstPoint skips the segments before it.
    UiBatch batch;
    dv::drawRoutePolyline(batch, {{10, 50}, {20, 50}, {33, 50}, {43, 50}}, v, white, false, 1);
    ASSERT_EQ(batch.vertices.size(), 6u * 3);
    EXPECT_NEAR(span(batch.vertices[12], batch.vertices[13]), 7, 1e-4f);
}

class MapRoutesTest : public dvtest::SharedGameTest<MapRoutesTest> {};

TEST_F(MapRoutesTest, MissionRouteUnderTheGpsRoute) {
    const dv::MapView v = squareView();
    dv::Game& g = *game;
    g.route.points = {{20, 50}, {80, 50}};
    g.route.status = dv::RouteStatus::ViaRoads;
    dv::Career& c = g.career;
    c.route.points = {{20, 30}, {40, 30}, {60, 30}, {80, 30}};
    auto colours = [&] {
        UiBatch batch;
        dv::drawRoutes(batch, g, v);
        std::vector<float> greens; // of the route band of each line: 0.73 mission, 0.38 GPS
        for (size_t i = 6; i < batch.vertices.size(); i += 12) greens.push_back(batch.vertices[i].g);
        return greens;
    };
    c.activeMission = -1;
    c.route.stageEnds = {1, 3};
    EXPECT_EQ(colours(), (std::vector<float>{0.38f}));
    c.activeMission = 0;
    c.route.stageEnds.clear();
    EXPECT_EQ(colours(), (std::vector<float>{0.38f}));
    // From the second stage on only its segments show: 1-2 and 2-3.
    c.route.stageEnds = {1, 3};
    c.stage = 1;
    EXPECT_EQ(colours(), (std::vector<float>{0.73f, 0.73f, 0.38f}));
    // Any status but via roads draws the GPS route dashed.
    g.route.status = dv::RouteStatus::NoRoad;
    c.activeMission = -1;
    UiBatch batch;
    dv::drawRoutes(batch, g, v);
    EXPECT_EQ(batch.vertices.size(), 6u * 5); // 60 units: dashes at 0, 12, 24, 36, 48
    g.route = dv::NavRoute{};
    c.route = dv::MissionRoute{};
    c.stage = 0;
}

}
