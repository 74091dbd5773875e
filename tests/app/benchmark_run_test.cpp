// The benchmark, captures and recordings of the real program (under Xvfb).
#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <set>
#include <string>
#include <vector>

#include "support/ppm.h"
#include "support/process.h"

namespace {

using dvtest::Ppm;
using dvtest::readPpm;

// Every run here uses a hidden 640 by 360 window, which the capture and frame checks rely on.
const std::vector<std::string> smallBenchmark = {"--hidden", "--width", "640", "--height", "360"};

// Takes args by value, so the shared base list is never changed.
std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The number after a report label such as "detached parts: ".
long reportValue(const std::string& report, const std::string& label) {
    // Returns -1 when the label is absent, which fails every at-least check. std::stol skips
    // spaces, reads the leading digits and throws if none follow, so "detached parts: 3\n" gives
    // 3.
    size_t at = report.find(label);
    if (at == std::string::npos) return -1;
    return std::stol(report.substr(at + label.size()));
}

}

TEST(BenchmarkRun, ReportCaptureAndRecording) {
    std::filesystem::path dir = dvtest::freshTestDir("benchmark_run");
    std::filesystem::path report = dir / "report.txt";
    std::filesystem::path capture = dir / "capture.ppm";
    std::filesystem::path frames = dir / "frames";
    // The two runs go in parallel and write separate files in one folder.
    auto reportRun = std::async(std::launch::async, [&] {
        return dvtest::runEngine(with(smallBenchmark, {"--benchmark", "10", "--scene", "crash", "--report",
                                                       report.string(), "--capture", capture.string(),
                                                       "--capture-frame", "5"}));
    });
    auto recordRun = std::async(std::launch::async, [&] {
        return dvtest::runEngine(with(smallBenchmark, {"--benchmark", "3", "--scene", "crash", "--record",
                                                       frames.string(), "--report", (dir / "none.txt").string()}));
    });

    // get waits for the report run, and the ASSERT stops the test before it reads files that a
    // failed run may not have written.
    dvtest::ProcessResult r = reportRun.get();
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string written = dvtest::readFile(report);
    // Standard output holds the context lines of start-up, then the same report.
    ASSERT_FALSE(written.empty());
    // Compares the tail of standard output with the file; std::min keeps the start at 0 when the
    // output is shorter than the file.
    EXPECT_EQ(r.out.substr(r.out.size() - std::min(r.out.size(), written.size())), written);
    const char* order[] = {"GPU: ", "OpenGL: ", "640x360, shadows ", "Scene: crash, profile: MEDIUM preset",
                           "Frames: 9, warm-up: 2\n", "Mean FPS: ", "1% low FPS", "Frame time p50/p95/p99 (ms): ",
                           "Frames at or below 16.67 ms: ", "Longest frame (ms): ", "Distance driven",
                           "Peak NPCs: ", "Peak runovers: ", "Peak climbs: ", "Peak windshield breaks: ",
                           "Peak water entries: ", "Rigid props: ", "Wanted stars: ", "Lamp posts broken: ",
                           "Shots fired / hit: ", "Peak instances (forward / depth): ", "CPU sim (Game::tick): ",
                           "CPU render (scene build + GL submit): ", "GPU + present wait: ", "Un-flips (assisted): ",
                           "Peak process working set: ", "Private commit (end): "};
    // Each label is searched from one past the previous match, so the labels must appear in this
    // order.
    size_t at = 0;
    for (const char* line : order) {
        size_t found = written.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << "\n" << written;
        at = found + 1;
    }

    // The capture is frame 5 of the run, taken at the size the window was given.
    Ppm picture = readPpm(capture);
    ASSERT_EQ(picture.width, 640);
    EXPECT_EQ(picture.height, 360);
    std::set<std::string> colours;
    // Samples one pixel in every 997, three bytes each, and stops at three distinct colours; two
    // are enough to pass.
    for (size_t i = 0; i + 3 <= picture.pixels.size() && colours.size() < 3; i += 3 * 997)
        colours.insert(picture.pixels.substr(i, 3));
    EXPECT_GE(colours.size(), 2u) << "the capture is one flat colour";

    dvtest::ProcessResult rec = recordRun.get();
    ASSERT_EQ(rec.exitCode, 0) << rec.err;
    // The recording run prints no report and never creates its report file, and it writes exactly
    // frames 0 to 2 for three benchmark frames.
    EXPECT_EQ(rec.out.find("Mean FPS"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "none.txt"));
    for (const char* name : {"frame-00000.ppm", "frame-00001.ppm", "frame-00002.ppm"})
        EXPECT_EQ(readPpm(frames / name).width, 640) << name;
    EXPECT_FALSE(std::filesystem::exists(frames / "frame-00003.ppm"));
}

TEST(BenchmarkRun, CrashTearsPartsAndTheCityHasTraffic) {
    const std::vector<std::string> lowBenchmark = with(smallBenchmark, {"--benchmark", "60", "--preset", "low"});
    auto push = std::async(std::launch::async,
                           [&] { return dvtest::runEngine(with(lowBenchmark, {"--scene", "push"})); });
    // The city run goes in the foreground while the push run works in the background.
    dvtest::ProcessResult city = dvtest::runEngine(with(lowBenchmark, {"--scene", "city"}));
    ASSERT_EQ(city.exitCode, 0) << city.err;
    // Labels such as "civilian vehicles: " are searched anywhere in standard output, so they may
    // sit inside a longer report line.
    EXPECT_GE(reportValue(city.out, "civilian vehicles: "), 1) << city.out;
    dvtest::ProcessResult crash = push.get();
    ASSERT_EQ(crash.exitCode, 0) << crash.err;
    EXPECT_GE(reportValue(crash.out, "detached parts: "), 2) << crash.out;
}

TEST(BenchmarkRun, ReportFileThatCannotBeWritten) {
    // The report still reaches standard output before the failure.
    dvtest::ProcessResult r = dvtest::runEngine(with(smallBenchmark, {"--benchmark", "1", "--report", "/dev/full"}));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "Dorvik Engine: could not write report\n");
    EXPECT_NE(r.out.find("Frames: 1, warm-up: 0\n"), std::string::npos);
}

TEST(BenchmarkRun, CityBenchmarkDrivesOffUnlessOnATrip) {
    const std::vector<std::string> city = with(smallBenchmark, {"--benchmark", "12", "--preset", "low", "--scene", "city"});
    // On a trip the player walks to the airliner instead, and the flight
    // takes every tick: the car stays where it is.
    auto trip = std::async(std::launch::async, [&] { return dvtest::runEngine(with(city, {"--career", "--trip"})); });
    // The start puts the player in his car, and the driver takes it round the block.
    dvtest::ProcessResult r = dvtest::runEngine(city);
    const std::string line = "Distance driven (including warm-up): ";
    // r holds the city run first; on the second pass it takes the trip run's result.
    for (bool onTrip : {false, true}) {
        if (onTrip) r = trip.get();
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const size_t at = r.out.find(line);
        ASSERT_NE(at, std::string::npos) << r.out;
        const double distance = std::stod(r.out.substr(at + line.size()));
        // The distance must be exactly zero: on a trip the car must not move at all.
        if (onTrip) EXPECT_EQ(distance, 0.0) << r.out.substr(at, 80);
        else EXPECT_GT(distance, 0.05) << r.out.substr(at, 80);
    }
}

TEST(BenchmarkRun, ManhuntSendsPatrolCarsAndARoadblock) {
    dvtest::ProcessResult r = dvtest::runEngine(
        with(smallBenchmark, {"--benchmark", "150", "--preset", "low", "--scene", "manhunt"}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_GE(reportValue(r.out, "Wanted stars: "), 3) << r.out;
    EXPECT_GE(reportValue(r.out, "patrol cars: "), 2) << r.out;
    EXPECT_GE(reportValue(r.out, "roadblocks: "), 1) << r.out;
    const std::string line = "; patrol: ";
    const size_t at = r.out.find(line);
    ASSERT_NE(at, std::string::npos) << r.out;
    EXPECT_GT(std::stod(r.out.substr(at + line.size())), 0.0) << r.out.substr(at, 40);
}

// The graphics-card path (forced here) builds every program before the first
// frame and links none inside one; the software rasteriser's links them as
// the frames first need them. Both draw the same run: apart from the timing
// (and the shadow casters, which a software rasteriser draws in turns far
// off), their reports agree line for line.
TEST(BenchmarkRun, GraphicsCardPathLinksNoProgramInsideFrames) {
    // DV_RASTERISER in the engine's environment picks the path; the hardware run goes in the
    // background while the software run goes here.
    auto runPath = [](const std::string& path) {
        return dvtest::runEngine(with(smallBenchmark, {"--benchmark", "3", "--scene", "city"}),
                                 {"DV_RASTERISER=" + path});
    };
    auto hardwareRun = std::async(std::launch::async, runPath, "hardware");
    dvtest::ProcessResult software = runPath("software");
    dvtest::ProcessResult hardware = hardwareRun.get();
    ASSERT_EQ(hardware.exitCode, 0) << hardware.err;
    ASSERT_EQ(software.exitCode, 0) << software.err;
    // The linking count is read from standard error, not from the report.
    EXPECT_EQ(reportValue(hardware.err, "Programs linked inside frames: "), 0) << hardware.err;
    EXPECT_GT(reportValue(software.err, "Programs linked inside frames: "), 0) << software.err;

    const char* varying[] = {"Mean FPS: ", "1% low FPS", "Frame time p50/p95/p99", "Frames at or below",
                             "Longest frame", "Peak instances", "CPU sim", "CPU render", "GPU + present wait",
                             "Peak process working set", "Private commit"};
    // Starts at "Frames: " and splits at newlines, dropping lines that begin with a timed label;
    // rfind(label, 0) == 0 is a prefix test. Without "Frames: " the list stays empty.
    auto untimed = [&](const std::string& out) {
        std::vector<std::string> lines;
        size_t start = out.find("Frames: ");
        // The loop ends at npos or at the end of the text, so a last line without a newline is
        // still kept.
        for (size_t at = start; at != std::string::npos && at < out.size();) {
            size_t end = out.find('\n', at);
            std::string line = out.substr(at, end == std::string::npos ? std::string::npos : end - at);
            bool timed = false;
            for (const char* label : varying) timed = timed || line.rfind(label, 0) == 0;
            if (!timed) lines.push_back(line);
            at = end == std::string::npos ? end : end + 1;
        }
        return lines;
    };
    std::vector<std::string> fromHardware = untimed(hardware.out), fromSoftware = untimed(software.out);
    // At least 11 lines are required, so two empty lists cannot pass as equal.
    EXPECT_GE(fromSoftware.size(), 11u);
    EXPECT_EQ(fromHardware, fromSoftware);
}
