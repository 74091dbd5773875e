#pragma once
#include <cstdint>
#include <memory>
#include <vector>

struct pollfd;

namespace dv {

// The sound output as the game feeds it: 48 kHz, stereo, signed 16-bit
// samples (left first), in periods of 512 frames with at most four queued.
// One thread feeds it (waitForRoom, writePeriod); any thread may wake it.
class WaveOutput {
public:
    static constexpr int sampleRate = 48000;
    static constexpr int periodFrames = 512;
    static constexpr int queuedPeriods = 4;

    // Opens the system's sound device (ALSA's "default" unless another is
    // named) without ever blocking, with the library's own messages silenced.
    // Without a device, or with one that refuses the format, isOpen is false.
    static std::unique_ptr<WaveOutput> openSystem(const char* device = "default");
    // An output without a device: it takes periods at the pace a device would
    // play them and discards them.
    static std::unique_ptr<WaveOutput> openNull();

    ~WaveOutput();
    WaveOutput(const WaveOutput&) = delete;
    WaveOutput& operator=(const WaveOutput&) = delete;

    bool isOpen() const { return open; }

    // Waits at most timeoutMs for room for one period; returns early, false,
    // when woken. True when a period can be written now.
    bool waitForRoom(int timeoutMs);
    // Queues one period of periodFrames frames. A failure (an underrun, a
    // device gone) is not reported: the stream restarts when it can.
    void writePeriod(const int16_t* frames);
    // Makes a waitForRoom in progress on another thread return at once.
    void wake();

private:
    WaveOutput();
    bool roomNow();

    bool open = false;
    void* pcm = nullptr;   // The ALSA stream; null for the null output
    int wakeFd = -1;       // An eventfd that wake() signals
    std::vector<pollfd> waitSet; // The wake descriptor, then the device's; made once
    int64_t anchorNs = 0;  // Null output: when its first queued frame started playing
    int64_t writtenFrames = 0;
};

}
