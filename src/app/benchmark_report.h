#pragma once
// What a benchmark measures while it runs, and the plain-text report made of
// it at the end.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/counters.h"
#include "platform/process.h"

namespace dv {

struct Game;

// Sums and peaks of one benchmark run.
struct BenchmarkTotals {
    std::vector<double> samples; // Measured frame times, ms
    double simMs = 0;            // Wall time inside the tick over the measured frames
    double renderMs = 0;         // Building and submitting the scene
    double actorsMs = 0;         // The renderer's share for moving things
    int64_t ticks = 0;           // Ticks of the measured frames
    float distance = 0;          // m the player's car moved, warm-up included
    float patrolDistance = 0;    // m police unit 0 moved while active
    GameCounters peaks;          // Per slot, the largest value after warm-up
    float hullImmersionPeak = 0; // 0..1
    int32_t wantedStarsPeak = 0;
    int32_t officersDownPeak = 0; // Knocked down plus killed
    int32_t forwardInstancesPeak = 0;
    int32_t depthInstancesPeak = 0;
};

// Raises every peak with the game's values after one tick.
void raiseBenchmarkPeaks(BenchmarkTotals& totals, const Game& game);

// Everything else the report prints about the run.
struct BenchmarkReportContext {
    std::string gpuRenderer;
    std::string glVersion;
    int32_t width = 0;
    int32_t height = 0;
    int32_t shadowSize = 0;
    std::string windowMode;  // "hidden", "windowed" or "fullscreen"
    std::string sceneName;
    std::string presetName;  // English
    int32_t renderScalePercent = 100;
    float drawDistance = 0;  // m
    bool fxaa = false;
    int32_t warmUp = 0;
    GameCounters endCounters;
    ProcessMemory memory;
};

// The report text, one item a line. The samples must not be empty.
std::string formatBenchmarkReport(const BenchmarkReportContext& context, const BenchmarkTotals& totals);

// Writes the report file (truncating). The file is closed before its state is
// judged, so a write that only fails when flushed (a full disk) is still
// reported. Throws "could not write report".
void writeReportFile(const std::filesystem::path& path, const std::string& text);

}
