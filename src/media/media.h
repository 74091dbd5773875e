#pragma once
// Sound and captures: the audio device with its procedural synthesiser and
// event ring, the per-frame sound mix, capture files, PNG screenshots and the
// MP4 video recorder with its writer thread.
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "media/synth.h"
#include "platform/capture_error.h"

namespace dv {

struct Game;
struct CameraView;
struct ControlInput;
class WaveOutput;

// ---------------------------------------------------------------- Audio device

// Where the device's samples go.
enum class AudioOutput {
    system,  // The system's sound device; closed and silent when there is none
    null,    // No device: the output thread runs and its samples are discarded
    offline, // No device and no thread: the owner renders the buffers itself
};

// The continuous parameters in the order of SynthParams.
enum class AudioParam : int {
    engineRpm, engineVolume, enginePan, enginePitch, roadNoise, rainLevel, sirenLevel, sirenPan,
    trafficLevel, trafficPan, trafficRpm, waterLevel, waterPan, musicLevel,
};
constexpr int audioParamCount = 14;

// The game's one sound output. The main thread steers it only through the
// setters (which clamp) and the pushers below; the output thread renders 512
// frames into each buffer the device has played. Parameters are atomics read
// once per buffer, and events go through a lock-free ring, so the two threads
// never wait on each other.
class AudioDevice {
public:
    // Opens the output (the system's "default" device unless another is named)
    // and starts the output thread. Without a device, with a refused format or
    // when the thread cannot start, the device stays closed and silent.
    explicit AudioDevice(AudioOutput output = AudioOutput::system, const char* systemDevice = "default");
    // Stops and joins the thread, then closes the output.
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // True when sound really plays (or, offline, can be rendered).
    bool isOpen() const { return open; }

    std::array<std::atomic<float>, audioParamCount> params;
    AudioEventRing ring;
    Synth synth;             // Output thread only (the owner's, offline)
    std::unique_ptr<WaveOutput> output;
    std::atomic<bool> stopRequested{false};
    std::thread thread;
    bool open = false;

private:
    void runOutput();
};

std::unique_ptr<AudioDevice> createAudioDevice(AudioOutput output = AudioOutput::system);

// Setters: each argument is clamped to its range and stored, open or not.
void setEngineSound(AudioDevice& d, float rpm, float volume);      // 0..7600 rev/min, 0..1
void setEnginePanPitch(AudioDevice& d, float pan, float pitch);    // -1..1, 0.6..1.58
void setRoadAndRain(AudioDevice& d, float road, float rain);       // 0..1, 0..1
void setSirenSound(AudioDevice& d, float level, float pan);        // 0..1, -1..1
void setTrafficSound(AudioDevice& d, float level, float pan, float rpm); // 0..1, -1..1, 650..4000
void setWaterSound(AudioDevice& d, float level, float pan);        // 0..1, -1..1
void setPartyMusic(AudioDevice& d, float level);                   // 0..1

// Pushers: each appends one event; a closed device or a full ring drops it.
void pushAudioEvent(AudioDevice& d, float volume, float pan, int kind); // kind clamped to 0..3
void pushFootstepSound(AudioDevice& d, float volume, float pan, bool raisedGround);
void pushGlassSound(AudioDevice& d, float pan);
void pushHornSound(AudioDevice& d, float volume, float pan);
void pushSplashSound(AudioDevice& d, float volume, float pan);
void pushGunshotSound(AudioDevice& d, float volume, float pan, bool suppressed);
void pushWarningBeep(AudioDevice& d, float volume);
void pushAlarmSound(AudioDevice& d, float volume);

// The parameters as the next buffer will read them.
SynthParams audioParams(const AudioDevice& d);
// Main thread: the events waiting in the ring, oldest first.
std::vector<AudioEvent> pendingAudioEvents(const AudioDevice& d);

constexpr int audioBufferFrames = 512;
// One buffer of 512 stereo frames: takes the waiting events, reads the
// parameters once and renders. The output thread's work, or the owner's
// offline.
void renderAudioBuffer(AudioDevice& d, int16_t* frames);

// ---------------------------------------------------------------- Sound mix

// What the sound mix remembers between frames to notice events.
struct SoundMixState {
    int32_t lastShotSerial = 0;
    int32_t lastImpactSerial = 0;
    int32_t lastGlassSerial = 0;
    int32_t lastHornSerial = 0;
    int32_t lastCrashSerial = 0;
    int32_t lastMeleeSerial = 0;
    int32_t waterEntrySeen = 0;
    int32_t unflipSeen = 0;
    float previousDistance = -1; // m, listener to engine in the last frame; -1 none
    float stepMark = 0;          // Game::distanceMoved at the last footstep
    float beepCooldown = 0;      // s
    float alarmCooldown = 0;     // s
};

// At start and at every scene restart: the game's six event serials, the two
// counters at 0, no Doppler history, the footstep mark at 0, no cool-downs. So
// only events after the call make a sound.
void initSoundMixState(SoundMixState& state, const Game& game);

// Once per frame while the device exists: sets this frame's parameters and
// pushes the events that happened since the last frame.
void updateSoundMix(SoundMixState& state, AudioDevice& device, const Game& game, const CameraView& view,
                    const ControlInput& input, float frameTime, float rain, bool menuOpen, bool menuOpenAtFrameStart,
                    bool soundOn);

// ---------------------------------------------------------------- Capture files

// Documents / productFolder / "Capturas", or "Capturas" under the working
// folder when there is no documents folder. Creates nothing.
std::filesystem::path captureFolder(const std::string& productFolder);

// Creates the folder (throws the file-system error of create_directories) and
// returns folder / "Dorvik-<date>_<time>-<ms>-<counter><extension>"; the counter
// counts every name made in the process, so two names always differ.
std::filesystem::path captureFileName(const std::filesystem::path& folder, const std::string& extension);

struct PictureSize {
    int width = 0;
    int height = 0;
};

// The size a width x height picture takes inside the box: never larger, even
// sides of at least 2.
PictureSize fitInside(int width, int height, int boxWidth, int boxHeight);

// ---------------------------------------------------------------- Screenshots and video

// A picture read back from the GPU: blue, green, red, alpha bytes, rows from
// the bottom up, no padding.
struct VideoFrame {
    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;
    int64_t index = 0;
};

// How a recording ended: the final file and an error text, empty on success.
struct RecordingResult {
    std::filesystem::path path;
    std::string error;
    bool done = false;
};

enum class RecorderState : int32_t { idle = 0, recording = 1, finishing = 2 };

// The video recorder and the read-back objects that screenshots share. The GL
// objects and everything above the mutex belong to the main thread; the mutex
// guards the queue, the stop request and the result, which the writer thread
// shares.
class Recorder {
public:
    Recorder() = default;
    // A running recording is stopped and its writer joined, so the video is
    // finished and named; then the GL objects are deleted (the context must
    // still be current).
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    uint32_t readbackFramebuffer = 0;
    uint32_t readbackTexture = 0;
    int textureWidth = 0;
    int textureHeight = 0;
    std::filesystem::path videoPath;
    RecorderState state = RecorderState::idle;
    int outputWidth = 0;
    int outputHeight = 0;
    int64_t startTime = 0;       // ns, steady clock, of the first frame
    int64_t lastFrameIndex = -1;
    std::thread writer;
    std::mutex mutex;
    std::condition_variable frameReady;
    std::deque<VideoFrame> frameQueue;
    bool stopRequested = false;
    RecordingResult result;
};

constexpr int maxQueuedVideoFrames = 4;
constexpr int maxVideoWidth = 1280;
constexpr int maxVideoHeight = 720;
constexpr int maxScreenshotWidth = 3840;
constexpr int maxScreenshotHeight = 2160;

std::unique_ptr<Recorder> createRecorder();

// Main thread, GL context current. Reads the source framebuffer (0 the
// window's back buffer) scaled and letterboxed on the GPU to the output size.
// Restores the read-framebuffer binding and the scissor test; an incomplete
// framebuffer or a GL error throws "Ler imagem da tela (0x80004005)".
VideoFrame readbackFrame(Recorder& recorder, uint32_t source, int width, int height, int outputWidth,
                         int outputHeight);

// Writes the frame as a 24-bit RGB PNG (created anew, flushed to disk).
void writePng(const std::filesystem::path& path, const VideoFrame& frame);

// Saves what was just rendered as a PNG of at most 3840 x 2160: written as
// "<path>.tmp", flushed, then renamed over `path`. Throws on failure, leaving
// no file behind; a view under 2 x 2 throws "A vista ainda nao tem imagem para
// capturar".
void saveScreenshot(Recorder& recorder, uint32_t source, int width, int height, const std::filesystem::path& path);

// Requests: starting only when idle (the writer starts with the first frame),
// stopping only while recording.
void startRecording(Recorder& recorder, const std::filesystem::path& path);
void stopRecording(Recorder& recorder);
bool isRecording(const Recorder& recorder);
bool isFinishingRecording(const Recorder& recorder);
// The result once the writer has ended; the recorder is then idle again.
std::optional<RecordingResult> takeRecordingResult(Recorder& recorder);

// Once per rendered frame: reads back and queues the frames due at 30 frames a
// second; the first starts the writer thread. A full queue drops the frame.
void submitFrame(Recorder& recorder, uint32_t source, int width, int height);

// The same step at a given steady-clock time, with the read-back supplied by
// the caller (it is called only for a frame that is queued).
template <typename Readback>
void submitFrameAt(Recorder& recorder, int width, int height, int64_t nowNs, Readback&& readback);

// The index of the frame due at a time since the first frame: whole thirtieths
// of a second, counted from whole microseconds.
int64_t videoFrameIndex(int64_t elapsedNs);

// NV12 of the frame (BT.709 limited range, exact integer arithmetic): the Y
// plane top row first, then Cb, Cr of each 2 x 2 block. `out` holds
// width x height x 3 / 2 bytes; width and height are even.
void bgraToNv12(const VideoFrame& frame, uint8_t* out);

// The writer thread's body: encodes the queued frames into "<name>.part.mp4"
// and renames it to the final path when stopped; stores the result.
void runWriter(Recorder& recorder, std::filesystem::path finalPath, int width, int height);

// Internal steps of submitFrameAt.
void startWriterIfNeeded(Recorder& recorder, int width, int height, int64_t nowNs);
bool videoQueueHasRoom(Recorder& recorder);
void queueVideoFrame(Recorder& recorder, VideoFrame frame);

template <typename Readback>
void submitFrameAt(Recorder& recorder, int width, int height, int64_t nowNs, Readback&& readback) {
    if (recorder.state != RecorderState::recording || width <= 1 || height <= 1) return;
    startWriterIfNeeded(recorder, width, height, nowNs);
    int64_t index = videoFrameIndex(nowNs - recorder.startTime);
    if (index <= recorder.lastFrameIndex || !videoQueueHasRoom(recorder)) return;
    // The read-back runs outside the lock so the writer keeps encoding; only
    // this thread adds frames, so the room found above is still there.
    VideoFrame frame = readback(recorder.outputWidth, recorder.outputHeight);
    frame.index = index;
    recorder.lastFrameIndex = index;
    queueVideoFrame(recorder, std::move(frame));
}

}
