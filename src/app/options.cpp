/*
 * Turns the command line into an Options value and maps scene names to ids and back. parseOptions
 * and ArgumentReader share one index: a value option moves the reader onto its value, and the
 * loop's own step then lands on the next option. Every bad option or value throws
 * std::runtime_error through fail, with the message the user sees. Checks that involve more than
 * one option run only after the last argument, in checkFinalOptions. Scene names resolve through
 * two tables: the English names, whose position is the id, then the aliases.
 */
#include "app/options.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace dv {

namespace {

// One alias: an extra name for a scene, with the id that indexes sceneNames.
struct SceneAlias {
    const char* name;
    int32_t id;
};

// The English name of each scene, by id; the benchmark report prints these.
constexpr const char* sceneNames[sceneCount] = {
    "city",    "runover",   "crash",    "blast",   "pursuit",    "rollover", "push",    "coast",
    "lake",    "weight",    "boat",     "brawl",   "theft",      "post",     "wreck",   "police",
    "death",   "surrender", "shootout", "copfight", "island",    "corner",   "unflip",  "tumble",
    "sink",    "drown",     "manhunt",  "forest",  "everglades", "causeway", "airport", "sentinel",
};

// Portuguese and descriptive names. "costa" is the island scene and "beach" and
// "praia" the causeway, not the coast.
constexpr SceneAlias sceneAliases[] = {
    {"mar", 7},           {"lago", 8},          {"peso", 9},           {"massa", 9},
    {"lancha", 10},       {"briga", 11},        {"shove", 11},         {"roubo", 12},
    {"revanche", 12},     {"poste", 13},        {"explosao", 14},      {"fogo", 14},
    {"policia", 15},      {"prisao", 15},       {"morte", 16},         {"hospital", 16},
    {"rendicao", 17},     {"render", 17},       {"renda-se", 17},      {"tiroteio", 18},
    {"tiro", 18},         {"bater-policia", 19}, {"baterpolicia", 19}, {"bater", 19},
    {"soco", 19},         {"ilha", 20},         {"costa", 20},         {"cidade-mar", 20},
    {"curva", 21},        {"desvirar", 22},     {"capotado", 22},      {"ragdoll", 23},
    {"capo", 23},         {"afundar", 24},      {"naufragio", 24},     {"afogar", 25},
    {"folego", 25},       {"perseguicao", 26},  {"cerco", 26},         {"bloqueio", 26},
    {"floresta", 27},     {"mata", 27},         {"pantano", 28},       {"montanha", 28},
    {"mountain", 28},     {"serra", 28},        {"ponte", 29},         {"beach", 29},
    {"praia", 29},        {"aeroporto", 30},    {"sentinela", 31},
};

constexpr std::string_view versionLine = "Dorvik Engine 2.1.0\n";

constexpr std::string_view helpLines =
    "Pelimar - Dorvik Engine 2.1.0\n"
    "Usage: DorvikEngine [--windowed|--fullscreen] [--width N] [--height N] [--shadow N]\n"
    "       [--mute] [--no-vsync] [--rain] [--night] [--assets DIRECTORY]\n"
    "       [--scene city|runover|crash|blast|pursuit|rollover|...]\n"
    "       [--project FILE.dkscene] [--validate-project FILE.dkscene]\n"
    "       [--benchmark FRAMES] [--hidden] [--report FILE]\n"
    "       [--capture FILE] [--capture-frame N] [--camera-mode near|far|first] [--trip] [--version]\n"
    "Press F1 in the demo for controls. See README.md for scenarios and options.\n";

// Being [[noreturn]], it can end a branch in a function that returns a value, as in
// nextIntArgument.
[[noreturn]] void fail(const std::string& message) {
    throw std::runtime_error(message);
}

// Walks the arguments once from left to right; each value option takes the
// argument after it.
struct ArgumentReader {
    int argc;
    const char* const* argv;
    // Starts at 1 because argv[0] is the program, not an option.
    int index = 1;

    // Precondition: index points at the option. Example: {prog, --width, 800} with index 1 and
    // argc 3 passes the check, returns "800" and leaves index at 2, so the caller's ++index ends
    // the loop at 3.
    std::string nextArgument(const std::string& option) {
        if (index + 1 >= argc) fail("missing value after " + option);
        return argv[++index];
    }

    int32_t nextIntArgument(const std::string& option) {
        std::string text = nextArgument(option);
        const char* begin = text.c_str();
        char* end = nullptr;
        // strtoll only sets errno on failure, so a stale ERANGE from earlier code would otherwise
        // reject a good number.
        errno = 0;
        long long value = std::strtoll(begin, &end, 10);
        // Rejects an empty value, any trailing text ("800px", "1e3"), a value beyond long long,
        // and one outside int32_t. Leading blanks pass, because strtoll skips them.
        if (end == begin || *end != '\0' || errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
            fail("invalid integer for " + option + ": " + text);
        return int32_t(value);
    }
};

// Six comma-separated numbers; text after the sixth is ignored. Values that
// are not finite (nan, inf, or too large for a float) would poison the camera,
// so they count as missing numbers.
bool parseCamera(const std::string& text, float (&camera)[6]) {
    // Read into a temporary so that a failed parse leaves the caller's camera untouched.
    float v[6];
    if (std::sscanf(text.c_str(), "%f,%f,%f,%f,%f,%f", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]) != 6)
        return false;
    for (float x : v)
        if (!std::isfinite(x)) return false;
    for (int i = 0; i < 6; ++i) camera[i] = v[i];
    return true;
}

// Runs once after every argument is read, so these rules hold whatever order the options came in.
void checkFinalOptions(const Options& o) {
    if (!o.recordDir.empty() && o.benchmarkFrames == 0) fail("--record requires --benchmark <frames>");
    if (!o.capturePath.empty() && o.benchmarkFrames > 0) {
        int64_t frames = o.benchmarkFrames;
        // The frames a benchmark runs: the requested count plus a fifth of it, at most 120 more.
        // With 500 frames the total is 600, so frames 0..599 can be captured; with 1000 the extra
        // is capped and the total is 1120.
        int64_t total = frames + std::min<int64_t>(frames / 5, 120);
        if (o.captureFrame >= total) fail("--capture-frame is outside the benchmark");
    }
    // Width and height are only checked here, so "--width 100 --width 800" passes because the
    // later value replaces the earlier one.
    bool sizeOk = o.width >= 640 && o.width <= 7680 && o.height >= 360 && o.height <= 4320;
    bool shadowOk = o.shadowSize >= 256 && o.shadowSize <= 4096;
    if (!sizeOk || !shadowOk || o.captureFrame < 0)
        fail("invalid resolution (640x360 to 7680x4320), shadow size (256 to 4096), or capture frame");
}

}

Options parseOptions(int argc, const char* const* argv) {
    Options o;
    ArgumentReader in{argc, argv};
    // The loop's ++in.index also steps past any value that nextArgument consumed.
    for (; in.index < argc; ++in.index) {
        const std::string arg = argv[in.index];
        if (arg == "--benchmark") {
            o.benchmarkFrames = in.nextIntArgument(arg);
            if (o.benchmarkFrames < 1 || o.benchmarkFrames > 1000000)
                fail("benchmark frames must be between 1 and 1000000");
            // A benchmark always runs without vsync; a later --no-vsync changes nothing, and
            // nothing here turns vsync back on.
            o.vsync = false;
        } else if (arg == "--width") {
            o.width = in.nextIntArgument(arg);
        } else if (arg == "--height") {
            o.height = in.nextIntArgument(arg);
        } else if (arg == "--shadow") {
            o.shadowSize = in.nextIntArgument(arg);
            // Marks the shadow size as given by the user, separate from its default of 1024.
            o.shadowGiven = true;
        } else if (arg == "--preset") {
            std::string v = in.nextArgument(arg);
            if (v == "low" || v == "baixo") o.preset = 0;
            else if (v == "medium" || v == "medio") o.preset = 1;
            else if (v == "high" || v == "alto") o.preset = 2;
            else if (v == "ultra") o.preset = 3;
            else fail("--preset must be low, medium, high or ultra");
        } else if (arg == "--scale") {
            o.scale = in.nextIntArgument(arg);
            if (o.scale < 50 || o.scale > 100) fail("--scale must be 50..100");
        } else if (arg == "--capture-frame") {
            o.captureFrame = in.nextIntArgument(arg);
        } else if (arg == "--assets") {
            o.assetsDir = in.nextArgument(arg);
        } else if (arg == "--project") {
            o.projectPath = in.nextArgument(arg);
        } else if (arg == "--capture") {
            o.capturePath = in.nextArgument(arg);
        } else if (arg == "--report") {
            o.reportPath = in.nextArgument(arg);
        } else if (arg == "--scene") {
            // The scene name goes through parseSceneName, so aliases are accepted here as well as
            // the English names.
            if (!parseSceneName(in.nextArgument(arg), o.scene)) fail("unknown scene");
        } else if (arg == "--rain") {
            o.rain = true;
        } else if (arg == "--slow") {
            o.slow = true;
        } else if (arg == "--record") {
            o.recordDir = in.nextArgument(arg);
        } else if (arg == "--windowed") {
            o.windowed = true;
        } else if (arg == "--fullscreen") {
            o.windowed = false;
        } else if (arg == "--media-smoke") {
            // Sets a fixed hidden, muted 140-frame run at 1280x720 without vsync. Options after it
            // on the command line can still override each of these.
            o.mediaSmokeDir = in.nextArgument(arg);
            o.benchmarkFrames = 140;
            o.width = 1280;
            o.height = 720;
            o.hidden = true;
            o.vsync = false;
            o.mute = true;
        } else if (arg == "--hidden") {
            o.hidden = true;
        } else if (arg == "--no-vsync") {
            o.vsync = false;
        } else if (arg == "--mute") {
            o.mute = true;
        } else if (arg == "--drive") {
            o.drive = true;
        } else if (arg == "--career") {
            o.career = true;
        } else if (arg == "--classic-cars") {
            o.classicCars = true;
        } else if (arg == "--no-hud") {
            o.noHud = true;
        } else if (arg == "--camera-mode") {
            std::string v = in.nextArgument(arg);
            if (v == "near") o.cameraMode = 0;
            else if (v == "far") o.cameraMode = 1;
            else if (v == "first") o.cameraMode = 2;
            else fail("--camera-mode needs near, far or first");
        } else if (arg == "--camera") {
            if (!parseCamera(in.nextArgument(arg), o.camera)) fail("--camera needs ex,ey,ez,tx,ty,tz");
            o.cameraGiven = true;
        } else if (arg == "--title") {
            // --title and --trip both turn career on as well.
            o.career = true;
            o.title = true;
        } else if (arg == "--trip") {
            o.trip = true;
            o.career = true;
        } else if (arg == "--night") {
            o.night = true;
        } else {
            // Every argument must be a known option; a stray value is reported as an unknown
            // option.
            fail("unknown option: " + arg);
        }
    }
    checkFinalOptions(o);
    return o;
}

// Exact, case-sensitive match. English names are tried first, then aliases, so an alias can never
// shadow an English name. "lago" gives 8, and so does "lake".
bool parseSceneName(std::string_view name, int32_t& id) {
    for (int32_t i = 0; i < sceneCount; ++i) {
        if (name == sceneNames[i]) {
            id = i;
            return true;
        }
    }
    for (const SceneAlias& a : sceneAliases) {
        if (name == a.name) {
            id = a.id;
            return true;
        }
    }
    return false;
}

std::string_view sceneName(int32_t id) {
    // Any id outside 0..sceneCount-1 gives an empty view instead of reading past the table.
    if (id < 0 || id >= sceneCount) return {};
    return sceneNames[id];
}

std::string_view versionText() {
    return versionLine;
}

std::string_view helpText() {
    return helpLines;
}

}
