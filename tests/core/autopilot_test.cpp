/*
 * Tests for the scripted drivers and helpers run on one shared game: the steering and throttle of
 * the corner, forest, Everglades and benchmark drivers, the scripted input of each benchmark
 * scene, the cargo command, the weather schedule and the collision debug overlay. Each test poses
 * the player's car through poseCar or car(), then calls the function under test and reads the
 * ControlInput or game state it returns. TearDown puts the world back to scene 0 so a pose or
 * counter left by one test does not reach the next. The weather test uses no game at all.
 */
#include "support/shared_game.h"
#include <gtest/gtest.h>

#include <cmath>

#include "core/autopilot.h"
#include "core/benchmark_input.h"
#include "core/dev_aids.h"
#include "core/game.h"
#include "core/roads.h"

namespace dv {
namespace {

// The drivers read only the player's car; each test poses it and the suite's
// one game is reset afterwards.
class AutopilotTest : public dvtest::SharedGameTest<AutopilotTest> {
protected:
    // Resetting to scene 0, which puts the player on foot, undoes poses, counters and clock set by
    // the test.
    void TearDown() override { game->resetWorld(0); }

    // Sets current and previous position and heading to the same values, then the speed, on the
    // player's vehicle only.
    static void poseCar(Vec3 p, float heading, float speed) {
        Transform& t = *game->entities.transform(game->entities.playerVehicleId);
        t = Transform{p, p, heading, heading};
        game->entities.vehicle(game->entities.playerVehicleId)->speed = speed;
    }
    static Vehicle& car() { return *game->entities.vehicle(game->entities.playerVehicleId); }
};


TEST_F(AutopilotTest, CornerTurnsRightOnlyPastTheTurnPoint) {
    // Heading 0 points along -z here: the car at z -59 has not yet reached the turn point and
    // keeps on at 0.65 throttle.
    poseCar({4.6f, 0, -59}, 0, 5);
    ControlInput in = cornerAutopilot(*game);
    EXPECT_EQ(in.steer, 0.0f);
    EXPECT_EQ(in.throttle, 0.65f);
    EXPECT_EQ(in.brake, 0);
    EXPECT_EQ(in.menuPick, -1);

    // At z -61 it is past the turn point, so the turn point lies between z -59 and -61 on x 4.6;
    // the driver steers fully right with no throttle.
    poseCar({4.6f, 0, -61}, 0, 11);
    in = cornerAutopilot(*game);
    EXPECT_EQ(in.steer, 1.0f);
    EXPECT_EQ(in.moveSide, 1.0f);
    EXPECT_EQ(in.throttle, 0.0f);
    EXPECT_EQ(in.brake, 0);

    // On the cross street's line, facing along it: straight on.
    poseCar({40, 0, -67.4f}, pi / 2, 12);
    in = cornerAutopilot(*game);
    // At speed 12 on the cross street it brakes while holding the line.
    EXPECT_NEAR(in.steer, 0.0f, 1e-5f);
    EXPECT_EQ(in.brake, 1);
    // A heading a whole turn further is the same heading.
    poseCar({40, 0, -67.4f}, pi / 2 + twoPi, 12);
    EXPECT_NEAR(cornerAutopilot(*game).steer, 0.0f, 1e-4f);
}

TEST_F(AutopilotTest, ForestHoldsTheLaneEitherWay) {
    const float lane = forestLaneX;
    struct Case {
        float x;
        float heading;
        float steer;
    };
    // Worked case: 2 m east of the lane facing +z, e = 0.1 and the lateral term 0.16, so steer =
    // 2.2 × 0.26 = 0.572; facing -z both signs flip to -0.572.
    const Case cases[] = {
        // Facing +z, 2 m east of the lane: e = wrap(pi - h) and the lateral
        // term changes sign with the direction.
        {lane + 2, pi - 0.1f, std::clamp(2.2f * (0.1f + 0.16f), -1.0f, 1.0f)},
        {lane + 2, 0.1f, std::clamp(2.2f * (-0.1f - 0.16f), -1.0f, 1.0f)},
        // 10 m off, the lateral term is capped at 0.4.
        {lane + 10, 0, 2.2f * -0.4f},
        {lane - 10, pi, 2.2f * -0.4f},
        {lane, 0, 0},
    };
    for (const Case& c : cases) {
        poseCar({c.x, 0, -1180}, c.heading, 5);
        ControlInput in = forestAutopilot(*game, lane, autopilotCruiseSpeed);
        EXPECT_NEAR(in.steer, c.steer, 1e-5f) << c.x << " " << c.heading;
        EXPECT_EQ(in.throttle, 0.6f);
    }
    // At 15 the throttle falls to 0, while at 5 it was 0.6 in every case above.
    poseCar({lane, 0, -1180}, 0, 15);
    EXPECT_EQ(forestAutopilot(*game, lane, autopilotCruiseSpeed).throttle, 0.0f);
}

TEST_F(AutopilotTest, EvergladesStopsOnTheLastThirtyMetres) {
    float length = evergladesRoadLength();
    Vec3 a = evergladesRoadPoint(length - 12), b = evergladesRoadPoint(length - 8);
    // The same heading convention as the other drivers: atan2(dx, -dz) gives 0 for travel along
    // -z.
    float heading = std::atan2(b.x - a.x, -(b.z - a.z));
    poseCar(a, heading, 5);
    ControlInput in = evergladesAutopilot(*game, autopilotCruiseSpeed);
    EXPECT_EQ(in.throttle, 0.0f);
    EXPECT_EQ(in.brake, 1);
    // Nearly stopped at 0.2, it lets go of the brake but still gives no throttle on the last
    // stretch.
    poseCar(a, heading, 0.2f);
    in = evergladesAutopilot(*game, autopilotCruiseSpeed);
    EXPECT_EQ(in.throttle, 0.0f);
    EXPECT_EQ(in.brake, 0);

    // Early on the road, at rest, it pulls away.
    Vec3 p = evergladesRoadPoint(100), q = evergladesRoadPoint(110);
    poseCar(p, std::atan2(q.x - p.x, -(q.z - p.z)), 0);
    in = evergladesAutopilot(*game, autopilotCruiseSpeed);
    EXPECT_GT(in.throttle, 0.35f);
    EXPECT_LE(in.throttle, 1.0f);
    EXPECT_EQ(in.brake, 0);
    EXPECT_LE(std::abs(in.steer), 1.0f);
}

TEST_F(AutopilotTest, CargoCommandCyclesAndRefuses) {
    // Cargo needs the player in a vehicle, which scene 2 gives, unlike scene 0 at the end of this
    // test.
    game->resetWorld(2);
    car().type = 2; // 1800 kg capacity
    car().speed = 0;
    // Each command steps the load by half the 1800 kg capacity and wraps back to 0 after full:
    // 900, 1800, 0, 900.
    float expected[] = {900, 1800, 0, 900};
    for (float kg : expected) {
        EXPECT_TRUE(applyCargoCommand(*game));
        EXPECT_EQ(car().cargoKg, kg);
    }
    EXPECT_FLOAT_EQ(car().impactValue, -2.4f);
    // A load just short of capacity steps to 0, not to a second full load.
    car().cargoKg = 1799.5f;
    EXPECT_TRUE(applyCargoCommand(*game));
    EXPECT_EQ(car().cargoKg, 0.0f);

    // Each refusal changes one condition from the working state: moving at 1.5, rolled over at
    // roll pi, a type that carries nothing, and finally the player on foot.
    car().speed = 1.5f;
    EXPECT_FALSE(applyCargoCommand(*game));
    car().speed = 0;
    car().roll = pi;
    EXPECT_FALSE(applyCargoCommand(*game));
    car().roll = 0;
    car().type = 0; // carries no cargo
    EXPECT_FALSE(applyCargoCommand(*game));
    EXPECT_EQ(car().cargoKg, 0.0f);

    game->resetWorld(0); // on foot
    car().type = 2;
    EXPECT_FALSE(applyCargoCommand(*game));
}

TEST(Weather, ScheduleOverTheClock) {
    struct Case {
        float clock;
        float rain;
    };
    // The schedule repeats every 366 clock units: 0.88 rain from about 63 to 110, 0.6 from about
    // 248 to 270, none elsewhere, and none for a negative clock such as -20.
    const Case cases[] = {{0, 0},      {30, 0},      {54, 0},     {63, 0.88f}, {90, 0.88f}, {110, 0.88f},
                          {123, 0},    {200, 0},     {239, 0},    {248, 0.6f}, {270, 0.6f}, {283, 0},
                          {-20, 0},    {366 + 90, 0.88f}, {366 + 248, 0.6f}};
    for (const Case& c : cases) EXPECT_NEAR(weatherAmountAt(c.clock), c.rain, 1e-5f) << c.clock;
    for (float t : {10.0f, 58.5f, 115.0f, 243.0f, 275.0f})
        EXPECT_NEAR(weatherAmountAt(t + 366), weatherAmountAt(t), 1e-4f) << t;
    // 58.5 falls in the ramp between 54 (dry) and 63 (full rain), so it must give a value strictly
    // between 0 and 0.88.
    float rising = weatherAmountAt(58.5f);
    EXPECT_GT(rising, 0.0f);
    EXPECT_LT(rising, 0.88f);
}

TEST_F(AutopilotTest, CollisionOverlayAroundThePlayer) {
    Vec3 c = game->playerTransform()->position;
    std::vector<DebugLine> lines = buildCollisionDebugLines(*game);
    ASSERT_FALSE(lines.empty());
    int boxLines = 0;
    for (const DebugLine& l : lines)
        if (l.colour.x == 0.24f && l.colour.w == 0.65f) ++boxLines;
    // Box edges come in twelves, one per edge of each box, in the colour with x 0.24 and alpha
    // 0.65.
    EXPECT_EQ(boxLines % 12, 0);
    EXPECT_GT(boxLines, 0);

    // No impact line while the shake has died down, one while it lasts.
    game->lastImpact.serial += 1;
    game->lastImpact.position = c;
    game->lastImpact.direction = {1, 0, 0};
    game->impactShake = 0;
    size_t quiet = buildCollisionDebugLines(*game).size();
    game->impactShake = 0.5f;
    std::vector<DebugLine> shaken = buildCollisionDebugLines(*game);
    ASSERT_EQ(shaken.size(), quiet + 1);
    // The impact line ends 2.8 along the impact direction from its position: c + (1, 0, 0) × 2.8.
    EXPECT_EQ(shaken.back().b, (c + Vec3{2.8f, 0, 0}));

    // A police unit that sees the player draws its sight line to the player.
    PoliceUnit& unit = game->policeUnits[0];
    unit.active = true;
    unit.seesPlayer = true;
    unit.transform.position = c + Vec3{10, 0, 0};
    game->impactShake = 0;
    std::vector<DebugLine> withPolice = buildCollisionDebugLines(*game);
    ASSERT_EQ(withPolice.size(), quiet + 1);
    // The sight line runs from the unit raised 1.5 to the player raised 1, drawn with red 1.
    EXPECT_EQ(withPolice.back().a, (c + Vec3{10, 1.5f, 0}));
    EXPECT_EQ(withPolice.back().b, (c + Vec3{0, 1, 0}));
    EXPECT_EQ(withPolice.back().colour.x, 1.0f);
}

TEST_F(AutopilotTest, BenchmarkDriverCirclesTheBlock) {
    BenchmarkDriver driver;
    poseCar({4.6f, 0, -13.5f}, 0, 0);
    ControlInput in = benchmarkAutopilot(*game, driver);
    // At the start it heads for waypoint 0 at 0.9 throttle with no steering.
    EXPECT_EQ(driver.waypoint, 0u);
    EXPECT_EQ(in.throttle, 0.9f);
    EXPECT_NEAR(in.steer, 0.0f, 1e-6f);
    EXPECT_EQ(in.handbrake, 0);

    // At the first corner it turns toward the next one, slow.
    poseCar({4.6f, 0, -62}, 0, 10);
    in = benchmarkAutopilot(*game, driver);
    // Reaching the first corner at z -62 moves it to waypoint 1 and it turns at full steer on the
    // handbrake.
    EXPECT_EQ(driver.waypoint, 1u);
    EXPECT_EQ(in.steer, 1.0f);
    EXPECT_EQ(in.throttle, 0.0f);
    EXPECT_EQ(in.handbrake, 1);

    // The last corner closes a lap and starts the next at waypoint 1.
    driver.waypoint = 4;
    poseCar({4.6f, 0, -66}, 0, 5);
    benchmarkAutopilot(*game, driver);
    EXPECT_EQ(driver.laps, 1);
    // After a lap it goes back to waypoint 1, not 0, so waypoint 0 is used only to reach the block
    // the first time.
    EXPECT_EQ(driver.waypoint, 1u);
}

TEST_F(AutopilotTest, ScriptedInputPerScene) {
    BenchmarkDriver driver;
    const float frame = 1.0f / 60;
    EXPECT_EQ(benchmarkInput(*game, 2, driver, frame).throttle, 1.0f);
    // Scene 31 gives an idle input: no throttle, no enter/exit and menuPick -1.
    ControlInput none = benchmarkInput(*game, 31, driver, frame);
    EXPECT_EQ(none.throttle, 0.0f);
    EXPECT_EQ(none.enterExit, 0);
    EXPECT_EQ(none.menuPick, -1);

    // Punches land on each half-second mark only.
    game->clock = 0.5f;
    EXPECT_EQ(benchmarkInput(*game, 19, driver, frame).punch, 1);
    game->clock = 0.6f;
    EXPECT_EQ(benchmarkInput(*game, 19, driver, frame).punch, 0);

    EXPECT_EQ(benchmarkInput(*game, 6, driver, frame).throttle, 0.3f);
    // Once a vehicle push has been counted, the scene-6 driver stops pushing with the throttle.
    game->counters.add(Counter::vehiclePushes);
    EXPECT_EQ(benchmarkInput(*game, 6, driver, frame).throttle, 0.0f);

    game->clock = 0.5f;
    // The shove waits: not at clock 0.5, yes at 2, and none after one is counted.
    EXPECT_EQ(benchmarkInput(*game, 15, driver, frame).shove, 0);
    game->clock = 2;
    EXPECT_EQ(benchmarkInput(*game, 15, driver, frame).shove, 1);
    game->counters.add(Counter::playerShoves);
    EXPECT_EQ(benchmarkInput(*game, 15, driver, frame).shove, 0);

    game->clock = 8;
    ControlInput run = benchmarkInput(*game, 18, driver, frame);
    EXPECT_EQ(run.moveForward, 0.0f);
    EXPECT_EQ(run.sprint, 1);
    EXPECT_EQ(benchmarkInput(*game, 25, driver, frame).cameraYaw, pi);

    // Scene 29 drives at 0.8 throttle at speed 10 and lets off at 23.
    poseCar({1105, 0, -284.8f}, pi / 2, 10);
    EXPECT_EQ(benchmarkInput(*game, 29, driver, frame).throttle, 0.8f);
    car().speed = 23;
    EXPECT_EQ(benchmarkInput(*game, 29, driver, frame).throttle, 0.0f);
}

TEST_F(AutopilotTest, RolloverSceneInput) {
    BenchmarkDriver driver;
    const float frame = 1.0f / 60;
    // Scene 5 starts the player on foot beside the overturned car; enterExit is pressed at clock
    // 0.21 but no longer at 0.3.
    game->resetWorld(5); // on foot beside the car on its side
    game->clock = 0.21f;
    EXPECT_EQ(benchmarkInput(*game, 5, driver, frame).enterExit, 1);
    game->clock = 0.3f;
    EXPECT_EQ(benchmarkInput(*game, 5, driver, frame).enterExit, 0);

    game->entities.character(game->entities.playerCharacterId)->inVehicle = 1;
    // Inside the car it rocks the steering from side to side, the sign set by whether the
    // half-period count is odd or even.
    game->clock = 0.3f; // half-period 1: odd
    EXPECT_EQ(benchmarkInput(*game, 5, driver, frame).steer, -1.0f);
    game->clock = 0.5f; // half-period 2: even
    EXPECT_EQ(benchmarkInput(*game, 5, driver, frame).steer, 1.0f);
    // With the car upright again it stops rocking and drives off at 0.4 throttle.
    car().roll = car().prevRoll = car().restRoll = 0;
    ControlInput upright = benchmarkInput(*game, 5, driver, frame);
    EXPECT_EQ(upright.throttle, 0.4f);
    EXPECT_EQ(upright.steer, 0.0f);
}

}
}
