/*
 * Tests the collision queries against the shared game. Player steps are checked against gathered
 * vehicle proxies and world colliders, and the vehicle box query is checked for what it reports: a
 * world collider box or a traffic car's index.
 */
#include "support/shared_game.h"
#include <gtest/gtest.h>

#include <array>

#include "core/game_collision.h"
#include "tick_support.h"
#include "vehicles/vehicle_slots.h"

namespace dv {
namespace {

using dvtest::carPose;
using dvtest::car;

class GameCollisionTest : public dvtest::SharedGameTest<GameCollisionTest> {
};


// The step starts 2.5 m left of the player car's centre, so a step to -2.4 m stays clear and one
// to -1.1 m reaches the car's side. With ground.slot set to 0 the same step passes, because that
// car carries the player. The test puts -1 back so other tests see the constructed value.
TEST_F(GameCollisionTest, PlayerStepMeetsHisCarUnlessItCarriesHim) {
    Game& g = *game;
    std::array<VehicleProxy, maxVehicleProxies> proxies;
    const int count = gatherVehicleProxies(g, proxies);
    const Vec3 carCentre = carPose(g).position;
    PlayerStepQuery q{&g, carCentre + Vec3{-2.5f, 0, 0}, 1.77f, {}, {proxies.data(), size_t(count)}};
    EXPECT_FALSE(isPlayerStepBlocked(q, carCentre + Vec3{-2.4f, 0, 0})) << "the open street";
    EXPECT_TRUE(isPlayerStepBlocked(q, carCentre + Vec3{-1.1f, 0, 0})) << "against the car's side";
    g.ground.slot = 0;
    EXPECT_FALSE(isPlayerStepBlocked(q, carCentre + Vec3{-1.1f, 0, 0})) << "the car that carries him";
    g.ground.slot = -1;
}

// From x = -40 the thin collider spans x -39.2 to -39.0. A step to -38.5 crosses it and is
// blocked, while a step to -39.55 ends before it.
TEST_F(GameCollisionTest, PlayerStepStopsAtAWallOnTheWay) {
    Game& g = *game;
    const Vec3 from{-40, 0, 1200};
    g.world.addCollider({{-39.2f, 0, 1199}, {-39.0f, 3, 1201}});
    PlayerStepQuery q{&g, from, 1.77f, {}, {}};
    EXPECT_TRUE(isPlayerStepBlocked(q, {-38.5f, 0, 1200}));
    EXPECT_FALSE(isPlayerStepBlocked(q, {-39.55f, 0, 1200}));
}

// With no collider, the proxy at z 1300 touches a box at z 1296 and reports its trafficIndex with
// a null box, while at z 1290 nothing is hit. After a collider between z 1294 and 1295 is added,
// the same query returns that box and trafficIndex -1.
TEST_F(GameCollisionTest, CarBoxMeetsTheWorldBeforeOtherVehicles) {
    Game& g = *game;
    VehicleProxy other;
    other.position = {300, 0, 1300};
    other.trafficIndex = 7;
    const std::array<VehicleProxy, 1> others = {other};
    VehicleBoxQuery q{&g.world, 0.96f, 2.15f, 1.4f, nullptr, others};
    const BoxContact touching = collideBoxWithWorldAndVehicles(q, {300, 0, 1296}, 0);
    EXPECT_EQ(touching.hit, 1);
    EXPECT_EQ(touching.trafficIndex, 7);
    EXPECT_EQ(touching.box, nullptr);
    EXPECT_EQ(collideBoxWithWorldAndVehicles(q, {300, 0, 1290}, 0).hit, 0);

    g.world.addCollider({{299, 0, 1294}, {301, 2, 1295}});
    const BoxContact wall = collideBoxWithWorldAndVehicles(q, {300, 0, 1296}, 0);
    EXPECT_EQ(wall.hit, 1);
    EXPECT_NE(wall.box, nullptr);
    EXPECT_EQ(wall.trafficIndex, -1);
}

}
}
