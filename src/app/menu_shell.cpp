// What the menu's rows and the console's commands do to the running game.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "app/menu_shell.h"

#include <cmath>

#include "app/app_run.h"
#include "app/career_io.h"
#include "app/input_frame.h"
#include "app/media_control.h"
#include "app/menu_control.h"
#include "core/dev_aids.h"
#include "core/game.h"
#include "gameplay/gps.h"
#include "people/people.h"
#include "render/renderer.h"
#include "ui/menu_tables.h"
#include "world/scene_project.h"

namespace dv {

namespace {

// Length of the camera sweep that starts when play leaves the title.
constexpr float startSweepSeconds = 1.4f;

// Scene ids of the island shortcut and of the airport that career players get instead.
constexpr int32_t sentinelScene = 31;
constexpr int32_t airportScene = 30;

// The window's fullscreen state is what the menu shows as the display mode.
bool hasMonitor(const AppRun& run) { return isFullscreen(run.window); }

// Copies the run's live values into the settings before writing; reportFailure is false for the
// language and test-mode rows, where a failed write stays silent.
void saveRunSettings(AppRun& run, bool reportFailure) {
    Settings& s = run.settings;
    s.always_day = run.alwaysDay;
    s.graphics = run.graphicsPreset;
    s.scale = run.scalePercent;
    if (!writeSettings(run.settingsFile, s) && reportFailure)
        showStatus(run, "COULD NOT SAVE SETTINGS", "ERRO AO SALVAR OPCOES");
}

void applyRunGraphics(AppRun& run) {
    // A scale of 0 means automatic and uses autoRenderScale; otherwise percent / 100, so 90 gives
    // 0.9.
    float scale = run.scalePercent > 0 ? float(run.scalePercent) / 100.0f : run.autoRenderScale;
    applyGraphicsSettings(run.renderer, activeGraphicsProfile(run.graphicsPreset, scale, run.options));
}

// Clears both title flags, closes the menu and starts the sweep with the place name shown.
void leaveTitle(AppRun& run, const char* placeName) {
    run.titleShown = false;
    run.menu.titleShown = false;
    openMenu(run, false);
    run.startCameraTimer = startSweepSeconds;
    run.startPlaceName = placeName;
}

void continueGame(AppRun& run) {
    // Continue does not move the player; it only shows the first start location's name.
    const StartLocation& p = startLocations[0];
    leaveTitle(run, run.settings.english ? p.nameEn : p.namePt);
}

// Title rows: continue, choose start, new career, settings, quit.
void titleRow(AppRun& run, int32_t row) {
    switch (row) {
    case 0: continueGame(run); break;
    case 1: setMenuPage(run.menu, menuStart, run.game.gps.place); break;
    case 2:
        // A new career resets the career, reloads scene 0 and then continues like row 0.
        startNewCareer(run);
        restartRunSceneFresh(run, 0);
        continueGame(run);
        break;
    case 3: setMenuPage(run.menu, menuSettings, run.game.gps.place); break;
    // Quitting only sets the window's close flag.
    case 4: glfwSetWindowShouldClose(run.window.window, GLFW_TRUE); break;
    default: break;
    }
}

void startRow(AppRun& run, int32_t row) {
    // Any row outside the start table returns to the title page.
    if (row < 0 || row >= int32_t(startLocations.size())) {
        setMenuPage(run.menu, menuTitle, run.game.gps.place);
        return;
    }
    const StartLocation& p = startLocations[size_t(row)];
    // The scene is reloaded before placing, so a blocked spawn leaves a fresh scene 0 with the
    // title flow still on.
    restartRunSceneFresh(run, 0);
    if (!placePlayer(run.game, p.x, p.y, p.z, p.headingDegrees)) {
        showStatus(run, "SPAWN BLOCKED / TRY ANOTHER", "LOCAL BLOQUEADO / TENTE OUTRO");
        return;
    }
    // The camera takes the player's heading before the sweep starts.
    if (const Transform* t = run.game.playerTransform()) run.camera.yaw = t->heading;
    leaveTitle(run, run.settings.english ? p.nameEn : p.namePt);
}

void exploreRow(AppRun& run, int32_t row) {
    // Rows outside the shortcut table go back to the map page.
    if (row < 0 || row >= int32_t(exploreShortcuts.size())) {
        setMenuPage(run.menu, menuMap, run.game.gps.place);
        return;
    }
    int32_t scene = exploreShortcuts[size_t(row)].scenario;
    // The island is reached by the career's own route: a career player not
    // in test mode lands at the airport instead.
    if (scene == sentinelScene && run.careerMode && !run.settings.test_mode) {
        restartRunSceneFresh(run, airportScene);
        placePlayer(run.game, -283.0f, 0.0f, -1699.0f, 0.0f);
    } else {
        restartRunSceneFresh(run, scene);
    }
    // Every shortcut closes the menu once the scene is loaded.
    openMenu(run, false);
}

void settingsRow(AppRun& run, int32_t row) {
    switch (row) {
    case 0:
        // Presets cycle 0 to 3, and 3 wraps to 0; each change is applied and saved at once.
        run.graphicsPreset = (run.graphicsPreset + 1) % 4;
        applyRunGraphics(run);
        saveRunSettings(run, true);
        break;
    case 1:
        run.scalePercent = nextRenderScale(run.scalePercent);
        applyRunGraphics(run);
        saveRunSettings(run, true);
        break;
    case 2: switchDisplayMode(run, glfwGetTime()); break;
    case 3:
        // Vsync takes effect at once through the swap interval but is not written to the settings.
        run.options.vsync = !run.options.vsync;
        glfwSwapInterval(run.options.vsync ? 1 : 0);
        break;
    case 4:
        run.alwaysDay = !run.alwaysDay;
        saveRunSettings(run, true);
        break;
    // Rain, sound, sensitivity and capture-without-HUD change only the running state;
    // saveRunSettings copies none of them.
    case 5: run.rainOn = !run.rainOn; break;
    case 6:
        // Adds an eighth of a day and wraps at 1, so 0.9 becomes 0.025; nothing happens with
        // always-day on.
        if (!run.alwaysDay) run.timeOfDay = std::fmod(run.timeOfDay + 0.125f, 1.0f);
        break;
    case 7: setGameSound(run, !run.soundOn); break;
    case 8: run.inputState.sensitivityIndex = (run.inputState.sensitivityIndex + 1) % 3; break;
    case 9:
        run.settings.english = !run.settings.english;
        saveRunSettings(run, false);
        break;
    case 10: run.captureWithoutHud = !run.captureWithoutHud; break;
    case 11:
        // Leaving test mode also turns off its tools: telemetry, slow motion, free camera and the
        // console.
        run.settings.test_mode = !run.settings.test_mode;
        if (!run.settings.test_mode) {
            run.telemetry = false;
            run.slowMotion = false;
            run.freeCamera = false;
            run.consoleOpen = false;
        }
        saveRunSettings(run, false);
        break;
    default:
        // Any row past the last setting returns to the title or the map, depending on whether the
        // title is showing.
        setMenuPage(run.menu, run.titleShown ? menuTitle : menuMap, run.game.gps.place);
        break;
    }
}

void requestVideoToggle(AppRun& run) {
    run.videoToggleRequested = true;
    // The menu closes only when the request will start a recording; a stop or a pending save
    // leaves it open.
    if (!isRecording(run.recorder) && !isFinishingRecording(run.recorder)) openMenu(run, false);
}

void pauseRow(AppRun& run, int32_t row) {
    switch (row) {
    case 0: openMenu(run, false); break;
    // The screenshot is taken by captureRequestsStep after rendering; the menu stays open.
    case 1: run.screenshotRequested = true; break;
    case 2: requestVideoToggle(run); break;
    case 3: openCaptureFolder(run); break;
    case 4: glfwSetWindowShouldClose(run.window.window, GLFW_TRUE); break;
    default: break;
    }
}

void activateRow(AppRun& run, int32_t page, int32_t row) {
    // Dispatches on the page recorded with the row, not on the menu's current page.
    switch (page) {
    case menuTitle: titleRow(run, row); break;
    case menuStart: startRow(run, row); break;
    // A map row sets the GPS destination to that place index.
    case menuMap: setGpsDestination(run.game, row); break;
    case menuExplore: exploreRow(run, row); break;
    case menuSettings: settingsRow(run, row); break;
    case menuPause: pauseRow(run, row); break;
    default: break;
    }
}

MenuFrameFacts frameFacts(AppRun& run, double now) {
    MenuFrameFacts f;
    const Game& g = run.game;
    f.benchmark = run.benchmark;
    // A ticket desk or an open shop counts as a dialog; sequence states above 1 count as past
    // boarding.
    f.dialogOpen = g.sequence.state == SequenceState::TicketDesk || g.shop.open != 0;
    f.sequencePastBoarding = int32_t(g.sequence.state) > 1;
    f.gpsDestination = g.gps.place;
    f.pinSet = g.gps.pinSet;
    f.pinX = g.gps.pinX;
    f.pinZ = g.gps.pinZ;
    if (const Transform* t = g.playerTransform()) {
        f.playerX = t->position.x;
        f.playerZ = t->position.z;
    }
    // Seconds since the last frame; the map cursor clamps this value itself.
    f.frameSeconds = float(now - run.lastFrameTime);
    Vec2 stick = applyStickDeadZone(run.pad, GLFW_GAMEPAD_AXIS_LEFT_X, GLFW_GAMEPAD_AXIS_LEFT_Y);
    f.stickX = stick.x;
    f.stickY = stick.y;
    f.cursor = readMenuCursor(run.window.window, run.inputState, f.mouseMoved);
    // Converted to int, so any fraction of a wheel step is dropped toward zero.
    f.scrollSteps = int32_t(run.menuScrollSteps);
    return f;
}

}

void openMenu(AppRun& run, bool open) {
    // setMenuOpen runs only on a real change, so opening an already open menu keeps its page.
    if (open != run.menu.open) setMenuOpen(run.menu, open, run.game.gps.place);
    EdgeFlags& e = run.edges;
    // Pending game presses are cleared either way, so the button that opened or closed the menu
    // does not also act in the game; the console always closes.
    e.enterExit = e.jump = e.sprintTap = e.shove = e.punch = e.climb = e.weaponMode = e.useItem = 0;
    e.itemStep = 0;
    run.consoleOpen = false;
    // In a benchmark the cursor is left alone.
    if (run.benchmark) return;
    setCursorFree(run.window.window, open, run.inputState);
}

void menuFrame(AppRun& run, double now) {
    MenuFrameFacts facts = frameFacts(run, now);
    bool wasOpen = run.menu.open;
    run.menu.titleShown = run.titleShown;
    MenuFrameResult r = updateMenu(run.menu, run.devices, facts, run.menuOpenAtStart);
    if (r.cancel) run.edges.cancel = 1;
    if (r.openChanged) {
        bool open = run.menu.open;
        // updateMenu has already flipped menu.open; restoring the old value lets openMenu see the
        // change and do the page, cursor and press work.
        run.menu.open = wasOpen;
        openMenu(run, open);
    }
    if (r.controlsOverlay) run.helpShown = !run.helpShown;
    if (r.waypoint) setMapWaypoint(run.game, r.waypointX, r.waypointZ);
    // Shortcuts and row actions need the menu open since the frame began and still open.
    if (!run.menuOpenAtStart || !run.menu.open) return;
    const DeviceInput& d = run.devices;
    bool ctrl = d.key(GLFW_KEY_LEFT_CONTROL) || d.key(GLFW_KEY_RIGHT_CONTROL);
    // Here Ctrl+F5 and Ctrl+F9 are capture shortcuts that work inside the menu.
    if (ctrl && d.press(GLFW_KEY_F5)) run.screenshotRequested = true;
    if (ctrl && d.press(GLFW_KEY_F9)) requestVideoToggle(run);
    if (r.activateRow >= 0) activateRow(run, r.activatePage, r.activateRow);
}

void consoleFrame(AppRun& run) {
    // The console exists only in test mode.
    if (!run.settings.test_mode) return;
    ConsoleCommand c = updateConsole(run.consoleOpen, run.consoleText, run.devices);
    switch (c.verb) {
    case ConsoleVerb::scene: restartRunSceneFresh(run, c.value); break;
    // Reset reloads the game's start mode as the scene id.
    case ConsoleVerb::reset: restartRunSceneFresh(run, run.game.startMode); break;
    case ConsoleVerb::rain: run.rainOn = !run.rainOn; break;
    case ConsoleVerb::slow: run.slowMotion = !run.slowMotion; break;
    case ConsoleVerb::debug: run.telemetry = !run.telemetry; break;
    case ConsoleVerb::cargo: applyCargoCommand(run.game); break;
    case ConsoleVerb::clearWanted: setWantedLevel(run.game, 0); break;
    case ConsoleVerb::wanted: setWantedLevel(run.game, c.value); break;
    case ConsoleVerb::unknown: break;
    }
}

void switchDisplayMode(AppRun& run, double now) {
    InputState& in = run.inputState;
    toggleFullscreenChecked({run.window, run.options.vsync, run.settings.english, run.statusText, run.statusUntil,
                             in.mouseX, in.mouseY, in.menuX, in.menuY},
                            now);
}

void fillMenuState(AppRun& run, double now) {
    MenuState& m = run.menu;
    // Refreshes what the pages show from the run's live state.
    m.recording = isRecording(run.recorder);
    m.finishing = isFinishingRecording(run.recorder);
    m.captureWithoutHud = run.captureWithoutHud;
    m.vsync = run.options.vsync;
    m.soundOn = run.soundOn;
    m.rainOn = run.rainOn;
    m.fullscreen = hasMonitor(run);
    m.alwaysDay = run.alwaysDay;
    m.sensitivity = run.inputState.sensitivityIndex;
    // Same expiry rule as frameStatusText: null once statusUntil has passed or the text is empty.
    m.statusText = now < run.statusUntil && !run.statusText.empty() ? &run.statusText : nullptr;
    m.preset = run.graphicsPreset;
    m.scale = run.scalePercent;
    m.latestVersion = 0;
    if (run.updateResult) {
        // Read with a relaxed atomic load; a version shows only when it is newer than this build,
        // otherwise 0.
        int32_t v = run.updateResult->load(std::memory_order_relaxed);
        m.latestVersion = v > buildVersionCode ? v : 0;
    }
    m.testMode = run.settings.test_mode;
    m.game = &run.game;
    m.titleShown = run.titleShown;
    // The career line stays empty outside career mode.
    m.careerLine.clear();
    if (run.careerMode) {
        const Career& c = run.game.career;
        m.careerLine = careerSummaryLine(c.money, countDoneMissions(c), int32_t(c.missionsDone.size()),
                                         countShellsFound(c), int32_t(c.shellsFound.size()), run.settings.english);
    }
}

}
