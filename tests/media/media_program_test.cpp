// The media paths seen from outside: the game's self-test and start-up line,
// and the probe's synthesiser, PNG and MP4 forms, checked with ffprobe,
// ffmpeg and pngcheck.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/process.h"

namespace fs = std::filesystem;

namespace {

// The probe frees everything it made: leak checking is on for it.
const std::vector<std::string> probeEnv = {"ASAN_OPTIONS=detect_leaks=1"};

// A cheap view for a software renderer: the sky with its clouds.
const std::vector<std::string> skyView = {"--preset", "low", "--camera", "0,300,0,0,600,1"};

// Colour channels as plain ints, so differences from a wanted colour can go negative before abs.
struct Rgb {
    int r = 0, g = 0, b = 0;
};

// A picture or video frame decoded to 8-bit RGB, top row first. Video is read
// as BT.709 limited range, which is what the recorder writes.
struct Decoded {
    int width = 0, height = 0;
    std::string bytes;
    Rgb at(int x, int y) const {
        // Three bytes per pixel, row after row from the top. For example, at(10, 20) in a 64-wide
        // picture starts at byte (20 * 64 + 10) * 3 = 3870.
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + (size_t(y) * size_t(width) + size_t(x)) * 3;
        return {p[0], p[1], p[2]};
    }
};

// Runs ffmpeg to turn a PNG, or frame number frame of a video, into raw RGB24 on stdout.
Decoded decode(const fs::path& file, int width, int height, int frame = 0, bool video = false) {
    std::vector<std::string> args = {"-v", "error", "-i", file.string()};
    if (video)
        args.insert(args.end(), {"-vf", "select=eq(n\\," + std::to_string(frame) + "),scale=in_color_matrix=bt709:in_range=tv"});
    args.insert(args.end(), {"-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "rgb24", "-"});
    dvtest::ProcessResult r = dvtest::runProcess("/usr/bin/ffmpeg", args);
    Decoded d;
    // Anything other than exactly width * height * 3 bytes means the file was missing, failed to
    // decode or had another size. An empty Decoded is returned, so callers check bytes or width
    // before indexing.
    if (r.exitCode != 0 || r.out.size() != size_t(width) * size_t(height) * 3) {
        ADD_FAILURE() << "cannot decode " << file << ": " << r.err;
        return d;
    }
    d.width = width;
    d.height = height;
    d.bytes = std::move(r.out);
    return d;
}

// Returns the stream fields ffprobe prints, one key=value per line. The tests compare this text
// whole, so field order and spelling matter.
std::string probeStreams(const fs::path& file) {
    return dvtest::runProcess("/usr/bin/ffprobe",
                              {"-v", "error", "-show_entries",
                               "stream=codec_type,codec_name,width,height,color_range,color_space,color_transfer,"
                               "color_primaries",
                               "-of", "default=nw=1", file.string()})
        .out;
}

// Presentation time in seconds of each video frame, in file order. Blank lines from the csv output
// are skipped.
std::vector<double> frameTimes(const fs::path& file) {
    std::istringstream in(dvtest::runProcess("/usr/bin/ffprobe", {"-v", "error", "-select_streams", "v", "-show_entries",
                                                                   "frame=pts_time", "-of", "csv=p=0", file.string()})
                              .out);
    std::vector<double> times;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) times.push_back(std::stod(line));
    return times;
}

// Requires the first frame at exactly 0 and each later time on a whole thirtieth, within a
// thousandth of a frame. Times must strictly increase, so gaps are allowed but repeats are not.
void expectOnTheThirtiethGrid(const std::vector<double>& times) {
    ASSERT_FALSE(times.empty());
    EXPECT_EQ(times.front(), 0.0);
    for (size_t i = 0; i < times.size(); ++i) {
        // For example, 0.1 s gives 3.0 frames. A time of 0.105 would give 3.15 and fail.
        EXPECT_NEAR(times[i] * 30.0, std::round(times[i] * 30.0), 1e-3) << times[i];
        if (i > 0) {
            EXPECT_GT(times[i], times[i - 1]);
        }
    }
}

// A per-channel tolerance, so the lossy video can be checked with a margin while PNGs use 0.
bool near(Rgb c, Rgb want, int tolerance) {
    return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
           std::abs(c.b - want.b) <= tolerance;
}

// Directory listing sorted by name, so the whole set of files can be compared as one vector.
std::vector<std::string> entries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}

// The self-test run must exit cleanly and print nothing on stderr. It must say nothing about
// audio, and leave exactly the picture and the video in the output folder.
TEST(MediaProgram, SelfTestLeavesThePictureAndTheVideo) {
    fs::path dir = dvtest::freshTestDir("media_smoke") / "out";
    std::vector<std::string> args = {"--media-smoke", dir.string()};
    args.insert(args.end(), skyView.begin(), skyView.end());
    dvtest::ProcessResult r = dvtest::runEngine(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.find("audio"), std::string::npos) << "the self-test is muted";
    EXPECT_EQ(entries(dir), (std::vector<std::string>{"Foto.png", "Gravacao.mp4"}));

    dvtest::ProcessResult png = dvtest::runProcess("/usr/bin/pngcheck", {(dir / "Foto.png").string()});
    EXPECT_NE(png.out.find("(1280x720, 24-bit RGB"), std::string::npos) << png.out;
    // The exact stream description: H.264 at 1280x720, tagged limited range with BT.709 matrix,
    // transfer and primaries.
    EXPECT_EQ(probeStreams(dir / "Gravacao.mp4"),
              "codec_name=h264\ncodec_type=video\nwidth=1280\nheight=720\ncolor_range=tv\ncolor_space=bt709\n"
              "color_transfer=bt709\ncolor_primaries=bt709\n");
    expectOnTheThirtiethGrid(frameTimes(dir / "Gravacao.mp4"));

    // The video starts with the frame the screenshot took.
    Decoded shot = decode(dir / "Foto.png", 1280, 720);
    Decoded first = decode(dir / "Gravacao.mp4", 1280, 720, 0, true);
    ASSERT_FALSE(shot.bytes.empty() || first.bytes.empty());
    double difference = 0;
    int brightest = 0, darkest = 255;
    for (size_t i = 0; i < shot.bytes.size(); ++i) {
        int a = (unsigned char)shot.bytes[i], b = (unsigned char)first.bytes[i];
        difference += std::abs(a - b);
        brightest = std::max(brightest, a);
        darkest = std::min(darkest, a);
    }
    // Mean absolute difference per byte below 4 allows for lossy coding, and the brightness span
    // check keeps a flat picture from passing trivially.
    EXPECT_LT(difference / double(shot.bytes.size()), 4.0);
    EXPECT_GT(brightest - darkest, 60) << "the picture is not one flat colour";
}

TEST(MediaProgram, SelfTestCaptureErrorsEndTheRun) {
    // A directory occupies the temporary file's path, so opening the PNG fails. The run must then
    // end with code 1 and this exact stderr, and leave nothing beside the blocker.
    fs::path dir = dvtest::freshTestDir("media_smoke_error");
    // A folder where the screenshot's temporary file must go.
    fs::create_directories(dir / "Foto.png.tmp");
    std::vector<std::string> args = {"--media-smoke", dir.string(), "--benchmark", "10"};
    args.insert(args.end(), skyView.begin(), skyView.end());
    dvtest::ProcessResult r = dvtest::runEngine(args);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "Abrir arquivo PNG (0x80070011)\nDorvik Engine: media smoke did not produce both files\n");
    EXPECT_EQ(entries(dir), (std::vector<std::string>{"Foto.png.tmp"}));
}

TEST(MediaProgram, TheSoundDeviceLineAndNoOtherWordAboutSound) {
    std::vector<std::string> args = {"--benchmark", "1", "--hidden", "--width", "640", "--height", "360"};
    args.insert(args.end(), skyView.begin(), skyView.end());
    dvtest::ProcessResult r = dvtest::runEngine(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The one line about the sound device must read active or unavailable. When the kernel lists
    // no sound card, only unavailable is accepted.
    const std::string key = "WinMM audio: ";
    size_t at = r.out.find(key);
    ASSERT_NE(at, std::string::npos) << r.out;
    size_t end = r.out.find('\n', at);
    ASSERT_NE(end, std::string::npos);
    std::string state = r.out.substr(at + key.size(), end - at - key.size());
    EXPECT_TRUE(state == "active" || state == "unavailable") << state;
    std::ifstream cards("/proc/asound/cards");
    std::string first;
    if (!cards || !std::getline(cards, first) || first.find("no soundcards") != std::string::npos) {
        EXPECT_EQ(state, "unavailable");
    }
    // All output except that line, lowercased, must not contain any sound-related word, so no
    // library or driver chatter leaks out.
    std::string rest = r.out.substr(0, at) + r.out.substr(end + 1) + r.err;
    std::transform(rest.begin(), rest.end(), rest.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const char* word : {"audio", "sound", "alsa", "snd_", "pcm"})
        EXPECT_EQ(rest.find(word), std::string::npos) << word << " in:\n" << rest;
}

TEST(MediaProgram, ProbeSynthWritesAWaveFile) {
    fs::path dir = dvtest::freshTestDir("probe_synth");
    // With no options, one second is rendered: 48000 frames of two 16-bit channels after a 44-byte
    // header. No events means a peak of 0.
    dvtest::ProcessResult silent = dvtest::runProbe({"synth", "--wav", (dir / "s.wav").string()}, probeEnv);
    ASSERT_EQ(silent.exitCode, 0) << silent.err;
    EXPECT_EQ(silent.out, "frames 48000\npeak 0\n");
    std::string wav = dvtest::readFile(dir / "s.wav");
    ASSERT_EQ(wav.size(), 44u + 48000u * 4u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(wav.substr(36, 4), "data");
    // Reads a little-endian integer of the given byte count at a header offset, as used for
    // format, channels, rate and bits per sample.
    auto le = [&](size_t at, int bytes) {
        uint32_t v = 0;
        for (int i = 0; i < bytes; ++i) v |= uint32_t((unsigned char)wav[at + size_t(i)]) << (8 * i);
        return v;
    };
    EXPECT_EQ(le(20, 2), 1u);      // PCM
    EXPECT_EQ(le(22, 2), 2u);      // stereo
    EXPECT_EQ(le(24, 4), 48000u);
    EXPECT_EQ(le(34, 2), 16u);

    // Half a second gives 24000 frames. The %n count makes sure nothing follows the peak line.
    dvtest::ProcessResult loud = dvtest::runProbe({"synth", "--seconds", "0.5", "--event", "3:1:0", "--event", "9:1:-1",
                                                   "--set", "musicLevel=5", "--wav", (dir / "l.wav").string()},
                                                  probeEnv);
    ASSERT_EQ(loud.exitCode, 0) << loud.err;
    int peak = -1, used = 0;
    ASSERT_EQ(std::sscanf(loud.out.c_str(), "frames 24000\npeak %d\n%n", &peak, &used), 1) << loud.out;
    EXPECT_EQ(size_t(used), loud.out.size());
    EXPECT_GT(peak, 5000);
    EXPECT_LE(peak, 21971);

    // An event kind of 13, an unknown --set name and a missing --wav option each end the probe
    // with exit code 2.
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"synth", "--event", "13:1:0", "--wav", "x.wav"},
             {"synth", "--set", "nothing=1", "--wav", "x.wav"},
             {"synth", "--seconds", "2"},
         })
        EXPECT_EQ(dvtest::runProbe(bad, probeEnv).exitCode, 2) << bad[1];
}

// The probe's PNG must be 64x48 RGB with these exact pixels, checked with zero tolerance because
// PNG is lossless.
TEST(MediaProgram, ProbePngThroughTheScreenshotWriter) {
    fs::path dir = dvtest::freshTestDir("probe_png");
    dvtest::ProcessResult r = dvtest::runProbe({"png", (dir / "p.png").string()}, probeEnv);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    dvtest::ProcessResult check = dvtest::runProcess("/usr/bin/pngcheck", {(dir / "p.png").string()});
    EXPECT_NE(check.out.find("(64x48, 24-bit RGB"), std::string::npos) << check.out;
    Decoded d = decode(dir / "p.png", 64, 48);
    ASSERT_EQ(d.width, 64);
    EXPECT_TRUE(near(d.at(0, 0), {0, 0, 200}, 0));
    EXPECT_TRUE(near(d.at(63, 47), {252, 235, 200}, 0));
    EXPECT_TRUE(near(d.at(10, 20), {40, 100, 200}, 0));

    // A missing parent folder is not created. The exact error line goes to stderr with exit code
    // 1.
    dvtest::ProcessResult failed = dvtest::runProbe({"png", (dir / "missing" / "p.png").string()}, probeEnv);
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.err, "Abrir arquivo PNG (0x80070002)\n");
}

TEST(MediaProgram, ProbeMp4ThroughTheWriterThread) {
    fs::path dir = dvtest::freshTestDir("probe_mp4");
    // Twelve frames must give one file, with frame k at k/30 seconds within 0.1 ms.
    dvtest::ProcessResult r = dvtest::runProbe({"mp4", (dir / "v.mp4").string(), "12"}, probeEnv);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(entries(dir), (std::vector<std::string>{"v.mp4"}));
    std::vector<double> times = frameTimes(dir / "v.mp4");
    ASSERT_EQ(times.size(), 12u);
    for (size_t k = 0; k < times.size(); ++k) EXPECT_NEAR(times[k], double(k) / 30.0, 1e-4) << k;
    // Frame 6 must show blue near the top and white near the bottom, within 10 per channel for
    // coding loss.
    Decoded d = decode(dir / "v.mp4", 640, 360, 6, true);
    ASSERT_EQ(d.width, 640);
    EXPECT_TRUE(near(d.at(320, 60), {0, 0, 255}, 10));
    EXPECT_TRUE(near(d.at(320, 300), {255, 255, 255}, 10));

    // A failed create leaves no folder behind.
    dvtest::ProcessResult failed = dvtest::runProbe({"mp4", (dir / "missing" / "v.mp4").string(), "3"}, probeEnv);
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.err, "Criar arquivo MP4 (0x80070002)\n");
    EXPECT_FALSE(fs::exists(dir / "missing"));
}
