/*
 * Drives restartScene and restartSceneFresh on a shared game with a per-test camera, benchmark
 * driver and spawn notice. A restart resets the world to a scene, then frames the camera and
 * clears the driver's progress. A project spawn places the player on foot in scene 0; a blocked
 * spawn throws at start-up but falls back and shows the notice during play. A fresh restart also
 * clears loop state, and the drive flag adds one tick for scene 0.
 */
#include "support/shared_game.h"
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/game.h"
#include "core/reset_hash.h"
#include "core/scene_restart.h"
#include "world/scene_project.h"

namespace dv {
namespace {

class SceneRestartTest : public dvtest::SharedGameTest<SceneRestartTest> {
protected:
    // Only the world is reset between tests; camera, driver and notice are new members in each
    // test.
    void TearDown() override { game->resetWorld(0); }

    CameraState camera;
    BenchmarkDriver driver;
    SpawnNotice notice;
    // Declared after camera and driver so that both already exist when restart is built from them.
    SceneRestart restart{camera, driver};

    static Transform& player() { return *game->entities.transform(game->entities.playerCharacterId); }
};


TEST_F(SceneRestartTest, CameraFramingPerScene) {
    struct Case {
        int32_t scene;
        float yaw;
        float pitch;
        float lookHold;
    };
    // Each case gives the scene, then the yaw, pitch and look hold the restart must set.
    const Case cases[] = {
        {0, -0.2f, 0.28f, 0},    {1, -0.31f, 0.28f, 1.5f},     {2, -0.2f, 0.28f, 0},
        {3, 0.02f, 0.3f, 0},     {5, 1.08f, 0.33f, 5},         {7, pi - 0.43f, 0.36f, 4.5f},
        {8, pi / 2 - 0.43f, 0.36f, 4.5f}, {9, -0.34f, 0.3f, 2.5f}, {10, pi - 0.43f, 0.36f, 4.5f},
        {31, -0.2f, 0.28f, 0},
    };
    // The camera mode after a restart comes from restart.cameraMode, not from the camera's own
    // mode.
    restart.cameraMode = cameraFar;
    for (const Case& c : cases) {
        // These lines disturb the camera and driver before each restart, so every expected value
        // must be written by the restart.
        camera.yaw = 9;
        camera.distance = 20;
        camera.mode = cameraFirstPerson;
        camera.focusValid = 1;
        driver.waypoint = 3;
        driver.laps = 2;
        restartScene(*game, restart, c.scene, RestartOrigin::DuringPlay, notice);
        EXPECT_EQ(game->startMode, c.scene);
        EXPECT_FLOAT_EQ(camera.yaw, c.yaw) << c.scene;
        EXPECT_FLOAT_EQ(camera.pitch, c.pitch) << c.scene;
        EXPECT_FLOAT_EQ(camera.lookHold, c.lookHold) << c.scene;
        EXPECT_EQ(camera.distance, 5.0f);
        EXPECT_EQ(camera.mode, cameraFar);
        EXPECT_EQ(camera.focusValid, 0);
        EXPECT_EQ(camera.followedAircraft, -1);
        EXPECT_EQ(driver.waypoint, 0u);
        EXPECT_EQ(driver.laps, 0);
    }
    // No project is set, so no spawn can be blocked and the notice never starts.
    EXPECT_EQ(notice.timer, 0.0f);
}

SceneProject projectWithSpawn(float x, float z) {
    SceneProject project;
    project.hasSpawn = 1;
    project.spawnX = x;
    project.spawnZ = z;
    // A yaw of 90 yields heading pi / 2, as checked below.
    project.spawnYaw = 90;
    return project;
}

TEST_F(SceneRestartTest, ProjectStartInTheCity) {
    SceneProject project = projectWithSpawn(2, -20);
    restart.project = &project;
    restartScene(*game, restart, 0, RestartOrigin::StartUp, notice);
    EXPECT_EQ(player().position.x, 2.0f);
    EXPECT_EQ(player().position.z, -20.0f);
    EXPECT_FLOAT_EQ(player().heading, pi / 2);

    // Any other scene keeps its own start.
    restartScene(*game, restart, 2, RestartOrigin::StartUp, notice);
    EXPECT_EQ(game->entities.character(game->entities.playerCharacterId)->inVehicle, 1);
    EXPECT_EQ(player().position.z, -181.0f);
}

TEST_F(SceneRestartTest, BlockedProjectStartFatalOnlyAtStartUp) {
    // On the starting car: refused.
    SceneProject project = projectWithSpawn(playerCarStart.x, playerCarStart.z);
    restart.project = &project;
    try {
        restartScene(*game, restart, 0, RestartOrigin::StartUp, notice);
        FAIL() << "a blocked start must end the start-up";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "project spawn overlaps a collider or the starting car");
    }

    // During play the scene starts at its default place and the notice shows.
    restartScene(*game, restart, 0, RestartOrigin::DuringPlay, notice);
    EXPECT_EQ(notice.timer, spawnNoticeSeconds);
    EXPECT_EQ(player().position, playerStart);
    // The two notice texts must differ.
    EXPECT_STRNE(spawnBlockedTextPt, spawnBlockedTextEn);
    EXPECT_FLOAT_EQ(camera.yaw, -0.2f);
}

TEST_F(SceneRestartTest, FreshRestartClearsTheLoopState) {
    bool freeCamera = true;
    double accumulator = 0.02;
    EdgeFlags edges;
    edges.jump = 1;
    edges.enterExit = 1;
    edges.punch = 1;
    edges.confirm = 1;
    restart.cameraMode = cameraFirstPerson;
    // The braced list passes freeCamera, accumulator and edges to the restart, which writes back
    // into these locals.
    restartSceneFresh(*game, restart, 7, notice, {freeCamera, accumulator, edges});
    EXPECT_FALSE(freeCamera);
    EXPECT_EQ(accumulator, 0.0);
    EXPECT_EQ(edges.jump, 0);
    EXPECT_EQ(edges.enterExit, 0);
    EXPECT_EQ(edges.punch, 0);
    // Presses outside the restart's list stay for the next tick.
    EXPECT_EQ(edges.confirm, 1);
    EXPECT_EQ(camera.mode, cameraFirstPerson);
    EXPECT_EQ(game->startMode, 7);
}

TEST_F(SceneRestartTest, DrivingRunOfTheCityRunsOneTick) {
    restart.drive = true;
    restartScene(*game, restart, 0, RestartOrigin::StartUp, notice);
    // With drive set, scene 0 runs one tick, so the clock moves past 0.
    EXPECT_GT(game->clock, 0.0f);
    EXPECT_FLOAT_EQ(camera.yaw, -0.2f);
    // Other scenes run no tick of their own.
    restartScene(*game, restart, 2, RestartOrigin::StartUp, notice);
    EXPECT_EQ(game->clock, 0.0f);
    restart.drive = false;
    // With both drive and benchmark off, scene 0 runs no tick either.
    restart.benchmark = false;
    restartScene(*game, restart, 0, RestartOrigin::StartUp, notice);
    EXPECT_EQ(game->clock, 0.0f);
}

}
}
