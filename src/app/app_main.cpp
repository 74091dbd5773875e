#include <cstdio>
#include <filesystem>
#include <string_view>

#include "app/app.h"
#include "app/assets_dir.h"
#include "app/options.h"
#include "app/settings.h"
#include "app/window.h"
#include "platform/paths.h"
#include "render/gl.h"

namespace dv {

namespace {

// --version and --help work only on their own; written with other options
// they are unknown options.
bool runStandaloneForm(int argc, const char* const* argv) {
    if (argc != 2) return false;
    std::string_view arg = argv[1];
    std::string_view text;
    if (arg == "--version") text = versionText();
    else if (arg == "--help") text = helpText();
    else return false;
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    return true;
}

// Benchmarks and hidden runs must not depend on, or change, what a player chose.
std::filesystem::path startupSettingsPath(const Options& options) {
    if (options.benchmarkFrames > 0 || options.hidden) return {};
    return settingsPath();
}

std::filesystem::path executablePath(const char* argv0) {
    std::filesystem::path p = programPath();
    if (p.empty() && argv0) p = argv0;
    return p;
}

const char* glText(GLenum name) {
    const GLubyte* s = gl.GetString(name);
    return s ? reinterpret_cast<const char*>(s) : "";
}

void printContextFacts() {
    std::printf("GPU: %s / %s\n", glText(GL_RENDERER), glText(GL_VENDOR));
    std::printf("OpenGL: %s\n", glText(GL_VERSION));
    std::fflush(stdout);
}

}

int appMain(int argc, const char* const* argv) {
    if (runStandaloneForm(argc, argv)) return 0;
    Options options = parseOptions(argc, argv);

    // The player's settings; the command line's preset and scale take their
    // place in the running game.
    Settings settings = readSettings(startupSettingsPath(options));
    [[maybe_unused]] bool alwaysDay = settings.always_day && !options.night;
    [[maybe_unused]] int32_t graphicsPreset = options.preset >= 0 ? options.preset : settings.graphics;
    [[maybe_unused]] int32_t scalePercent = options.scale > 0 ? options.scale : settings.scale;

    std::filesystem::path assetsDir = resolveAssetsDir(executablePath(argc > 0 ? argv[0] : nullptr),
                                                       options.assetsDir);
    [[maybe_unused]] std::filesystem::path shaderDir = assetsDir / "shaders";

    AppWindow window;
    createWindow(window, options);
    printContextFacts();

    // The renderer, sound, the game and its frame loop start here once they
    // exist; until then a run ends once the window and its context are up.
    return 0;
}

}
