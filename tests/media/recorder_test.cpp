#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "media/media.h"
#include "support/process.h"

namespace fs = std::filesystem;

namespace {

constexpr int64_t second = 1'000'000'000;

// A grey picture of the asked size, as the read-back would give it.
dv::VideoFrame grey(int width, int height) {
    dv::VideoFrame f;
    f.width = width;
    f.height = height;
    f.pixels.assign(size_t(width) * size_t(height) * 4, 128);
    return f;
}

// Frame k of a steady 30 frames a second, a microsecond past its time. The
// queue is waited out first, so no frame is dropped for want of room.
void submitAt(dv::Recorder& r, int k, int width = 320, int height = 180, bool waitForRoom = true) {
    for (int i = 0; waitForRoom && i < 24000 && r.writer.joinable() && !dv::videoQueueHasRoom(r); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    int64_t now = second + (k == 0 ? 0 : (int64_t(k) * second + 29) / 30 + 1000);
    dv::submitFrameAt(r, width, height, now, grey);
}

dv::RecordingResult waitForResult(dv::Recorder& r) {
    for (int i = 0; i < 12000; ++i) {
        if (std::optional<dv::RecordingResult> done = dv::takeRecordingResult(r)) return *done;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ADD_FAILURE() << "no result";
    return {};
}

int fileCount(const fs::path& dir) {
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
    return n;
}

}

TEST(Recorder, StoppedBeforeAnyFrameLeavesNothing) {
    fs::path dir = dvtest::freshTestDir("recorder_empty");
    dv::Recorder r;
    dv::startRecording(r, dir / "a.mp4");
    EXPECT_TRUE(dv::isRecording(r));
    dv::stopRecording(r);
    EXPECT_EQ(r.state, dv::RecorderState::idle);
    EXPECT_FALSE(dv::takeRecordingResult(r));
    EXPECT_EQ(fileCount(dir), 0);
}

TEST(Recorder, RecordingFinishingAndTheNamedVideo) {
    fs::path dir = dvtest::freshTestDir("recorder_states");
    dv::Recorder r;
    dv::startRecording(r, dir / "a.mp4");
    dv::startRecording(r, dir / "other.mp4"); // Ignored while recording
    for (int k = 0; k < 5; ++k) submitAt(r, k, 1920, 1080);
    EXPECT_EQ(r.outputWidth, 1280);
    EXPECT_EQ(r.outputHeight, 720);
    EXPECT_EQ(r.lastFrameIndex, 4);
    dv::stopRecording(r);
    EXPECT_TRUE(dv::isFinishingRecording(r));
    dv::startRecording(r, dir / "other.mp4"); // Ignored while finishing
    EXPECT_TRUE(dv::isFinishingRecording(r));

    dv::RecordingResult result = waitForResult(r);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.path, dir / "a.mp4");
    EXPECT_EQ(r.state, dv::RecorderState::idle);
    EXPECT_TRUE(fs::is_regular_file(dir / "a.mp4"));
    EXPECT_EQ(fileCount(dir), 1); // No ".part.mp4" left behind
    dvtest::ProcessResult probe = dvtest::runProcess(
        "/usr/bin/ffprobe", {"-v", "error", "-count_frames", "-show_entries", "stream=nb_read_frames,width,height",
                             "-of", "default=nw=1", (dir / "a.mp4").string()});
    EXPECT_EQ(probe.out, "width=1280\nheight=720\nnb_read_frames=5\n");

    // The next recording starts afresh.
    dv::startRecording(r, dir / "b.mp4");
    submitAt(r, 0, 1000, 1000);
    EXPECT_EQ(r.outputWidth, 720);
    EXPECT_EQ(r.outputHeight, 720);
    dv::stopRecording(r);
    EXPECT_EQ(waitForResult(r).error, "");
}

TEST(Recorder, FramesAreDueEveryThirtiethOfASecond) {
    struct Case {
        int64_t ns;
        int64_t index;
    };
    const Case cases[] = {{0, 0}, {33'333'999, 0}, {33'334'000, 1}, {100'000'000, 3}, {second, 30}, {second - 1, 29}};
    for (const Case& c : cases) EXPECT_EQ(dv::videoFrameIndex(c.ns), c.index) << c.ns;
    // A game at 144 frames a second still gives each thirtieth once.
    std::set<int64_t> indices;
    for (int k = 0; k < 144; ++k) indices.insert(dv::videoFrameIndex(int64_t(k) * second / 144));
    EXPECT_EQ(indices.size(), 30u);
    EXPECT_EQ(*indices.rbegin(), 29);
}

TEST(Recorder, AWriterErrorEndsTheRecordingWithoutAFile) {
    fs::path dir = dvtest::freshTestDir("recorder_error");
    dv::Recorder r;
    dv::startRecording(r, dir / "missing" / "a.mp4");
    submitAt(r, 0);
    // The writer may fail before or after the first frame is queued: which
    // one depends on the threads, so only its failure is waited for.
    for (int i = 0; i < 12000 && dv::videoQueueHasRoom(r); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_FALSE(dv::videoQueueHasRoom(r)) << "the writer never failed";
    // Once the writer has failed, frames are dropped.
    const int64_t before = r.lastFrameIndex;
    submitAt(r, 1, 320, 180, false);
    EXPECT_EQ(r.lastFrameIndex, before);
    EXPECT_LE(before, 0);
    dv::RecordingResult result = waitForResult(r);
    EXPECT_EQ(result.error, "Criar arquivo MP4 (0x80070002)");
    EXPECT_EQ(r.state, dv::RecorderState::idle);
    EXPECT_EQ(fileCount(dir), 0);
}

TEST(Recorder, DestroyingItFinishesARunningVideo) {
    fs::path dir = dvtest::freshTestDir("recorder_destroy");
    {
        dv::Recorder r;
        dv::startRecording(r, dir / "a.mp4");
        for (int k = 0; k < 3; ++k) submitAt(r, k);
    }
    EXPECT_TRUE(fs::is_regular_file(dir / "a.mp4"));
    EXPECT_EQ(fileCount(dir), 1);
}
