/*
 * Checks path vehicle streaming, driving and the swaps that make traffic behave. The shown slots
 * of game->pathVehicles are grid cars in 0 to 9, island loop vehicles in 10 to 13 and bridge
 * vehicles in 14 to 19. streamPathVehicles fills or empties these slots depending on where the
 * player stands. The fixture's drive gathers this tick's vehicle proxies and runs drivePathVehicle
 * for one slot against them. Other tests swap the player's car into a far grid slot with
 * recycleFarPathVehicle, and empty a car with ejectDriver.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "core/game.h"
#include "core/geography.h"
#include "core/roads.h"
#include "core/tick.h"
#include "support/shared_game.h"
#include "vehicles/traffic_drive.h"
#include "vehicles/vehicle_slots.h"

using namespace dv;

namespace {

constexpr float dt = tickSeconds;

class PathVehicles : public dvtest::SharedGameTest<PathVehicles> {
protected:
    void SetUp() override { game->resetWorld(0); }

    Transform& playerPose() { return *game->entities.transform(game->entities.playerCharacterId); }
    void standAt(Vec3 p) { playerPose().position = playerPose().previousPosition = p; }
    PathVehicle& slot(int i) { return game->pathVehicles[size_t(i)]; }

    // One route step of a path vehicle against this tick's proxies.
    void drive(int i) {
        // Default-filled proxies, of which only the first count are valid after gathering.
        std::array<VehicleProxy, maxVehicleProxies> proxies;
        proxies.fill(VehicleProxy{});
        const int count = gatherVehicleProxies(*game, proxies);
        int own = -1;
        for (int k = 0; k < count; ++k)
            if (proxies[size_t(k)].pathIndex == i) own = k;
        // A slot left out of the gathered proxies cannot be driven, so the test stops there.
        ASSERT_GE(own, 0);
        drivePathVehicle(*game, slot(i), proxies, count, own, dt);
    }

    // A bridge vehicle of bridge b in the lane of sign a at distance s.
    PathVehicle& onBridge(int i, int b, float a, float s) {
        PathVehicle& pv = slot(i);
        pv = PathVehicle{};
        pv.active = 1;
        pv.routeSegment = b;
        pv.direction = int(a);
        pv.routeDistance = s;
        pv.vehicle.speed = 8.6f;
        const Vec3 p = highwayLanePoint(bridgeTable[size_t(b)], s, a);
        const Vec3 ahead = highwayLanePoint(bridgeTable[size_t(b)], s + a, a);
        // Heading 0 faces -z and pi faces +z. A point ahead along +x gives atan2(1, 0), which is
        // pi/2.
        const float h = std::atan2(ahead.x - p.x, -(ahead.z - p.z));
        pv.transform = {p, p, h, h};
        return pv;
    }
};

// With the player at (-150, 0, -150), at least five grid cars spawn. Each is 19 to 133 m from the
// player and more than 8 m from any other car, stands at least 24 m before its junction and has a
// cruise factor of 0.82 to 1.24.
TEST_F(PathVehicles, GridSpawnsKeepTheirDistanceFromThePlayerAndEachOther) {
    standAt({-150, 0, -150});
    streamPathVehicles(*game);
    int spawned = 0;
    for (int m = 0; m < 10; ++m) {
        const PathVehicle& pv = slot(m);
        if (!pv.active) continue;
        ++spawned;
        const Vec3 p = pv.transform.position;
        const float reach = distance(p, playerPose().position);
        EXPECT_GE(reach, 19.0f);
        EXPECT_LE(reach, 133.0f);
        EXPECT_TRUE(isCityGround(p) && isCityGround(pv.junction));
        // A routeDistance and routeSegment of -1 mark a grid car, as opposed to a route vehicle.
        EXPECT_EQ(pv.routeDistance, -1.0f);
        EXPECT_EQ(pv.routeSegment, -1);
        EXPECT_FLOAT_EQ(pv.transform.heading, gridHeading(pv.direction));
        // In the lane 3.2 m right of the centre line of the road to its junction.
        const Vec3 d = gridDirection(pv.direction);
        EXPECT_NEAR(dot(p - pv.junction, Vec3{-d.z, 0, d.x}), 3.2f, 1e-3f);
        EXPECT_GE(dot(pv.junction - p, d), 24.0f);
        EXPECT_GE(pv.cruiseFactor, 0.82f);
        EXPECT_LE(pv.cruiseFactor, 0.82f + 0.07f * 6 + 1e-5f);
        for (int k = 0; k < m; ++k)
            if (slot(k).active) {
                EXPECT_GT(distance(slot(k).transform.position, p), 8.0f) << m << " and " << k;
            }
        for (const TrafficCar& car : game->trafficCars) EXPECT_GT(distance(car.transform.position, p), 8.0f);
    }
    EXPECT_GE(spawned, 5);
}

TEST_F(PathVehicles, SixBridgeLanesAheadAndBehindTheBridgePlayer) {
    const Bridge& b = bridgeTable[1];
    const float along = 150;
    standAt({b.x0 + along, b.deckProfile(along), b.z0});
    streamPathVehicles(*game);
    // Spots at 150 plus or minus 31, 63 and 95 m. Even slots travel +1 ahead of the player and odd
    // slots travel -1 behind, so slot 16 (e 2) is at 213 with type (3 * 2 + 4) % 12 = 10.
    const float expected[6] = {181, 119, 213, 87, 245, 55};
    for (int e = 0; e < 6; ++e) {
        const PathVehicle& pv = slot(14 + e);
        ASSERT_TRUE(pv.active) << e;
        EXPECT_EQ(pv.routeSegment, 1);
        EXPECT_EQ(pv.direction, e % 2 == 0 ? 1 : -1);
        EXPECT_FLOAT_EQ(pv.routeDistance, expected[e]);
        EXPECT_EQ(pv.vehicle.type, (3 * e + 4) % 12);
        EXPECT_EQ(pv.vehicle.speed, 8.6f);
        EXPECT_GE(distance(pv.transform.position, playerPose().position), 20.0f);
        // The lane right of the direction of travel, at deck height.
        EXPECT_NEAR(pv.transform.position.z, b.z0 + 3.2f * float(pv.direction), 1e-3f);
        EXPECT_NEAR(pv.transform.position.y, b.deckProfile(expected[e]), 1e-4f);
    }

    // Near an end the spots behind are clamped 7 m inside it and crowd into
    // one: only the first takes it, the others wait.
    SetUp();
    standAt({b.x0 + 40, b.deckProfile(40), b.z0});
    streamPathVehicles(*game);
    // Standing 40 m along, slot 15 behind the player goes to 40 - 31 = 9, and slot 14 ahead goes
    // to 71.
    EXPECT_FLOAT_EQ(slot(15).routeDistance, 9);
    EXPECT_FALSE(slot(17).active);
    EXPECT_FALSE(slot(19).active);
    EXPECT_FLOAT_EQ(slot(14).routeDistance, 71);

    // Far from every bridge nothing spawns there.
    SetUp();
    standAt({-150, 0, -150});
    streamPathVehicles(*game);
    for (int e = 0; e < 6; ++e) EXPECT_FALSE(slot(14 + e).active);
}

TEST_F(PathVehicles, FourLoopVehiclesAQuarterApartWhileThePlayerIsOnTheIsland) {
    // The four loop spots sit at (k + 0.11) quarters of the loop.
    const float loop = sentinelLoopLength();
    // Standing on the first one's spot, which therefore waits.
    standAt(sentinelLoopPoint(loop * 0.11f * 0.25f));
    streamPathVehicles(*game);
    // The player stands on slot 10's spot, so that slot is left empty.
    EXPECT_FALSE(slot(10).active);
    for (int k = 1; k < 4; ++k) {
        const PathVehicle& pv = slot(10 + k);
        ASSERT_TRUE(pv.active) << k;
        EXPECT_FLOAT_EQ(pv.routeDistance, loop * (float(k) + 0.11f) * 0.25f);
        EXPECT_EQ(pv.routeSegment, -1);
        // The second loop vehicle is type 13 and the others are type 8, all at 4.4 m/s.
        EXPECT_EQ(pv.vehicle.type, k == 1 ? 13 : 8);
        EXPECT_EQ(pv.vehicle.speed, 4.4f);
    }
    EXPECT_TRUE(slot(11).vehicle.paint == Vec3(0.37f, 0.38f, 0.25f));
    EXPECT_TRUE(slot(12).vehicle.paint == Vec3(0.29f, 0.34f, 0.19f));
    // No grid traffic on the island.
    for (int m = 0; m < 10; ++m) EXPECT_FALSE(slot(m).active);

    standAt({-150, 0, -150});
    streamPathVehicles(*game);
    // Standing off the island empties all four loop slots.
    for (int k = 0; k < 4; ++k) EXPECT_FALSE(slot(10 + k).active);
}

TEST_F(PathVehicles, NoGridTrafficOutsideTheCityModes) {
    game->resetWorld(6);
    standAt({-150, 0, -150});
    // Clears the grid slots by hand, so that any car found afterwards must have been spawned.
    for (int m = 0; m < 10; ++m) slot(m).active = 0;
    streamPathVehicles(*game);
    for (int m = 0; m < 10; ++m) EXPECT_FALSE(slot(m).active);
}

TEST_F(PathVehicles, BridgeVehiclesLeavePastAnEndOrFarFromThePlayer) {
    const Bridge& b = bridgeTable[1];
    const float length = b.x1 - b.x0;
    standAt(highwayLanePoint(b, length - 50, 1));
    // The player stands 50 m before the end. The first vehicle is 12.95 m past the end and leaves;
    // the second is 20 m before the end and drives on.
    onBridge(14, 1, 1, length + 12.95f);
    onBridge(15, 1, 1, length - 20);
    drive(14);
    drive(15);
    EXPECT_FALSE(slot(14).active);
    EXPECT_TRUE(slot(15).active);
    EXPECT_GT(slot(15).routeDistance, length - 20);

    // The player is 178 m behind the remaining vehicle, and after one more drive it leaves.
    standAt(highwayLanePoint(b, length - 20 - 178, 1));
    drive(15);
    EXPECT_FALSE(slot(15).active);
}

TEST_F(PathVehicles, AHeadingThatWrappedBetweenTicksGivesNoTurnJolt) {
    // Bridge 3 runs toward +z: lane +1 vehicles face heading pi.
    const Bridge& b = bridgeTable[3];
    standAt(highwayLanePoint(b, 150, 1) + Vec3{20, 0, 0});
    Vehicle bodies[2];
    // The last tick ended at pi - 0.001 and this one starts across pi at
    // -pi + 0.001: a turn of 0.002 rad, written both ways round.
    const float previous[2] = {-pi - 0.001f, pi - 0.001f};
    for (int run = 0; run < 2; ++run) {
        // The vehicle is rebuilt in each run, so only previousHeading differs between the two
        // runs.
        PathVehicle& pv = onBridge(14, 3, 1, 150);
        pv.transform.heading = -pi + 0.001f;
        pv.transform.previousHeading = previous[run];
        drive(14);
        bodies[run] = pv.vehicle;
    }
    // Either way the body leans the same: no turn of a whole circle in one tick.
    EXPECT_NEAR(bodies[1].bodyRoll, bodies[0].bodyRoll, 1e-5f);
    EXPECT_NEAR(bodies[1].bodyRollRate, bodies[0].bodyRollRate, 1e-4f);
}

// The player's car stands at p and moves at 12 m/s, with the player 2 m away. Of the two parked
// grid cars, the one 100 m away is chosen over the one 50 m away.
TEST_F(PathVehicles, ThiefTakesThePlayersCarIntoTheFarthestGridSlot) {
    Transform& carPose = *game->entities.transform(game->entities.playerVehicleId);
    Vehicle& car = *game->entities.vehicle(game->entities.playerVehicleId);
    const Vec3 p{-150, 0, -150};
    carPose = {p, p, -2.0f, -2.0f};
    car.type = 3;
    car.speed = 12;
    standAt(p + Vec3{2, 0, 0});
    auto park = [&](int m, Vec3 where) {
        slot(m) = PathVehicle{};
        slot(m).active = 1;
        slot(m).vehicle.type = 1;
        slot(m).transform = {where, where, 0.5f, 0.5f};
    };
    park(3, p + Vec3{100, 0, 0});
    park(4, p + Vec3{50, 0, 0});
    ASSERT_TRUE(recycleFarPathVehicle(*game));
    const PathVehicle& thief = slot(3);
    // The thief's slot takes the car's type, position and speed. It is set to panic for 14 s with
    // a cruise factor of 1.18 and rejoins its lane.
    EXPECT_EQ(thief.vehicle.type, 3);
    EXPECT_EQ(thief.transform.position, p);
    EXPECT_EQ(thief.transform.previousPosition, p);
    // Heading -2.0 is about -1.27 quarter turns: direction -1, which is 3.
    EXPECT_EQ(thief.direction, 3);
    EXPECT_TRUE(thief.junction == junctionAhead(p, 3));
    EXPECT_EQ(thief.panicTimer, 14.0f);
    EXPECT_EQ(thief.driveState, DriveState::Panicking);
    EXPECT_EQ(thief.cruiseFactor, 1.18f);
    EXPECT_EQ(thief.rejoiningLane, 1);
    EXPECT_EQ(thief.vehicle.speed, 12.0f);
    EXPECT_EQ(game->counters[Counter::driverPanics], 1);
    // The player's car entity takes the parked car's type, position and heading, and ends up at
    // rest.
    EXPECT_EQ(car.type, 1);
    EXPECT_EQ(car.speed, 0.0f);
    EXPECT_TRUE(carPose.position == p + Vec3(100, 0, 0));
    EXPECT_EQ(carPose.heading, 0.5f);

    struct Refusal {
        const char* what;
        int mode;
        int type;
        float roll;
        float stun;
        float farSlot;
    };
    // Each of these refuses the swap: a test scene, the boat, a car upside down, a car still
    // coasting, or no parked car farther than 80 m.
    const Refusal refusals[] = {
        {"a test scene", 6, 3, 0, 0, 100},   {"the boat", 0, speedboatType, 0, 0, 100},
        {"overturned", 0, 3, pi, 0, 100},    {"still coasting", 0, 3, 0, 0.5f, 100},
        {"nothing far enough", 0, 3, 0, 0, 80},
    };
    for (const Refusal& r : refusals) {
        game->resetWorld(r.mode);
        // Empties every slot, so that slot 3 is the only candidate.
        for (PathVehicle& pv : game->pathVehicles) pv.active = 0;
        carPose = {p, p, 0, 0};
        car.type = r.type;
        car.roll = r.roll;
        car.stunTimer = r.stun;
        standAt(p);
        park(3, p + Vec3{r.farSlot, 0, 0});
        EXPECT_FALSE(recycleFarPathVehicle(*game)) << r.what;
        EXPECT_EQ(car.type, r.type) << r.what;
    }
}

TEST_F(PathVehicles, DriverPutOutLeavesTheCarEmptyAndStanding) {
    PathVehicle& pv = onBridge(14, 1, 1, 150);
    pv.vehicle.speed = 10;
    pv.vehicle.lateralSpeed = 1;
    pv.panicTimer = 3;
    // Putting the driver out stops the car, clears its panic and is counted once.
    ejectDriver(*game, pv);
    EXPECT_TRUE(pv.driverGone);
    EXPECT_EQ(pv.vehicle.speed, 0.0f);
    EXPECT_EQ(pv.vehicle.lateralSpeed, 0.0f);
    EXPECT_EQ(pv.panicTimer, 0.0f);
    EXPECT_EQ(game->counters[Counter::driversPutOut], 1);
    // An empty car stays where it is.
    standAt(pv.transform.position + Vec3{0, 0, 30});
    const Vec3 at = pv.transform.position;
    drive(14);
    EXPECT_EQ(pv.transform.position, at);
}

}
