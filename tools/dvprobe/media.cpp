// Sound and capture probes: the synthesiser rendered offline into a WAV file,
// a picture through the screenshot's PNG writer, and frames through the video
// recorder's writer thread, all without a sound card or GL.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "dvprobe.h"
#include "media/media.h"

namespace {

bool parseFloat(const char* text, float& out) {
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(text, &end);
    if (end == text || *end != '\0' || errno != 0 || !std::isfinite(v)) return false;
    out = float(v);
    return true;
}

bool parseInt(const char* text, long& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && errno == 0;
}

// --------------------------------------------------------------- synth

struct NamedParam {
    const char* name;
    float dv::SynthParams::*member;
};

constexpr NamedParam namedParams[] = {
    {"engineRpm", &dv::SynthParams::engineRpm},       {"engineVolume", &dv::SynthParams::engineVolume},
    {"enginePan", &dv::SynthParams::enginePan},       {"enginePitch", &dv::SynthParams::enginePitch},
    {"roadNoise", &dv::SynthParams::roadNoise},       {"rainLevel", &dv::SynthParams::rainLevel},
    {"sirenLevel", &dv::SynthParams::sirenLevel},     {"sirenPan", &dv::SynthParams::sirenPan},
    {"trafficLevel", &dv::SynthParams::trafficLevel}, {"trafficPan", &dv::SynthParams::trafficPan},
    {"trafficRpm", &dv::SynthParams::trafficRpm},     {"waterLevel", &dv::SynthParams::waterLevel},
    {"waterPan", &dv::SynthParams::waterPan},         {"musicLevel", &dv::SynthParams::musicLevel},
};

// Every parameter goes in through the game's own setters, so their clamps hold.
void applyParams(dv::AudioDevice& d, const dv::SynthParams& p) {
    dv::setEngineSound(d, p.engineRpm, p.engineVolume);
    dv::setEnginePanPitch(d, p.enginePan, p.enginePitch);
    dv::setRoadAndRain(d, p.roadNoise, p.rainLevel);
    dv::setSirenSound(d, p.sirenLevel, p.sirenPan);
    dv::setTrafficSound(d, p.trafficLevel, p.trafficPan, p.trafficRpm);
    dv::setWaterSound(d, p.waterLevel, p.waterPan);
    dv::setPartyMusic(d, p.musicLevel);
}

// An event of any kind through the pusher the game uses for that kind.
void pushKind(dv::AudioDevice& d, int kind, float volume, float pan) {
    switch (kind) {
    case 4: dv::pushFootstepSound(d, volume, pan, true); break;
    case 5: dv::pushFootstepSound(d, volume, pan, false); break;
    case 6: dv::pushGlassSound(d, pan); break;
    case 7: dv::pushHornSound(d, volume, pan); break;
    case 8: dv::pushSplashSound(d, volume, pan); break;
    case 9: dv::pushGunshotSound(d, volume, pan, false); break;
    case 10: dv::pushWarningBeep(d, volume); break;
    case 11: dv::pushGunshotSound(d, volume, pan, true); break;
    case 12: dv::pushAlarmSound(d, volume); break;
    default: dv::pushAudioEvent(d, volume, pan, kind); break;
    }
}

bool parseEvent(const char* text, int& kind, float& volume, float& pan) {
    std::string s = text;
    size_t a = s.find(':'), b = a == std::string::npos ? a : s.find(':', a + 1);
    long k = 0;
    if (b == std::string::npos || !parseInt(s.substr(0, a).c_str(), k) || k < 0 || k > 12) return false;
    kind = int(k);
    return parseFloat(s.substr(a + 1, b - a - 1).c_str(), volume) && parseFloat(s.substr(b + 1).c_str(), pan);
}

bool parseSetting(const char* text, dv::SynthParams& p) {
    std::string s = text;
    size_t eq = s.find('=');
    if (eq == std::string::npos) return false;
    for (const NamedParam& n : namedParams)
        if (s.compare(0, eq, n.name) == 0 && eq == std::strlen(n.name))
            return parseFloat(s.c_str() + eq + 1, p.*n.member);
    return false;
}

void putLe(std::string& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(char((v >> (8 * i)) & 0xff));
}

// A 44-byte header: PCM, 2 channels, 48 kHz, 16 bits.
std::string wavHeader(uint32_t frames) {
    const uint32_t dataBytes = frames * 4;
    std::string h = "RIFF";
    putLe(h, 36 + dataBytes, 4);
    h += "WAVEfmt ";
    putLe(h, 16, 4);
    putLe(h, 1, 2);
    putLe(h, 2, 2);
    putLe(h, dv::synthSampleRate, 4);
    putLe(h, dv::synthSampleRate * 4, 4);
    putLe(h, 4, 2);
    putLe(h, 16, 2);
    h += "data";
    putLe(h, dataBytes, 4);
    return h;
}

int synthUsage() {
    std::fprintf(stderr,
                 "usage: dvprobe synth [--seconds S] [--event KIND:VOLUME:PAN]... [--set NAME=VALUE]... --wav FILE\n");
    return 2;
}

// dvprobe synth: the events are pushed before the first buffer, the settings
// applied through the setters; prints the frame count and the peak sample.
int synth(int argc, char** argv) {
    float seconds = 1.0f;
    std::string wav;
    dv::AudioDevice device(dv::AudioOutput::offline);
    dv::SynthParams params = dv::audioParams(device);
    struct Event {
        int kind;
        float volume, pan;
    };
    std::vector<Event> events;
    for (int i = 0; i < argc; ++i) {
        std::string arg = argv[i];
        if (i + 1 >= argc) return synthUsage();
        const char* value = argv[++i];
        Event e{};
        if (arg == "--seconds") {
            if (!parseFloat(value, seconds) || seconds < 0 || seconds > 600) return synthUsage();
        } else if (arg == "--event") {
            if (!parseEvent(value, e.kind, e.volume, e.pan)) return synthUsage();
            events.push_back(e);
        } else if (arg == "--set") {
            if (!parseSetting(value, params)) return synthUsage();
        } else if (arg == "--wav") {
            wav = value;
        } else {
            return synthUsage();
        }
    }
    if (wav.empty()) return synthUsage();
    applyParams(device, params);
    for (const Event& e : events) pushKind(device, e.kind, e.volume, e.pan);

    const uint32_t frames = uint32_t(std::lround(double(seconds) * dv::synthSampleRate));
    std::string bytes = wavHeader(frames);
    std::vector<int16_t> buffer(2 * dv::audioBufferFrames);
    int peak = 0;
    for (uint32_t done = 0; done < frames; done += dv::audioBufferFrames) {
        dv::renderAudioBuffer(device, buffer.data());
        uint32_t take = std::min<uint32_t>(dv::audioBufferFrames, frames - done);
        for (uint32_t s = 0; s < 2 * take; ++s) {
            peak = std::max(peak, std::abs(int(buffer[s])));
            putLe(bytes, uint16_t(buffer[s]), 2);
        }
    }
    std::ofstream out(wav, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "dvprobe: could not write %s\n", wav.c_str());
        return 1;
    }
    std::printf("frames %u\npeak %d\n", frames, peak);
    return 0;
}

// --------------------------------------------------------------- png, mp4

// A picture in the read-back layout (BGRA, rows bottom-up) from the colour of
// each picture point, top row 0.
template <typename Colour>
dv::VideoFrame makeFrame(int width, int height, Colour colour) {
    dv::VideoFrame f;
    f.width = width;
    f.height = height;
    f.pixels.resize(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = f.pixels.data() + (size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4;
            uint32_t rgb = colour(x, y);
            p[0] = uint8_t(rgb);
            p[1] = uint8_t(rgb >> 8);
            p[2] = uint8_t(rgb >> 16);
            p[3] = 255;
        }
    return f;
}

// dvprobe png FILE: a 64 x 48 picture, red rising to the right, green
// downwards, blue 200.
int png(int argc, char** argv) {
    if (argc != 1) {
        std::fprintf(stderr, "usage: dvprobe png FILE\n");
        return 2;
    }
    dv::VideoFrame frame = makeFrame(64, 48, [](int x, int y) { return uint32_t(x * 4) << 16 | uint32_t(y * 5) << 8 | 200u; });
    try {
        dv::writePng(argv[0], frame);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("png %dx%d\n", frame.width, frame.height);
    return 0;
}

// dvprobe mp4 FILE FRAMES: 640 x 360 frames, the top half pure blue and the
// bottom white, at consecutive thirtieths of a second through the recorder's
// writer thread; a full queue is waited out, so none is dropped.
int mp4(int argc, char** argv) {
    long count = 0;
    if (argc != 2 || !parseInt(argv[1], count) || count < 1 || count > 100000) {
        std::fprintf(stderr, "usage: dvprobe mp4 FILE FRAMES(1..100000)\n");
        return 2;
    }
    constexpr int width = 640, height = 360;
    const dv::VideoFrame picture =
        makeFrame(width, height, [](int, int y) { return y < height / 2 ? 0x0000ffu : 0xffffffu; });
    dv::Recorder recorder;
    dv::startRecording(recorder, argv[0]);
    const int64_t start = 1'000'000'000;
    for (long k = 0; k < count; ++k) {
        // A microsecond past frame k's time, so the index is exactly k.
        int64_t now = start + (k == 0 ? 0 : (k * 1'000'000'000 + 29) / 30 + 1000);
        while (recorder.lastFrameIndex < k && dv::isRecording(recorder)) {
            dv::submitFrameAt(recorder, width, height, now, [&](int, int) { return picture; });
            if (recorder.lastFrameIndex < k) {
                // The writer ended early (an error) or the queue is full.
                if (std::lock_guard lock(recorder.mutex); recorder.result.done) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    }
    dv::stopRecording(recorder);
    std::optional<dv::RecordingResult> result;
    while (!(result = dv::takeRecordingResult(recorder))) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (!result->error.empty()) {
        std::fprintf(stderr, "%s\n", result->error.c_str());
        return 1;
    }
    std::printf("frames %ld\n", count);
    return 0;
}

ProbeRegistration regSynth("synth", synth);
ProbeRegistration regPng("png", png);
ProbeRegistration regMp4("mp4", mp4);

}
