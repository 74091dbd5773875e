/*
 * Checks the benchmark numbers end to end: frame-time statistics from raw millisecond samples, the
 * text report built from those statistics and the run's totals, the report file writer's error
 * handling, and the restart and warm-up schedule. Samples go in unsorted, and the summary is
 * expected to sort them before reading percentiles. The report is checked line by line against
 * known inputs, so each derived figure can be traced by hand.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/benchmark_report.h"
#include "app/benchmark_schedule.h"
#include "app/frame_stats.h"
#include "support/process.h"

TEST(FrameStats, OneFrame) {
    // One 25 ms frame gives 1000 / 25 = 40 FPS.
    dv::FrameTimeSummary s = dv::summariseFrameTimes({25.0});
    EXPECT_EQ(s.count, 1u);
    EXPECT_DOUBLE_EQ(s.meanFps, 40.0);
    // The slowest 1 % is that one frame, so it equals the mean.
    EXPECT_DOUBLE_EQ(s.lowFps, s.meanFps);
    EXPECT_DOUBLE_EQ(s.p50, 25.0);
    EXPECT_DOUBLE_EQ(s.p99, 25.0);
    EXPECT_DOUBLE_EQ(s.longest, 25.0);
}

TEST(FrameStats, TwoHundredFiftyFrames) {
    // With 250 frames, the 1% low figure averages the 3 slowest frames, and the percentile indices
    // point into the samples sorted ascending.
    EXPECT_EQ(dv::slowestFrameCount(250), 3u);
    EXPECT_EQ(dv::percentileIndex(250, 95), 237u);
    EXPECT_EQ(dv::percentileIndex(250, 99), 247u);
    EXPECT_EQ(dv::percentileIndex(250, 50), 124u);
    // Frame i takes i + 1 ms, given in reverse order so the sort matters.
    std::vector<double> samples;
    for (int i = 250; i >= 1; --i) samples.push_back(double(i));
    dv::FrameTimeSummary s = dv::summariseFrameTimes(samples);
    // Sorted, sample k is k + 1 ms, so index 237 holds 238 ms.
    EXPECT_DOUBLE_EQ(s.p95, 238.0);
    EXPECT_DOUBLE_EQ(s.p99, 248.0);
    EXPECT_DOUBLE_EQ(s.p50, 125.0);
    // The 3 slowest frames are 250, 249 and 248 ms, so their mean FPS is 3000 / 747.
    EXPECT_DOUBLE_EQ(s.lowFps, 3.0 * 1000.0 / (250.0 + 249.0 + 248.0));
    // Only the 1 to 16 ms frames are at or below 16.67 ms: 16 of 250, which is 6.4%.
    EXPECT_DOUBLE_EQ(s.shareAtOrBelow60Hz, 16.0 * 100.0 / 250.0);
}

TEST(FrameStats, PercentileIndicesStayInsideForRoundNumbers) {
    // n × P lands exactly on a whole number; a floating-point product would
    // round 100 × 0.95 up to 96 and pick one sample too far.
    struct Case {
        size_t n;
        int percent;
        size_t index;
    };
    // For 100 samples at P95 the expected index is 94, the 95th sample counted from one; the small
    // cases must never go past the last index.
    const Case cases[] = {{1, 50, 0}, {1, 99, 0}, {2, 50, 0}, {100, 95, 94}, {100, 99, 98}, {200, 95, 189},
                          {101, 99, 99}, {10, 95, 9}};
    for (const Case& c : cases) EXPECT_EQ(dv::percentileIndex(c.n, c.percent), c.index) << c.n << " " << c.percent;
}

TEST(FrameStats, TwentyMillisecondFrames) {
    dv::BenchmarkTotals totals;
    // Thirty 20 ms frames give 50 FPS, and none of them reach the 16.67 ms mark.
    totals.samples.assign(30, 20.0);
    dv::BenchmarkReportContext context;
    std::string report = dv::formatBenchmarkReport(context, totals);
    EXPECT_NE(report.find("Mean FPS: 50.00\n"), std::string::npos);
    EXPECT_NE(report.find("Frames at or below 16.67 ms: 0.00%\n"), std::string::npos);
    EXPECT_NE(report.find("Frame time p50/p95/p99 (ms): 20.00 / 20.00 / 20.00\n"), std::string::npos);
}

TEST(BenchmarkReport, LinesInOrder) {
    dv::BenchmarkTotals totals;
    // The two frames total 40 ms, giving a mean of 20 ms and 50 FPS, and the slowest (30 ms) gives
    // 33.33. The 4 ms sim over 2 frames and 4 ticks gives 2 ms/frame and 1 ms/tick. Render is 6 /
    // 2 = 3 ms, and GPU wait is 20 − 2 − 3 = 15 ms.
    totals.samples = {10.0, 30.0};
    totals.simMs = 4.0;
    totals.renderMs = 6.0;
    totals.ticks = 4;
    totals.peaks[dv::Counter::livePedestrians] = 96;
    totals.peaks.setValue(dv::Counter::lastImpactSpeed, 12.5f);
    totals.hullImmersionPeak = 0.25f;
    totals.officersDownPeak = 3;
    dv::BenchmarkReportContext c;
    c.gpuRenderer = "TestGPU";
    c.glVersion = "4.5";
    c.width = 640;
    c.height = 360;
    c.shadowSize = 1024;
    c.windowMode = "hidden";
    c.sceneName = "crash";
    c.presetName = "MEDIUM";
    c.renderScalePercent = 75;
    c.drawDistance = 900.0f;
    c.fxaa = true;
    c.warmUp = 2;
    c.endCounters[dv::Counter::treesBroken] = 7;
    std::string r = dv::formatBenchmarkReport(c, totals);
    const char* lines[] = {
        "GPU: TestGPU\n",
        "OpenGL: 4.5\n",
        "640x360, shadows 1024x1024 x 3, VSync off, hidden\n",
        "Scene: crash, profile: MEDIUM preset, render scale 75%, draw distance 900.00 m, FXAA\n",
        "Frames: 2, warm-up: 2\n",
        "Mean FPS: 50.00\n",
        "1% low FPS (slowest 1% mean): 33.33\n",
        "Frame time p50/p95/p99 (ms): 10.00 / 30.00 / 30.00\n",
        "Frames at or below 16.67 ms: 50.00%\n",
        "Longest frame (ms): 30.00\n",
        "Distance driven (including warm-up): 0.00 m; patrol: 0.00 m\n",
        "Peak NPCs: 96; peak simultaneous ragdolls: 0\n",
        "Peak runovers: 0; peak ejections: 0; peak impact: 12.50 m/s\n",
        "Peak climbs: 0; peak self-rightings: 0\n",
        "Peak windshield breaks: 0; civilian vehicles: 0; junctions: 0;",
        "Peak water entries: 0; hull immersion: 25.00%; detached parts: 0\n",
        "Rigid props: 0;",
        "Wanted stars: 0;",
        "Lamp posts broken: 0;",
        "officers down: 3\n",
        "Peak instances (forward / depth): 0 / 0\n",
        "CPU sim (Game::tick): 2.00 ms/frame, 1.00 ms/tick, 2.00 ticks/frame (120 Hz fixed step)\n",
        "CPU render (scene build + GL submit): 3.00 ms/frame, of which actors 0.00 ms\n",
        "GPU + present wait: 15.00 ms/frame\n",
        "Un-flips (assisted): 0; boats sunk: 0; drownings: 0; roadblocks: 0; PITs: 0; officers on foot: 0; "
        "searches: 0; trees broken: 7\n",
    };
    // Each search starts just past the previous match, so the lines must appear in this order;
    // fragments without a newline only pin their place in a longer line.
    size_t at = 0;
    for (const char* line : lines) {
        size_t found = r.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << "\n" << r;
        at = found + 1;
    }
    // This run's report must carry no working-set line.
    EXPECT_EQ(r.find("Peak process working set"), std::string::npos);
}

TEST(BenchmarkReport, FileFailures) {
    std::filesystem::path dir = dvtest::freshTestDir("report_file");
    dv::writeReportFile(dir / "report.txt", "Mean FPS: 1.00\n");
    EXPECT_EQ(dvtest::readFile(dir / "report.txt"), "Mean FPS: 1.00\n");
    // A folder where the file should be, and a disk that is full when the
    // buffered text is flushed.
    std::vector<std::filesystem::path> bad = {dir, "/dev/full"};
    for (const auto& path : bad) {
        try {
            dv::writeReportFile(path, std::string(100, 'x'));
            // Reached only if the write returned without throwing.
            ADD_FAILURE() << path;
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), "could not write report");
        }
    }
}

TEST(BenchmarkSchedule, Restarts) {
    using R = dv::BenchmarkRestart;
    struct Case {
        int scene;
        int frame;
        float clock;
        R due;
    };
    // Each case is scene, frame and clock, checked with a warm-up of 2. Frame 2 is the first
    // measured frame, and only some scenes restart there. The clock pairs set the timed restart's
    // threshold; for scene 2 it lies between 4.7 and 4.9.
    const Case cases[] = {
        {2, 2, 0.0f, R::firstMeasured}, {2, 5, 4.9f, R::timed},  {2, 5, 4.7f, R::none},
        {22, 9, 7.1f, R::timed},         {22, 9, 6.9f, R::none},  {24, 2, 0.0f, R::firstMeasured},
        {24, 9, 100.0f, R::none},        {8, 2, 0.0f, R::firstMeasured}, {8, 9, 100.0f, R::none},
        {0, 2, 100.0f, R::none},         {5, 2, 0.0f, R::none},   {9, 9, 11.6f, R::timed},
        {15, 9, 9.6f, R::timed},         {27, 9, 10.9f, R::none},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dv::benchmarkRestartDue(c.scene, c.frame, 2, c.clock), c.due) << c.scene << " " << c.frame;
    // Ten frames get 2 warm-up frames, one frame gets none, and 5000 frames get 120.
    EXPECT_EQ(dv::benchmarkWarmUp(10), 2);
    EXPECT_EQ(dv::benchmarkWarmUp(1), 0);
    EXPECT_EQ(dv::benchmarkWarmUp(5000), 120);
}
