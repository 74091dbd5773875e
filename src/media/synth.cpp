/*
 * Generates the game's stereo 16-bit sound sample by sample. renderSynth glides its continuous
 * layers toward the targets in SynthParams: engine with road noise and rain, the party loop,
 * water, traffic and siren. It then adds the one-shot voices that startVoice places in the synth's
 * voice pool. The Synth keeps phases, filters, the noise seed and the music position between
 * calls, so consecutive buffers join without a break. AudioEventRing uses acquire and release
 * ordering on its indices, so one thread can push events while another reads them.
 */
#include "media/synth.h"

#include <algorithm>
#include <cmath>

namespace dv {

namespace {

constexpr float twoPi = 6.2831855f;
// Seconds per output sample.
constexpr float sampleStep = 1.0f / float(synthSampleRate);

struct VoiceKind {
    float duration; // s
    float frequency; // Hz, the base of the pitch glide
};

// Indexed by a voice's kind after clampKind.
constexpr VoiceKind voiceKinds[audioEventKindCount] = {
    {0.20f, 68.0f},   // 0 light hit
    {0.36f, 89.0f},   // 1 thud
    {0.43f, 79.0f},   // 2 crash
    {0.92f, 37.0f},   // 3 blast
    {0.11f, 98.0f},   // 4 footstep on raised ground
    {0.14f, 69.0f},   // 5 footstep
    {0.34f, 1770.0f}, // 6 breaking glass
    {0.33f, 420.0f},  // 7 car horn
    {0.63f, 52.0f},   // 8 splash
    {0.42f, 61.0f},   // 9 gunshot
    {0.12f, 1080.0f}, // 10 warning beep
    {0.16f, 180.0f},  // 11 suppressed gunshot
    {0.74f, 460.0f},  // 12 alarm
};

// Bass note of each of the eight steps of the party loop, Hz.
constexpr float bassNotes[8] = {55.0f, 55.0f, 65.406f, 49.0f, 55.0f, 73.416f, 65.406f, 49.0f};
// One step of the eight-step loop, so the whole loop is 185,800 samples.
constexpr uint32_t musicStep = 23225;          // samples
constexpr uint32_t musicLoop = musicStep * 8;  // 185800 samples

// Subtracts at most one turn, so a phase stays within a turn only while each increment is below
// 2π.
float wrap(float phase) { return phase > twoPi ? phase - twoPi : phase; }

// A one-pole glide applied per sample. At rate 0.0004 a change is about 63% done after 2,500
// samples.
float smooth(float value, float target, float rate) { return value + (target - value) * rate; }

// Out-of-range kinds go to the nearest valid one: 20 becomes 12 and −3 becomes 0.
int32_t clampKind(int32_t kind) { return std::clamp(kind, 0, audioEventKindCount - 1); }

// The white noise of one sample, -1..1.
float nextNoise(uint32_t& x) {
    // Xorshift step. The top 24 bits scaled by 2^-23 give [0, 2), which is shifted to [−1, 1).
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return float(x >> 8) * (1.0f / 8388608.0f) - 1.0f;
}

// One sample of a one-shot voice before its volume and pan. s = sin(phase),
// t = age / duration, n the white noise and h its high-passed part.
float voiceSignal(const SynthVoice& v, float t, float n, float h) {
    const float p = v.phase;
    const float s = std::sin(p);
    const float a = v.noiseA, b = v.noiseB;
    // e falls from 1 to 0 as a square, and the transient lives only in the first eighth of the
    // voice. The horn, beep and alarm use linear attack and release ramps instead.
    const float e = (1.0f - t) * (1.0f - t);
    const float transient = std::max(1.0f - 8.0f * t, 0.0f) * e;
    switch (v.kind) {
    case 0:
        return (0.37f * s + 0.35f * a) * e + 0.17f * h * transient;
    case 1:
    case 2:
        return (0.37f * s + 0.31f * a + 0.14f * std::sin(5.39f * p)) * e +
               (0.13f * std::sin(12.1f * p) + 0.37f * h) * transient;
    case 3:
        return (0.5f * s + 0.42f * a + 0.31f * b) * e + (0.12f * std::sin(8.0f * p) + 0.36f * h) * transient;
    case 4:
        return (0.27f * s + 0.5f * h) * e;
    case 5:
        return (0.27f * s + 0.5f * a) * e;
    case 6: {
        float flutter = std::pow(std::max(std::sin(51.0f * t), 0.0f), 8.0f);
        return (0.45f + 0.55f * flutter) * e * (0.15f * s + 0.49f * h + 0.13f * std::sin(1.577f * p)) +
               0.25f * h * transient;
    }
    case 7:
        return (0.32f * s + 0.19f * std::sin(1.19f * p) + 0.066f * std::sin(3.0f * p)) * std::min(30.0f * t, 1.0f) *
               std::min(12.0f * (1.0f - t), 1.0f);
    case 8:
        return (0.18f * std::sin((1.0f + 0.22f * std::sin(51.0f * t)) * p) + 0.4f * a) * e +
               (0.26f * b + 0.29f * h) * transient;
    case 9: {
        // The crack lasts the first 1/22 of the gunshot. Its body decays as e squared, that is (1
        // − t)^4.
        float crack = std::max(1.0f - 22.0f * t, 0.0f);
        return (0.3f * a + 0.55f * s) * e * e + (1.15f * h + 0.55f * n) * crack * crack + 0.16f * b * e;
    }
    case 10:
        return (0.61f * s + 0.2f * std::sin(2.0f * p)) * std::min(26.0f * t, 1.0f) *
               std::min(7.0f * (1.0f - t), 1.0f);
    case 11: {
        float crack = std::max(1.0f - 9.0f * t, 0.0f);
        return (0.22f * h + 0.46f * a + 0.29f * s) * crack * crack + 0.08f * b * e;
    }
    default: {
        // Two pulses over the voice's life.
        float f = std::fmod(2.0f * t, 1.0f);
        return (0.31f * s + 0.075f * std::sin(3.0f * p)) * std::min(8.0f * std::max(0.78f - f, 0.0f), 1.0f) *
               std::min(18.0f * f, 1.0f);
    }
    }
}

}

float voiceDuration(int32_t kind) { return voiceKinds[clampKind(kind)].duration; }

// Takes the first inactive voice, or else steals the one with the greatest age. The whole voice is
// reset, so phase, filters and age start at zero.
void startVoice(Synth& synth, const AudioEvent& event) {
    SynthVoice* slot = nullptr;
    for (SynthVoice& v : synth.voices)
        if (!v.active) {
            slot = &v;
            break;
        }
    if (!slot) {
        slot = &synth.voices[0];
        for (SynthVoice& v : synth.voices)
            if (v.age > slot->age) slot = &v;
    }
    SynthVoice& v = *slot;
    v = SynthVoice{};
    v.volume = event.volume;
    v.pan = event.pan;
    v.kind = clampKind(event.kind);
    // Equal-power pan.
    v.leftGain = std::sqrt((1.0f - event.pan) * 0.5f);
    v.rightGain = std::sqrt((1.0f + event.pan) * 0.5f);
    v.active = 1;
}

// Hard clamp to ±1.2, then soft saturation x / (1 + 0.35|x|). An input of 1.2 maps to about 0.845,
// or 21,972, so the output peaks below the int16 limit.
int16_t shapeSample(float x) {
    x = std::clamp(x, -1.2f, 1.2f);
    x = x / (1.0f + 0.35f * std::fabs(x));
    return int16_t(x * 26000.0f);
}

void renderSynth(Synth& z, const SynthParams& p, int16_t* out, int frames) {
    // The Doppler pitch from the sound mix scales the rpm target, so both glide together.
    const float engineTarget = p.engineRpm * p.enginePitch;
    for (int i = 0; i < frames; ++i) {
        z.engineRpm = smooth(z.engineRpm, engineTarget, 0.0004f);
        z.engineVolume = smooth(z.engineVolume, p.engineVolume, 0.00075f);
        z.enginePan = smooth(z.enginePan, p.enginePan, 0.001f);
        z.roadNoise = smooth(z.roadNoise, p.roadNoise, 0.0006f);
        z.rain = smooth(z.rain, p.rainLevel, 0.0005f);

        // The engine phase turns rpm/60 times a second. The engine tone uses harmonics 1, 2, 4, 6
        // and 10 of it.
        const float phi = z.enginePhase = wrap(z.enginePhase + z.engineRpm / 60.0f * twoPi * sampleStep);
        const float n = nextNoise(z.noise);
        // A faster and a slower low-pass of the noise, plus h (the noise minus the faster one),
        // give the noise colours shared by every layer.
        z.lowNoise1 += (n - z.lowNoise1) * 0.072f;
        z.lowNoise2 += (n - z.lowNoise2) * 0.01f;
        const float lp1 = z.lowNoise1, lp2 = z.lowNoise2;
        const float h = n - lp1;

        // Engine with its tyre and road noise, then rain.
        float e = 0.34f * std::sin(2.0f * phi) + 0.17f * std::sin(4.0f * phi + 0.7f) + 0.11f * std::sin(6.0f * phi) +
                  0.05f * std::sin(10.0f * phi) + 0.08f * std::sin(phi) +
                  (0.22f * z.engineRpm / 6700.0f + 0.22f) * lp1;
        e *= z.engineVolume;
        e += (0.05f * std::sin(12.0f * phi) + 0.15f * h + 0.15f * lp1) * z.roadNoise;
        // Linear pan of 0.73 ± 0.27 of the engine per side. Rain uses different noise on each
        // side.
        float left = (0.73f - 0.27f * z.enginePan) * e + (0.046f * h + 0.06f * lp1) * z.rain;
        float right = (0.73f + 0.27f * z.enginePan) * e + (0.041f * h - 0.046f * lp2) * z.rain;

        z.music = smooth(z.music, p.musicLevel, 0.00061f);
        if (z.music > 0.0005f) {
            // k is the step (0..7) and t the position within it. u is offset by half a step, so
            // the bass and hat decays restart mid-step while the kick starts with the step.
            const uint32_t k = z.musicPosition / musicStep;
            const float t = float(z.musicPosition % musicStep) / float(musicStep);
            const float u = std::fmod(t + 0.5f, 1.0f);
            z.bassPhase = wrap(z.bassPhase + bassNotes[k] * twoPi * sampleStep);
            float bass = (0.2f * std::sin(z.bassPhase) + 0.055f * std::sin(3.0f * z.bassPhase)) * std::exp(-3.8f * u);
            float kick = 0.39f * std::sin(twoPi * (28.0f * t + 5.0f * (1.0f - std::exp(-17.0f * t)))) *
                         std::exp(-10.0f * t);
            float hat = 0.095f * h * std::exp(-24.0f * u);
            // The position advances only while the music is audible, so a silenced loop resumes
            // where it stopped; the water, traffic and siren phases likewise move only above their
            // thresholds.
            z.musicPosition = (z.musicPosition + 1) % musicLoop;
            left += (kick + bass + hat) * z.music;
            right += (kick + bass - 0.81f * hat) * z.music;
        }

        z.water = smooth(z.water, p.waterLevel, 0.00038f);
        if (z.water > 0.0005f) {
            // A 0.28 Hz swell.
            z.waterPhase = wrap(z.waterPhase + 3.6651913e-5f);
            float v = (0.44f + 0.56f * std::max(std::sin(z.waterPhase), 0.0f)) * z.water *
                      (0.28f * lp2 + 0.17f * lp1 + 0.078f * h);
            left += (0.71f - 0.29f * p.waterPan) * v;
            right += (0.71f + 0.29f * p.waterPan) * v;
        }

        z.traffic = smooth(z.traffic, p.trafficLevel, 0.00055f);
        if (z.traffic > 0.0005f) {
            z.trafficRpm = smooth(z.trafficRpm, p.trafficRpm, 0.0005f);
            z.trafficPan = smooth(z.trafficPan, p.trafficPan, 0.001f);
            z.trafficPhase = wrap(z.trafficPhase + z.trafficRpm * twoPi / 2880000.0f);
            float v = (0.33f * std::sin(2.0f * z.trafficPhase) + 0.12f * std::sin(4.0f * z.trafficPhase) +
                       0.16f * lp1) * z.traffic;
            left += (0.73f - 0.27f * z.trafficPan) * v;
            right += (0.73f + 0.27f * z.trafficPan) * v;
        }

        z.siren = smooth(z.siren, p.sirenLevel, 0.0009f);
        if (z.siren > 0.001f) {
            // A 0.81 Hz sweep around 895 Hz.
            z.sirenSweep = wrap(z.sirenSweep + 0.000106028754f);
            float f = 895.0f + 276.0f * std::sin(z.sirenSweep);
            z.sirenPhase = wrap(z.sirenPhase + f * twoPi * sampleStep);
            float s = z.sirenPhase;
            float v = (0.22f * std::sin(s) + 0.069f * std::sin(2.0f * s) + 0.026f * std::sin(3.0f * s)) * z.siren;
            left += (0.73f - 0.27f * p.sirenPan) * v;
            right += (0.73f + 0.27f * p.sirenPan) * v;
        }

        for (SynthVoice& v : z.voices) {
            // Age advances before the voice sounds, and the voice is freed once its age reaches
            // its kind's duration.
            if (!v.active) continue;
            v.age += sampleStep;
            const VoiceKind& kind = voiceKinds[v.kind];
            const float t = v.age / kind.duration;
            if (t >= 1.0f) {
                v.active = 0;
                continue;
            }
            // The blast uses a slower filter, which gives it darker noise.
            v.noiseA += (n - v.noiseA) * (v.kind == 3 ? 0.027f : 0.075f);
            v.noiseB += (n - v.noiseB) * 0.016f;
            // The pitch glides from 1.2 to 0.5 times the base frequency.
            v.phase = wrap(v.phase + (1.2f - 0.7f * t) * kind.frequency * twoPi * sampleStep);
            const float o = voiceSignal(v, t, n, h) * v.volume;
            left += o * v.leftGain;
            right += o * v.rightGain;
        }

        // Interleaved output: left, then right, for each frame.
        out[2 * i] = shapeSample(left);
        out[2 * i + 1] = shapeSample(right);
    }
}

// Single writer: the slot is filled before the release store publishes it. One slot always stays
// empty to tell full from empty, so the ring holds audioEventRingSize − 1 events. When it is full
// the event is not stored and false is returned.
bool AudioEventRing::push(const AudioEvent& event) {
    const uint32_t w = writeIndex.load(std::memory_order_relaxed);
    const uint32_t next = (w + 1) % audioEventRingSize;
    if (next == readIndex.load(std::memory_order_acquire)) return false;
    slots[w] = event;
    writeIndex.store(next, std::memory_order_release);
    return true;
}

// The count from the read index to the write index, modulo the size. With 16 slots, write 3 and
// read 14 give (3 + 16 − 14) % 16 = 5.
int AudioEventRing::pending() const {
    const uint32_t w = writeIndex.load(std::memory_order_relaxed);
    const uint32_t r = readIndex.load(std::memory_order_acquire);
    return int((w + audioEventRingSize - r) % audioEventRingSize);
}

}
