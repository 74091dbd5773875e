// GPS destinations and the navigation route.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/game.h"
#include "core/ground.h"
#include "core/tick.h"
#include "gameplay/gameplay.h"
#include "gameplay/gps.h"
#include "support/shared_game.h"

namespace {

using dv::Game;
using dv::RouteStatus;

class GpsTest : public dvtest::SharedGameTest<GpsTest> {
protected:
    // Each test starts from a fresh world with no GPS target and no route, the player on foot at
    // the origin.
    void SetUp() override {
        game->resetWorld(0);
        game->gps = dv::GpsTarget{};
        game->route = dv::NavRoute{};
        standAt(0, 0);
    }

    // On foot on the ground at (x, z), or at the wheel of the speedboat afloat there.
    static void standAt(float x, float z, bool boat = false) {
        dv::EntityStore& e = game->entities;
        e.character(e.playerCharacterId)->inVehicle = boat ? 1 : 0;
        const uint32_t id = boat ? e.playerVehicleId : e.playerCharacterId;
        const dv::Vec3 p{x, boat ? -1.1f : dv::groundHeight({x, 50, z}), z};
        e.transform(id)->position = e.transform(id)->previousPosition = p;
        if (boat) e.vehicle(e.playerVehicleId)->type = dv::speedboatType;
    }

    static const dv::NavRoute& route() { return game->route; }
};

TEST_F(GpsTest, ChoosingThePlaceAgainClearsTheRoute) {
    // Route points are 2D, with y holding world z. The recorded length must equal the sum of the
    // segment lengths.
    dv::setGpsDestination(*game, 2);
    EXPECT_EQ(route().destination, 2);
    EXPECT_EQ(route().status, RouteStatus::ViaRoads);
    ASSERT_GE(route().points.size(), 3u);
    EXPECT_FLOAT_EQ(route().points.back().x, 1586);
    EXPECT_FLOAT_EQ(route().points.back().y, -432);
    float sum = 0;
    for (size_t i = 1; i < route().points.size(); ++i) sum += dv::distance(route().points[i - 1], route().points[i]);
    EXPECT_NEAR(route().length, sum, 0.01f);

    // Choosing the current place again clears the target at once. The route itself empties through
    // updateGpsRoute.
    dv::setGpsDestination(*game, 2);
    EXPECT_EQ(game->gps.place, -1);
    EXPECT_FALSE(dv::gpsDestination(*game).valid);
    for (int i = 0; i < 3; ++i) dv::updateGpsRoute(*game, 0.5f);
    EXPECT_EQ(route().destination, -1);
    EXPECT_EQ(route().status, RouteStatus::None);
    EXPECT_TRUE(route().points.empty());

    // Out of the table: ignored, the route stays as it was.
    dv::setGpsDestination(*game, 5);
    dv::setGpsDestination(*game, 49);
    dv::setGpsDestination(*game, -1);
    EXPECT_EQ(game->gps.place, 5);
}

TEST_F(GpsTest, PinMovesClampsAndIsRemovedWithin18Metres) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    // Dropping a pin replaces the chosen place and clamps each coordinate to ±2224.
    dv::setGpsDestination(*game, 3);
    dv::setMapWaypoint(*game, 5000, -5000);
    EXPECT_EQ(game->gps.place, -1);
    EXPECT_TRUE(game->gps.pinSet);
    EXPECT_FLOAT_EQ(game->gps.pinX, 2224);
    EXPECT_FLOAT_EQ(game->gps.pinZ, -2224);
    EXPECT_EQ(route().destination, dv::gpsPinDestination);

    // A new pin 18 m from the old one moves it. NaN or infinite coordinates are ignored.
    dv::setMapWaypoint(*game, 100, 100);
    dv::setMapWaypoint(*game, 100 + 18, 100); // 18 m moves it
    EXPECT_TRUE(game->gps.pinSet);
    EXPECT_FLOAT_EQ(game->gps.pinX, 118);
    dv::setMapWaypoint(*game, nan, 0);
    dv::setMapWaypoint(*game, 0, std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(game->gps.pinX, 118);
    // A point 17.9 m from the pin (sqrt(10² + 14.9²)) removes it and clears the route.
    dv::setMapWaypoint(*game, 118 + 10, 100 + 14.9f); // 17.9 m removes it
    EXPECT_FALSE(game->gps.pinSet);
    EXPECT_EQ(route().status, RouteStatus::None);
    EXPECT_TRUE(route().points.empty());
}

// Where the player is, how he travels and where he goes choose the kind of route.
TEST_F(GpsTest, RouteKindByTravelAndPlace) {
    struct Case {
        const char* what;
        float x, z;
        bool boat;
        int place;          // -1: the pin
        float pinX, pinZ;
        RouteStatus status;
    };
    // Roads are used only when both ends share a road network. Travel at sea, to an island place
    // from the mainland, or to a place the island roads miss gives a straight heading. From the
    // island to a city place there is no road at all.
    const Case cases[] = {
        {"pin at sea, on foot in the city", 0, 0, false, -1, 0, 1000, RouteStatus::DirectHeading},
        {"speedboat to a city place", 200, -100, true, 0, 0, 0, RouteStatus::DirectHeading},
        {"island place from the mainland", 0, 0, false, 23, 0, 0, RouteStatus::DirectHeading},
        {"island place from the island's land", 849, 1696, false, 23, 0, 0, RouteStatus::ViaRoads},
        {"island place the island roads do not reach", 849, 1696, false, 35, 0, 0, RouteStatus::DirectHeading},
        {"city place from the island", 849, 1696, false, 0, 0, 0, RouteStatus::NoRoad},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game->gps = dv::GpsTarget{};
        game->route = dv::NavRoute{};
        standAt(c.x, c.z, c.boat);
        if (c.place >= 0) dv::setGpsDestination(*game, c.place);
        else dv::setMapWaypoint(*game, c.pinX, c.pinZ);
        EXPECT_EQ(route().status, c.status);
        // Every route kind starts at the player's x and ends at the goal's (x, z); anything but a
        // road route has exactly two points.
        ASSERT_GE(route().points.size(), 2u);
        EXPECT_FLOAT_EQ(route().points.front().x, c.x);
        const dv::TargetPoint goal = dv::gpsDestination(*game);
        EXPECT_FLOAT_EQ(route().points.back().x, goal.point.x);
        EXPECT_FLOAT_EQ(route().points.back().y, goal.point.z);
        if (c.status != RouteStatus::ViaRoads) { EXPECT_EQ(route().points.size(), 2u); }
    }
}

TEST_F(GpsTest, ArrivalWithin11MetresAndNotWhileFlyingHigh) {
    // 10.9 m from the place already counts as arrived: the route is empty with length 0.
    standAt(1586 - 10.9f, -432);
    dv::setGpsDestination(*game, 2);
    EXPECT_EQ(route().status, RouteStatus::Reached);
    EXPECT_TRUE(route().points.empty());
    EXPECT_EQ(route().length, 0);

    // Walking off rebuilds at once, whatever the refresh timer.
    standAt(1586 - 11.5f, -432);
    dv::updateGpsRoute(*game, 0);
    EXPECT_EQ(route().status, RouteStatus::ViaRoads);

    // Piloting an aircraft 20 m above the place: not arrived; 5 m above: arrived.
    dv::Transform& body = *game->entities.transform(game->entities.playerCharacterId);
    const float ground = dv::groundHeight({1586, 50, -432});
    game->pilotedAircraft = 0;
    body.position = {1586, ground + 20, -432};
    dv::updateGpsRoute(*game, 0);
    EXPECT_EQ(route().status, RouteStatus::DirectHeading);
    body.position.y = ground + 5;
    dv::updateGpsRoute(*game, 0);
    EXPECT_EQ(route().status, RouteStatus::Reached);
    game->pilotedAircraft = -1;
}

TEST_F(GpsTest, RebuildsAfterMovingNineMetresOnRoadsAndThreeInAStraightLine) {
    // Along the street at x = -7 (a cell border lies at x = 0, its street 14 m wide).
    standAt(-1, 0);
    dv::setGpsDestination(*game, 17);
    ASSERT_EQ(route().status, RouteStatus::ViaRoads);
    // 100 ticks without moving never rebuild the route.
    for (int i = 0; i < 100; ++i) dv::updateGpsRoute(*game, dv::tickSeconds);
    EXPECT_FLOAT_EQ(route().originZ, 0) << "standing still keeps the route";
    // A road route rebuilds only once the player has moved 9 m: 8.5 m keeps the old origin. A
    // rebuild arms a 0.35 s refresh timer.
    standAt(-1, 8.5f);
    dv::updateGpsRoute(*game, dv::tickSeconds);
    EXPECT_FLOAT_EQ(route().originZ, 0);
    standAt(-1, 9.0f);
    dv::updateGpsRoute(*game, dv::tickSeconds);
    EXPECT_FLOAT_EQ(route().originZ, 9.0f);
    EXPECT_FLOAT_EQ(route().refreshTimer, 0.35f);
    // Within 0.35 s of a rebuild nothing moves the route.
    standAt(-1, 30);
    // 0.3 s leaves the timer running; a further 0.06 s (0.36 in total) expires it and rebuilds
    // from z = 30.
    dv::updateGpsRoute(*game, 0.3f);
    EXPECT_FLOAT_EQ(route().originZ, 9.0f);
    dv::updateGpsRoute(*game, 0.06f);
    EXPECT_FLOAT_EQ(route().originZ, 30.0f);

    // A straight route rebuilds after 3 m instead of 9: 2.9 m keeps it and 3.0 m moves its first
    // point.
    dv::setMapWaypoint(*game, 0, 1000); // at sea: a straight line
    ASSERT_EQ(route().status, RouteStatus::DirectHeading);
    standAt(-1, 32.9f);
    dv::updateGpsRoute(*game, 1);
    EXPECT_FLOAT_EQ(route().originZ, 30.0f);
    standAt(-1, 33.0f);
    dv::updateGpsRoute(*game, 1);
    EXPECT_FLOAT_EQ(route().originZ, 33.0f);
    EXPECT_FLOAT_EQ(route().points.front().y, 33.0f);
}

}
