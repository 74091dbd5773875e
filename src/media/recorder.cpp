// The video recorder: frames read back on the main thread, encoded on a writer
// thread, one writer per recording.
#include <chrono>
#include <system_error>

#include "media/media.h"
#include "platform/files.h"
#include "platform/mp4_writer.h"
#include "render/gl.h"

namespace dv {

namespace fs = std::filesystem;

// Ends a live recording through the normal stop path, then joins the writer, which drains the
// queue and posts its result before exiting. Only after that join can the queue be cleared and the
// GL read-back objects deleted.
Recorder::~Recorder() {
    if (state == RecorderState::recording) stopRecording(*this);
    // A running video is finished and named before the program goes on.
    if (writer.joinable()) writer.join();
    frameQueue.clear();
    if (readbackTexture) gl.DeleteTextures(1, &readbackTexture);
    if (readbackFramebuffer) gl.DeleteFramebuffers(1, &readbackFramebuffer);
}

std::unique_ptr<Recorder> createRecorder() { return std::make_unique<Recorder>(); }

// Ignored unless idle. No thread starts here: the first submitted frame starts the writer, so the
// output size stays zero until then.
void startRecording(Recorder& r, const fs::path& path) {
    if (r.state != RecorderState::idle) return;
    r.videoPath = path;
    r.state = RecorderState::recording;
    r.outputWidth = r.outputHeight = 0;
    r.lastFrameIndex = -1;
    // The writer reads stopRequested under the mutex, so it is reset under the mutex too.
    std::lock_guard lock(r.mutex);
    r.stopRequested = false;
}

// Only a recording in progress can be stopped. With a writer running, the state becomes finishing
// and the writer is woken to drain the queue and close the file. Idle returns only when
// takeRecordingResult collects the outcome.
void stopRecording(Recorder& r) {
    if (r.state != RecorderState::recording) return;
    if (!r.writer.joinable()) {
        // No frame was ever submitted: nothing was written.
        r.state = RecorderState::idle;
        return;
    }
    std::lock_guard lock(r.mutex);
    r.state = RecorderState::finishing;
    r.stopRequested = true;
    r.frameReady.notify_one();
}

bool isRecording(const Recorder& r) { return r.state == RecorderState::recording; }
bool isFinishingRecording(const Recorder& r) { return r.state == RecorderState::finishing; }

// Returns nothing until the writer has posted a result with done set. The result is moved out and
// reset under the mutex, and the join runs after the lock is released. Posting the result is the
// writer's last step, so the join only waits for the thread to exit.
std::optional<RecordingResult> takeRecordingResult(Recorder& r) {
    std::optional<RecordingResult> taken;
    {
        std::lock_guard lock(r.mutex);
        if (!r.result.done) return std::nullopt;
        taken = std::move(r.result);
        r.result = RecordingResult{};
        r.frameQueue.clear();
    }
    if (r.writer.joinable()) r.writer.join();
    r.state = RecorderState::idle;
    return taken;
}

// Turns elapsed time into a 30 fps frame number, truncating. Dividing to microseconds first keeps
// the multiplication by 30 far from int64 overflow. Example: 1,500,000,000 ns gives 1,500,000 µs,
// then 45,000,000, then frame 45.
int64_t videoFrameIndex(int64_t elapsedNs) { return elapsedNs / 1000 * 30 / 1'000'000; }

// Only the first frame of a recording passes this check. It fixes the output size inside the video
// maximums, records the time origin and hands the writer its own copies of the path and size.
void startWriterIfNeeded(Recorder& r, int width, int height, int64_t nowNs) {
    if (r.writer.joinable()) return;
    PictureSize size = fitInside(width, height, maxVideoWidth, maxVideoHeight);
    r.outputWidth = size.width;
    r.outputHeight = size.height;
    r.startTime = nowNs;
    // A thread the system refuses throws its std::system_error to the caller.
    r.writer = std::thread(runWriter, std::ref(r), r.videoPath, size.width, size.height);
}

bool videoQueueHasRoom(Recorder& r) {
    std::lock_guard lock(r.mutex);
    // False once the writer has posted a result, for example after a failure, and while
    // maxQueuedVideoFrames frames are already waiting.
    return !r.result.done && int(r.frameQueue.size()) < maxQueuedVideoFrames;
}

void queueVideoFrame(Recorder& r, VideoFrame frame) {
    std::lock_guard lock(r.mutex);
    r.frameQueue.push_back(std::move(frame));
    r.frameReady.notify_one();
}

void submitFrame(Recorder& r, uint32_t source, int width, int height) {
    int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count();
    submitFrameAt(r, width, height, now, [&](int outputWidth, int outputHeight) {
        return readbackFrame(r, source, width, height, outputWidth, outputHeight);
    });
}

void runWriter(Recorder& r, fs::path finalPath, int width, int height) {
    // The final name appears only by the last rename, so no reader ever finds
    // a half-written video under it.
    fs::path temp = finalPath;
    // For "clip.mp4" the working file is "clip.part.mp4".
    temp.replace_extension(".part.mp4");
    std::string error;
    try {
        Mp4Writer sink(temp, width, height);
        // NV12 takes 1.5 bytes per pixel, so 1280×720 needs 1,382,400 bytes.
        std::vector<uint8_t> nv12(size_t(width) * size_t(height) * 3 / 2);
        for (;;) {
            VideoFrame frame;
            {
                std::unique_lock lock(r.mutex);
                r.frameReady.wait(lock, [&] { return r.stopRequested || !r.frameQueue.empty(); });
                // Frames still queued at the stop are all written first.
                if (r.frameQueue.empty()) break;
                frame = std::move(r.frameQueue.front());
                r.frameQueue.pop_front();
            }
            // Conversion and encoding run outside the lock, so the main thread can keep queuing
            // meanwhile.
            bgraToNv12(frame, nv12.data());
            sink.write(nv12.data(), frame.index);
        }
        sink.finish();
        commitFile(temp, finalPath);
    } catch (const std::exception& e) {
        error = e.what();
        // Any exception drops the partial file and keeps its message as the error.
        removeFileQuietly(temp);
    }
    std::lock_guard lock(r.mutex);
    // Posted on success and failure alike; the done flag is what takeRecordingResult waits for.
    r.result = RecordingResult{finalPath, error, true};
}

}
