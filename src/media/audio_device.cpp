// The audio device: its output thread, the parameter block and the event ring.
#include <algorithm>
#include <system_error>

#include "media/media.h"
#include "platform/wave_output.h"

namespace dv {

namespace {

// The output thread wakes at least this often to look at the stop flag.
constexpr int outputWaitMs = 15;

// The members of SynthParams in the order of AudioParam.
constexpr float SynthParams::*paramMembers[audioParamCount] = {
    &SynthParams::engineRpm,  &SynthParams::engineVolume, &SynthParams::enginePan,    &SynthParams::enginePitch,
    &SynthParams::roadNoise,  &SynthParams::rainLevel,    &SynthParams::sirenLevel,   &SynthParams::sirenPan,
    &SynthParams::trafficLevel, &SynthParams::trafficPan, &SynthParams::trafficRpm,   &SynthParams::waterLevel,
    &SynthParams::waterPan,   &SynthParams::musicLevel,
};

// Relaxed order is enough here: each parameter is a lone float that the output thread picks up at
// its next buffer, and no other data depends on when it lands.
void store(AudioDevice& d, AudioParam p, float value) {
    d.params[size_t(p)].store(value, std::memory_order_relaxed);
}

float clampUnit(float v) { return std::clamp(v, 0.0f, 1.0f); }
float clampPan(float v) { return std::clamp(v, -1.0f, 1.0f); }

// A closed device drops the event before it reaches the ring. Volume and pan are clamped here, so
// every pusher hands the synth 0..1 and -1..1 whatever the caller passed.
void push(AudioDevice& d, float volume, float pan, int kind) {
    if (!d.open) return;
    d.ring.push(AudioEvent{clampUnit(volume), clampPan(pan), kind});
}

}

AudioDevice::AudioDevice(AudioOutput kind, const char* systemDevice) {
    // Each atomic starts at the default of the matching SynthParams member. A buffer rendered
    // before any setter runs therefore hears the synth's defaults.
    const SynthParams initial;
    for (int i = 0; i < audioParamCount; ++i)
        params[size_t(i)].store(initial.*paramMembers[i], std::memory_order_relaxed);
    // Offline needs neither an output nor a thread, because the owner calls renderAudioBuffer
    // itself, so the device is open at once.
    if (kind == AudioOutput::offline) {
        open = true;
        return;
    }
    output = kind == AudioOutput::system ? WaveOutput::openSystem(systemDevice) : WaveOutput::openNull();
    // Resetting the output on failure leaves nothing for the destructor to wake or close, and open
    // stays false.
    if (!output->isOpen()) {
        output.reset();
        return;
    }
    try {
        // The thread starts only after output is set and checked, because runOutput dereferences
        // it from its first wait.
        thread = std::thread([this] { runOutput(); });
    } catch (const std::system_error&) {
        // No thread, no sound: the game goes on silent.
        output.reset();
        return;
    }
    // Set last, so isOpen is true only once the thread is actually running.
    open = true;
}

AudioDevice::~AudioDevice() {
    // The order matters: the flag is raised first, wake cuts short a wait in progress, and the
    // join happens before the output is reset, because the thread uses it until it returns.
    stopRequested.store(true, std::memory_order_release);
    if (output) output->wake();
    if (thread.joinable()) thread.join();
    output.reset();
}

void AudioDevice::runOutput() {
    std::array<int16_t, 2 * audioBufferFrames> buffer{};
    while (!stopRequested.load(std::memory_order_acquire)) {
        // A false return means no room came within 15 ms; continue then re-checks the stop flag,
        // so a stop is noticed within about that time.
        if (!output->waitForRoom(outputWaitMs)) continue;
        renderAudioBuffer(*this, buffer.data());
        output->writePeriod(buffer.data());
    }
}

// Only the kind is passed, so the system device is always the one named "default".
std::unique_ptr<AudioDevice> createAudioDevice(AudioOutput output) { return std::make_unique<AudioDevice>(output); }

void setEngineSound(AudioDevice& d, float rpm, float volume) {
    store(d, AudioParam::engineRpm, std::clamp(rpm, 0.0f, 7600.0f));
    store(d, AudioParam::engineVolume, clampUnit(volume));
}

void setEnginePanPitch(AudioDevice& d, float pan, float pitch) {
    store(d, AudioParam::enginePan, clampPan(pan));
    store(d, AudioParam::enginePitch, std::clamp(pitch, 0.6f, 1.58f));
}

void setRoadAndRain(AudioDevice& d, float road, float rain) {
    store(d, AudioParam::roadNoise, clampUnit(road));
    store(d, AudioParam::rainLevel, clampUnit(rain));
}

void setSirenSound(AudioDevice& d, float level, float pan) {
    store(d, AudioParam::sirenLevel, clampUnit(level));
    store(d, AudioParam::sirenPan, clampPan(pan));
}

void setTrafficSound(AudioDevice& d, float level, float pan, float rpm) {
    store(d, AudioParam::trafficLevel, clampUnit(level));
    store(d, AudioParam::trafficPan, clampPan(pan));
    store(d, AudioParam::trafficRpm, std::clamp(rpm, 650.0f, 4000.0f));
}

void setWaterSound(AudioDevice& d, float level, float pan) {
    store(d, AudioParam::waterLevel, clampUnit(level));
    store(d, AudioParam::waterPan, clampPan(pan));
}

void setPartyMusic(AudioDevice& d, float level) { store(d, AudioParam::musicLevel, clampUnit(level)); }

// Kinds 4 to 12 belong to the dedicated pushers below, so the clamp keeps generic events from
// reaching them.
void pushAudioEvent(AudioDevice& d, float volume, float pan, int kind) { push(d, volume, pan, std::clamp(kind, 0, 3)); }
void pushFootstepSound(AudioDevice& d, float volume, float pan, bool raisedGround) {
    push(d, volume, pan, raisedGround ? 4 : 5);
}
void pushGlassSound(AudioDevice& d, float pan) { push(d, 0.86f, pan, 6); }
void pushHornSound(AudioDevice& d, float volume, float pan) { push(d, volume, pan, 7); }
void pushSplashSound(AudioDevice& d, float volume, float pan) { push(d, volume, pan, 8); }
void pushGunshotSound(AudioDevice& d, float volume, float pan, bool suppressed) {
    push(d, volume, pan, suppressed ? 11 : 9);
}
void pushWarningBeep(AudioDevice& d, float volume) { push(d, volume, 0.0f, 10); }
void pushAlarmSound(AudioDevice& d, float volume) { push(d, volume, 0.0f, 12); }

SynthParams audioParams(const AudioDevice& d) {
    SynthParams p;
    // Each member is loaded on its own, so a setter running meanwhile can leave a pair such as
    // level and pan coming from two different calls.
    for (int i = 0; i < audioParamCount; ++i) p.*paramMembers[i] = d.params[size_t(i)].load(std::memory_order_relaxed);
    return p;
}

std::vector<AudioEvent> pendingAudioEvents(const AudioDevice& d) {
    std::vector<AudioEvent> events;
    // Nothing is consumed, because readIndex is only read. For example, with r at the last slot
    // and w at 1, the loop copies the last slot and then slot 0.
    uint32_t r = d.ring.readIndex.load(std::memory_order_acquire);
    const uint32_t w = d.ring.writeIndex.load(std::memory_order_relaxed);
    for (; r != w; r = (r + 1) % audioEventRingSize) events.push_back(d.ring.slots[r]);
    return events;
}

void renderAudioBuffer(AudioDevice& d, int16_t* frames) {
    // Events are drained before rendering, so a voice started by them sounds in this same buffer.
    d.ring.drain([&](const AudioEvent& e) { startVoice(d.synth, e); });
    renderSynth(d.synth, audioParams(d), frames, audioBufferFrames);
}

}
