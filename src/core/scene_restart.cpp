/*
 * Resets the world for a scene and rebuilds the camera and benchmark state around it in a fixed
 * order. The order is world reset, camera rig reset, driver reset, project placement in the city,
 * camera framing, and for benchmark or driving city runs one tick that enters the car. Framing
 * comes after placement because some scenes aim from the player's heading. restartSceneFresh wraps
 * a during-play restart and also clears the frame loop's state through the references LoopRestart
 * holds.
 */
#include "core/scene_restart.h"

#include <stdexcept>

#include "core/game.h"
#include "core/tick.h"
#include "world/scene_project.h"

namespace dv {

namespace {

struct Framing {
    float yaw;
    float pitch;
    float lookHold; // s; negative keeps the value already set
};

// Starts from defaults, applies scene 1's own values, then the table below; a negative lookHold
// there leaves the earlier value. Scenes 7, 8 and 10 set yaw to the player's heading minus 0.43.
void frameCamera(CameraState& camera, const Game& game, int32_t scene) {
    camera.yaw = -0.2f;
    camera.pitch = 0.28f;
    camera.lookHold = 0;
    if (scene == 1) {
        camera.yaw = -0.31f;
        camera.lookHold = 1.5f;
    }
    float heading = game.playerTransform()->heading;
    Framing f{camera.yaw, camera.pitch, -1};
    switch (scene) {
    case 3: f = {0.02f, 0.3f, -1}; break;
    case 5: f = {1.08f, 0.33f, 5.0f}; break;
    case 7:
    case 8:
    case 10: f = {heading - 0.43f, 0.36f, 4.5f}; break;
    case 9: f = {-0.34f, 0.3f, 2.5f}; break;
    default: break;
    }
    camera.yaw = f.yaw;
    camera.pitch = f.pitch;
    if (f.lookHold >= 0) camera.lookHold = f.lookHold;
}

void resetRig(CameraState& camera, int32_t mode) {
    camera.yaw = 0.22f;
    camera.pitch = 0.22f;
    camera.distance = 5.0f;
    camera.lookHold = 0;
    camera.focus = Vec3{};
    camera.focusValid = 0;
    camera.lookYaw = 0;
    camera.lookPitch = 0;
    camera.followedAircraft = -1;
    camera.mode = mode;
}

// A blocked start is fatal before the game has begun, where the project is
// plainly wrong; during play it only costs the player the project's start.
void placeAtProjectStart(Game& game, const SceneProject& project, RestartOrigin origin, SpawnNotice& notice) {
    // Without a project spawn the player is tried at (2, 0, -11) with yaw 0.
    float x = 2, y = 0, z = -11, yaw = 0;
    if (project.hasSpawn) {
        x = project.spawnX;
        y = project.spawnY;
        z = project.spawnZ;
        yaw = project.spawnYaw;
    }
    if (placePlayer(game, x, y, z, yaw)) return;
    if (origin == RestartOrigin::StartUp) throw std::runtime_error(spawnBlockedError);
    notice.timer = spawnNoticeSeconds;
}

}

void restartScene(Game& game, SceneRestart& restart, int32_t scene, RestartOrigin origin, SpawnNotice& notice) {
    game.resetWorld(scene);
    resetRig(restart.camera, restart.cameraMode);
    restart.driver = BenchmarkDriver{};
    if (scene == 0 && restart.project) placeAtProjectStart(game, *restart.project, origin, notice);
    frameCamera(restart.camera, game, scene);
    if (scene == 0 && (restart.benchmark || restart.drive)) {
        ControlInput enter;
        enter.enterExit = 1;
        enter.interactive = 0;
        tick(game, enter, tickSeconds);
        restart.camera.yaw = -0.2f;
    }
}

// LoopRestart is passed by value but holds references, so these writes reach the caller's loop
// state.
void restartSceneFresh(Game& game, SceneRestart& restart, int32_t scene, SpawnNotice& notice, LoopRestart loop) {
    restartScene(game, restart, scene, RestartOrigin::DuringPlay, notice);
    loop.freeCamera = false;
    loop.accumulator = 0;
    loop.edges.enterExit = 0;
    loop.edges.jump = 0;
    loop.edges.sprintTap = 0;
    loop.edges.shove = 0;
    loop.edges.punch = 0;
    loop.edges.climb = 0;
}

}
