/*
 * Runs the shell's per-frame media work: sound mixing, screenshot and video requests, finished
 * recordings and the status line that reports them. After rendering, captureRequestsStep follows
 * either the media self-test's fixed frame schedule or the player's request flags. It then clears
 * those flags and passes the frame to the recorder. pollFinishedVideo takes the recorder's result,
 * shows how it ended and sets videoSaved on success. All state is shared through AppRun: the
 * recorder, the request flags, statusText and statusUntil, and the options. finishMediaSmoke runs
 * after the self-test's frames and throws unless the saved video and both capture files exist.
 */
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "app/app_run.h"
#include "app/media_control.h"
#include "core/game.h"
#include "media/media.h"
#include "platform/process.h"

namespace dv {

namespace fs = std::filesystem;

namespace {

// Folder name given to captureFolder for the player's captures and for openCaptureFolder.
constexpr const char* productFolder = "Pelimar";
// Self-test schedule on run.frameCounter: at frame 10 a screenshot is saved and recording starts,
// and at frame 100 recording stops.
constexpr int smokeShotFrame = 10;
constexpr int smokeStopFrame = 100;
// Pause added after every frame of the self-test, including frames that hit a capture error.
constexpr auto smokeFramePause = std::chrono::milliseconds(8);
// Longest time finishMediaSmoke waits for the recorder to finish the video before checking the
// files.
constexpr auto smokeVideoWait = std::chrono::seconds(60);

// The self-test is on exactly when a media smoke directory was given in the options.
bool mediaSmoke(const AppRun& run) { return !run.options.mediaSmokeDir.empty(); }

// The counter is compared for equality, so each step fires once per run; the fixed file names are
// the ones finishMediaSmoke checks for.
void mediaSmokeCaptures(AppRun& run, int width, int height) {
    const fs::path& dir = run.options.mediaSmokeDir;
    if (run.frameCounter == smokeShotFrame) {
        saveScreenshot(run.recorder, 0, width, height, dir / "Foto.png");
        startRecording(run.recorder, dir / "Gravacao.mp4");
    }
    if (run.frameCounter == smokeStopFrame) stopRecording(run.recorder);
}

void playerRequests(AppRun& run, int width, int height) {
    if (run.screenshotRequested) {
        // Each capture gets a fresh name from captureFileName inside the product's capture folder.
        saveScreenshot(run.recorder, 0, width, height, captureFileName(captureFolder(productFolder), ".png"));
        showStatus(run, "SCREENSHOT SAVED", "FOTO SALVA");
    }
    // The toggle stops a running recording and otherwise starts one, but is ignored while an
    // earlier video is still being finished, so a new recording never starts before the previous
    // file is done.
    if (run.videoToggleRequested) {
        if (isRecording(run.recorder)) stopRecording(run.recorder);
        else if (!isFinishingRecording(run.recorder))
            startRecording(run.recorder, captureFileName(captureFolder(productFolder), ".mp4"));
    }
}

}

// While no audio device exists (setGameSound creates it the first time sound goes on), mixing is
// skipped entirely.
void mixSound(AppRun& run, float dt) {
    if (!run.audio) return;
    updateSoundMix(run.soundMix, *run.audio, run.game, run.view, run.input, dt, run.rainLevel, run.menu.open,
                   run.menuOpenAtStart, run.soundOn);
}

void pollFinishedVideo(AppRun& run) {
    // An empty optional means no finished video is waiting; a non-empty error string marks a
    // failed one.
    std::optional<RecordingResult> done = takeRecordingResult(run.recorder);
    if (!done) return;
    if (!done->error.empty()) {
        printError(done->error);
        showStatus(run, "VIDEO RECORDING ERROR", "ERRO AO GRAVAR VIDEO");
        return;
    }
    showStatus(run, "VIDEO SAVED", "VIDEO SALVO");
    // videoSaved is set only on success, and finishMediaSmoke requires it.
    run.videoSaved = true;
}

bool hudHeldForCapture(const AppRun& run) {
    if (!run.captureWithoutHud) return false;
    // A pending toggle counts even when it will stop the recording, so that frame is also taken
    // without the HUD.
    return run.screenshotRequested || run.videoToggleRequested || isRecording(run.recorder);
}

// Returns pointers to function statics or to run.statusText, so nothing is copied; the pointer
// into run is only good while statusText is unchanged. Recording outranks finishing, which
// outranks the timed status.
const std::string* frameStatusText(const AppRun& run, double now) {
    static const std::string recording = "REC";
    static const std::string savingEnglish = "SAVING MP4";
    static const std::string savingPortuguese = "SALVANDO MP4";
    if (isRecording(run.recorder)) return &recording;
    if (isFinishingRecording(run.recorder)) return run.settings.english ? &savingEnglish : &savingPortuguese;
    // An expired or empty status yields null: with now 12.0 and statusUntil 11.5, nothing shows.
    return now < run.statusUntil && !run.statusText.empty() ? &run.statusText : nullptr;
}

void captureRequestsStep(AppRun& run, int width, int height) {
    try {
        if (mediaSmoke(run)) mediaSmokeCaptures(run, width, height);
        else playerRequests(run, width, height);
        // The flags are cleared after handling, so each request acts in one frame only.
        run.screenshotRequested = false;
        run.videoToggleRequested = false;
        // The frame goes to the recorder every frame, whether or not a recording was started.
        submitFrame(run.recorder, 0, width, height);
    } catch (const std::exception& e) {
        // In the self-test the files are then missing, and its end says so.
        printError(e.what());
        // On any capture failure the pending requests are dropped and any recording is stopped, so
        // a failing request is not tried again next frame.
        run.screenshotRequested = false;
        run.videoToggleRequested = false;
        stopRecording(run.recorder);
        showStatus(run, "CAPTURE ERROR", "ERRO NA CAPTURA");
    }
    if (mediaSmoke(run)) std::this_thread::sleep_for(smokeFramePause);
}

// Flushes at once so the line appears even if the program ends right after.
void printError(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
}

void showStatus(AppRun& run, const char* english, const char* portuguese) {
    // The text is chosen by the language at call time; switching language later does not change a
    // status already showing.
    run.statusText = run.settings.english ? english : portuguese;
    // statusUntil is measured in glfwGetTime seconds.
    run.statusUntil = glfwGetTime() + statusSeconds;
}

void openCaptureFolder(AppRun& run) {
    try {
        fs::path folder = captureFolder(productFolder);
        // The folder is created first so it can be opened before any capture exists; a failure in
        // either step becomes a status message, not an exception.
        fs::create_directories(folder);
        if (!openInFileBrowser(folder)) throw std::runtime_error("Could not open the capture directory");
    } catch (const std::exception& e) {
        printError(e.what());
        showStatus(run, "CAPTURE FOLDER ERROR", "ERRO AO ABRIR CAPTURAS");
    }
}

void setGameSound(AppRun& run, bool on) {
    run.soundOn = on;
    // The device is kept when sound goes off; switching off only clears soundOn.
    if (on && !run.audio) run.audio = createAudioDevice();
}

void finishMediaSmoke(AppRun& run) {
    const auto deadline = std::chrono::steady_clock::now() + smokeVideoWait;
    // Polls every 10 ms so pollFinishedVideo can set videoSaved while the recorder finishes; after
    // 60 s the loop gives up, and the checks below then fail if no video arrived.
    while (isFinishingRecording(run.recorder) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        pollFinishedVideo(run);
    }
    const fs::path& dir = run.options.mediaSmokeDir;
    // The error_code overload keeps is_regular_file from throwing, so a filesystem error reads as
    // a missing file.
    std::error_code ec;
    bool files = fs::is_regular_file(dir / "Foto.png", ec) && fs::is_regular_file(dir / "Gravacao.mp4", ec);
    if (!run.videoSaved || !files) throw std::runtime_error("media smoke did not produce both files");
}

}
