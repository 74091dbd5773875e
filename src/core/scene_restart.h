#pragma once
// Every start of a scene goes through here: at start-up, from the console,
// the test keys, the menus and the benchmark.
#include <cstdint>

#include "core/benchmark_input.h"
#include "core/camera_state.h"
#include "core/control_input.h"

namespace dv {

struct Game;
struct SceneProject;

// Where the restart was asked for. A scene project whose start point is
// blocked ends the program at start-up; during play the player keeps the
// scene's default place and a short notice says why.
enum class RestartOrigin { StartUp, DuringPlay };

// The loop's records that a restart writes besides the game.
struct SceneRestart {
    CameraState& camera;
    BenchmarkDriver& driver;
    const SceneProject* project = nullptr; // the loaded project, null when none
    int32_t cameraMode = cameraNear;       // the mode the player chose
    bool benchmark = false;
    bool drive = false;                    // start the city scene in the car
};

// The notice shown for a blocked project start during play.
struct SpawnNotice {
    float timer = 0; // s still shown
};
constexpr const char* spawnBlockedTextPt = "INICIO DO PROJETO BLOQUEADO: POSICAO PADRAO";
constexpr const char* spawnBlockedTextEn = "PROJECT START BLOCKED: DEFAULT POSITION";
constexpr float spawnNoticeSeconds = 4.0f;

constexpr const char* spawnBlockedError = "project spawn overlaps a collider or the starting car";

// Resets the world for scene 0..31, frames the camera, restarts the benchmark
// driver, places the player at the project's start in the city and, in
// driving runs of the city, seats the player in the car. Throws
// std::runtime_error(spawnBlockedError) for a blocked start at start-up;
// during play sets the notice instead.
void restartScene(Game& game, SceneRestart& restart, int32_t scene, RestartOrigin origin, SpawnNotice& notice);

// What a restart during play also clears of the frame loop: the free camera,
// the step accumulator and the one-shot presses not yet given to a tick.
struct LoopRestart {
    bool& freeCamera;
    double& accumulator; // s
    EdgeFlags& edges;
};

void restartSceneFresh(Game& game, SceneRestart& restart, int32_t scene, SpawnNotice& notice, LoopRestart loop);

}
