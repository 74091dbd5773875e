#pragma once
// The procedural synthesiser and the event ring that feeds it. Everything here
// runs on the audio thread except the ring's producer side.
#include <array>
#include <atomic>
#include <cstdint>

namespace dv {

constexpr int synthSampleRate = 48000;
constexpr int synthVoiceCount = 12;
constexpr int audioEventKindCount = 13;
constexpr int audioEventRingSize = 64;

// A one-shot sound: volume 0..1, pan -1 (left) .. 1 (right), kind 0..12.
struct AudioEvent {
    float volume = 0;
    float pan = 0;
    int32_t kind = 0;
};

// The fourteen continuous parameters as one buffer reads them.
struct SynthParams {
    float engineRpm = 900;     // rev/min
    float engineVolume = 0;
    float enginePan = 0;
    float enginePitch = 1;     // Doppler factor on engineRpm
    float roadNoise = 0;
    float rainLevel = 0;
    float sirenLevel = 0;
    float sirenPan = 0;
    float trafficLevel = 0;
    float trafficPan = 0;
    float trafficRpm = 900;    // rev/min
    float waterLevel = 0;
    float waterPan = 0;
    float musicLevel = 0;
};

struct SynthVoice {
    float volume = 0;
    float pan = 0;
    int32_t kind = 0;
    float age = 0;       // s
    float noiseA = 0;    // Two low-passed noise states
    float noiseB = 0;
    float phase = 0;     // rad
    float leftGain = 0;
    float rightGain = 0;
    uint8_t active = 0;
};

// The synthesiser's state, carried from buffer to buffer.
struct Synth {
    std::array<SynthVoice, synthVoiceCount> voices{};
    float enginePhase = 0;
    float engineRpm = 900;     // Smoothed target speed
    float engineVolume = 0;
    float lowNoise1 = 0;       // Two low-passed copies of the white noise
    float lowNoise2 = 0;
    float enginePan = 0;
    float roadNoise = 0;
    float rain = 0;
    float siren = 0;
    float sirenPhase = 0;
    float sirenSweep = 0;
    float traffic = 0;
    float trafficPhase = 0;
    float trafficRpm = 900;
    float trafficPan = 0;
    float water = 0;
    float waterPhase = 0;
    float music = 0;
    float bassPhase = 0;
    uint32_t musicPosition = 0; // 0..185799
    uint32_t noise = 3738;      // xorshift32 state
};

// Seconds a voice of the kind lasts.
float voiceDuration(int32_t kind);

// Starts a voice for the event: the first free slot, else the oldest voice
// (the lowest slot among equal ages) is taken over.
void startVoice(Synth& synth, const AudioEvent& event);

// Renders `frames` stereo frames (left, right) at 48 kHz.
void renderSynth(Synth& synth, const SynthParams& params, int16_t* out, int frames);

// A channel sum as a 16-bit sample: clamped to +-1.2, softly saturated and
// scaled, so the loudest sample is +-21971.
int16_t shapeSample(float x);

// The single-producer, single-consumer ring of one-shot events between the main
// thread and the audio thread. Each index has one writer; a slot is written
// before its index is published (release) and read after the index is seen
// (acquire). 63 events wait at most.
struct AudioEventRing {
    std::array<AudioEvent, audioEventRingSize> slots{};
    std::atomic<uint32_t> readIndex{0};
    std::atomic<uint32_t> writeIndex{0};

    // Producer: false, with the ring unchanged, when it is full.
    bool push(const AudioEvent& event);
    // Consumer: every waiting event in order, then the read index moves past them.
    template <typename Take>
    void drain(Take&& take) {
        uint32_t r = readIndex.load(std::memory_order_relaxed);
        const uint32_t w = writeIndex.load(std::memory_order_acquire);
        for (; r != w; r = (r + 1) % audioEventRingSize) take(slots[r]);
        readIndex.store(r, std::memory_order_release);
    }
    // Producer side: how many events wait.
    int pending() const;
};

}
