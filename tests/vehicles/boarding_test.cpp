// Which vehicle the enter press means and what taking it does, on the island
// at the player's start, with the traffic cars parked far away.
#include <gtest/gtest.h>

#include <cmath>

#include "core/control_input.h"
#include "core/ground.h"
#include "core/tick.h"
#include "support/placing.h"
#include "support/shared_game.h"
#include "vehicles/boarding_queries.h"
#include "vehicles/vehicles.h"

namespace dv {
namespace {

using dvtest::putAt;

// Open street by the player's start, and a second spot down the same street.
constexpr Vec3 site{4.6f, 0.0f, -13.5f};
constexpr Vec3 away{4.6f, 0.0f, -45.0f};

Vec3 ground(Vec3 p) {
    p.y = groundHeight(p);
    return p;
}

class Boarding : public dvtest::SharedGameTest<Boarding> {
protected:
    void SetUp() override {
        game->resetWorld(0);
        game->pedestrians.population = 0;
        dvtest::parkTrafficFarAway(*game);
        putAt(carPose(), ground(site));
    }
    Transform& carPose() { return *game->entities.transform(game->entities.playerVehicleId); }
    Vehicle& car() { return *game->entities.vehicle(game->entities.playerVehicleId); }
    Transform& body() { return *game->entities.transform(game->entities.playerCharacterId); }
    Character& character() { return *game->entities.character(game->entities.playerCharacterId); }
    // The player on foot at a point, on the ground there unless told the height.
    void stand(Vec3 p) {
        character() = Character{};
        putAt(body(), ground(p));
    }
    void press(bool interactive) {
        ControlInput in = emptyInput(0);
        in.enterExit = 1;
        in.interactive = interactive ? 1 : 0;
        tick(*game, in, tickSeconds);
    }
    void idle(int ticks) {
        for (int i = 0; i < ticks; ++i) tick(*game, emptyInput(0), tickSeconds);
    }
    // A standing pedestrian in the way at a point.
    void blockWithPedestrian(Vec3 p) { ASSERT_LT(game->pedestrians.spawnAt(p, 0, {}, 0), pedestrianSlotCount); }
};

TEST_F(Boarding, ReachAndStillness) {
    struct Case {
        float distance; // m
        float speed, lateralSpeed; // m/s
        float stun;     // s
        bool enters;
    };
    const Case cases[] = {
        {4.0f, 0, 0, 0, true},      {4.1f, 0, 0, 0, false},     {3, 0.6f, 0.4f, 0, false},
        {3, 0.6f, 0.39f, 0, true},  {3, -0.99f, 0, 0, true},    {3, 0, 0, 0.1f, false},
    };
    for (const Case& c : cases) {
        SetUp();
        stand(carPose().position);
        body().position.x -= c.distance;
        car().speed = c.speed;
        car().lateralSpeed = c.lateralSpeed;
        car().stunTimer = c.stun;
        EXPECT_EQ(findEnterTarget(*game, nullptr, false), c.enters ? 0 : -1) << c.distance << " " << c.speed;
        EXPECT_EQ(canEnterVehicle(*game), c.enters);
    }
}

TEST_F(Boarding, TheBusIsMeasuredFromItsFrontDoor) {
    car().type = 16;
    const Vec3 p = carPose().position;
    // Heading 0 faces -z: the door point lies 3.01 m ahead of the centre.
    struct Case {
        Vec3 offset;
        bool enters;
    };
    for (Case c : {Case{{0, 0, -3.01f - 4.0f}, true}, Case{{0, 0, -3.01f - 4.1f}, false},
                   Case{{3.9f, 0, 0}, false}}) {
        stand(p + c.offset);
        body().position.y = p.y;
        EXPECT_EQ(findEnterTarget(*game, nullptr, false), c.enters ? 0 : -1) << c.offset.x << " " << c.offset.z;
    }
}

TEST_F(Boarding, DoorPathsDecideHowACarIsEntered) {
    stand(carPose().position + Vec3{-2.6f, 0, 0.5f});
    EnterCandidate door;
    // Without the interactive flag (a benchmark) an upright car is entered at once.
    ASSERT_EQ(findEnterTarget(*game, &door, false), 0);
    EXPECT_EQ(door.slot, -1);
    ASSERT_EQ(findEnterTarget(*game, &door, true), 0);
    EXPECT_EQ(door.slot, 0);
    EXPECT_EQ(door.throughDoor, 1);
    EXPECT_FALSE(canClimbIntoCar(*game));
    // People standing on the door paths leave only the immediate entry.
    for (int i = 0; i < 2 && door.slot >= 0; ++i) {
        blockWithPedestrian(door.path[0]);
        door = EnterCandidate{};
        ASSERT_EQ(findEnterTarget(*game, &door, true), 0);
    }
    EXPECT_EQ(door.slot, -1);

    // Overturned, the car is entered through its upper door or not at all.
    SetUp();
    game->pedestrians.resetAll();
    stand(carPose().position + Vec3{-2.6f, 0, 0.5f});
    car().roll = car().prevRoll = car().restRoll = pi / 2;
    EnterCandidate climbIn;
    ASSERT_EQ(findEnterTarget(*game, &climbIn, false), 0);
    EXPECT_EQ(climbIn.slot, 0);
    EXPECT_EQ(climbIn.throughDoor, 0);
    EXPECT_TRUE(canClimbIntoCar(*game));
    blockWithPedestrian(climbIn.path[0]);
    EXPECT_EQ(findEnterTarget(*game, &climbIn, false), -1);
    EXPECT_FALSE(canEnterVehicle(*game));
}

TEST_F(Boarding, AnInteractiveDoorEntryEndsInTheCar) {
    stand(carPose().position + Vec3{-2.6f, 0, 0.5f});
    press(true);
    ASSERT_EQ(game->climb.climbing, 1);
    EXPECT_EQ(game->climb.candidate.throughDoor, 1);
    idle(189);
    EXPECT_FALSE(game->isPlayerInVehicle());
    idle(1);
    EXPECT_TRUE(game->isPlayerInVehicle());
    EXPECT_EQ(game->climb.climbing, 0);
    // A door entry is no climb.
    EXPECT_EQ(game->counters[Counter::climbs], 0);
}

TEST_F(Boarding, APassengerStepsOutBeforeTheTakeoverOrStopsIt) {
    TrafficCar& traffic = game->trafficCars[3];
    const Vec3 right = headingRight(0.3f);
    for (bool room : {true, false}) {
        SetUp();
        putAt(carPose(), ground(away));
        putAt(traffic.transform, ground(site), 0.3f);
        game->pedestrians.resetAll();
        const int passenger = game->pedestrians.spawnAt(traffic.transform.position + Vec3{3, 0, 3}, 0, {}, 0);
        ASSERT_TRUE(game->pedestrians.boardVehicle(passenger, traffic.transform.position + Vec3{0, 0.6f, 0}));
        traffic.passenger = passenger;
        if (!room)
            for (float side : {-1.0f, 1.0f}) blockWithPedestrian(traffic.transform.position + right * (1.65f * side));
        stand(traffic.transform.position + right * 3.0f);
        const Vec3 carWas = traffic.transform.position;
        press(false);
        EXPECT_EQ(game->isPlayerInVehicle(), room);
        const Pedestrian& p = game->pedestrians.slots[size_t(passenger)];
        if (room) {
            EXPECT_EQ(traffic.passenger, -1);
            EXPECT_EQ(p.riding, 0);
            EXPECT_NEAR(distance(p.position, carWas), 1.65f, 0.05f);
            EXPECT_LT(dot(p.position - carWas, right), 0.0f) << "the left side is tried first";
            EXPECT_FLOAT_EQ(p.heading, 0.3f);
            // The slot now holds the player's former car, resting a while (the
            // traffic step of the same tick may already have counted it down once).
            EXPECT_NEAR(traffic.timer, 4.0f, tickSeconds + 1e-5f);
            EXPECT_EQ(carPose().position, carWas);
        } else {
            EXPECT_EQ(traffic.passenger, passenger);
            EXPECT_EQ(p.riding, 1);
        }
    }
}

TEST_F(Boarding, TakingAnOccupiedPathVehicleCountsOnce) {
    putAt(carPose(), ground(away));
    PathVehicle& path = game->pathVehicles[0];
    path.active = 1;
    path.vehicle.type = 1;
    putAt(path.transform, ground(site));
    stand(site + Vec3{-2.6f, 0, 0});
    EXPECT_TRUE(canTakeCar(*game));
    press(false);
    ASSERT_TRUE(game->isPlayerInVehicle());
    EXPECT_EQ(game->counters[Counter::occupiedPathVehiclesTaken], 1);
    // The path slot keeps the player's former car, empty, where it stood.
    EXPECT_EQ(path.driverGone, 1);
    EXPECT_EQ(path.driveState, DriveState::Held);
    EXPECT_EQ(path.transform.position, ground(away));
    EXPECT_EQ(carPose().position, ground(site));

    // Taken again, now without a driver, it counts nothing.
    character().inVehicle = 0;
    putAt(carPose(), ground(site + Vec3{0, 0, 40}));
    stand(away + Vec3{-2.6f, 0, 0});
    EXPECT_FALSE(canTakeCar(*game));
    press(false);
    ASSERT_TRUE(game->isPlayerInVehicle());
    EXPECT_EQ(carPose().position, ground(away));
    EXPECT_EQ(game->counters[Counter::occupiedPathVehiclesTaken], 1);
}

TEST_F(Boarding, PatrolCarWithinReachIsTaken) {
    putAt(carPose(), ground(away));
    PoliceUnit& unit = game->policeUnits[2];
    unit.active = true;
    putAt(unit.transform, ground(site), 1.0f);
    struct Case {
        float distance, speed;
        int found;
    };
    for (Case c : {Case{4.19f, 0, 2}, Case{4.21f, 0, -1}, Case{3, 1.1f, -1}}) {
        stand(unit.transform.position);
        body().position.x -= c.distance;
        unit.vehicle.speed = c.speed;
        EXPECT_EQ(findPatrolCar(*game), c.found) << c.distance;
    }
    unit.vehicle.speed = 0;
    stand(unit.transform.position + Vec3{-3, 0, 0});
    stealPatrolCar(*game, 2);
    EXPECT_TRUE(game->isPlayerInVehicle());
    EXPECT_FALSE(unit.active);
    EXPECT_EQ(carPose().position, ground(site));
    EXPECT_FLOAT_EQ(carPose().heading, 1.0f);
}

}
}
