/*
 * Plays 48 kHz stereo 16-bit periods through an ALSA stream, or paces a device-less null output by
 * the clock and discards what it is given. openSystem opens and configures the stream and builds a
 * poll set: the wake eventfd first, then the device's descriptors. openNull keeps only the eventfd
 * and a start time. The feeding thread calls waitForRoom, then writePeriod, and roomNow decides
 * whether a whole period fits, either from the device's free space or from frames written against
 * frames the clock says have played. wake signals the eventfd so that a pending poll returns at
 * once.
 */
#include "platform/wave_output.h"

#include <alsa/asoundlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <mutex>

namespace dv {

namespace {

// 512 × 4 = 2048 frames, about 42.7 ms at 48 kHz.
constexpr int bufferFrames = WaveOutput::periodFrames * WaveOutput::queuedPeriods;

snd_pcm_t* asPcm(void* p) { return static_cast<snd_pcm_t*>(p); }

// A steady clock, so the null output's pacing does not jump when the wall clock is changed.
int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Without a sound card the library explains at length on standard error why
// it found none; the game only reports the device as unavailable.
void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// call_once installs the handler a single time, even when several outputs are opened from
// different threads.
void silenceAlsa() {
    static std::once_flag once;
    std::call_once(once, [] { snd_lib_error_set_handler(ignoreAlsaMessage); });
}

// Any failing call in the chain returns false. Period and buffer are requested with the _near
// calls, so the device may settle on nearby sizes. avail_min of one period makes poll report the
// stream writable only when a whole period fits.
bool configure(snd_pcm_t* pcm) {
    snd_pcm_hw_params_t* hw = nullptr;
    snd_pcm_hw_params_alloca(&hw);
    snd_pcm_uframes_t period = WaveOutput::periodFrames;
    snd_pcm_uframes_t buffer = bufferFrames;
    if (snd_pcm_hw_params_any(pcm, hw) < 0 ||
        snd_pcm_hw_params_set_access(pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED) < 0 ||
        snd_pcm_hw_params_set_format(pcm, hw, SND_PCM_FORMAT_S16_LE) < 0 ||
        snd_pcm_hw_params_set_channels(pcm, hw, 2) < 0 ||
        snd_pcm_hw_params_set_rate(pcm, hw, WaveOutput::sampleRate, 0) < 0 ||
        snd_pcm_hw_params_set_period_size_near(pcm, hw, &period, nullptr) < 0 ||
        snd_pcm_hw_params_set_buffer_size_near(pcm, hw, &buffer) < 0 || snd_pcm_hw_params(pcm, hw) < 0)
        return false;
    snd_pcm_sw_params_t* sw = nullptr;
    snd_pcm_sw_params_alloca(&sw);
    if (snd_pcm_sw_params_current(pcm, sw) < 0 ||
        snd_pcm_sw_params_set_avail_min(pcm, sw, WaveOutput::periodFrames) < 0 || snd_pcm_sw_params(pcm, sw) < 0)
        return false;
    return snd_pcm_prepare(pcm) >= 0;
}

}

WaveOutput::WaveOutput() = default;

std::unique_ptr<WaveOutput> WaveOutput::openSystem(const char* device) {
    silenceAlsa();
    std::unique_ptr<WaveOutput> out(new WaveOutput());
    snd_pcm_t* pcm = nullptr;
    // Non-blocking: a device held by another program fails at once instead of
    // stalling the start of the game, and writes never wait.
    if (snd_pcm_open(&pcm, device, SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return out;
    out->wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    // On failure the stream is closed and pcm stays null, so isOpen is false. wakeFd is kept and
    // is closed by the destructor.
    if (out->wakeFd < 0 || !configure(pcm)) {
        snd_pcm_close(pcm);
        return out;
    }
    out->pcm = pcm;
    out->open = true;
    // Index 0 is the wake descriptor; waitForRoom checks waitSet[0] for a wake before asking the
    // device.
    out->waitSet.assign(1, pollfd{out->wakeFd, POLLIN, 0});
    int count = snd_pcm_poll_descriptors_count(pcm);
    if (count > 0) {
        out->waitSet.resize(1 + size_t(count));
        snd_pcm_poll_descriptors(pcm, out->waitSet.data() + 1, unsigned(count));
    }
    return out;
}

std::unique_ptr<WaveOutput> WaveOutput::openNull() {
    std::unique_ptr<WaveOutput> out(new WaveOutput());
    out->wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    // The null output counts as open only when its eventfd could be made.
    out->open = out->wakeFd >= 0;
    out->waitSet.assign(1, pollfd{out->wakeFd, POLLIN, 0});
    out->anchorNs = nowNs();
    return out;
}

WaveOutput::~WaveOutput() {
    if (pcm) {
        snd_pcm_drop(asPcm(pcm));
        snd_pcm_close(asPcm(pcm));
    }
    if (wakeFd >= 0) ::close(wakeFd);
}

// For a device, a negative avail is an error state such as an underrun: it is recovered silently
// and the space read again. For the null output, frames played follow from the time since the
// anchor. For example, with 2048 written and 21.33 ms elapsed, played is 1024; 1024 queued ≤ 1536
// gives room.
bool WaveOutput::roomNow() {
    if (pcm) {
        snd_pcm_sframes_t avail = snd_pcm_avail_update(asPcm(pcm));
        if (avail < 0) {
            snd_pcm_recover(asPcm(pcm), int(avail), 1);
            avail = snd_pcm_avail_update(asPcm(pcm));
        }
        return avail >= periodFrames;
    }
    int64_t played = (nowNs() - anchorNs) * sampleRate / 1'000'000'000;
    // Everything played: like a device after an underrun, it starts afresh.
    if (played >= writtenFrames) {
        // Moving the anchor back makes played equal written from now on, so the queue restarts
        // empty.
        anchorNs = nowNs() - writtenFrames * 1'000'000'000 / sampleRate;
        played = writtenFrames;
    }
    return writtenFrames - played <= bufferFrames - periodFrames;
}

bool WaveOutput::waitForRoom(int timeoutMs) {
    if (!open) return false;
    if (roomNow()) return true;
    int waitMs = timeoutMs;
    if (!pcm) {
        // The null output knows when its next period is due.
        int64_t due = anchorNs + (writtenFrames - (bufferFrames - periodFrames)) * 1'000'000'000 / sampleRate;
        // Rounds up to whole milliseconds, so poll never wakes before the period is due. For
        // example, 2.1 ms becomes 3 ms, clamped to 0..timeoutMs.
        waitMs = int(std::clamp<int64_t>((due - nowNs() + 999'999) / 1'000'000, 0, timeoutMs));
    }
    // The set was made at opening: the output thread never allocates.
    int ready = ::poll(waitSet.data(), nfds_t(waitSet.size()), waitMs);
    // Reading resets the eventfd counter, so later waits are not cut short by an old signal. A
    // woken wait returns false even if room exists.
    if (ready > 0 && (waitSet[0].revents & POLLIN)) {
        uint64_t count = 0;
        while (::read(wakeFd, &count, sizeof count) < 0 && errno == EINTR) {
        }
        return false;
    }
    return roomNow();
}

void WaveOutput::writePeriod(const int16_t* frames) {
    if (!open) return;
    // The null output only advances its count; the frames are never read.
    if (!pcm) {
        writtenFrames += periodFrames;
        return;
    }
    snd_pcm_sframes_t n = snd_pcm_writei(asPcm(pcm), frames, periodFrames);
    // A negative result is recovered with silent retries and nothing is reported to the caller.
    if (n < 0) snd_pcm_recover(asPcm(pcm), int(n), 1);
}

void WaveOutput::wake() {
    if (wakeFd < 0) return;
    uint64_t one = 1;
    // The eventfd counter sums repeated wakes, and a single read in waitForRoom clears them all,
    // so several wakes before one wait cause a single early return.
    while (::write(wakeFd, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

}
