/*
 * Checks grid traffic, the path vehicles that drive the 72 m junction grid. The tests run
 * updateGridTraffic once per tick while advancing the shared game clock, all around one chosen
 * junction. The fixture places cars in slots of game->pathVehicles on the approach to that
 * junction and measures each car's lane offset and its distance left to the junction. The player
 * stands near the junction, because distance to the player decides both whether a car is removed
 * and whether a horn is sounded. Many tests call SetUp again in the middle to reset the world for
 * a second scenario, and references to slots stay valid across that reset.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/game.h"
#include "core/geography.h"
#include "core/tick.h"
#include "support/shared_game.h"
#include "vehicles/vehicles.h"

using namespace dv;

namespace {

// One simulation tick, in seconds.
constexpr float dt = tickSeconds;
// A junction whose four approaches are open road with no parked car on them.
// Its light runs 4 s ahead of the clock: travel along z is red from clock
// 3.8 s to 14 s, travel along x green from 5 s to 12.8 s.
constexpr Vec3 junction{-144, 0, -144};

class GridTraffic : public dvtest::SharedGameTest<GridTraffic> {
protected:
    // The player stands 25 m off the junction on each axis. That is well inside the 185 m removal
    // range and near enough to hear horns.
    void SetUp() override {
        game->resetWorld(0);
        playerPose().position = playerPose().previousPosition = junction + Vec3{-25, 0, 25};
    }

    Transform& playerPose() { return *game->entities.transform(game->entities.playerCharacterId); }

    // A grid car of type 1 in the lane of direction d, back metres before the
    // junction, going straight on.
    PathVehicle& place(int slot, int d, float back, float speed, float lane = 3.2f) {
        // Overwrites the slot with defaults, so that no state from an earlier scenario remains.
        PathVehicle& pv = game->pathVehicles[size_t(slot)];
        pv = PathVehicle{};
        pv.active = 1;
        pv.vehicle.type = 1;
        pv.vehicle.speed = speed;
        pv.direction = pv.nextDirection = d;
        pv.junction = junction;
        // For d 0, travel is along -z and the right is +x. place(0, 0, 40, ...) therefore puts the
        // car at the junction plus (3.2, 0, 40), which is (-140.8, 0, -104).
        const Vec3 p = junction - gridDirection(d) * back + roadRight(d) * lane;
        pv.transform = {p, p, gridHeading(d), gridHeading(d)};
        return pv;
    }
    // A car standing with nobody in it.
    void parkEmpty(int slot, int d, float back, float lane) { place(slot, d, back, 0, lane).driverGone = 1; }

    // Turns the travel direction a quarter turn to the right in x/z: for (0, 0, -1) this gives (1,
    // 0, 0).
    static Vec3 roadRight(int d) { return {-gridDirection(d).z, 0, gridDirection(d).x}; }
    // The signed offset to the right of the centre line through the car's junction; the normal
    // lane reads 3.2.
    static float lane(const PathVehicle& pv) { return dot(pv.transform.position - pv.junction, roadRight(pv.direction)); }
    // The distance still to travel to the junction along the direction of travel; it is negative
    // once the car is past the centre.
    static float toJunction(const PathVehicle& pv) {
        return dot(pv.junction - pv.transform.position, gridDirection(pv.direction));
    }

    void run(float seconds) {
        // Rounds the duration to whole ticks. The clock is advanced before each update, so the
        // lights see the new time.
        for (int i = 0; i < int(std::lround(seconds / dt)); ++i) {
            game->clock += dt;
            updateGridTraffic(*game, dt);
        }
    }
    template <typename Done>
    float runUntil(Done done, float seconds) {
        float t = 0;
        // Tests the condition before each tick and returns the seconds run, which never exceed the
        // cap by more than one tick.
        while (!done() && t < seconds) {
            run(dt);
            t += dt;
        }
        return t;
    }
    int counter(Counter c) const { return game->counters[c]; }
};

// From clock 4, travel along z is red. A car 40 m out at 11 m/s stops with its front 9 to 9.1 m
// short, then waits until the green at 14 s.
TEST_F(GridTraffic, StopsNineMetresBeforeARedJunctionAndCrossesOnGreen) {
    game->clock = 4;
    PathVehicle& pv = place(0, 0, 40, 11);
    run(8);
    EXPECT_EQ(pv.driveState, DriveState::Stopping);
    EXPECT_EQ(pv.vehicle.speed, 0.0f);
    EXPECT_GE(toJunction(pv), 9.0f);
    EXPECT_LE(toJunction(pv), 9.1f);
    EXPECT_NEAR(lane(pv), 3.2f, 0.05f);
    EXPECT_EQ(counter(Counter::redLightStops), 1);

    // Green from 14 s: into the junction and out on the far side.
    runUntil([&] { return pv.junctionsPassed > 0; }, 12);
    EXPECT_GE(game->clock, 14.0f);
    EXPECT_EQ(pv.junctionsPassed, 1);
    EXPECT_EQ(counter(Counter::junctionsCrossed), 1);
    EXPECT_EQ(pv.turnProgress, -1.0f);
    EXPECT_EQ(pv.direction, 0);
    EXPECT_TRUE(pv.junction == junction + Vec3(0, 0, -72));
    EXPECT_NEAR(pv.transform.position.x, junction.x + 3.2f, 0.05f);
    EXPECT_NEAR(pv.transform.position.z, junction.z - 9, 1.0f);
    EXPECT_NE(pv.nextDirection, 2) << "a U-turn only where nothing else is city";
}

// Clock 15 is green along z. A car 60 m out keeps its speed, since no junction is near enough to
// slow it.
TEST_F(GridTraffic, CarFarFromAJunctionCruisesAndOnlyTheSecondWaitsAtAnOccupiedOne) {
    game->clock = 15; // green along z
    PathVehicle& far = place(0, 0, 60, 11.4f);
    run(0.5f);
    EXPECT_EQ(far.driveState, DriveState::Cruising);
    EXPECT_NEAR(far.vehicle.speed, 11.4f, 1e-3f);

    SetUp();
    game->clock = 15;
    // A car on the crossing road, already 0.05 into its way through the junction and placed at its
    // west side, keeps the junction occupied.
    PathVehicle& crossing = place(1, 1, 9, 4);
    crossing.turnProgress = 0.05f;
    crossing.transform.position = crossing.transform.previousPosition = junction + Vec3{-8, 0, 3.2f};
    // The car behind arrives at 3 m/s and must stop 9 m short, entering only after the crossing
    // car has passed its junction.
    PathVehicle& waiting = place(0, 0, 10, 3);
    run(1);
    ASSERT_GE(crossing.turnProgress, 0.0f);
    EXPECT_EQ(waiting.vehicle.speed, 0.0f);
    EXPECT_EQ(waiting.turnProgress, -1.0f);
    EXPECT_NEAR(toJunction(waiting), 9, 0.1f);
    runUntil([&] { return crossing.turnProgress < 0.0f; }, 4);
    ASSERT_EQ(crossing.junctionsPassed, 1);
    runUntil([&] { return waiting.turnProgress >= 0.0f; }, 2);
    EXPECT_GE(waiting.turnProgress, 0.0f);
}

// Cars 186 m and 184 m from the player show that removal happens between the two distances. The
// civilian counter then counts only the car that is kept.
TEST_F(GridTraffic, RemovedBeyond185MetresFromThePlayer) {
    place(0, 0, 40, 0).transform.position = playerPose().position + Vec3{186, 0, 0};
    place(1, 0, 40, 0).transform.position = playerPose().position + Vec3{184, 0, 0};
    run(dt);
    EXPECT_FALSE(game->pathVehicles[0].active);
    EXPECT_TRUE(game->pathVehicles[1].active);
    EXPECT_EQ(counter(Counter::civilianVehicles), 1);
}

TEST_F(GridTraffic, YieldsToAPedestrianInTheLaneButNotToOneWalkingAway) {
    game->clock = 15;
    PathVehicle& pv = place(0, 0, 60, 8);
    // The pedestrian stands 20 m ahead in the lane. The car stops with about 1.05 m between its
    // front and the pedestrian.
    Pedestrian& ped = game->pedestrians.slots[0];
    ped.active = 1;
    ped.position = ped.previousPosition = pv.transform.position + Vec3{0, 0, -20};
    run(5);
    const float gap = dot(ped.position - pv.transform.position, headingForward(pv.transform.heading));
    EXPECT_EQ(pv.vehicle.speed, 0.0f);
    EXPECT_NEAR(gap - halfLength(1), 1.05f, 0.1f);
    EXPECT_EQ(pv.driveState, DriveState::Yielding);
    EXPECT_EQ(counter(Counter::pedestrianYields), 1);

    // Two metres to the right and walking away from the lane.
    SetUp();
    game->clock = 15;
    PathVehicle& other = place(0, 0, 60, 8);
    // The reset cleared the pedestrian slot, so it is activated again.
    ped.active = 1;
    ped.position = ped.previousPosition = other.transform.position + Vec3{2, 0, -12};
    // Right of this lane is +x, so a walking speed of +1.4 along x carries the pedestrian away
    // from the lane.
    ped.velocity = {1.4f, 0, 0};
    run(0.5f);
    EXPECT_EQ(other.driveState, DriveState::Cruising);
    // With nothing to yield to, the car speeds up past its starting 8 m/s.
    EXPECT_GT(other.vehicle.speed, 8.0f);
}

TEST_F(GridTraffic, ThePlayerOnFootInTheWayStopsTheCar) {
    game->clock = 15;
    PathVehicle& pv = place(0, 0, 60, 8);
    const Vec3 start = pv.transform.position;
    // Puts the player 0.25 m ahead of the car's front. Within one tick the car stays put, loses
    // its speed and sets a hold of 0.35 s.
    playerPose().position = start + Vec3{0, 0, -(halfLength(1) + 0.25f)};
    run(dt);
    EXPECT_EQ(pv.transform.position, start);
    EXPECT_EQ(pv.vehicle.speed, 0.0f);
    EXPECT_NEAR(pv.holdTimer, 0.35f, 1e-6f);
    // In his car he is no obstacle on foot.
    game->entities.character(game->entities.playerCharacterId)->inVehicle = 1;
    // Clears the hold, so the car moving afterwards shows that the player in a vehicle no longer
    // stops it.
    pv.holdTimer = 0;
    run(1);
    EXPECT_LT(pv.transform.position.z, start.z - 0.5f);
}

// With one star, a police car 15 m behind at the same heading and speed makes the car pull over.
// It slows to 2.4 m/s and moves out to lane 4.7, which is 1.5 m further right.
TEST_F(GridTraffic, PullsOverForAPoliceCarClosingFromBehind) {
    game->clock = 15;
    game->wanted.stars = 1;
    PathVehicle& pv = place(0, 0, 70, 10);
    PoliceUnit& unit = game->policeUnits[0];
    unit.active = true;
    unit.vehicle.speed = 10;
    unit.transform.heading = gridHeading(0);
    unit.transform.position = pv.transform.position + Vec3{0, 0, 15};
    run(2);
    EXPECT_EQ(pv.driveState, DriveState::PullingOver);
    EXPECT_EQ(pv.targetSpeed, 2.4f);
    EXPECT_NEAR(pv.vehicle.speed, 2.4f, 0.01f);
    EXPECT_NEAR(lane(pv), 4.7f, 0.02f);

    // With no star on the player the police car is no reason to stop.
    const PoliceUnit closing = unit;
    SetUp();
    game->clock = 15;
    PathVehicle& calm = place(0, 0, 70, 10);
    game->policeUnits[0] = closing;
    game->policeUnits[0].transform.position = calm.transform.position + Vec3{0, 0, 15};
    run(0.5f);
    EXPECT_EQ(calm.driveState, DriveState::Cruising);
}

TEST_F(GridTraffic, PassesACarStoppedAtTheKerbAndReturnsToItsLane) {
    game->clock = 15;
    // An empty car stands 12 m ahead of the driven car, 1.2 m right of the normal lane.
    parkEmpty(1, 0, 50, 4.4f);
    PathVehicle& pv = place(0, 0, 62, 6);
    // The car takes more than 1.25 s to begin overtaking. It passes in lane 1.32 at no more than
    // 4.1 m/s and stays out until it is more than 5.3 m past.
    const float stuckAt = runUntil([&] { return pv.overtaking != 0; }, 6);
    ASSERT_TRUE(pv.overtaking);
    EXPECT_GT(stuckAt, 1.25f);
    float fastest = 0;
    runUntil(
        [&] {
            fastest = std::max(fastest, pv.vehicle.speed);
            return lane(pv) < 1.33f;
        },
        4);
    EXPECT_NEAR(lane(pv), 1.32f, 0.02f);
    runUntil([&] { return pv.overtaking == 0; }, 8);
    EXPECT_FALSE(pv.overtaking);
    EXPECT_LE(fastest, 4.1f + 1e-4f);
    // Well past the parked car before leaving the passing lane.
    EXPECT_LT(pv.transform.position.z, game->pathVehicles[1].transform.position.z - 5.3f);
    runUntil([&] { return std::abs(lane(pv) - 3.2f) < 0.01f; }, 4);
    EXPECT_NEAR(lane(pv), 3.2f, 0.01f);
}

TEST_F(GridTraffic, QueuedDriverHonksOnceThenWaitsItsCooldown) {
    game->clock = 15;
    // An empty car blocks the lane 12 m ahead, so the driven car queues behind it.
    parkEmpty(1, 0, 60, 3.2f);
    PathVehicle& pv = place(0, 0, 72, 3);
    pv.cruiseFactor = 1;
    const int serial = game->glassSound.horn.serial;
    // The first horn comes after more than 2.25 s and sets a 9 s cooldown. The second comes
    // between 8.9 and 9.1 s later.
    const float first = runUntil([&] { return counter(Counter::horns) > 0; }, 8);
    EXPECT_EQ(counter(Counter::horns), 1);
    EXPECT_EQ(game->glassSound.horn.serial, serial + 1);
    EXPECT_EQ(pv.driveState, DriveState::Following);
    EXPECT_GT(first, 2.25f);
    EXPECT_NEAR(pv.hornCooldown, 9.0f, 1e-3f);
    run(8.9f);
    EXPECT_EQ(counter(Counter::horns), 1);
    run(0.2f);
    EXPECT_EQ(counter(Counter::horns), 2);

    // Nobody to hear it: no horn.
    SetUp();
    game->clock = 15;
    // The player is 100 m from the junction, too far for any horn to be sounded.
    playerPose().position = junction + Vec3{-100, 0, 0};
    parkEmpty(1, 0, 60, 3.2f);
    place(0, 0, 72, 3);
    run(4);
    EXPECT_EQ(counter(Counter::horns), 0);
}

TEST_F(GridTraffic, CoastEndsBackOnTheGridWithTheDriversReaction) {
    struct Case {
        float cruiseFactor;
        float damage;
        bool panics;
        bool putOut;
    };
    // A cruise factor of 1.1 gives a panic of more than 8.8 s, damage of 0.3 puts the driver out,
    // and 1.0 with 0.1 does neither.
    const Case cases[] = {{1.1f, 0.1f, true, false}, {1.0f, 0.3f, false, true}, {1.0f, 0.1f, false, false}};
    for (const Case& c : cases) {
        SetUp();
        PathVehicle& pv = place(0, 0, 40, 0);
        pv.cruiseFactor = c.cruiseFactor;
        pv.vehicle.damage = c.damage;
        // A stun of 0.05 s runs out within the 0.1 s run, which ends the coast.
        pv.vehicle.stunTimer = 0.05f;
        pv.shock = 0.6f;
        // The junction is cleared, so finding it again shows that the car was put back on the
        // grid.
        pv.junction = {};
        run(0.1f);
        EXPECT_EQ(pv.vehicle.stunTimer, 0.0f);
        EXPECT_EQ(pv.junction, junction);
        EXPECT_EQ(pv.shock, 0.0f);
        EXPECT_EQ(pv.panicTimer > 8.8f, c.panics);
        EXPECT_EQ(counter(Counter::driverPanics), c.panics ? 1 : 0);
        EXPECT_EQ(pv.driverGone != 0, c.putOut);
        EXPECT_EQ(counter(Counter::driversPutOut), c.putOut ? 1 : 0);
    }
}

TEST_F(GridTraffic, OutsideTheCityModesGridCarsStandWhileRouteVehiclesDrive) {
    // Start mode 6 is one of the non-city modes.
    game->startMode = 6;
    PathVehicle& grid = place(0, 0, 40, 8);
    const Vec3 start = grid.transform.position;
    // Slot 14 holds a vehicle on the route of bridge 1, 100 m along it, driving at 8 m/s. In 0.5 s
    // it should pass 103 m, and the player stands 20 m from it.
    PathVehicle& bridge = game->pathVehicles[14];
    const Bridge& b = bridgeTable[1];
    bridge.active = 1;
    bridge.routeSegment = 1;
    bridge.direction = 1;
    bridge.routeDistance = 100;
    bridge.vehicle.speed = 8;
    const Vec3 lanePoint = highwayLanePoint(b, 100, 1);
    bridge.transform = {lanePoint, lanePoint, gridHeading(1), gridHeading(1)};
    playerPose().position = lanePoint + Vec3{0, 0, 20};
    run(0.5f);
    EXPECT_EQ(grid.transform.position, start);
    EXPECT_TRUE(grid.active) << "not driven, so not removed either";
    EXPECT_EQ(counter(Counter::civilianVehicles), 0);
    EXPECT_GT(bridge.routeDistance, 103.0f);
    EXPECT_TRUE(bridge.active);
}

// Outside the city modes a pushed grid car still rolls on with its push and
// comes to rest, as a pushed parked car does; it is not driven, counted or
// removed.
TEST_F(GridTraffic, OutsideTheCityModesAPushedGridCarCoastsToRest) {
    game->startMode = 6;
    PathVehicle& pv = place(0, 0, 40, 8);
    // A running stun marks the car as pushed rather than driven.
    pv.vehicle.stunTimer = 1.0f;
    const Vec3 start = pv.transform.position;
    run(3);
    // 8 m/s fading at 2.65 per second rolls about 3 m.
    const float moved = dot(pv.transform.position - start, gridDirection(0));
    EXPECT_GT(moved, 2.5f);
    EXPECT_LT(moved, 3.1f);
    EXPECT_EQ(pv.vehicle.speed, 0.0f);
    EXPECT_EQ(pv.vehicle.stunTimer, 0.0f);
    EXPECT_TRUE(pv.active);
    EXPECT_EQ(counter(Counter::civilianVehicles), 0);
}

// Checks every junction from -3 to 3 on each axis, in all four directions and with ten salts. A
// turn that is not a U-turn must lead to a junction on city ground 72 m away.
TEST_F(GridTraffic, TurnChoiceStaysOnCityGround) {
    PathVehicle pv;
    for (int jx = -3; jx <= 3; ++jx) {
        for (int jz = -3; jz <= 3; ++jz) {
            pv.junction = {72.0f * float(jx), 0, 72.0f * float(jz)};
            for (int d = 0; d < 4; ++d) {
                pv.direction = d;
                for (int salt = 0; salt < 10; ++salt) {
                    const int turn = chooseTurn(pv, salt);
                    ASSERT_GE(turn, 0);
                    ASSERT_LT(turn, 4);
                    const bool uTurn = turn == (d + 2) % 4;
                    if (!uTurn) {
                        EXPECT_TRUE(isCityGround(pv.junction + gridDirection(turn) * 72.0f));
                    }
                }
            }
        }
    }
}

}
