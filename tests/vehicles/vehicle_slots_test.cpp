/*
 * Tests how vehicle slot numbers map onto the game's vehicle pools and how vehicles are gathered
 * into proxy records. Slot 0 is the player and 1..71 are trafficCars[0..70]. Slots from 72 reach
 * pathVehicles, with slot 91 being pathVehicles[19], and policeUnits start at 92. Inactive entries
 * resolve to null pointers. gatherVehicleProxies returns how many entries it filled: the player
 * and traffic first, then active police, then active path vehicles. One Game is built once for the
 * suite, so TearDown clears every active flag a test sets.
 */
#include "support/shared_game.h"
#include <gtest/gtest.h>

#include <array>

#include "vehicles/vehicle_slots.h"

using namespace dv;

namespace {

// Building the island takes a while: one Game serves the suite, and each test
// puts back what it changes.
class VehicleSlots : public dvtest::SharedGameTest<VehicleSlots> {
protected:
    // These flags are the only pool state the tests switch on. Leaving one set would shift proxy
    // counts and slot lookups in later tests that share this Game.
    void TearDown() override {
        for (PathVehicle& p : game->pathVehicles) p.active = 0;
        for (PoliceUnit& u : game->policeUnits) u.active = false;
    }
};


}

TEST_F(VehicleSlots, SlotsResolveToTheirPools) {
    // Slot 0 must point into the entity store's player components rather than into a pool.
    VehicleRef player = vehicleBySlot(*game, 0);
    EXPECT_EQ(player.transform, game->entities.transform(game->entities.playerVehicleId));
    EXPECT_EQ(player.vehicle, game->entities.vehicle(game->entities.playerVehicleId));
    ASSERT_NE(player.vehicle, nullptr);

    EXPECT_EQ(vehicleBySlot(*game, 1).vehicle, &game->trafficCars[0].vehicle);
    EXPECT_EQ(vehicleBySlot(*game, 71).transform, &game->trafficCars[70].transform);

    // Negative, past-the-end, and inactive path or police slots all yield two null pointers.
    for (int slot : {-1, 100, 72, 91, 92, 99, 1000}) {
        VehicleRef r = vehicleBySlot(*game, slot);
        EXPECT_EQ(r.transform, nullptr) << "slot " << slot;
        EXPECT_EQ(r.vehicle, nullptr) << "slot " << slot;
    }
    // Activating path 19 and police 0 makes slots 91 and 92 resolve; TearDown clears both flags.
    game->pathVehicles[19].active = 1;
    game->policeUnits[0].active = true;
    EXPECT_EQ(vehicleBySlot(*game, 91).vehicle, &game->pathVehicles[19].vehicle);
    EXPECT_EQ(vehicleBySlot(*game, 92).transform, &game->policeUnits[0].transform);
}

TEST_F(VehicleSlots, ProxyCountsAndOrder) {
    std::array<VehicleProxy, maxVehicleProxies> list;
    // With only the player and 71 traffic cars active, 72 proxies are filled. The player's entry
    // has all three pool indices at -1.
    EXPECT_EQ(gatherVehicleProxies(*game, list), 72);
    EXPECT_EQ(list[0].trafficIndex, -1);
    EXPECT_EQ(list[0].pathIndex, -1);
    EXPECT_EQ(list[0].policeIndex, -1);
    for (int i = 1; i <= 71; ++i) EXPECT_EQ(list[size_t(i)].trafficIndex, i - 1);
    // Entries past the count keep their defaults.
    EXPECT_EQ(list[72].trafficIndex, -1);
    EXPECT_EQ(list[72].halfLength, 2.15f);

    game->policeUnits[2].active = true;
    game->policeUnits[5].active = true;
    game->pathVehicles[3].active = 1;
    game->pathVehicles[0].active = 1;
    game->pathVehicles[0].vehicle.type = 16;
    // Active police are gathered before active path vehicles, each in index order, so path 0 lands
    // at 74 ahead of path 3. The type-16 half length of 4.55 is carried into the proxy. The type
    // is restored afterwards because TearDown only clears the flags.
    EXPECT_EQ(gatherVehicleProxies(*game, list), 76);
    EXPECT_EQ(list[72].policeIndex, 2);
    EXPECT_EQ(list[73].policeIndex, 5);
    EXPECT_EQ(list[74].pathIndex, 0);
    EXPECT_EQ(list[74].halfLength, 4.55f);
    EXPECT_EQ(list[75].pathIndex, 3);
    EXPECT_EQ(list[75].trafficIndex, -1);
    game->pathVehicles[0].vehicle.type = 0;

    for (PathVehicle& p : game->pathVehicles) p.active = 1;
    for (PoliceUnit& u : game->policeUnits) u.active = true;
    // With every pool fully active, all 100 proxy entries are filled.
    EXPECT_EQ(gatherVehicleProxies(*game, list), 100);
}

TEST_F(VehicleSlots, EntriesPastTheCountAreLeftAlone) {
    std::array<VehicleProxy, maxVehicleProxies> list;
    // The sentinel -7 shows which entries the call writes: exactly the first 75, with the rest
    // still at -7.
    for (VehicleProxy& p : list) p.halfLength = -7;
    game->policeUnits[1].active = true;
    game->pathVehicles[4].active = 1;
    game->pathVehicles[5].active = 1;
    ASSERT_EQ(gatherVehicleProxies(*game, list), 75);
    EXPECT_EQ(list[74].halfLength, 2.15f);
    for (size_t i = 75; i < list.size(); ++i) EXPECT_EQ(list[i].halfLength, -7.0f);
}

TEST(VehicleProxyBox, UprightAndOnItsSide) {
    Vehicle truck;
    truck.type = 13;
    truck.speed = 10;
    Transform pose;
    pose.position = {5, 1, 7};
    pose.heading = pi / 2;
    // Heading pi/2 with speed 10 yields velocity along +x. The half width of 1.13 and half length
    // of 2.85 come from the truck's type, and height is twice halfHeight.
    VehicleProxy upright = makeVehicleProxy(pose, truck);
    EXPECT_EQ(upright.position, pose.position);
    EXPECT_EQ(upright.heading, pi / 2);
    EXPECT_NEAR(upright.halfWidth, 1.13f, 1e-6f);
    EXPECT_NEAR(upright.height, 2.0f * halfHeight(truck), 1e-5f);
    EXPECT_NEAR(upright.velocity.x, 10, 1e-4f);
    EXPECT_EQ(upright.halfLength, 2.85f);
    EXPECT_EQ(upright.pathIndex, -1);

    // A low sports car keeps the 1.35 m floor.
    Vehicle sports;
    EXPECT_EQ(makeVehicleProxy(Transform{}, sports).height, 1.35f);

    // A quarter roll swaps the extents. Half width becomes the upright half height, and height
    // becomes twice the upright half width (2.26), which still clears the 1.35 floor.
    truck.roll = pi / 2;
    VehicleProxy side = makeVehicleProxy(pose, truck);
    EXPECT_NEAR(side.halfWidth, halfHeight(truck), 1e-5f);
    EXPECT_NEAR(side.height, std::max(2.0f * 1.13f, 1.35f), 1e-5f);
}
