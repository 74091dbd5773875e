// The minimap: the turn finder, the badges' edge, the destination marker's
// ring and the destination panel's lines.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/world_grid.h"
#include "gameplay/gps.h"
#include "gameplay/services.h"
#include "hud_draw.h"
#include "ui/minimap.h"

namespace {

using namespace dv;

// Builds a road route with a fixed destination of 3 and length of 300; only the points vary per
// case.
NavRoute roadRoute(std::vector<Vec2> points) {
    NavRoute r;
    r.points = std::move(points);
    r.status = RouteStatus::ViaRoads;
    r.destination = 3;
    r.length = 300;
    return r;
}

// The gentle bend's second leg points 0.5577 east and 0.83 north, a cosine of 0.83 against the
// first leg. The 7 m leg and the corner 251 m out both yield no turn. In the last case, the
// counted corner lies 8 m to the skipped one plus 50 m east, 58 m in all, and it turns north after
// heading east, so left.
TEST(NextTurn, Corners) {
    struct Case {
        const char* what;
        NavRoute route;
        Vec2 position;
        int32_t side;
        float distance;
    };
    // Going north (-z), then east (+x) is a right turn.
    const std::vector<Case> cases = {
        {"right angle 100 m ahead", roadRoute({{0.0f, 0.0f}, {0.0f, -100.0f}, {50.0f, -100.0f}}), {0.0f, 0.0f}, 1, 100},
        {"left", roadRoute({{0.0f, 0.0f}, {0.0f, -100.0f}, {-50.0f, -100.0f}}), {0.0f, 0.0f}, -1, 100},
        // A bend with cosine 0.83 is gentler than the 0.73 limit.
        {"gentle bend",
         roadRoute({{0.0f, 0.0f}, {0.0f, -100.0f}, {30.0f * 0.5577f, -100.0f - 30.0f * 0.83f}}),
         {0.0f, 0.0f},
         0,
         0},
        {"7 m leg", roadRoute({{0.0f, 0.0f}, {0.0f, -100.0f}, {7.0f, -100.0f}, {7.0f, -150.0f}}), {0.0f, 0.0f}, 0, 0},
        {"beyond 250 m", roadRoute({{0.0f, 0.0f}, {0.0f, -251.0f}, {50.0f, -251.0f}}), {0.0f, 0.0f}, 0, 0},
        // The player has moved 92 m since the route was built: the first
        // corner is 8 m ahead and skipped, the next one counts.
        {"corner 8 m ahead",
         roadRoute({{0.0f, 0.0f}, {0.0f, -100.0f}, {50.0f, -100.0f}, {50.0f, -200.0f}}),
         {0.0f, -92.0f},
         -1,
         58},
    };
    for (const Case& c : cases) {
        RouteTurn t = nextTurn(c.route, c.position);
        EXPECT_EQ(t.side, c.side) << c.what;
        // Distance is checked only when a turn is expected.
        if (c.side != 0) {
            EXPECT_NEAR(t.distance, c.distance, 0.01f) << c.what;
        }
    }
    // A direct-heading route reports no turn even with a right angle in its points.
    NavRoute straight = roadRoute({{0.0f, 0.0f}, {0.0f, -100.0f}, {50.0f, -100.0f}});
    straight.status = RouteStatus::DirectHeading;
    EXPECT_EQ(nextTurn(straight, {0.0f, 0.0f}).side, 0);
}

TEST(MinimapBadge, DroppedNearTheEdge) {
    // The tests treat local 103 as the world origin. So world x 8 - 103 sits 8 units from the left
    // edge, and z minimapSide - 9 - 103 sits 9 from the far edge.
    MapView view = turnedMapView({0.0f, 0.0f}, {0.0f, 0.0f}, 0, 1, minimapSide);
    UiBatch batch;
    TextObserver observer;
    // A badge 8 units inside is dropped and one 9 inside is drawn, on either edge, so the observer
    // sees only H and P.
    drawMapBadge(view, batch, {8.0f - 103.0f, 0.0f}, "H", {1.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_TRUE(batch.vertices.empty());
    drawMapBadge(view, batch, {9.0f - 103.0f, 0.0f}, "H", {1.0f, 0.0f, 0.0f, 1.0f});
    drawMapBadge(view, batch, {0.0f, minimapSide - 9.0f - 103.0f}, "P", {1.0f, 0.0f, 0.0f, 1.0f});
    drawMapBadge(view, batch, {0.0f, minimapSide - 8.0f - 103.0f}, "G", {1.0f, 0.0f, 0.0f, 1.0f});
    ASSERT_EQ(observer.texts.size(), 2u);
    EXPECT_EQ(observer.texts[0].text, "H");
    EXPECT_EQ(observer.texts[1].text, "P");
}

TEST(ViewCone, AWallCutsTheConeAndADotMarksTheEye) {
    StaticWorld world;
    // A wall from x 10 to 12, 5 high, spans z -30 to 30 east of an eye 1.6 m up.
    world.addCollider({{10, 0, -30}, {12, 5, 30}});
    const Vec3 eye{0, 1.6f, 0};
    const float east = 0.5f * pi;
    // The east ray stops at 9.98, just short of the wall face at 10. The west ray has nothing to
    // hit and keeps the full 40.
    EXPECT_NEAR(viewConeRayLength(world, eye, east, 40), 9.98f, 0.01f);
    EXPECT_NEAR(viewConeRayLength(world, eye, -east, 40), 40, 1e-4f);

    MapView view = turnedMapView({0.0f, 0.0f}, {0.0f, 0.0f}, 0, 1, minimapSide);
    const MapWindow window{-181, -181, 181, 181};
    const Vec4 colour{1.0f, 0.72f, 0.23f, 0.28f};
    hudtest::DrawnHud hud;
    drawViewCone(view, hud.batch, window, world, eye, east, 40, 0.62f, colour);
    int sectors = 0;
    float reach = 0;
    // Only vertices in the cone colour count, and every third one starts a triangle, so the count
    // is of sectors. Reach is the largest x east of the centre in view units, one a metre here.
    for (size_t i = 0; i < hud.batch.vertices.size(); ++i) {
        if (!hudtest::sameColour(hud.colourOf(i), colour)) continue;
        if (i % 3 == 0) ++sectors;
        reach = std::max(reach, hud.batch.vertices[i].x / hud.batch.uiScale - 103.0f);
    }
    EXPECT_EQ(sectors, 12);
    // Every sector stops at the wall 10 m east, less the ray's radius.
    EXPECT_GT(reach, 9.5f);
    EXPECT_LE(reach, 9.99f);
    // The eye dot is a 5 x 5 opaque square centred on 103, 103.
    bool dot = false;
    for (const hudtest::Rect& r : hud.rects())
        dot = dot || (hudtest::sameColour(r.colour, {1.0f, 0.72f, 0.23f, 1.0f}) && r.w == 5 && r.h == 5 &&
                      std::fabs(r.x + 2.5f - 103.0f) < 1e-3f && std::fabs(r.y + 2.5f - 103.0f) < 1e-3f);
    EXPECT_TRUE(dot);

    // Turned away from the wall the cone keeps its whole range.
    hudtest::DrawnHud open;
    drawViewCone(view, open.batch, window, world, eye, -east, 40, 0.62f, colour);
    float west = 0;
    // West reach is measured leftwards from the centre.
    for (const dv::UiVertex& v : open.batch.vertices) west = std::max(west, 103.0f - v.x / open.batch.uiScale);
    EXPECT_NEAR(west, 40, 1e-3f);
}

class MinimapTest : public dvtest::SharedGameTest<MinimapTest> {
protected:
    // Clears the GPS target and route, and makes the previous position equal the current one so
    // each test starts from a still player.
    void SetUp() override {
        hudtest::resetForHud(*game);
        game->gps = GpsTarget{};
        game->route = NavRoute{};
        Transform& t = *game->playerTransform();
        t.previousPosition = t.position;
    }
    // Returns the player's ground position as (x, z).
    Vec2 player() const {
        const Transform& t = *game->playerTransform();
        return {t.position.x, t.position.z};
    }
};

TEST_F(MinimapTest, DestinationDiamondInsideTheRingArrowOutside) {
    const Vec4 pin{1.0f, 0.38f, 0.75f, 1.0f};
    const float W = 1920, H = 1080;
    // The minimap's centre on a 1920 x 1080 frame.
    Vec2 centre{W - 256.0f + 103.0f, H - 270.0f + 103.0f};
    struct Case {
        float units;  // north of the player, UI units on the minimap
        float centroidY;
    };
    // Diamond: its upper triangle's centroid 8/3 above the point; arrowhead:
    // tip 7 out, base 6 back, centroid 5/3 inside the 93-unit ring.
    for (Case c : {Case{92.99f, -92.99f - 8.0f / 3.0f}, Case{94.01f, -93.0f + 5.0f / 3.0f}}) {
        // For the arrowhead, the tip at 93 + 7 = 100 and the base at 93 - 6 = 87 average to (100 +
        // 87 + 87) / 3, about 91.33, which is 5/3 inside the ring. The pin goes units /
        // minimapPixelsPerMetre metres north, towards -z.
        Vec2 p = player();
        game->gps.pinSet = true;
        game->gps.pinX = p.x;
        game->gps.pinZ = p.y - c.units / minimapPixelsPerMetre;
        hudtest::DrawnHud hud = hudtest::drawHudFrame(*game, hudtest::hudFrame());
        // Passes if any pin-coloured triangle's centroid lands within 0.05 of the expected point.
        bool found = false;
        for (const hudtest::Triangle& t : hud.triangles())
            if (hudtest::sameColour(t.colour, pin) && std::fabs(t.centre.x - centre.x) < 0.05f &&
                std::fabs(t.centre.y - (centre.y + c.centroidY)) < 0.05f)
                found = true;
        EXPECT_TRUE(found) << c.units;
        EXPECT_TRUE(hud.has("PONTO LIVRE"));
    }
}

TEST_F(MinimapTest, BaseWatchersOnlyOnTheIslandAndByState) {
    const Vec4 guardCalm{1.0f, 0.72f, 0.23f, 0.28f};
    const Vec4 alarmRed{1.0f, 0.25f, 0.23f, 0.32f};
    const Vec4 lightCalm{0.28f, 0.81f, 1.0f, 0.31f};
    struct Case {
        const char* what;
        bool inRegion, alarm, camerasOff, guardDown;
        bool calmGuard, red, calmLight;
    };
    // An alarm draws only the red cone. Disabled cameras remove the light cone, and a downed guard
    // removes the guard cone. Away from the island neither watcher is drawn.
    const Case cases[] = {
        {"away from the island", false, false, false, false, false, false, false},
        {"calm", true, false, false, false, true, false, true},
        {"alarm", true, true, false, false, false, true, false},
        {"cameras off", true, false, true, false, true, false, false},
        {"guard down", true, false, false, true, false, false, true},
    };
    Transform& t = *game->playerTransform();
    // The player stands on the island with the guard 10 m south, towards +z.
    t.position = t.previousPosition = {60.0f, 3.0f, 1760.0f};
    for (const Case& c : cases) {
        game->sentinelBase.inRegion = c.inRegion;
        game->sentinelBase.alarmTimer = c.alarm ? 5.0f : 0.0f;
        game->career.camerasDisabled = c.camerasOff;
        Pedestrian& guard = game->pedestrians.slots[0];
        // The slot is rebuilt each case so that nothing from the previous case carries over.
        guard = Pedestrian{};
        guard.active = 1;
        guard.guard = 1;
        guard.down = c.guardDown;
        guard.serial = 77;
        guard.position = guard.previousPosition = {60.0f, 2.0f, 1770.0f};
        hudtest::DrawnHud hud = hudtest::drawHudFrame(*game, hudtest::hudFrame());
        auto drawn = [&](Vec4 colour) {
            for (const hudtest::Triangle& tri : hud.triangles())
                if (hudtest::sameColour(tri.colour, colour)) return true;
            return false;
        };
        EXPECT_EQ(drawn(guardCalm), c.calmGuard) << c.what;
        EXPECT_EQ(drawn(alarmRed), c.red) << c.what;
        EXPECT_EQ(drawn(lightCalm), c.calmLight) << c.what;
    }
}

TEST_F(MinimapTest, PanelLinesByRouteStatus) {
    Vec2 p = player();
    setGpsDestination(*game, 5);
    struct Case {
        RouteStatus status;
        bool corner;
        const char* line;
        bool remaining;
    };
    for (Case c :
         {Case{RouteStatus::ViaRoads, true, "DIREITA EM 100 M", true},
          Case{RouteStatus::ViaRoads, false, "SIGA A ROTA", true}, Case{RouteStatus::Reached, false, nullptr, false}}) {
        // With a corner, the route runs 100 m north and then turns east, a right turn read as
        // DIREITA EM 100 M. Without a corner the line is SIGA A ROTA.
        NavRoute r = roadRoute(c.corner ? std::vector<Vec2>{p, {p.x, p.y - 100.0f}, {p.x + 50.0f, p.y - 100.0f}}
                                        : std::vector<Vec2>{p, {p.x, p.y - 100.0f}});
        r.originX = p.x;
        r.originZ = p.y;
        r.status = c.status;
        game->route = r;
        hudtest::DrawnHud hud = hudtest::drawHudFrame(*game, hudtest::hudFrame());
        if (c.line) {
            EXPECT_TRUE(hud.has(c.line)) << c.line;
        }
        // The remaining-distance line shows for a route in progress but not for a reached one.
        EXPECT_EQ(hud.has("FALTAM"), c.remaining);
        EXPECT_TRUE(hud.has("ROTA ATIVA"));
    }
    // With no target and no route, the panel shows its title and place name without a distance.
    game->gps = GpsTarget{};
    game->route = NavRoute{};
    hudtest::DrawnHud hud = hudtest::drawHudFrame(*game, hudtest::hudFrame());
    EXPECT_TRUE(hud.has("NAVEGACAO"));
    EXPECT_TRUE(hud.has("PELIMAR"));
    EXPECT_FALSE(hud.has("FALTAM"));
}

}
