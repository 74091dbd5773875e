// Fuel stations and respray garages.
#include <gtest/gtest.h>

#include <cmath>

#include "core/control_input.h"
#include "core/game.h"
#include "gameplay/fuel_stations.h"
#include "gameplay/gameplay.h"
#include "gameplay/garages.h"
#include "gameplay/player_services.h"
#include "support/shared_game.h"

namespace {

using dv::Game;
using dv::Vec3;

// The game object is reached from static helpers, so it persists between tests; SetUp therefore
// rewinds every field these tests change: a fresh world, a career with 1000 to spend and no
// unsaved change, no shop or garage messages, no wanted stars and no aircraft piloted.
class FuelGarageTest : public dvtest::SharedGameTest<FuelGarageTest> {
protected:
    void SetUp() override {
        game->resetWorld(0);
        game->career.enabled = 1;
        game->career.money = 1000;
        game->career.dirty = 0;
        game->shopMessages = dv::ShopMessages{};
        game->garage = dv::GarageState{};
        game->wanted.stars = 0;
        game->pilotedAircraft = -1;
    }

    // The player at the wheel of a fresh vehicle of a type, standing at p.
    static dv::Vehicle& seatAt(Vec3 p, int type = 0, float speed = 0) {
        dv::EntityStore& e = game->entities;
        e.character(e.playerCharacterId)->inVehicle = 1;
        e.transform(e.playerVehicleId)->position = e.transform(e.playerVehicleId)->previousPosition = p;
        dv::Vehicle& car = *e.vehicle(e.playerVehicleId);
        dv::initVehicle(car);
        car.type = type;
        car.speed = speed;
        return car;
    }

    // A ControlInput with only the confirm press set, used to accept the garage service.
    static dv::ControlInput confirm() {
        dv::ControlInput in;
        in.confirm = 1;
        return in;
    }
};

// A full tank costs 95. At fuel 0.5 the missing half costs 47.5, rounded up to 48, leaving 952.
// With only 10 money the player pays all 10 and gets 10/95 of a tank. With no money the result is
// -1 and nothing changes. Outside a career the fill is free and 48 is still reported.
TEST_F(FuelGarageTest, RefuelChargesTheMissingFractionOfATank) {
    struct Case {
        float fuel;
        int32_t money;
        bool career;
        int32_t result;
        float fuelAfter;
        int32_t moneyAfter;
    };
    const Case cases[] = {
        {0.5f, 1000, true, 48, 1, 952},     // ceiling(47.5)
        {0.999f, 1000, true, 1, 1, 999},
        {1, 1000, true, 0, 1, 1000},        // full
        {0.5f, 10, true, 10, 0.5f + 10.0f / 95, 0},
        {0.5f, 0, true, -1, 0.5f, 0},
        {0.5f, 0, false, 48, 1, 0},         // free outside a career
    };
    for (const Case& c : cases) {
        dv::Vehicle& car = seatAt({36, 0, -5});
        car.fuel = c.fuel;
        game->career.money = c.money;
        game->career.enabled = c.career;
        game->career.dirty = 0;
        dv::payAndRefuel(*game);
        EXPECT_EQ(game->shopMessages.fuelResult, c.result) << c.fuel << " " << c.money;
        EXPECT_FLOAT_EQ(game->shopMessages.fuelMessageTimer, 3);
        EXPECT_NEAR(car.fuel, c.fuelAfter, 1e-6f);
        EXPECT_EQ(game->career.money, c.moneyAfter);
        // The career is marked for saving only when money actually changed hands, that is, inside
        // a career and with a positive result.
        EXPECT_EQ(game->career.dirty, c.career && c.result > 0 ? 1 : 0);
    }
}

TEST_F(FuelGarageTest, StationsServeOnlyTheirKindStandingStill) {
    struct Case {
        const char* what;
        Vec3 at;
        int type;
        float speed;
        bool served;
    };
    // The downtown pumps serve within 10 m: 9.9 m along x passes and 10 m along z fails. The check
    // uses the magnitude of the speed, so reversing at 1.5 m/s still counts as standing while 1.7
    // m/s forward does not. The boat station serves only the speedboat, and the pumps on land
    // refuse it.
    const Case cases[] = {
        {"car at the downtown pumps", {36 + 9.9f, 0, -5}, 0, 0, true},
        {"car 10 m away", {36, 0, -5 + 10}, 0, 0, false},
        {"car rolling at 1.7 m/s", {36, 0, -5}, 0, 1.7f, false},
        {"car reversing at 1.5 m/s", {36, 0, -5}, 0, -1.5f, true},
        {"car at the boat station", {1210, -1, -650}, 0, 0, false},
        {"speedboat at the boat station", {1210 + 29, -1, -650}, dv::speedboatType, 0, true},
        {"speedboat at the downtown pumps", {36, 0, -5}, dv::speedboatType, 0, false},
        {"car at the Amber pumps", {-1044, 0, 1291}, 0, 0, true},
    };
    for (const Case& c : cases) {
        seatAt(c.at, c.type, c.speed);
        EXPECT_EQ(dv::atFuelStation(*game), c.served) << c.what;
    }
    // A player who is down, here arrested, is never at a station, even when standing at the pumps.
    seatAt({36, 0, -5});
    game->down.kind = dv::DownKind::Arrested;
    EXPECT_FALSE(dv::atFuelStation(*game));
    game->down.kind = dv::DownKind::NotDown;
}

TEST_F(FuelGarageTest, AircraftStationServesALandedAircraftStandingStill) {
    // With the player out of any vehicle and an aircraft piloted, the station check follows that
    // aircraft instead of the car.
    game->entities.character(game->entities.playerCharacterId)->inVehicle = 0;
    game->pilotedAircraft = 0;
    dv::Aircraft& a = game->aircraft[0];
    struct Case {
        Vec3 at;
        bool landed;
        Vec3 velocity;
        bool served;
    };
    // The aircraft station serves within 15 m (14.9 passes, 15 fails), only when landed, and not
    // at 1.6 m/s. A car station does not serve aircraft.
    const Case cases[] = {
        {{-495 + 14.9f, 0, -1678}, true, {}, true},
        {{-495, 0, -1678 + 15}, true, {}, false},
        {{-495, 0, -1678}, false, {}, false},
        {{-495, 0, -1678}, true, {1.6f, 0, 0}, false},
        {{36, 0, -5}, true, {}, false}, // a car station
    };
    for (const Case& c : cases) {
        a.position = c.at;
        a.landed = c.landed;
        a.velocity = c.velocity;
        EXPECT_EQ(dv::atFuelStation(*game), c.served) << c.at.x << " " << c.at.z;
    }
    a.position = {-495, 0, -1678};
    a.landed = 1;
    a.velocity = {};
    // An aircraft's full tank costs 180: half a tank charges 90, leaving 910.
    a.fuel = 0.5f;
    dv::payAndRefuel(*game);
    EXPECT_EQ(game->shopMessages.fuelResult, 90);
    EXPECT_EQ(game->career.money, 910);
    EXPECT_FLOAT_EQ(a.fuel, 1);
    game->pilotedAircraft = -1;
}

TEST_F(FuelGarageTest, ResprayPriceGrowsWithDamageAndStars) {
    struct Case {
        float health;
        bool windscreen;
        uint8_t flat;
        uint32_t lost;
        int stars;
        int32_t price;
    };
    // The -20 and 120 health rows price like 0 and 100, so health is clamped to that range. 99.5
    // costs 102: the 1.5 charged for the missing half point rounds away from zero.
    const Case cases[] = {
        {100, false, 0, 0, 0, 100},
        {40, true, 0b0101, 0b10011, 2, 180 + 140 + 500 + 40 + 45}, // 905
        {-20, false, 0, 0, 0, 400},
        {120, false, 0, 0, 0, 100},
        {99.5f, false, 0, 0, 0, 102}, // 1.5 rounds away from zero
    };
    for (const Case& c : cases) {
        dv::Vehicle& car = seatAt({0, 0, 0});
        car.health = c.health;
        car.windscreenBroken = c.windscreen;
        car.flatTyres = c.flat;
        car.detachedParts = c.lost;
        game->wanted.stars = c.stars;
        EXPECT_EQ(dv::resprayPrice(*game), c.price) << c.health;
    }
}

TEST_F(FuelGarageTest, GarageBaysTakeOnlyCarsStandingInThem) {
    const dv::Vec2 bay = dv::garageBayCentre(dv::garagePlaces[0]);
    EXPECT_FLOAT_EQ(bay.x, -197);
    EXPECT_FLOAT_EQ(bay.y, -36);
    struct Case {
        const char* what;
        Vec3 offset;
        int type;
        float speed;
        int32_t garage;
    };
    // The bay accepts offsets below 6.5 m along x and 10.5 m along z, at ground level only. It
    // takes a car at 1.6 m/s but not at 1.7 m/s, and never the tank or the speedboat.
    const Case cases[] = {
        {"car in the bay", {6.4f, 0, 10.4f}, 0, 0, 0},
        {"outside along x", {6.5f, 0, 0}, 0, 0, -1},
        {"outside along z", {0, 0, -10.5f}, 0, 0, -1},
        {"3 m up", {0, 3, 0}, 0, 0, -1},
        {"rolling at 1.6 m/s", {0, 0, 0}, 0, 1.6f, 0},
        {"rolling at 1.7 m/s", {0, 0, 0}, 0, 1.7f, -1},
        {"the tank", {0, 0, 0}, dv::tankType, 0, -1},
        {"the speedboat", {0, 0, 0}, dv::speedboatType, 0, -1},
    };
    for (const Case& c : cases) {
        seatAt(Vec3{bay.x, 0, bay.y} + c.offset, c.type, c.speed);
        EXPECT_EQ(dv::garageAtPlayer(*game), c.garage) << c.what;
    }
    // The Amber garage at index 2 is found by the same bay test.
    const dv::Vec2 amber = dv::garageBayCentre(dv::garagePlaces[2]);
    seatAt({amber.x, 0, amber.y});
    EXPECT_EQ(dv::garageAtPlayer(*game), 2);
}

TEST_F(FuelGarageTest, ResprayRepairsRepaintsAndWaitsForTheCarToLeave) {
    const dv::Vec2 bay = dv::garageBayCentre(dv::garagePlaces[0]);
    dv::Vehicle& car = seatAt({bay.x, 0, bay.y});
    car.health = 40;
    car.windscreenBroken = 1;
    car.fuel = 0.3f;
    car.cargoKg = 200;
    const Vec3 paint = car.paint;
    // One short of the 320 price: message 2 reports the amount, no money is taken and the car is
    // not repaired.
    game->career.money = 319;
    dv::tickResprayGarage(*game, confirm(), 0.01f);
    EXPECT_EQ(game->garage.message, 2);
    EXPECT_EQ(game->garage.amount, 320);
    EXPECT_EQ(game->career.money, 319);
    EXPECT_FLOAT_EQ(car.health, 40);

    // Exactly enough money is spent to zero. The service only starts on a confirm press. It sets
    // message 1 and a 3.2 s timer, restores health and the windscreen, leaves fuel and cargo
    // untouched and shifts the paint by at least 0.05.
    game->career.money = 320;
    dv::tickResprayGarage(*game, dv::ControlInput{}, 0.01f);
    EXPECT_EQ(game->career.money, 320) << "no press, no service";
    dv::tickResprayGarage(*game, confirm(), 0.01f);
    EXPECT_EQ(game->garage.message, 1);
    EXPECT_EQ(game->career.money, 0);
    EXPECT_EQ(game->career.dirty, 1);
    EXPECT_FLOAT_EQ(game->garage.timer, 3.2f);
    EXPECT_FLOAT_EQ(car.health, 100);
    EXPECT_EQ(car.windscreenBroken, 0);
    EXPECT_FLOAT_EQ(car.fuel, 0.3f);
    EXPECT_FLOAT_EQ(car.cargoKg, 200);
    EXPECT_GE(dv::length(car.paint - paint), 0.05f);

    // The same bay waits until the car has been more than 14 m away.
    game->career.money = 1000;
    dv::Transform& pose = *game->entities.transform(game->entities.playerVehicleId);
    dv::tickResprayGarage(*game, confirm(), 0.01f);
    EXPECT_EQ(game->career.money, 1000);
    pose.position = {bay.x, 0, bay.y + 14};
    dv::tickResprayGarage(*game, dv::ControlInput{}, 0.01f);
    pose.position = {bay.x, 0, bay.y};
    dv::tickResprayGarage(*game, confirm(), 0.01f);
    EXPECT_EQ(game->career.money, 1000);
    pose.position = {bay.x, 0, bay.y + 14.1f};
    dv::tickResprayGarage(*game, dv::ControlInput{}, 0.01f);
    EXPECT_EQ(game->garage.lastGarage, -1);
    pose.position = {bay.x, 0, bay.y};
    dv::tickResprayGarage(*game, confirm(), 0.01f);
    EXPECT_EQ(game->career.money, 900);

    // Another garage serves at once.
    const dv::Vec2 beach = dv::garageBayCentre(dv::garagePlaces[1]);
    pose.position = {beach.x, 0, beach.y};
    dv::tickResprayGarage(*game, confirm(), 0.01f);
    EXPECT_EQ(game->garage.lastGarage, 1);
    EXPECT_EQ(game->career.money, 800);
}

}
