// The program's own command-line behaviour, seen from outside: what it prints,
// whether it tries to show an error box, and its exit code.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "support/process.h"

namespace {

const std::string finalMessage =
    "invalid resolution (640x360 to 7680x4320), shadow size (256 to 4096), or capture frame";

const std::string helpText =
    "Pelimar - Dorvik Engine 2.1.0\n"
    "Usage: DorvikEngine [--windowed|--fullscreen] [--width N] [--height N] [--shadow N]\n"
    "       [--mute] [--no-vsync] [--rain] [--night] [--assets DIRECTORY]\n"
    "       [--scene city|runover|crash|blast|pursuit|rollover|...]\n"
    "       [--project FILE.dkscene] [--validate-project FILE.dkscene]\n"
    "       [--benchmark FRAMES] [--hidden] [--report FILE]\n"
    "       [--capture FILE] [--capture-frame N] [--camera-mode near|far|first] [--trip] [--version]\n"
    "Press F1 in the demo for controls. See README.md for scenarios and options.\n";

// A stand-in for the desktop's dialog programs that records how it was started.
void writeFakeDialog(const std::filesystem::path& dir, const std::string& name) {
    std::filesystem::path script = dir / name;
    dvtest::writeFile(script,
                      "#!/bin/sh\n"
                      "out=\"${0%/*}/" + name + ".called\"\n"
                      "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out\"; done\n"
                      "printf 'stdin:' >> \"$out\"\n"
                      "/bin/cat >> \"$out\"\n");
    chmod(script.c_str(), 0755);
}

}

TEST(CommandLine, VersionAndHelpStandAlone) {
    dvtest::ProcessResult version = dvtest::runEngine({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "Dorvik Engine 2.1.0\n");
    EXPECT_EQ(version.err, "");

    dvtest::ProcessResult help = dvtest::runEngine({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out, helpText);
    // The help text sends the reader to the README, so it must exist.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(DV_SOURCE_DIR) / "README.md"));
}

TEST(CommandLine, BadCommandLinesFailWithTheirMessage) {
    std::filesystem::path empty = dvtest::freshTestDir("bad-command-lines");
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--hidden", "--width", "100"}, finalMessage},
        {{"--hidden", "--shadow", "4097"}, finalMessage},
        {{"--hidden", "--capture-frame", "-1"}, finalMessage},
        {{"--hidden", "--benchmark", "0"}, "benchmark frames must be between 1 and 1000000"},
        {{"--hidden", "--width", "12px"}, "invalid integer for --width: 12px"},
        {{"--hidden", "--width", "99999999999"}, "invalid integer for --width: 99999999999"},
        {{"--hidden", "--report"}, "missing value after --report"},
        {{"--hidden", "--preset", "Low"}, "--preset must be low, medium, high or ultra"},
        {{"--hidden", "--scale", "30"}, "--scale must be 50..100"},
        {{"--hidden", "--scene", "Coast"}, "unknown scene"},
        {{"--hidden", "--camera-mode", "top"}, "--camera-mode needs near, far or first"},
        {{"--hidden", "--camera", "1,2,3,4,5"}, "--camera needs ex,ey,ez,tx,ty,tz"},
        {{"--hidden", "--camera", "nan,0,0,0,0,0"}, "--camera needs ex,ey,ez,tx,ty,tz"},
        {{"--hidden", "--record", "frames"}, "--record requires --benchmark <frames>"},
        {{"--hidden", "--benchmark", "100", "--capture", "c.ppm", "--capture-frame", "120"},
         "--capture-frame is outside the benchmark"},
        {{"--version", "--hidden"}, "unknown option: --version"},
        {{"--hidden", "--help"}, "unknown option: --help"},
        {{"--hidden", "--frobnicate"}, "unknown option: --frobnicate"},
        {{"--hidden", "--assets", empty.string()},
         "assets/shaders/scene.vert missing in --assets directory: " + empty.string()},
    };
    // The runs are independent, so they go side by side.
    std::vector<std::future<dvtest::ProcessResult>> runs;
    for (const auto& c : cases) runs.push_back(std::async(std::launch::async, [&c] { return dvtest::runEngine(c.args); }));
    for (size_t i = 0; i < runs.size(); ++i) {
        const auto& c = cases[i];
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        dvtest::ProcessResult r = runs[i].get();
        EXPECT_EQ(r.exitCode, 1) << joined;
        EXPECT_EQ(r.err, "Dorvik Engine: " + c.message + "\n") << joined;
        EXPECT_EQ(r.out, "") << joined;
    }
}

TEST(CommandLine, ErrorBoxOnlyWithADisplayAndWithoutQuietOptions) {
    std::filesystem::path dir = dvtest::freshTestDir("error-box");
    writeFakeDialog(dir, "zenity");
    writeFakeDialog(dir, "xmessage");
    const std::string path = "PATH=" + dir.string();
    const std::filesystem::path zenityLog = dir / "zenity.called";

    // No display: nothing is started, and the run ends at once.
    dvtest::ProcessResult r = dvtest::runEngine({"--width", "100"}, {path, "DISPLAY=", "WAYLAND_DISPLAY="});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "Dorvik Engine: " + finalMessage + "\n");
    EXPECT_FALSE(std::filesystem::exists(zenityLog));

    // Quiet runs show no box even with a display; a value that equals a quiet
    // option counts too, the program path does not.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--width", "100", "--hidden"}, {"--media-smoke", "out", "--width", "100"},
          {"--report", "--validate-project", "--width", "100"}}) {
        r = dvtest::runEngine(args, {path, "DISPLAY=:77"});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_FALSE(std::filesystem::exists(zenityLog)) << args[0];
    }

    // With a display the box is shown, its text passed as one argument value.
    r = dvtest::runEngine({"--width", "100"}, {path, "DISPLAY=:77"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(dvtest::readFile(zenityLog),
              "--error\n--no-markup\n--title=Pelimar\n--text=" + finalMessage + "\nstdin:");
}

TEST(CommandLine, ErrorBoxFallsBackToXmessageWithTheTextOnStandardInput) {
    std::filesystem::path dir = dvtest::freshTestDir("error-box-xmessage");
    writeFakeDialog(dir, "xmessage");
    // Words of the message that look like the dialog's own options stay text.
    dvtest::ProcessResult r =
        dvtest::runEngine({"-display", ":0"}, {"PATH=" + dir.string(), "DISPLAY=:77"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(dvtest::readFile(dir / "xmessage.called"),
              "-title\nPelimar\n-center\n-buttons\nOK\n-file\n-\nstdin:unknown option: -display\n");
}
