#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "media/media.h"

namespace {

using Buffer = std::array<int16_t, 2 * dv::audioBufferFrames>;

// Samples a voice of the kind lives, rendered one frame at a time.
int voiceLifetime(int kind) {
    dv::Synth synth;
    dv::startVoice(synth, {1.0f, 0.0f, kind});
    const dv::SynthParams silent;
    int16_t frame[2];
    int samples = 0;
    while (synth.voices[0].active && samples < 100000) {
        dv::renderSynth(synth, silent, frame, 1);
        ++samples;
    }
    return samples;
}

}

TEST(Synth, InitialParametersWithoutEventsAreExactlySilent) {
    dv::AudioDevice d(dv::AudioOutput::offline);
    Buffer buffer;
    for (int b = 0; b < 50; ++b) {
        buffer.fill(1);
        dv::renderAudioBuffer(d, buffer.data());
        ASSERT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](int16_t s) { return s == 0; })) << b;
    }
}

TEST(Synth, OutputSaturatesSmoothly) {
    struct Case {
        float sum;
        int16_t sample;
    };
    const Case cases[] = {{5.0f, 21971}, {-5.0f, -21971}, {1.2f, 21971}, {0.0f, 0}, {0.5f, 11063}, {-0.5f, -11063}};
    for (const Case& c : cases) EXPECT_EQ(dv::shapeSample(c.sum), c.sample) << c.sum;
}

TEST(Synth, VoicesLastTheirDuration) {
    struct Case {
        int kind;
        int samples; // duration x 48000
    };
    const Case cases[] = {{10, 5760}, {3, 44160}, {0, 9600}, {12, 35520}};
    // Ages add up in single precision, so long voices drift by a few samples.
    for (const Case& c : cases) EXPECT_NEAR(voiceLifetime(c.kind), c.samples, c.samples / 500) << c.kind;
}

TEST(Synth, ThirteenthEventTakesOverTheOldestVoice) {
    dv::AudioDevice d(dv::AudioOutput::offline);
    Buffer buffer;
    // Two events pushed in one frame start in the same buffer.
    dv::pushAudioEvent(d, 0.5f, 0.0f, 3);
    dv::pushAudioEvent(d, 0.5f, 0.0f, 3);
    dv::renderAudioBuffer(d, buffer.data());
    EXPECT_TRUE(d.synth.voices[0].active && d.synth.voices[1].active);
    EXPECT_FLOAT_EQ(d.synth.voices[0].age, d.synth.voices[1].age);
    for (int i = 0; i < 10; ++i) dv::pushAudioEvent(d, 0.5f, 0.0f, 3);
    dv::renderAudioBuffer(d, buffer.data());
    ASSERT_TRUE(std::all_of(d.synth.voices.begin(), d.synth.voices.end(), [](const dv::SynthVoice& v) { return v.active; }));

    // Voices 0 and 1 are oldest and equally old: the lower slot is taken.
    dv::pushHornSound(d, 0.4f, 1.0f);
    dv::renderAudioBuffer(d, buffer.data());
    EXPECT_EQ(d.synth.voices[0].kind, 7);
    EXPECT_LT(d.synth.voices[0].age, d.synth.voices[2].age);
    EXPECT_EQ(d.synth.voices[1].kind, 3);
    EXPECT_FLOAT_EQ(d.synth.voices[0].rightGain, 1.0f);
    EXPECT_FLOAT_EQ(d.synth.voices[0].leftGain, 0.0f);
}

// The noise generator's fixed seed makes every run sound the same, and a loud
// mix stays within the saturation limit.
TEST(Synth, SameSoundOnEveryRunWithinThePeak) {
    auto render = [] {
        dv::AudioDevice d(dv::AudioOutput::offline);
        dv::setEngineSound(d, 4000.0f, 1.0f);
        dv::setRoadAndRain(d, 1.0f, 1.0f);
        dv::setSirenSound(d, 1.0f, 0.3f);
        dv::setPartyMusic(d, 1.0f);
        for (int k = 0; k < 12; ++k) dv::pushAudioEvent(d, 1.0f, 0.0f, 3);
        std::vector<int16_t> all;
        Buffer buffer;
        for (int b = 0; b < 40; ++b) {
            dv::renderAudioBuffer(d, buffer.data());
            all.insert(all.end(), buffer.begin(), buffer.end());
        }
        return all;
    };
    std::vector<int16_t> first = render();
    EXPECT_EQ(first, render());
    int peak = 0;
    for (int16_t s : first) peak = std::max(peak, std::abs(int(s)));
    EXPECT_GT(peak, 10000);
    EXPECT_LE(peak, 21971);
}
