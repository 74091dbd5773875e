// One frame of the run: input, the fixed steps, the camera, rendering,
// captures, the career autosave and the swap.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <string>

#include "app/app_run.h"
#include "app/benchmark_schedule.h"
#include "app/career_io.h"
#include "app/fixed_step.h"
#include "app/input_frame.h"
#include "app/media_control.h"
#include "app/menu_shell.h"
#include "app/ppm_capture.h"
#include "core/dev_aids.h"
#include "core/game.h"
#include "core/tick.h"
#include "render/renderer.h"

namespace dv {

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds on the steady clock as a double, so that sub-millisecond tick and swap times add up
// without rounding.
double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A benchmark frame always counts as 1/60 s, so every run simulates the same time whatever the
// real frame rate is.
constexpr double benchmarkFrameSeconds = 1.0 / 60.0;
constexpr float daySeconds = 300.0f;          // A day of real time
constexpr float benchmarkDaySeconds = 210.0f;
constexpr float titleTimeOfDay = 0.715f;
constexpr float rainResponse = 0.85f;         // 1/s
// The wait for events while the framebuffer has no size, such as when the window is minimised.
constexpr double minimisedWait = 0.05;        // s
constexpr float startSweepSeconds = 1.4f;
// The autosave waits until more than this has passed since its last attempt.
constexpr double careerSaveInterval = 1.5;    // s
constexpr double autoScaleInterval = 0.5;     // s
// Between 14.5 and 17.4 ms of mean frame time the scale holds, so it does not swing back and forth
// around a single threshold.
constexpr double autoScaleSlowMs = 17.4;
constexpr double autoScaleFastMs = 14.5;
constexpr float autoScaleStep = 0.05f;
constexpr float autoScaleMin = 0.6f;
constexpr double fpsInterval = 0.25;          // s
constexpr float freeCameraFov = 1.0821f;      // rad

// The menu counts as shown in the frame that closes it, so that frame still runs with zero dt and
// maps no game input.
bool menuShown(const AppRun& run) { return run.menu.open || run.menuOpenAtStart; }

// True for exactly one frame, and only when a capture path was given.
bool isCaptureFrame(const AppRun& run) {
    return !run.options.capturePath.empty() && run.frameCounter == run.options.captureFrame;
}

// Benchmark frames from warmUp on go into the totals; earlier frames only warm up.
bool measuredFrame(const AppRun& run) { return run.benchmark && run.frameCounter >= run.warmUp; }

// Asks the schedule whether the scene restarts at this frame; restartRunScene also drops the
// leftover accumulator time.
void benchmarkRestarts(AppRun& run) {
    BenchmarkRestart due = benchmarkRestartDue(run.options.scene, run.frameCounter, run.warmUp, run.game.clock);
    if (due == BenchmarkRestart::none) return;
    restartRunScene(run, run.options.scene, RestartOrigin::DuringPlay);
}

// The ticks of this frame, with the benchmark's per-tick measurements.
int runTicks(AppRun& run, double& simMs) {
    // A read-only alias for the positions before and after each tick; the tick itself changes
    // run.game.
    const Game& game = run.game;
    // Decided once for the whole frame, before any tick runs.
    bool afterWarmUp = measuredFrame(run);
    return runFixedSteps(run.accumulator, run.edges, run.input, !run.benchmark, [&](const ControlInput& input) {
        if (!run.benchmark) {
            tick(run.game, input, float(fixedStepSeconds));
            return;
        }
        // Positions are taken before the tick and the car is looked up again after it, because the
        // tick can change which vehicle is the player's or remove it.
        const Transform* car = game.entities.transform(game.entities.playerVehicleId);
        Vec3 carBefore = car ? car->position : Vec3{};
        const PoliceUnit& unit = game.policeUnits[0];
        // Patrol distance counts only a tick in which the unit is active both before and after, so
        // a unit that appears or disappears does not add a jump.
        bool unitActive = unit.active;
        Vec3 unitBefore = unit.transform.position;
        Clock::time_point start = Clock::now();
        tick(run.game, input, float(fixedStepSeconds));
        // simMs holds the tick time alone; the measurements around it are left out.
        simMs += msSince(start);
        car = game.entities.transform(game.entities.playerVehicleId);
        if (car) run.bench.distance += length(car->position - carBefore);
        if (unitActive && unit.active) run.bench.patrolDistance += length(unit.transform.position - unitBefore);
        if (afterWarmUp) raiseBenchmarkPeaks(run.bench, game);
    });
}

// Frees the cursor while the ticket desk or a shop is open and captures it again afterwards; it
// acts only on a change, because setCursorFree re-reads the cursor each time.
void updateDialogCursor(AppRun& run) {
    if (run.benchmark || run.menu.open) return;
    bool dialog = run.game.sequence.state == SequenceState::TicketDesk || run.game.shop.open != 0;
    if (dialog == run.dialogCursor) return;
    run.dialogCursor = dialog;
    setCursorFree(run.window.window, dialog, run.inputState);
}

// Eases 0..1 with a flat start and end: 0.5 gives 0.5, and 0.25 gives 0.15625.
float smoothstep01(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

void updateView(AppRun& run, float alpha, float dt, double now) {
    // During the start sweep first person is shown as the near camera, then the mode is restored,
    // so the player's choice survives.
    int32_t chosen = run.camera.mode;
    if (run.startCameraTimer > 0 && chosen == cameraFirstPerson) run.camera.mode = cameraNear;
    run.view = updateCamera(run.camera, run.game, alpha, dt, !run.freeCamera);
    run.camera.mode = chosen;
    applyCameraShake(run.shake, run.view, run.game, alpha, dt, float(now), !run.benchmark);
    CameraView sequence = sequenceCamera(run.game);
    if (sequence.valid) run.view = sequence;

    // The sweep timer counts down only while the menu is closed.
    if (!run.menu.open) run.startCameraTimer = std::max(run.startCameraTimer - dt, 0.0f);
    // The sweep starts from a point 1.55 times farther from the target and 4.2 m higher, pulled in
    // to the fraction of that segment that the world leaves free (minus 0.03, at least 0.05). As
    // the timer falls from 1.4 s, s falls from 1 to 0 and the eye slides back to the normal
    // camera; at 0.7 s it is halfway.
    if (run.startCameraTimer > 0) {
        Vec3 e = run.view.eye, t = run.view.target;
        Vec3 high = t + (e - t) * 1.55f + Vec3{0.0f, 4.2f, 0.0f};
        float f = std::max(run.game.world.castSegment(t, high, 0.23f) - 0.03f, 0.05f);
        Vec3 p = t + (high - t) * f;
        float s = smoothstep01(run.startCameraTimer / startSweepSeconds);
        run.view.eye = p * s + e * (1.0f - s);
    }
    // Each later step overrides the one before: the fixed camera from the options, then the
    // title's attract camera, then the free camera.
    if (run.options.cameraGiven) {
        const float* c = run.options.camera;
        run.view = fixedCameraView(run.view, {c[0], c[1], c[2], c[3], c[4], c[5]});
    }
    if (run.titleShown && run.menu.open) run.view = attractCamera(float(now));
    // The free camera looks along yaw and pitch, with a positive pitch looking down (the y of the
    // target is −sin p).
    if (run.freeCamera) {
        Vec3 d = yawDirection(run.camera.yaw);
        float p = run.camera.pitch;
        run.view.eye = run.freeCameraPos;
        run.view.target = run.freeCameraPos + Vec3{std::cos(p) * d.x, -std::sin(p), std::cos(p) * d.z};
        run.view.fovY = freeCameraFov;
        run.view.up = {0.0f, 1.0f, 0.0f};
        run.view.firstPerson = 0;
    }
}

// The test toggle forces rain to startRain, or to 1 when that is not positive; otherwise the
// clock's weather decides, and a benchmark gets none. The level closes 1 − e^(−0.85 dt) of the gap
// each frame, about 1.4 % at 1/60 s, whatever the frame rate.
void updateRain(AppRun& run, float dt) {
    float target = 0.0f;
    if (run.rainOn) target = run.startRain > 0 ? run.startRain : 1.0f;
    else if (!run.benchmark) target = weatherAmountAt(run.game.clock);
    run.rainLevel += (target - run.rainLevel) * (1.0f - std::exp(-rainResponse * dt));
}

// Runs only when the scale is automatic (scalePercent 0) and the menu is closed. A zero dt counts
// as 1/60 s. Once more than 0.5 s has passed, the mean frame time is checked: 30 frames over 0.6 s
// give 20 ms, which is above 17.4, so the scale drops from 1.0 to 0.95, never going below 0.6.
// Settings are reapplied only on a change, and the window starts again at now.
void updateAutoScale(AppRun& run, float dt, double now) {
    if (run.scalePercent != 0 || run.menu.open) return;
    run.autoScale.sum += dt > 0 ? dt : benchmarkFrameSeconds;
    run.autoScale.frames += 1;
    if (now - run.autoScale.since <= autoScaleInterval) return;
    double meanMs = 1000.0 * run.autoScale.sum / std::max(run.autoScale.frames, 1);
    float before = run.autoRenderScale;
    if (meanMs > autoScaleSlowMs) run.autoRenderScale = std::max(run.autoRenderScale - autoScaleStep, autoScaleMin);
    else if (meanMs < autoScaleFastMs) run.autoRenderScale = std::min(run.autoRenderScale + autoScaleStep, 1.0f);
    if (run.autoRenderScale != before)
        applyGraphicsSettings(run.renderer, activeGraphicsProfile(run.graphicsPreset, run.autoRenderScale, run.options));
    run.autoScale = {0, 0, now};
}

// FPS is frames over elapsed time, taken over windows of at least 0.25 s; the frame that closes a
// window is counted in it.
void updateFps(AppRun& run, double now) {
    run.fpsFrames += 1;
    if (now - run.fpsSince >= fpsInterval) {
        run.fps = float(run.fpsFrames / (now - run.fpsSince));
        run.fpsFrames = 0;
        run.fpsSince = now;
    }
}

// Heading of the view in the horizontal plane, 0 when looking along −z. A view that is nearly
// vertical (horizontal length 0.02 or less) falls back to the player's heading, or to 0 when there
// is no player.
float viewHeading(const AppRun& run) {
    Vec3 d = run.view.target - run.view.eye;
    if (std::sqrt(d.x * d.x + d.z * d.z) > 0.02f) return std::atan2(d.x, -d.z);
    const Transform* t = run.game.playerTransform();
    return t ? t->heading : 0.0f;
}

// Interactive frames on a software rasteriser are swapped in during the next
// frame, once its shadow maps are queued, so that this thread prepares that
// frame while the rasteriser finishes the last: a frame more of latency, which
// a graphics card need not pay. A benchmark swaps and drains every frame, so
// that its time holds that frame's drawing.
bool deferredSwap(const AppRun& run) {
    return !run.benchmark && run.renderer.software && run.renderer.profile.shadows;
}

// Swaps in the frame the last pass of the loop drew, if it is still waiting.
void presentFrame(AppRun& run) {
    // The pending flag makes each drawn frame swap exactly once: only the first call takes effect,
    // whether it comes from the shadow callback, the call after renderScene, or the end of the
    // loop.
    if (!run.presentPending) return;
    Clock::time_point start = Clock::now();
    glfwSwapBuffers(run.window.window);
    run.presentPending = false;
    run.presentMs = msSince(start);
}

// alpha is the leftover tick fraction used to interpolate: 0.004 s left gives 0.004 × 120 = 0.48.
// The title forces its own time of day, and alwaysDay forces noon (0.5). The HUD is drawn inside
// the scene unless it is turned off, held out for a capture, or the title is showing.
void fillFrameInfo(AppRun& run, int width, int height, float dt, bool hudOut, double now) {
    FrameInfo& f = run.frame;
    bool titleShowing = run.titleShown && run.menu.open && run.menu.page == menuTitle;
    f.width = width;
    f.height = height;
    f.alpha = float(run.accumulator / fixedStepSeconds);
    f.timeOfDay = titleShowing ? titleTimeOfDay : run.alwaysDay ? 0.5f : run.timeOfDay;
    f.fps = run.fps;
    f.showHelp = run.helpShown;
    f.dt = dt;
    f.rain = run.rainLevel;
    f.telemetry = run.telemetry;
    f.slowMotion = run.slowMotion;
    f.debugLines = run.telemetry ? &run.debugLines : nullptr;
    f.consoleText = run.consoleOpen ? &run.consoleText : nullptr;
    f.padConnected = run.pad.id >= 0;
    f.hudInScene = !run.options.noHud && !hudOut && !titleShowing;
    f.outputFramebuffer = 0;
    f.statusText = frameStatusText(run, now);
    f.interactive = !run.benchmark;
    f.english = run.settings.english;
    f.testMode = run.settings.test_mode;
    f.padIsPlayStation = false;
    f.taxiDialogOpen = run.inputState.taxiDialogOpen;
    f.taxiStage = run.inputState.taxiStage;
    f.taxiSelection = run.inputState.taxiSelection;
    f.taxiDestination = run.inputState.taxiDestination;
    // How far the Enter hold for the taxi has gone, as 0..1.
    f.taxiHold = std::clamp(run.inputState.enterHold / taxiHoldSeconds, 0.0f, 1.0f);
    f.heading = viewHeading(run);
    f.startFade = run.startCameraTimer / startSweepSeconds;
    f.startPlaceName = run.startPlaceName.empty() ? nullptr : &run.startPlaceName;
    // The camera label is hidden once its time runs out and also while the menu is open.
    f.cameraLabel = now < run.cameraLabelUntil && !run.menu.open ? &run.cameraLabel : nullptr;
    // The renderer calls this once the shadow maps are queued, which swaps in the previous frame
    // in the middle of this one; the lambda holds run by reference.
    if (deferredSwap(run))
        f.shadowsQueued = [&run] { presentFrame(run); };
    else
        f.shadowsQueued = nullptr;
}

void captureStep(AppRun& run, int width, int height) {
    // A capture without the title is taken here, before a held-out HUD or the menu is drawn; a
    // title capture waits until after the menu.
    if (isCaptureFrame(run) && !run.options.title) writePpmCapture(run.options.capturePath, width, height);
    // Recorded frames are numbered from the end of the warm-up, so the first one is frame 0.
    if (!run.options.recordDir.empty() && run.frameCounter >= run.warmUp)
        writePpmCapture(run.options.recordDir / recordFrameName(run.frameCounter - run.warmUp), width, height);
    captureRequestsStep(run, width, height);
}

void careerAutosave(AppRun& run, double now) {
    // lastCareerSave moves on even when the save fails; the dirty flag stays set, so the save is
    // tried again after another interval.
    if (!run.game.career.dirty || now - run.lastCareerSave <= careerSaveInterval) return;
    saveCareer(run);
    run.lastCareerSave = now;
}

// One frame; false when the loop must end.
bool runFrame(AppRun& run) {
    double now = glfwGetTime();
    // Events are polled before focus and devices are read, so both reflect this frame.
    glfwPollEvents();
    bool focused = glfwGetWindowAttrib(run.window.window, GLFW_FOCUSED) != 0;
    pollFrameDevices(run, focused, now);
    const DeviceInput& d = run.devices;
    bool alt = d.key(GLFW_KEY_LEFT_ALT) || d.key(GLFW_KEY_RIGHT_ALT);
    if (!run.benchmark && alt && d.press(GLFW_KEY_ENTER)) switchDisplayMode(run, now);
    // Recorded before menuFrame can close the menu; menuShown relies on it.
    run.menuOpenAtStart = run.menu.open;

    // Whole scroll steps go to the menu and the fraction stays for later: 2.7 gives 2 steps with
    // 0.7 left, and −1.3 gives −1 with −0.3 left.
    run.menuScrollSteps = std::trunc(run.console.scroll);
    run.console.scroll -= run.menuScrollSteps;
    menuFrame(run, now);
    // Checked after the menu, so a quit chosen there ends the loop before any simulation runs.
    if (glfwWindowShouldClose(run.window.window)) return false;

    // The real step is clamped to 0.16 s, is zero while the menu shows, and is fixed at 1/60 s in
    // a benchmark.
    float dt = float(std::min(now - run.lastFrameTime, maxFrameTime));
    if (menuShown(run)) dt = 0.0f;
    if (run.benchmark) {
        dt = float(benchmarkFrameSeconds);
        benchmarkRestarts(run);
    }
    // Updated even when dt was forced, so the frame after the menu closes does not carry the whole
    // menu time.
    run.lastFrameTime = now;

    mapFrameInput(run, dt, now);

    // Slow motion turns a 1/60 s frame into 0.004 s, about half a tick, so ticks then run only
    // every other frame or so.
    addFrameTime(run.accumulator, double(dt) * simulationTimeScale(run.slowMotion, !run.options.recordDir.empty()));
    run.game.wetness = run.rainLevel;
    // A sequence state above 1 before the ticks that is 1 or below after them means the sequence
    // has ended: the camera is reset to the player's chosen mode and faces the player's heading.
    run.sequencePastBoarding = int32_t(run.game.sequence.state) > 1;
    double simMs = 0;
    int ticks = runTicks(run, simMs);

    updateDialogCursor(run);
    if (run.sequencePastBoarding && int32_t(run.game.sequence.state) <= 1) {
        initCameraState(run.camera);
        run.camera.mode = run.cameraMode;
        if (const Transform* t = run.game.playerTransform()) run.camera.yaw = t->heading;
    }
    if (!run.alwaysDay)
        run.timeOfDay = std::fmod(run.timeOfDay + dt / (run.benchmark ? benchmarkDaySeconds : daySeconds), 1.0f);

    float alpha = float(run.accumulator / fixedStepSeconds);
    updateView(run, alpha, dt, now);
    updateRain(run, dt);
    mixSound(run, dt);

    int width = 0, height = 0;
    glfwGetFramebufferSize(run.window.window, &width, &height);
    // With no framebuffer any pending frame is still swapped in, nothing is drawn or counted, and
    // the loop waits briefly for events; a benchmark treats this as an error.
    if (width < 1 || height < 1) {
        presentFrame(run);
        if (run.benchmark) throw std::runtime_error("invalid benchmark framebuffer");
        glfwWaitEventsTimeout(minimisedWait);
        return true;
    }
    if (run.benchmark && (width != run.options.width || height != run.options.height))
        throw std::runtime_error("framebuffer does not match requested benchmark resolution");

    updateAutoScale(run, dt, now);
    updateFps(run, now);
    if (run.telemetry) run.debugLines = buildCollisionDebugLines(run.game);

    bool hudOut = hudHeldForCapture(run);
    pollFinishedVideo(run);
    Clock::time_point renderStart = Clock::now();
    fillFrameInfo(run, width, height, dt, hudOut, now);
    // Reset here, so only a swap made during this frame's rendering is subtracted from the render
    // time.
    run.presentMs = 0;
    RenderStats stats = renderScene(run.renderer, run.game, run.view, run.frame);
    presentFrame(run);
    // The previous frame's swap, made during the scene, counts as waiting.
    double renderMs = msSince(renderStart) - run.presentMs;

    captureStep(run, width, height);
    if (hudOut && !run.options.noHud) renderHud(run.renderer, run.game, run.frame);
    if (run.menu.open) {
        fillMenuState(run, now);
        renderMenu(run.renderer, run.frame, run.menu);
    }
    // A title capture is taken after the menu has been drawn, so the title screen is in the image.
    if (isCaptureFrame(run) && run.options.title) writePpmCapture(run.options.capturePath, width, height);

    careerAutosave(run, now);

    // A deferred frame is swapped in during the next one, once its shadows
    // are queued; the loop swaps in the last one when it ends. Without shadow
    // maps there is nothing to prepare ahead, and the frame is swapped in at
    // once.
    run.presentPending = true;
    // A deferred frame stays pending until the next frame's shadow callback, or until the loop
    // ends.
    if (!deferredSwap(run)) presentFrame(run);
    if (run.benchmark) {
        // Finish makes the frame time include the GPU's work; any GL error ends the benchmark.
        gl.Finish();
        GLenum error = gl.GetError();
        if (error != GL_NO_ERROR) throw std::runtime_error("OpenGL error " + std::to_string(error));
        BenchmarkTotals& b = run.bench;
        // The instance peaks are taken over every frame, the warm-up included.
        b.forwardInstancesPeak = std::max(b.forwardInstancesPeak, stats.mainInstances);
        b.depthInstancesPeak = std::max(b.depthInstancesPeak, stats.shadowInstances);
        // The capture frame is kept out of the samples, because writing the image would lengthen
        // its time. Each sample runs from the frame's start at now to the end of its drawing.
        if (measuredFrame(run) && !isCaptureFrame(run)) {
            b.samples.push_back((glfwGetTime() - now) * 1000.0);
            b.simMs += simMs;
            b.ticks += ticks;
            b.renderMs += renderMs;
            b.actorsMs += stats.sceneBuildMs;
        }
    }
    // Counts only frames that were drawn; a frame without a framebuffer returns before this.
    run.frameCounter += 1;
    run.debugLines.clear();
    return true;
}

}

// Builds the preset's profile at the given render scale; a shadow map size from the options, when
// one was given, replaces the preset's size.
GraphicsProfile activeGraphicsProfile(int32_t preset, float renderScale, const Options& options) {
    GraphicsProfile profile = qualitySettings(preset, renderScale);
    // The options hold the start-up size too; only a size the player named
    // outlives a change of preset.
    if (options.shadowGiven) profile.shadowMapSize = options.shadowSize;
    return profile;
}

void saveCareer(AppRun& run) {
    // Does nothing outside career mode. firstMissedSave lets only the first miss in a run of
    // misses print anything.
    if (!run.careerMode) return;
    CareerFile& file = run.careerFile;
    CareerSaveResult result = saveCareerFile(run.game.career, file);
    if (!firstMissedSave(file, result)) return;
    // The file that could not be read was announced at start; here the
    // terminal only says that play is not being saved over it.
    if (result.outcome == CareerSave::keptAsIs) {
        printError("Career not saved: " + file.path.string() + " could not be read (" + result.reason +
                   "); it stays as it is unless NEW GAME is chosen on the title screen");
        return;
    }
    printError("Could not save the career to " + file.path.string() + ": " + result.reason);
    // Unlike a file kept as it is, a failed write is also shown in the game.
    showStatus(run, "COULD NOT SAVE CAREER", "ERRO AO SALVAR CARREIRA");
}

void startNewCareer(AppRun& run) {
    // The flag is set before the save, so that this save moves the unreadable file aside and
    // writes the new career.
    resetCareer(run.game.career);
    run.careerFile.newCareerChosen = true;
    saveCareer(run);
}

namespace {

SceneRestart sceneRestartOf(AppRun& run) {
    return SceneRestart{run.camera, run.driver, run.project, run.cameraMode, run.benchmark, run.options.drive};
}

// A start place that was blocked during play shows why the player stands
// elsewhere.
void showSpawnNotice(AppRun& run) {
    // Shows the notice once, for its timer's length and in the chosen language, then zeroes the
    // timer.
    if (run.spawnNotice.timer <= 0) return;
    run.statusText = run.settings.english ? spawnBlockedTextEn : spawnBlockedTextPt;
    run.statusUntil = glfwGetTime() + run.spawnNotice.timer;
    run.spawnNotice.timer = 0;
}

}

void restartRunScene(AppRun& run, int32_t scene, RestartOrigin origin) {
    SceneRestart restart = sceneRestartOf(run);
    restartScene(run.game, restart, scene, origin, run.spawnNotice);
    // Time left over from the old scene is dropped, and the shake and sound states are rebuilt
    // from the new game.
    run.accumulator = 0;
    initCameraShake(run.shake, run.game);
    initSoundMixState(run.soundMix, run.game);
    showSpawnNotice(run);
}

void restartRunSceneFresh(AppRun& run, int32_t scene) {
    SceneRestart restart = sceneRestartOf(run);
    // The fresh restart receives the free camera flag, the accumulator and the edge flags to
    // handle itself; this function does not zero the accumulator.
    restartSceneFresh(run.game, restart, scene, run.spawnNotice, LoopRestart{run.freeCamera, run.accumulator, run.edges});
    initCameraShake(run.shake, run.game);
    initSoundMixState(run.soundMix, run.game);
    showSpawnNotice(run);
}

void runFrameLoop(AppRun& run) {
    // The loop ends when runFrame returns false or, in a benchmark, after warmUp plus
    // benchmarkFrames frames; the final present swaps in a last deferred frame.
    while (!(run.benchmark && run.frameCounter >= run.warmUp + run.options.benchmarkFrames))
        if (!runFrame(run)) break;
    presentFrame(run);
}

}
