#include <gtest/gtest.h>

#include <cmath>

#include "core/collision.h"
#include "core/game.h"
#include "core/tick.h"
#include "support/shared_game.h"
#include "vehicles/vehicles.h"

using namespace dv;

namespace {

constexpr float dt = tickSeconds;

class TrafficCars : public dvtest::SharedGameTest<TrafficCars> {
protected:
    void SetUp() override {
        game->resetWorld(0);
        // Between two looks for a passenger.
        car().timer = 0.45f;
    }

    // The first traffic car: parked at (-26, 0, 4.4) facing +x, its driver's
    // door toward -z.
    TrafficCar& car() { return game->trafficCars[0]; }
    Transform& playerPose() { return *game->entities.transform(game->entities.playerCharacterId); }
    Vec3 doorPoint() { return car().transform.position - headingRight(car().transform.heading) * 1.48f; }

    Pedestrian& standingPedestrian(int slot, Vec3 at) {
        Pedestrian& p = game->pedestrians.slots[size_t(slot)];
        p.active = 1;
        p.position = p.previousPosition = at;
        return p;
    }
    void step(float seconds) {
        for (int i = 0; i < int(std::lround(seconds / dt)); ++i) stepTrafficCars(*game, dt);
    }
    void coast(float seconds) {
        for (int i = 0; i < int(std::lround(seconds / dt)); ++i) updateCoastingTraffic(*game, dt);
    }
};

TEST_F(TrafficCars, APedestrianAtTheDriversDoorGetsIn) {
    Pedestrian& ped = standingPedestrian(5, doorPoint() + Vec3{0, 0, -0.7f});
    // The next look comes within 0.45 s (and a tick, as the timer counts in floats).
    step(0.45f + dt);
    EXPECT_EQ(car().passenger, 5);
    EXPECT_TRUE(ped.riding);
    EXPECT_TRUE(ped.position == car().transform.position + Vec3(0, 0.75f, 0));
    EXPECT_NEAR(car().timer, 5.0f, 0.45f);
    // When the ride is over and the passenger cannot get out, the car tries
    // again shortly.
    step(5.0f);
    if (car().passenger >= 0) {
        EXPECT_LE(car().timer, 0.35f);
    }
}

TEST_F(TrafficCars, NoBoardingFromTooFarAwayOrIntoAWreck) {
    struct Case {
        const char* what;
        Vec3 offset;
        float damage;
        Vec3 player;
    };
    const Case cases[] = {
        {"0.8 m from the door", {0, 0, -0.8f}, 0, playerStart},
        {"a wrecked car", {0, 0, -0.7f}, 0.75f, playerStart},
        {"nobody near to see it", {0, 0, -0.7f}, 0, {-26, 0, 90}},
    };
    for (const Case& c : cases) {
        SetUp();
        playerPose().position = c.player;
        car().vehicle.damage = c.damage;
        standingPedestrian(5, doorPoint() + c.offset);
        step(1);
        EXPECT_EQ(car().passenger, -1) << c.what;
    }
}

TEST_F(TrafficCars, APushedCarRollsOnUntilItStops) {
    car().vehicle.stunTimer = 1;
    car().vehicle.speed = 5;
    const Vec3 start = car().transform.position;
    coast(4);
    EXPECT_EQ(car().vehicle.stunTimer, 0.0f);
    EXPECT_EQ(car().vehicle.speed, 0.0f);
    EXPECT_EQ(car().timer, 0.0f);
    // Drag of 2.65 per second: a little under 5 / 2.65 m, as the last
    // crawl is cut off, along its heading (+x).
    const float rolled = car().transform.position.x - start.x;
    EXPECT_GT(rolled, 1.6f);
    EXPECT_LT(rolled, 5 / 2.65f);
    EXPECT_NEAR(car().transform.position.z, start.z, 1e-3f);
}

TEST_F(TrafficCars, ACoastingCarStopsForThePlayerAndBouncesOffAWall) {
    car().vehicle.stunTimer = 1;
    car().vehicle.speed = 5;
    const Vec3 start = car().transform.position;
    playerPose().position = start + Vec3{halfLength(car().vehicle.type) + 0.25f, 0, 0};
    coast(dt);
    EXPECT_EQ(car().transform.position, start);
    EXPECT_EQ(car().vehicle.speed, 0.0f);

    // Against the world's edge 2 cm ahead: no motion, a small rebound.
    SetUp();
    const float reach = halfLength(car().vehicle.type);
    car().transform.position = {worldEdge - reach - 0.02f, 0, 0};
    car().vehicle.stunTimer = 1;
    car().vehicle.speed = 5;
    coast(dt);
    EXPECT_LE(car().transform.position.x + reach, worldEdge);
    EXPECT_LT(car().vehicle.speed, 0.0f);
    EXPECT_GT(car().vehicle.speed, -1.0f);
}

}
