/*
 * Checks the command line parser: its defaults, the order in which options override each other,
 * the accepted ranges, the exact message of each failure, and every scene name with its aliases.
 * Each test builds a real argv with the program name in front and calls parseOptions. Failures
 * arrive as std::runtime_error, whose text is compared word for word.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/options.h"

namespace {

// args is taken by value and outlives the parseOptions call, so the c_str pointers in argv stay
// valid for it.
dv::Options parse(std::vector<std::string> args) {
    args.insert(args.begin(), "DorvikEngine");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    return dv::parseOptions(int(argv.size()), argv.data());
}

// Returns a fixed marker when parsing succeeds, so a missing failure shows up as a mismatched
// message.
std::string failure(const std::vector<std::string>& args) {
    try {
        parse(args);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(no failure)";
}

}

TEST(Options, DefaultsWithoutArguments) {
    dv::Options o = parse({});
    EXPECT_EQ(o.width, 1920);
    EXPECT_EQ(o.height, 1080);
    EXPECT_TRUE(o.windowed);
    EXPECT_TRUE(o.vsync);
    EXPECT_EQ(o.scene, 0);
    EXPECT_EQ(o.benchmarkFrames, 0);
    EXPECT_EQ(o.shadowSize, 1024);
    EXPECT_EQ(o.captureFrame, 100);
    EXPECT_EQ(o.preset, -1);
    EXPECT_EQ(o.scale, -1);
    EXPECT_TRUE(o.assetsDir.empty());
}

// --media-smoke sets a whole bundle (720 high, 140 benchmark frames, hidden, muted, no vsync), and
// a later --width replaces only the width. Between --windowed and --fullscreen, the last one given
// wins.
TEST(Options, LaterOptionsOverrideEarlierOnes) {
    dv::Options o = parse({"--media-smoke", "out", "--width", "1600"});
    EXPECT_EQ(o.width, 1600);
    EXPECT_EQ(o.height, 720);
    EXPECT_EQ(o.benchmarkFrames, 140);
    EXPECT_TRUE(o.hidden);
    EXPECT_TRUE(o.mute);
    EXPECT_FALSE(o.vsync);
    EXPECT_EQ(o.mediaSmokeDir, "out");

    EXPECT_FALSE(parse({"--windowed", "--fullscreen"}).windowed);
    EXPECT_TRUE(parse({"--fullscreen", "--windowed"}).windowed);
}

// career comes out true although no flag here names it, so one of the other flags implies it.
// "baixo" is taken as low, and " +75" parses with its leading space and plus sign, unlike the
// trailing space that fails below.
TEST(Options, FlagsAndWords) {
    dv::Options o = parse({"--benchmark", "1", "--title", "--trip", "--classic-cars", "--no-hud", "--drive",
                           "--night", "--rain", "--slow", "--mute", "--camera-mode", "first", "--preset",
                           "baixo", "--scale", " +75", "--shadow", "2048"});
    EXPECT_EQ(o.benchmarkFrames, 1);
    EXPECT_FALSE(o.vsync);
    EXPECT_TRUE(o.career && o.title && o.trip && o.classicCars && o.noHud && o.drive);
    EXPECT_TRUE(o.night && o.rain && o.slow && o.mute);
    EXPECT_EQ(o.cameraMode, 2);
    EXPECT_EQ(o.preset, 0);
    EXPECT_EQ(o.scale, 75);
    EXPECT_EQ(o.shadowSize, 2048);
    EXPECT_TRUE(o.shadowGiven);
    // Preset words match only in lower case; "Low" fails below.
    const std::pair<const char*, int> presets[] = {{"low", 0}, {"medium", 1}, {"medio", 1}, {"high", 2},
                                                   {"alto", 2}, {"ultra", 3}};
    for (auto [word, id] : presets) EXPECT_EQ(parse({"--preset", word}).preset, id) << word;
}

// The resolution limits 640x360 and 7680x4320 are inclusive.
TEST(Options, BoundsThatPass) {
    EXPECT_EQ(parse({"--width", "640", "--height", "360"}).width, 640);
    EXPECT_EQ(parse({"--width", "7680", "--height", "4320"}).height, 4320);
    // With 100 benchmark frames, capture frames 0 to 119 pass and 120 fails below.
    for (int frame : {0, 119})
        EXPECT_EQ(parse({"--benchmark", "100", "--capture", "c.ppm", "--capture-frame", std::to_string(frame)})
                      .captureFrame,
                  frame);
    // Warm-up is capped at 120 frames.
    EXPECT_EQ(parse({"--benchmark", "1000", "--capture", "c.ppm", "--capture-frame", "1119"}).captureFrame, 1119);
    EXPECT_EQ(parse({"--benchmark", "10", "--record", "frames"}).recordDir, "frames");
    // 1000000 is the largest frame count accepted; 1000001 fails.
    EXPECT_EQ(parse({"--benchmark", "1000000"}).benchmarkFrames, 1000000);
}

TEST(Options, CameraTakesTheFirstSixFiniteNumbers) {
    // Seven numbers are given and only the first six are kept.
    dv::Options o = parse({"--camera", "1,2.5,-3,4,5,6,7"});
    EXPECT_TRUE(o.cameraGiven);
    const float expected[6] = {1, 2.5f, -3, 4, 5, 6};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(o.camera[i], expected[i]);
}

TEST(Options, PathsKeepNonAsciiNames) {
    // The path text reaches the filesystem path byte for byte, accents and spaces included.
    dv::Options o = parse({"--report", "relatório ção.txt", "--assets", "pasta/ativos"});
    EXPECT_EQ(o.reportPath.string(), "relatório ção.txt");
    EXPECT_EQ(o.assetsDir.string(), "pasta/ativos");
}

// One shared message covers the resolution, shadow size and capture frame ranges. Integers must be
// the whole argument, so a suffix, an empty value, a trailing space or a value past 32-bit range
// each fail with the offending text. A camera value that is NaN, infinite or too large for a float
// (1e39) fails like a short list.
TEST(Options, FailuresCarryTheirMessages) {
    const std::string final = "invalid resolution (640x360 to 7680x4320), shadow size (256 to 4096), or capture frame";
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--width", "639"}, final},
        {{"--height", "4321"}, final},
        {{"--shadow", "255"}, final},
        {{"--capture-frame", "-1"}, final},
        {{"--benchmark", "0"}, "benchmark frames must be between 1 and 1000000"},
        {{"--benchmark", "1000001"}, "benchmark frames must be between 1 and 1000000"},
        {{"--width", "12px"}, "invalid integer for --width: 12px"},
        {{"--width", ""}, "invalid integer for --width: "},
        {{"--width", "1920 "}, "invalid integer for --width: 1920 "},
        {{"--height", "2147483648"}, "invalid integer for --height: 2147483648"},
        {{"--width"}, "missing value after --width"},
        {{"--report"}, "missing value after --report"},
        {{"--preset", "Low"}, "--preset must be low, medium, high or ultra"},
        {{"--scale", "49"}, "--scale must be 50..100"},
        {{"--scale", "101"}, "--scale must be 50..100"},
        {{"--scene", "Coast"}, "unknown scene"},
        {{"--camera-mode", "side"}, "--camera-mode needs near, far or first"},
        {{"--camera", "1,2,3,4,5"}, "--camera needs ex,ey,ez,tx,ty,tz"},
        {{"--camera", "nan,0,0,0,0,0"}, "--camera needs ex,ey,ez,tx,ty,tz"},
        {{"--camera", "0,0,-inf,0,0,0"}, "--camera needs ex,ey,ez,tx,ty,tz"},
        {{"--camera", "0,0,0,0,0,1e39"}, "--camera needs ex,ey,ez,tx,ty,tz"},
        {{"--record", "frames"}, "--record requires --benchmark <frames>"},
        {{"--benchmark", "100", "--capture", "c.ppm", "--capture-frame", "120"}, "--capture-frame is outside the benchmark"},
        {{"--version", "--hidden"}, "unknown option: --version"},
        {{"--hidden", "--validate-project", "x.dkscene"}, "unknown option: --validate-project"},
        {{"-width", "800"}, "unknown option: -width"},
    };
    // The arguments are joined into the failure output to show which case failed.
    for (const auto& c : cases) {
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        EXPECT_EQ(failure(c.args), c.message) << joined;
    }
}

// Several scene ids have many aliases, while sceneName gives back a single name (20 is "island",
// not "ilha").
TEST(SceneNames, EveryNameAndAlias) {
    const std::pair<const char*, int> names[] = {
        {"city", 0}, {"runover", 1}, {"crash", 2}, {"blast", 3}, {"pursuit", 4}, {"rollover", 5},
        {"push", 6}, {"coast", 7}, {"mar", 7}, {"lake", 8}, {"lago", 8}, {"weight", 9}, {"peso", 9},
        {"massa", 9}, {"boat", 10}, {"lancha", 10}, {"brawl", 11}, {"briga", 11}, {"shove", 11},
        {"theft", 12}, {"roubo", 12}, {"revanche", 12}, {"post", 13}, {"poste", 13}, {"wreck", 14},
        {"explosao", 14}, {"fogo", 14}, {"police", 15}, {"policia", 15}, {"prisao", 15}, {"death", 16},
        {"morte", 16}, {"hospital", 16}, {"surrender", 17}, {"rendicao", 17}, {"render", 17},
        {"renda-se", 17}, {"shootout", 18}, {"tiroteio", 18}, {"tiro", 18}, {"copfight", 19},
        {"bater-policia", 19}, {"baterpolicia", 19}, {"bater", 19}, {"soco", 19}, {"island", 20},
        {"ilha", 20}, {"costa", 20}, {"cidade-mar", 20}, {"corner", 21}, {"curva", 21}, {"unflip", 22},
        {"desvirar", 22}, {"capotado", 22}, {"tumble", 23}, {"ragdoll", 23}, {"capo", 23}, {"sink", 24},
        {"afundar", 24}, {"naufragio", 24}, {"drown", 25}, {"afogar", 25}, {"folego", 25},
        {"manhunt", 26}, {"perseguicao", 26}, {"cerco", 26}, {"bloqueio", 26}, {"forest", 27},
        {"floresta", 27}, {"mata", 27}, {"everglades", 28}, {"pantano", 28}, {"montanha", 28},
        {"mountain", 28}, {"serra", 28}, {"causeway", 29}, {"ponte", 29}, {"beach", 29}, {"praia", 29},
        {"airport", 30}, {"aeroporto", 30}, {"sentinel", 31}, {"sentinela", 31},
    };
    // Each name is checked both directly and through --scene.
    for (auto [name, id] : names) {
        int32_t found = -1;
        EXPECT_TRUE(dv::parseSceneName(name, found)) << name;
        EXPECT_EQ(found, id) << name;
        EXPECT_EQ(parse({"--scene", name}).scene, id) << name;
    }
    // Matching is exact: case, a trailing space and an underscore in place of the hyphen all fail.
    for (const char* bad : {"Coast", "CITY", "", "city ", "bater_policia"}) {
        int32_t found = -1;
        EXPECT_FALSE(dv::parseSceneName(bad, found)) << bad;
    }
    EXPECT_EQ(dv::sceneName(20), "island");
    EXPECT_EQ(dv::sceneName(31), "sentinel");
    // Ids outside 0 to 31 have no name.
    EXPECT_TRUE(dv::sceneName(32).empty());
    EXPECT_TRUE(dv::sceneName(-1).empty());
}
