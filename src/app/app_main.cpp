#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "app/app.h"
#include "app/app_run.h"
#include "app/menu_control.h"
#include "app/menu_shell.h"
#include "app/assets_dir.h"
#include "app/benchmark_report.h"
#include "app/benchmark_schedule.h"
#include "app/career_io.h"
#include "app/media_control.h"
#include "app/options.h"
#include "app/settings.h"
#include "app/update_check.h"
#include "app/window.h"
#include "core/game.h"
#include "gameplay/compound.h"
#include "gameplay/career.h"
#include "media/media.h"
#include "platform/files.h"
#include "platform/https_get.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "render/gl.h"
#include "render/renderer.h"
#include "world/scene_project.h"

namespace dv {

namespace {

// --version and --help work only on their own; written with other options
// they are unknown options.
bool runStandaloneForm(int argc, const char* const* argv) {
    if (argc != 2) return false;
    std::string_view arg = argv[1];
    std::string_view text;
    if (arg == "--version") text = versionText();
    else if (arg == "--help") text = helpText();
    else return false;
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    return true;
}

// Benchmarks and hidden runs must not depend on, or change, what a player chose.
std::filesystem::path startupSettingsPath(const Options& options) {
    if (options.benchmarkFrames > 0 || options.hidden) return {};
    return settingsPath();
}

std::filesystem::path executablePath(const char* argv0) {
    std::filesystem::path p = programPath();
    if (p.empty() && argv0) p = argv0;
    return p;
}

const char* glText(GLenum name) {
    const GLubyte* s = gl.GetString(name);
    return s ? reinterpret_cast<const char*>(s) : "";
}

std::string windowModeName(const Options& options) {
    if (options.hidden) return "hidden";
    return options.windowed ? "windowed" : "fullscreen";
}

void printBenchmarkReport(const AppRun& run) {
    if (run.bench.samples.empty()) throw std::runtime_error("benchmark interrupted before samples");
    GraphicsProfile profile = currentGraphicsProfile(run.renderer);
    BenchmarkReportContext c;
    c.gpuRenderer = glText(GL_RENDERER);
    c.glVersion = glText(GL_VERSION);
    c.width = run.options.width;
    c.height = run.options.height;
    c.shadowSize = profile.shadowMapSize;
    c.windowMode = windowModeName(run.options);
    c.sceneName = std::string(sceneName(run.options.scene));
    c.presetName = std::string(qualityName(profile.preset, true));
    c.renderScalePercent = int32_t(std::lround(profile.renderScale * 100.0f));
    c.drawDistance = profile.drawDistance;
    c.fxaa = profile.fxaa;
    c.warmUp = run.warmUp;
    c.endCounters = run.game.counters;
    c.memory = processMemory();
    std::string report = formatBenchmarkReport(c, run.bench);
    std::fwrite(report.data(), 1, report.size(), stdout);
    std::fflush(stdout);
    if (!run.options.reportPath.empty()) writeReportFile(run.options.reportPath, report);
    // Outside the report, once it is written: a graphics card must show 0
    // here, every program having been built before the frames.
    std::fprintf(stderr, "Programs linked inside frames: %d\n", run.renderer.programsLinkedInFrames);
}

// Start of the loop state once every object exists.
void startLoopState(AppRun& run, const std::optional<SceneProject>& project) {
    const Options& o = run.options;
    run.rainLevel = o.rain ? 1.0f : project ? project->rain : 0.0f;
    run.startRain = run.rainLevel;
    run.rainOn = run.rainLevel > 0;
    run.slowMotion = o.slow;
    if (!o.recordDir.empty()) std::filesystem::create_directories(o.recordDir);

    run.console.consoleOpen = &run.consoleOpen;
    run.console.consoleText = &run.consoleText;
    attachConsole(run.window, run.console);
    initCameraShake(run.shake, run.game);
    run.lastFrameTime = glfwGetTime();
    glfwGetCursorPos(run.window.window, &run.inputState.mouseX, &run.inputState.mouseY);

    run.timeOfDay = o.night ? 0.97f : project ? project->light : 0.674f;
    run.warmUp = benchmarkWarmUp(o.benchmarkFrames);
    if (run.benchmark) run.bench.samples.reserve(size_t(o.benchmarkFrames));
    run.fpsSince = run.lastFrameTime;
    run.autoScale.since = run.lastFrameTime;
    run.lastShaderPoll = run.lastFrameTime;
}

// Says what was wrong with a career file that did not read whole.
void reportCareerLoad(AppRun& run, CareerLoad load) {
    const CareerFile& file = run.careerFile;
    if (load == CareerLoad::readInPart) {
        printError("Career file " + file.path.string() + " was read only in part (" + file.problem +
                   "); its text is copied to " + careerCopyPath(file.path).string() + " before it is saved");
    } else if (load == CareerLoad::unreadable) {
        printError("Could not read the career file " + file.path.string() + ": " + file.problem +
                   "; it stays as it is unless NEW GAME is chosen on the title screen");
        showStatus(run, "COULD NOT READ CAREER", "ERRO AO LER CARREIRA");
    }
}

void loadCareer(AppRun& run, const std::filesystem::path& settingsFile) {
    const Options& o = run.options;
    run.settingsFile = settingsFile;
    run.careerFile.path = careerPath(settingsFile);
    run.careerMode = (o.benchmarkFrames == 0 && !o.hidden && !run.project) || o.career;
    run.game.career.enabled = run.careerMode ? 1 : 0;
    if (run.careerMode) {
        // Without a career read from the file the player starts a new one.
        // The first autosave writes it out, unless a file stands there that
        // could not be read.
        CareerLoad load = loadCareerFile(run.game.career, run.careerFile);
        if (load == CareerLoad::none || load == CareerLoad::unreadable) resetCareer(run.game.career);
        run.game.weapons.ammo = run.game.career.ammo;
        reportCareerLoad(run, load);
    }
    run.titleShown = run.careerMode && !(run.benchmark && !o.title);
    if (run.titleShown) {
        openMenu(run, true);
        setMenuPage(run.menu, menuTitle, run.game.gps.place);
        run.menu.titleShown = true;
    }
}

void printContextFacts() {
    std::printf("GPU: %s / %s\n", glText(GL_RENDERER), glText(GL_VENDOR));
    std::printf("OpenGL: %s\n", glText(GL_VERSION));
    std::fflush(stdout);
}

}

bool startTrip(Game& game, const Options& options, bool careerMode) {
    if (!options.trip || options.benchmarkFrames <= 0 || !careerMode) return false;
    // Where the passengers queue for the airliner at the city airport.
    constexpr Vec3 tripStart{-282.8f, 0.0f, -1699.0f};
    const Transform* body = game.entities.transform(game.entities.playerCharacterId);
    standPlayerAt(game, tripStart, body ? body->heading : 0.0f);
    game.sequence = ScriptedSequence{};
    game.sequence.state = SequenceState::Boarding;
    return true;
}

GraphicsProfile startGraphicsProfile(Options& options, int32_t preset, float renderScale) {
    GraphicsProfile profile = activeGraphicsProfile(preset, renderScale, options);
    options.shadowSize = profile.shadowMapSize;
    return profile;
}

int appMain(int argc, const char* const* argv) {
    if (runStandaloneForm(argc, argv)) return 0;
    // Checks a scene project without a window, settings or sound.
    if (argc == 3 && std::string_view(argv[1]) == "--validate-project")
        return validateProjectCommand(argv[2], std::cout);
    Options options = parseOptions(argc, argv);
    std::optional<SceneProject> project;
    if (!options.projectPath.empty()) project = loadSceneProject(options.projectPath);

    // The player's settings; the command line's preset and scale take their
    // place in the running game.
    std::filesystem::path settingsFile = startupSettingsPath(options);
    // Saves that an earlier run did not finish leave their temporary files.
    removeStaleReplacementFiles(settingsFile);
    removeStaleReplacementFiles(careerPath(settingsFile));
    removeStaleReplacementFiles(careerCopyPath(careerPath(settingsFile)));
    Settings settings = readSettings(settingsFile);
    int32_t graphicsPreset = options.preset >= 0 ? options.preset : settings.graphics;
    int32_t scalePercent = options.scale > 0 ? options.scale : settings.scale;
    float renderScale = scalePercent > 0 ? float(scalePercent) / 100.0f : 1.0f;
    GraphicsProfile profile = startGraphicsProfile(options, graphicsPreset, renderScale);

    std::filesystem::path assetsDir = resolveAssetsDir(executablePath(argc > 0 ? argv[0] : nullptr),
                                                       options.assetsDir);
    if (options.benchmarkFrames > 0) options.vsync = false;

    AppWindow window;
    createWindow(window, options);
    printContextFacts();

    auto renderer = std::make_unique<Renderer>(assetsDir / "shaders", options.shadowSize);
    applyGraphicsSettings(*renderer, profile);

    std::unique_ptr<Recorder> recorder = createRecorder();
    if (!options.mediaSmokeDir.empty()) std::filesystem::create_directories(options.mediaSmokeDir);
    std::unique_ptr<AudioDevice> audio;
    if (!options.mute) {
        audio = createAudioDevice();
        std::printf("WinMM audio: %s\n", audio->isOpen() ? "active" : "unavailable");
        std::fflush(stdout);
    }

    auto game = std::make_unique<Game>();
    AppRun run{options, project ? &*project : nullptr, settings, window, *renderer, *game, *recorder, audio};
    run.soundOn = !options.mute;
    run.graphicsPreset = graphicsPreset;
    run.scalePercent = scalePercent;
    run.benchmark = options.benchmarkFrames > 0;
    run.alwaysDay = settings.always_day && !options.night;
    run.cameraMode = options.cameraMode;
    run.camera.mode = options.cameraMode;
    game->pedestrians.population = pedestrianSlotCount;
    game->usePackModels = !options.classicCars;
    if (project) installSceneProject(game->world, *project);
    restartRunScene(run, options.scene, RestartOrigin::StartUp);
    startLoopState(run, project);
    loadCareer(run, settingsFile);
    startTrip(*game, options, run.careerMode);
    UpdateCheck updateCheck;
    if (run.titleShown && !run.benchmark && !options.hidden) {
        // The TLS library is set up here, on the main thread, before the
        // check's thread can use it.
        initHttps();
        run.updateResult = updateCheck.result;
        startUpdateCheck(updateCheck, std::string(configuredUpdateHost()));
    }

    // A fatal error during play still keeps the career the player earned.
    runSavingOnError([&] { runFrameLoop(run); }, [&] { saveCareer(run); });

    if (!options.mediaSmokeDir.empty()) {
        finishMediaSmoke(run);
    } else {
        saveCareer(run);
        if (run.benchmark && options.recordDir.empty()) printBenchmarkReport(run);
    }
    waitForUpdateCheck(updateCheck);
    // The game's workers stop first; the recorder finishes a running video
    // before the renderer and the window go.
    game.reset();
    audio.reset();
    recorder.reset();
    renderer.reset();
    return 0;
}

}
