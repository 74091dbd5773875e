#pragma once
// The state of one run of the program between start-up and shutdown: the
// long-lived objects appMain builds, and the locals of its frame loop.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/benchmark_report.h"
#include "app/career_io.h"
#include "app/input_mapping.h"
#include "app/input_poll.h"
#include "app/options.h"
#include "app/settings.h"
#include "app/window.h"
#include "core/benchmark_input.h"
#include "core/camera_state.h"
#include "core/control_input.h"
#include "core/debug_line.h"
#include "core/scene_restart.h"
#include "media/media.h"
#include "render/camera.h"
#include "render/frame_info.h"
#include "render/graphics_profile.h"
#include "ui/menu_state.h"

namespace dv {

class Renderer;
struct Game;
struct SceneProject;

// Automatic render scale: frame times summed between two decisions.
struct AutoScaleWindow {
    double sum = 0;
    int32_t frames = 0;
    double since = 0; // Timer value of the last decision
};

struct AppRun {
    Options& options;
    const SceneProject* project = nullptr;
    Settings& settings;
    AppWindow& window;
    Renderer& renderer;
    Game& game;
    Recorder& recorder;
    std::unique_ptr<AudioDevice>& audio; // Empty while sound was never on

    int32_t graphicsPreset = 1;
    int32_t scalePercent = 100; // 0: automatic
    bool benchmark = false;
    int32_t warmUp = 0;

    CameraState camera;
    CameraShake shake;
    CameraView view;
    int32_t cameraMode = 0;
    ControlInput input;
    EdgeFlags edges;
    KeyEdges keys;
    DeviceInput devices; // This frame's snapshot, taken once at its start
    PadState pad;
    InputState inputState;
    FrameInfo frame;
    MenuState menu;
    bool menuOpenAtStart = false;
    double menuScrollSteps = 0;               // whole wheel steps of this frame
    bool consoleOpen = false;
    std::string consoleText;
    ConsoleRecord console;
    BenchmarkDriver driver;
    SpawnNotice spawnNotice;
    BenchmarkTotals bench;

    double accumulator = 0;
    double lastFrameTime = 0;
    int32_t frameCounter = 0;
    bool presentPending = false; // The window holds a frame not yet swapped in
    double presentMs = 0;        // Time in the last swap
    float timeOfDay = 0.674f;
    bool alwaysDay = false;
    float rainLevel = 0;
    float startRain = 0;
    bool rainOn = false;
    bool slowMotion = false;
    std::string statusText;
    double statusUntil = 0;
    std::string cameraLabel;
    double cameraLabelUntil = 0;
    float startCameraTimer = 0; // s
    std::string startPlaceName;
    float autoRenderScale = 1.0f;
    AutoScaleWindow autoScale;
    int32_t fpsFrames = 0;
    double fpsSince = 0;
    float fps = 0;
    bool freeCamera = false;
    Vec3 freeCameraPos;
    bool telemetry = false;
    bool screenshotRequested = false;
    bool videoToggleRequested = false;
    bool captureWithoutHud = true;
    bool videoSaved = false;  // The last video finished without error
    bool soundOn = true;
    SoundMixState soundMix;
    bool helpShown = false;
    double lastShaderPoll = 0;
    std::vector<DebugLine> debugLines;
    bool dialogCursor = false;          // The cursor is free for a dialog
    bool sequencePastBoarding = false;  // Before this frame's ticks

    std::filesystem::path settingsFile;
    CareerFile careerFile;
    // The update check's answer, shared with its detached thread; empty when
    // no check runs.
    std::shared_ptr<std::atomic<int32_t>> updateResult;
    double lastCareerSave = 0;
    bool careerMode = false;
    bool titleShown = false;
};

// The graphics profile for a preset and a render scale: the preset's own
// shadow map size, unless the command line named one.
GraphicsProfile activeGraphicsProfile(int32_t preset, float renderScale, const Options& options);

// The profile a run starts with. Its shadow map size, the one the renderer
// is built with, is written back into the options.
GraphicsProfile startGraphicsProfile(Options& options, int32_t preset, float renderScale);

// Start-up with --trip in a career benchmark: the player on foot at the city
// airport's gate and the flight sequence in its boarding state. False, with
// nothing changed, when the run does not ask for it.
bool startTrip(Game& game, const Options& options, bool careerMode);

// Runs frames until the window closes or a benchmark has its frames.
void runFrameLoop(AppRun& run);

// Saves the career when it is on and has a file (autosave, new career, end).
// A save that fails or is held back is said once, until one succeeds again.
void saveCareer(AppRun& run);

// The title menu's new career: replaces the one in play and saves it, moving
// a career file the game could not read aside first.
void startNewCareer(AppRun& run);

// One restart through restartScene with the run's records; the fixed step
// starts afresh.
void restartRunScene(AppRun& run, int32_t scene, RestartOrigin origin);
// A restart during play: also the free camera off, the fixed step afresh and
// the pending movement presses dropped.
void restartRunSceneFresh(AppRun& run, int32_t scene);

}
