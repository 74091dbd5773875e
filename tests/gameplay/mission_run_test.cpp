/*
 * Drives updateCareer on a shared game. Before each test the world and a fresh Career are reset,
 * and the death and arrest baselines are copied from the game's counters, so only counter changes
 * made inside a test charge the player. Helpers put the player on foot or in the player vehicle at
 * a point, then step the career by one 1/120 s tick or a given dt. The confirm flag stands for a
 * press that skips a dialogue line. The tests cover starting from a marker, checkpoint radii,
 * payouts, story dialogue, charges, failures, world resets and collectables.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "core/game.h"
#include "core/ground.h"
#include "gameplay/collectables.h"
#include "gameplay/gameplay.h"
#include "gameplay/missions.h"
#include "gameplay/story.h"
#include "support/shared_game.h"

namespace dv {
namespace {

constexpr float tick = 1.0f / 120.0f;

class MissionRun : public dvtest::SharedGameTest<MissionRun> {
protected:
    // This stays bound to the shared game's career; SetUp replaces its contents in place.
    Career& career = game->career;

    void SetUp() override {
        game->resetWorld(0);
        career = Career();
        career.enabled = 1;
        // Deaths and arrests are charged when a counter rises above these remembered values.
        career.lastDeaths = game->counters[Counter::playerDeaths];
        career.lastArrests = game->counters[Counter::arrests];
    }

    Character& body() { return *game->entities.character(game->entities.playerCharacterId); }
    Transform& carPose() { return *game->entities.transform(game->entities.playerVehicleId); }
    Vehicle& car() { return *game->entities.vehicle(game->entities.playerVehicleId); }

    void onFoot(Vec3 p) {
        body().inVehicle = 0;
        game->entities.transform(game->entities.playerCharacterId)->position = p;
    }
    void inCar(Vec3 p, float speed = 0) {
        body().inVehicle = 1;
        carPose().position = p;
        car().speed = speed;
    }
    // confirm is passed to updateCareer as a skip-line press.
    void update(float dt = tick, bool confirm = false) { updateCareer(career, *game, dt, confirm); }
    // Drives onto each checkpoint of the running mission in turn, one update each.
    void passCheckpoints(int mission) {
        for (Vec3 c : missionTable()[size_t(mission)].checkpoints) {
            inCar(c);
            update();
        }
    }
    void expectResult(int code, int amount, int index) {
        EXPECT_EQ(career.resultCode, code);
        EXPECT_EQ(career.resultAmount, amount);
        EXPECT_EQ(career.resultIndex, index);
    }
};

TEST_F(MissionRun, StartsAfterHoldingStillOnTheMarker) {
    struct Case {
        float speed;
        int stars;
        bool starts;
    };
    // A speed of 3.6 is too fast and one wanted star blocks the start. Speeds of -3.5 and 3.5 both
    // start, so the limit applies to the size of the speed whatever its sign. The car waits at
    // mission 0's marker.
    for (const Case& c : {Case{3.6f, 0, false}, Case{0, 1, false}, Case{-3.5f, 0, true}, Case{3.5f, 0, true}}) {
        // SetUp is called again by hand so that every case starts from a fresh career.
        SetUp();
        game->wanted.stars = c.stars;
        inCar({1, 0, -143}, c.speed);
        // The hold must exceed 0.8 s: two steps of 0.4 s reach it exactly and do not start.
        update(0.4f);
        update(0.4f);
        EXPECT_EQ(career.activeMission, -1);
        update(0.4f);
        EXPECT_EQ(career.activeMission, c.starts ? 0 : -1) << c.speed << " " << c.stars;
    }
    // The last case started mission 0. The car is moved to the row's start on the ground with the
    // row's heading, and the clock is set to the row's 125 s limit.
    game->wanted.stars = 0;
    const MissionDef& row = missionTable()[0];
    expectResult(ResultStarted, 0, 0);
    EXPECT_EQ(career.timeLeft, 125.0f);
    EXPECT_EQ(car().type, 0);
    EXPECT_EQ(carPose().position, (Vec3{0, groundHeight({0, 50, -144}), -144}));
    EXPECT_EQ(carPose().heading, row.heading);
    EXPECT_EQ(body().inVehicle, 1);
    EXPECT_EQ(body().health, 150.0f);
    EXPECT_EQ(career.route.stageEnds.size(), 5u);
}

TEST_F(MissionRun, CheckpointRadiusByKind) {
    struct Case {
        int mission;
        float offset; // m west of the first checkpoint
        int stage;
    };
    // The mission 5 regatta counts a checkpoint within 13 m and the mission 0 race within 9 m. In
    // both, the radius itself is already outside: 12.9 and 8.9 pass, 13 and 9 do not.
    for (const Case& c : {Case{5, 12.9f, 1}, Case{5, 13, 0}, Case{0, 8.9f, 1}, Case{0, 9, 0}}) {
        SetUp();
        startMission(career, *game, c.mission);
        const Vec3 first = missionTable()[size_t(c.mission)].checkpoints[0];
        inCar({first.x - c.offset, 0, first.z});
        update();
        EXPECT_EQ(career.stage, c.stage) << c.mission << " " << c.offset;
    }
    // The last case never reached a checkpoint, so the result is still the start.
    expectResult(ResultStarted, 0, 0);
    // On foot the checkpoint does not count.
    SetUp();
    startMission(career, *game, 0);
    onFoot(missionTable()[0].checkpoints[0]);
    update();
    EXPECT_EQ(career.stage, 0);
}

// The career starts with 500, so a first pass pays the 700 reward and leaves 1200. A replay pays a
// quarter, 700 / 4 = 175, for 1375.
TEST_F(MissionRun, FirstCompletionPaysTheRewardAndAReplayAQuarter) {
    startMission(career, *game, 0);
    passCheckpoints(0);
    expectResult(ResultPassed, 700, 0);
    EXPECT_EQ(career.money, 1200);
    EXPECT_EQ(career.missionsDone[0], 1);
    EXPECT_EQ(career.activeMission, -1);
    EXPECT_TRUE(career.route.points.empty());
    EXPECT_EQ(career.dirty, 1);

    startMission(career, *game, 0);
    passCheckpoints(0);
    expectResult(ResultPassedAgain, 175, 0);
    EXPECT_EQ(career.money, 1375);
}

// With every other mission done, passing row 6 pays its 700 reward plus a 10000 bonus. The 600 kg
// cargo loaded at the start is cleared again.
TEST_F(MissionRun, TheLastMissingMissionPaysTheBonus) {
    career.missionsDone.assign(career.missionsDone.size(), 1);
    career.missionsDone[6] = 0;
    startMission(career, *game, 6);
    EXPECT_EQ(car().cargoKg, 600.0f);
    passCheckpoints(6);
    expectResult(ResultAllMissions, 10700, 6);
    EXPECT_EQ(career.money, 500 + 10700);
    EXPECT_EQ(car().cargoKg, 0.0f);
}

TEST_F(MissionRun, ADeliveryWithAPickUp) {
    // Row 15 unlocks only after row 14 is done.
    career.missionsDone[14] = 1;
    startMission(career, *game, 15);
    // The intro holds the clock.
    update(1.0f);
    EXPECT_EQ(career.timeLeft, 215.0f);
    const Vec3 pickUp = missionTable()[15].checkpoints[0];
    inCar(pickUp);
    update();
    expectResult(ResultCheckpoint, 1, 15);
    // Reaching the pick-up reports checkpoint 1 of mission 15, shown for 1.2 s.
    EXPECT_EQ(career.resultTime, 1.2f);
    // The pick-up's cue replaces the intro and does not hold the clock.
    ASSERT_TRUE(career.isDialogueActive());
    EXPECT_EQ(career.dialogue.lines, &storyScenes()[1].cues[0].lines);
    EXPECT_EQ(career.dialogue.holdsClock, 0);
    const float before = career.timeLeft;
    update(0.5f);
    EXPECT_EQ(career.timeLeft, before - 0.5f);

    inCar(missionTable()[15].checkpoints[1]);
    update();
    expectResult(ResultPassed, 1800, 15);
    EXPECT_EQ(career.dialogue.lines, &storyScenes()[1].outro);
    EXPECT_EQ(career.dialogue.holdsClock, 1);
    EXPECT_TRUE(missionUnlocked(career, 16));
}

// burningTruck indexes trafficCars. When the mission starts, that truck is a wreck held at health
// 0 with its fuse held.
TEST_F(MissionRun, TheGarageFireBurnsUntilTheMissionIsDone) {
    career.missionsDone[16] = 1;
    startMission(career, *game, 17);
    ASSERT_GE(career.burningTruck, 0);
    Vehicle& truck = game->trafficCars[size_t(career.burningTruck)].vehicle;
    EXPECT_EQ(truck.type, 20);
    EXPECT_EQ(truck.health, 0.0f);
    EXPECT_EQ(truck.fuseHold, 1);
    // Mid-fire: part of a flame puff owed and the fuse running.
    truck.burning = 1;
    truck.burnTime = 3.2f;
    truck.puffAccumulator = 0.7f;
    passCheckpoints(17);
    expectResult(ResultPassed, 2600, 17);
    EXPECT_EQ(career.burningTruck, -1);
    // On completion the truck is restored to health 24 and every fire field is cleared, including
    // the part-puff accumulator.
    EXPECT_EQ(truck.health, 24.0f);
    EXPECT_EQ(truck.fuseHold, 0);
    EXPECT_EQ(truck.burning, 0);
    EXPECT_EQ(truck.burnTime, 0.0f);
    EXPECT_EQ(truck.puffAccumulator, 0.0f);
}

TEST_F(MissionRun, OnePressSkipsOneLine) {
    startMission(career, *game, 14);
    const auto& intro = storyScenes()[0].intro;
    ASSERT_EQ(career.dialogue.lines, &intro);
    EXPECT_EQ(career.dialogue.holdsClock, 1);
    // A press moves to the next line and restarts its timer.
    update(tick, true);
    EXPECT_EQ(career.dialogue.index, 1);
    EXPECT_EQ(career.dialogue.lineTime, 0.0f);
    // Without a press the line stays for its time.
    update(dialogueLineDuration(intro[1]) - 0.01f);
    EXPECT_EQ(career.dialogue.index, 1);
    update(0.02f);
    EXPECT_EQ(career.dialogue.index, 2);
    for (int line = 2; line < 6; ++line) update(tick, true);
    EXPECT_FALSE(career.isDialogueActive());
    EXPECT_EQ(career.dialogue.lines, nullptr);
    // The clock runs from the tick the intro ends in.
    EXPECT_FLOAT_EQ(career.timeLeft, 190.0f - tick);
    update(1.0f);
    EXPECT_FLOAT_EQ(career.timeLeft, 189.0f - tick);
}

TEST_F(MissionRun, DeathsAndArrestsCharge) {
    struct Case {
        Counter counter;
        int32_t money;
        bool running;
        int32_t charge;
        int code;
    };
    // A death costs 250 and an arrest 400, but never more than the money held: 120 and 300 are
    // taken whole. A running mission ends as well; its row shows in the result index, with -1 when
    // none was running, and its cargo is unloaded.
    for (const Case& c : {Case{Counter::playerDeaths, 120, false, 120, ResultDied},
                          Case{Counter::playerDeaths, 1000, true, 250, ResultDied},
                          Case{Counter::arrests, 1000, false, 400, ResultArrested},
                          Case{Counter::arrests, 300, true, 300, ResultArrested}}) {
        SetUp();
        career.money = c.money;
        if (c.running) startMission(career, *game, 6);
        game->counters.add(c.counter);
        update();
        EXPECT_EQ(career.money, c.money - c.charge);
        expectResult(c.code, c.charge, c.running ? 6 : -1);
        EXPECT_EQ(career.activeMission, -1);
        if (c.running) {
            EXPECT_EQ(car().cargoKg, 0.0f);
        }
    }
    // A counter that went back only lowers what the career remembers.
    SetUp();
    const int32_t deaths = game->counters[Counter::playerDeaths];
    game->counters[Counter::playerDeaths] = deaths - 1;
    update();
    EXPECT_EQ(career.money, 500);
    game->counters[Counter::playerDeaths] = deaths;
    update();
    EXPECT_EQ(career.money, 250);
    // The pedestrian death count is not the player's.
    game->counters.add(Counter::pedestrianDeaths);
    update();
    EXPECT_EQ(career.money, 250);
}

TEST_F(MissionRun, FailsOnTimeOrOutOfTheVehicle) {
    startMission(career, *game, 0);
    // On foot, eight seconds away from the vehicle are allowed. The next 0.01 s fails the mission.
    onFoot({0, 0, -160});
    for (int i = 0; i < 8; ++i) update(1.0f);
    EXPECT_EQ(career.activeMission, 0);
    update(0.01f);
    expectResult(ResultFailed, 0, 0);

    SetUp();
    startMission(career, *game, 0);
    // The 125 s limit runs out exactly at 124.5 + 0.5. A failure charges nothing and does not mark
    // the row done.
    update(124.5f);
    EXPECT_EQ(career.activeMission, 0);
    update(0.5f);
    expectResult(ResultFailed, 0, 0);
    EXPECT_EQ(career.money, 500);
    EXPECT_EQ(career.missionsDone[0], 0);
}

TEST_F(MissionRun, AWorldResetDropsTheMissionSilently) {
    startMission(career, *game, 14);
    // The game clock going back from 50 to 0.01 is taken as a world reset. The mission and its
    // dialogue are dropped without a new result, so the start result stays.
    game->clock = 50;
    update();
    game->clock = 0.01f;
    update();
    EXPECT_EQ(career.activeMission, -1);
    EXPECT_FALSE(career.isDialogueActive());
    expectResult(ResultStarted, 0, 14);
}

TEST_F(MissionRun, ShellsAndSights) {
    const Vec3 shell = shellTable()[33];
    // The shell's ground height is sampled from 50 m up.
    const float ground = groundHeight({shell.x, 50, shell.z});
    // Flying over it does not collect it; walking past it does.
    onFoot({shell.x + 1, ground + 5, shell.z});
    update();
    EXPECT_EQ(career.shellsFound[33], 0);
    onFoot({shell.x + 2.5f, ground, shell.z});
    update();
    // Collecting a shell pays 100 (500 to 600).
    EXPECT_EQ(career.shellsFound[33], 1);
    expectResult(ResultShell, 1, -1);
    EXPECT_EQ(career.money, 600);
    // The last one pays the bonus too.
    career.shellsFound.assign(career.shellsFound.size(), 1);
    career.shellsFound[33] = 0;
    update();
    expectResult(ResultAllShells, 5100, -1);
    EXPECT_EQ(career.money, 600 + 5100);

    // The airport sight pays once, from a car too; money never wraps.
    career.money = std::numeric_limits<int32_t>::max() - 100;
    // Sight 4 is reached by car at this point. Its 300 payment is cut off at the int32 maximum,
    // and a second visit pays nothing.
    inCar({-300 + 89, 0, -1640});
    update();
    expectResult(ResultSight, 300, 4);
    EXPECT_EQ(career.money, std::numeric_limits<int32_t>::max());
    career.money = 0;
    update();
    EXPECT_EQ(career.money, 0);
}

}
}
