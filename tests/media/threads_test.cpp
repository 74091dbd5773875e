// The two threads of sound and video against the main thread. These also run
// under ThreadSanitizer, so they use nothing beyond the media code itself.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "media/media.h"

namespace fs = std::filesystem;

// The output thread takes the events at buffer starts while the main thread
// goes on setting parameters and pushing.
TEST(MediaThreads, TheAudioThreadDrainsTheRingWhileTheGameSetsParameters) {
    auto d = dv::createAudioDevice(dv::AudioOutput::null);
    ASSERT_TRUE(d->isOpen());
    for (int round = 0; round < 40; ++round) {
        dv::setEngineSound(*d, 1000.0f + 50.0f * float(round), 0.5f);
        dv::setTrafficSound(*d, 0.3f, 0.1f, 1200.0f);
        dv::setPartyMusic(*d, 0.4f);
        dv::pushAudioEvent(*d, 0.7f, 0.0f, round % 4);
        dv::pushGlassSound(*d, -0.5f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    for (int wait = 0; wait < 12000 && d->ring.pending() > 0; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(d->ring.pending(), 0);
    // Stopping wakes the thread out of its wait.
    d.reset();
}

// Frames cross to the writer while it encodes; those queued at the stop are
// all written before the file gets its name.
TEST(MediaThreads, TheWriterThreadTakesEveryQueuedFrame) {
    fs::path dir = fs::temp_directory_path() / ("dv-media-threads-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    dv::Recorder r;
    dv::startRecording(r, dir / "v.mp4");
    const int64_t second = 1'000'000'000;
    int queued = 0;
    for (int k = 0; k < 24; ++k) {
        int64_t now = second + (k == 0 ? 0 : (int64_t(k) * second + 29) / 30 + 1000);
        dv::submitFrameAt(r, 256, 144, now, [](int w, int h) {
            dv::VideoFrame f;
            f.width = w;
            f.height = h;
            f.pixels.assign(size_t(w) * size_t(h) * 4, 200);
            return f;
        });
        queued += r.lastFrameIndex == k;
    }
    EXPECT_GE(queued, 4);
    dv::stopRecording(r);
    std::optional<dv::RecordingResult> result;
    for (int i = 0; i < 12000 && !(result = dv::takeRecordingResult(r)); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->error, "");
    EXPECT_TRUE(fs::is_regular_file(dir / "v.mp4"));
    EXPECT_FALSE(fs::exists(dir / "v.part.mp4"));
    fs::remove_all(dir);
}
