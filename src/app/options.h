#pragma once
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace dv {

// What the command line asked for. One instance lives in appMain for the whole
// run; a later option overrides what an earlier one set.
struct Options {
    int32_t width = 1920;
    int32_t height = 1080;
    int32_t benchmarkFrames = 0;  // 0: no benchmark
    int32_t shadowSize = 1024;
    int32_t captureFrame = 100;
    int32_t preset = -1;  // -1: not given; 0 low, 1 medium, 2 high, 3 ultra
    int32_t scale = -1;   // -1: not given; else render scale in percent
    bool shadowGiven = false;
    bool career = false;
    bool title = false;
    bool classicCars = false;
    bool noHud = false;
    bool trip = false;
    bool cameraGiven = false;
    float camera[6] = {};  // eye x, y, z, then target x, y, z
    int32_t cameraMode = 0;  // 0 near, 1 far, 2 first person
    bool vsync = true;
    bool mute = false;
    bool windowed = true;
    bool hidden = false;
    bool drive = false;
    bool night = false;
    // An empty path means the option was not given.
    std::filesystem::path assetsDir;
    std::filesystem::path capturePath;
    std::filesystem::path reportPath;
    std::filesystem::path recordDir;
    std::filesystem::path projectPath;
    std::filesystem::path mediaSmokeDir;
    int32_t scene = 0;  // 0: the city
    bool rain = false;
    bool slow = false;
};

// Parses arguments 1..argc-1 (UTF-8) from left to right. Throws
// std::runtime_error with the message the user sees on any bad option or value.
Options parseOptions(int argc, const char* const* argv);

constexpr int sceneCount = 32;

// The scene id for an English name or one of its aliases (exact match);
// false when the name is unknown.
bool parseSceneName(std::string_view name, int32_t& id);

// The English name of a scene id 0..31 as the benchmark report prints it;
// empty for any other id.
std::string_view sceneName(int32_t id);

// The texts of the stand-alone --version and --help forms.
std::string_view versionText();
std::string_view helpText();

}
