// Burning, exploding and lamp-post scenes seen from outside: the probe's long
// runs and the real program's benchmark report.
#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <string>

#include "support/process.h"

namespace {

// The value after "name " on its own line, or -1 when the line is missing.
double valueOf(const std::string& out, const std::string& name) {
    // The search includes the leading newline, so a name appearing in the middle of another line
    // is not matched; the first line of out can never match.
    size_t at = out.find("\n" + name + " ");
    if (at == std::string::npos) return -1;
    // Reading starts just past the newline, the name and the space (name.size() + 2 characters),
    // and atof takes the leading number.
    return std::atof(out.c_str() + at + name.size() + 2);
}

// A counter line is printed only when the counter is not zero.
double counter(const std::string& out, int slot) {
    // Clamping at 0 turns the -1 of a missing line into 0, which is what a missing counter line
    // means.
    return std::max(valueOf(out, "counter " + std::to_string(slot)), 0.0);
}

// The whole line starting at the first occurrence of start, without its newline, or empty when
// start is absent; a last line with no newline runs to the end of out.
std::string lineOf(const std::string& out, const std::string& start) {
    size_t at = out.find(start);
    return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
}

// Counter slot numbers as printed on the probe's counter lines.
constexpr int lampPostsBroken = 44, carFires = 45, explosions = 46;

TEST(DestructionProbe, TheWreckSmokesThenBurnsThenExplodes) {
    // Its fuse starts 1.5 s short of the fire, which burns 5 s to the explosion.
    auto early = std::async(std::launch::async, [] { return dvtest::runProbe({"sim", "wreck", "150"}); });
    auto burning = std::async(std::launch::async, [] { return dvtest::runProbe({"sim", "wreck", "720"}); });
    dvtest::ProcessResult blown = dvtest::runProbe({"sim", "wreck", "840"});
    dvtest::ProcessResult a = early.get(), b = burning.get();
    ASSERT_EQ(a.exitCode, 0) << a.err;
    ASSERT_EQ(b.exitCode, 0) << b.err;
    ASSERT_EQ(blown.exitCode, 0) << blown.err;
    // At 150 the wreck only smokes, with no fire and no explosion yet.
    EXPECT_EQ(counter(a.out, carFires), 0) << a.out;
    EXPECT_EQ(counter(a.out, explosions), 0) << a.out;
    EXPECT_GT(valueOf(a.out, "smokePuffs.live"), 0) << a.out;
    // At 720 it burns but has not exploded; at 840 both counters are 1.
    EXPECT_EQ(counter(b.out, carFires), 1) << b.out;
    EXPECT_EQ(counter(b.out, explosions), 0) << b.out;
    EXPECT_EQ(counter(blown.out, carFires), 1) << blown.out;
    EXPECT_EQ(counter(blown.out, explosions), 1) << blown.out;
    EXPECT_GT(valueOf(blown.out, "smokePuffs.live"), 20) << blown.out;
    // No tick gave a non-finite pose; the next two checks only require the lines to be printed,
    // since valueOf returns -1 otherwise.
    EXPECT_EQ(valueOf(blown.out, "nonFinitePoseTicks"), 0) << blown.out;
    EXPECT_GE(valueOf(blown.out, "carParts.active"), 0) << blown.out;
    EXPECT_GE(valueOf(blown.out, "glassShards.live"), 0) << blown.out;
}

TEST(DestructionProbe, TheCarKnocksThePostDownAndDrivesOn) {
    // The same scene runs twice at once; equal hash lines show the two runs gave the same result.
    auto again = std::async(std::launch::async, [] { return dvtest::runProbe({"sim", "post", "420"}); });
    dvtest::ProcessResult r = dvtest::runProbe({"sim", "post", "420"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(counter(r.out, lampPostsBroken), 1) << r.out;
    // The ten floating props and the pole.
    EXPECT_EQ(valueOf(r.out, "props.active"), 11) << r.out;
    EXPECT_EQ(valueOf(r.out, "player.inVehicle"), 1) << r.out;
    EXPECT_GT(valueOf(r.out, "car.speed"), 8) << r.out;
    EXPECT_EQ(lineOf(r.out, "hash "), lineOf(again.get().out, "hash "));
}

TEST(DestructionProgram, TheBenchmarkReportCountsPostsFiresAndExplosions) {
    struct Case {
        const char* scene;
        const char* frames;
        int posts, fires, blasts;
    };
    // Each case gives the scene, the benchmark frame count, and the posts, fires and explosions
    // expected on the report line.
    const Case cases[] = {{"post", "150", 1, 0, 0}, {"wreck", "420", 0, 1, 1}};
    for (const Case& c : cases) {
        // The engine runs hidden and muted at 640 by 360 on the low preset, with leak detection
        // turned off through ASAN_OPTIONS.
        dvtest::ProcessResult r = dvtest::runEngine({"--benchmark", c.frames, "--hidden", "--mute", "--width", "640",
                                                     "--height", "360", "--preset", "low", "--scene", c.scene},
                                                    {"ASAN_OPTIONS=detect_leaks=0"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const std::string line = lineOf(r.out, "Lamp posts broken: ");
        const std::string expected = "Lamp posts broken: " + std::to_string(c.posts) +
                                     "; car fires: " + std::to_string(c.fires) +
                                     "; explosions: " + std::to_string(c.blasts) + ";";
        // Only the part of the line up to the expected text's final semicolon is compared, so
        // anything after it may vary.
        EXPECT_EQ(line.substr(0, expected.size()), expected) << r.out;
    }
}

}
