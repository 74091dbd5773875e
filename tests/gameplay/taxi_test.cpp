// Hailing a taxi, its fares and the ride: payment, tips, the money floor,
// free rides outside a career and where the player ends up.
#include <gtest/gtest.h>

#include <cmath>

#include "core/control_input.h"
#include "core/game.h"
#include "core/ground.h"
#include "core/tick.h"
#include "gameplay/player_services.h"
#include "support/shared_game.h"

namespace {

using dv::Game;

constexpr int taxiType = 7;
// Open street far from the traffic's usual routes.
constexpr dv::Vec3 spot{300.0f, 0.0f, 300.0f};

dv::Character& playerOf(Game& g) { return *g.entities.character(g.entities.playerCharacterId); }
dv::Transform& bodyOf(Game& g) { return *g.entities.transform(g.entities.playerCharacterId); }

class TaxiTest : public dvtest::SharedGameTest<TaxiTest> {
protected:
    // The player on foot at the spot, no taxi anywhere, a career with $100.
    void SetUp() override {
        game->resetWorld(0);
        for (dv::TrafficCar& car : game->trafficCars)
            if (car.vehicle.type == taxiType) car.vehicle.type = 0;
        for (dv::PathVehicle& v : game->pathVehicles) v.active = 0;
        standAt({spot.x, dv::groundHeight(spot + dv::Vec3{0, 50, 0}), spot.z});
        game->career.enabled = 1;
        game->career.money = 100;
        game->career.dirty = 0;
        game->taxi = dv::TaxiState{};
    }

    static void standAt(dv::Vec3 p) {
        bodyOf(*game).position = p;
        bodyOf(*game).previousPosition = p;
    }

    // A taxi on a path, `metres` east of the player, its driver in or gone.
    static void parkTaxi(float metres, bool driverGone) {
        dv::PathVehicle& v = game->pathVehicles[0];
        v.active = 1;
        v.driverGone = driverGone;
        v.vehicle.type = taxiType;
        v.transform.position = bodyOf(*game).position + dv::Vec3{metres, 0, 0};
    }

    // Stands the player `metres` due south of a destination.
    static void standFrom(int destination, float metres) {
        const dv::TaxiDestination& d = dv::taxiDestinations[size_t(destination)];
        standAt({d.x, 0.0f, d.z + metres});
    }
};

TEST_F(TaxiTest, HailingNeedsADriverWithinFiveMetres) {
    struct Case {
        float metres;
        bool driverGone;
        bool nearby;
    };
    const Case cases[] = {{4.9f, false, true}, {5.0f, false, false}, {4.9f, true, false}};
    for (const Case& c : cases) {
        parkTaxi(c.metres, c.driverGone);
        EXPECT_EQ(dv::taxiNearby(*game), c.nearby) << c.metres << " " << c.driverGone;
    }
    // A taxi in the traffic counts as well.
    game->pathVehicles[0].active = 0;
    EXPECT_FALSE(dv::taxiNearby(*game));
    dv::TrafficCar& car = game->trafficCars[0];
    car.vehicle.type = taxiType;
    car.transform.position = bodyOf(*game).position + dv::Vec3{0, 0, 3};
    EXPECT_TRUE(dv::taxiNearby(*game));
    // The player must be on foot and free.
    playerOf(*game).inVehicle = 1;
    EXPECT_FALSE(dv::taxiNearby(*game));
    playerOf(*game).inVehicle = 0;
    game->down.kind = dv::DownKind::Arrested;
    EXPECT_FALSE(dv::taxiNearby(*game));
    game->down.kind = dv::DownKind::NotDown;
    game->airborneMode = dv::AirborneMode::Parachute;
    EXPECT_FALSE(dv::taxiNearby(*game));
    game->airborneMode = dv::AirborneMode::Grounded;
}

TEST_F(TaxiTest, FareGrowsByWholeDollarsWithDistance) {
    struct Case {
        float metres;
        int fare;
    };
    const Case cases[] = {{0, 6}, {55, 6}, {55.56f, 7}, {1000, 24}, {1055, 24}, {1056, 25}};
    for (const Case& c : cases) {
        standFrom(3, c.metres);
        EXPECT_EQ(dv::taxiFare(*game, 3), c.fare) << c.metres;
    }
    EXPECT_EQ(dv::taxiFare(*game, -1), 0);
    EXPECT_EQ(dv::taxiFare(*game, dv::taxiDestinationCount), 0);
}

TEST_F(TaxiTest, RideChargesFareAndTipAndPlacesThePlayer) {
    struct Case {
        int32_t money;
        int32_t tipPercent;
        int32_t tip;
        int32_t moneyAfter;
    };
    const Case cases[] = {
        {100, 0, 0, 76}, {100, 10, 2, 74}, {100, 20, 4, 72},
        {20, 10, 2, 0}, // short of the fare: the ride happens, the money stops at 0
    };
    const dv::TaxiDestination& d = dv::taxiDestinations[3];
    for (const Case& c : cases) {
        standFrom(3, 1000);
        playerOf(*game).velocity = {3, 0, 1};
        game->career.money = c.money;
        game->career.dirty = 0;
        const float heading = bodyOf(*game).heading;
        dv::rideTaxi(*game, 3, c.tipPercent);
        EXPECT_EQ(game->career.money, c.moneyAfter) << c.tipPercent;
        EXPECT_EQ(game->career.dirty, 1);
        EXPECT_EQ(game->taxi.fare, 24);
        EXPECT_EQ(game->taxi.tip, c.tip);
        EXPECT_EQ(game->taxi.destination, 3);
        EXPECT_FLOAT_EQ(game->taxi.timer, 4.5f);
        const dv::Transform& body = bodyOf(*game);
        EXPECT_FLOAT_EQ(body.position.x, d.x);
        EXPECT_FLOAT_EQ(body.position.z, d.z);
        EXPECT_FLOAT_EQ(body.position.y, dv::groundHeight({d.x, 50, d.z}));
        EXPECT_EQ(body.previousPosition.x, body.position.x);
        EXPECT_EQ(body.previousPosition.z, body.position.z);
        EXPECT_EQ(body.heading, heading);
        EXPECT_EQ(playerOf(*game).velocity.x, 0.0f);
    }
}

TEST_F(TaxiTest, RideOutsideACareerIsFree) {
    game->career.enabled = 0;
    standFrom(3, 1000);
    dv::rideTaxi(*game, 3, 20);
    EXPECT_EQ(game->career.money, 100);
    EXPECT_EQ(game->career.dirty, 0);
    EXPECT_EQ(game->taxi.fare, 24);
    EXPECT_EQ(game->taxi.tip, 4);
}

// The dialog stays open while the world ticks: a ride confirmed after the
// player was arrested or put in a car, or to a row that does not exist,
// changes nothing.
TEST_F(TaxiTest, RideIsRefusedWhenThePlayerCannotHailOrTheRowIsUnknown) {
    const dv::Vec3 start = bodyOf(*game).position;
    auto expectNoRide = [&](const char* why, int32_t row) {
        dv::rideTaxi(*game, row, 10);
        EXPECT_EQ(game->taxi.destination, -1) << why;
        EXPECT_EQ(game->career.money, 100) << why;
        EXPECT_EQ(bodyOf(*game).position.x, start.x) << why;
    };
    expectNoRide("row -1", -1);
    expectNoRide("row 10", dv::taxiDestinationCount);
    game->down.kind = dv::DownKind::Arrested;
    expectNoRide("arrested", 0);
    game->down.kind = dv::DownKind::Died;
    expectNoRide("dead", 0);
    game->down.kind = dv::DownKind::NotDown;
    playerOf(*game).inVehicle = 1;
    expectNoRide("in a car", 0);
    playerOf(*game).inVehicle = 0;
    game->pilotedAircraft = 0;
    expectNoRide("flying", 0);
    game->pilotedAircraft = -1;
}

TEST_F(TaxiTest, ArrivalMessageRunsOutAfterFourAndAHalfSeconds) {
    dv::rideTaxi(*game, 0, 0);
    ASSERT_FLOAT_EQ(game->taxi.timer, 4.5f);
    dv::ControlInput none;
    for (int i = 0; i < 539; ++i) dv::tick(*game, none, dv::tickSeconds);
    EXPECT_GT(game->taxi.timer, 0.0f);
    for (int i = 0; i < 2; ++i) dv::tick(*game, none, dv::tickSeconds);
    EXPECT_EQ(game->taxi.timer, 0.0f);
}

}
