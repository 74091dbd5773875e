#pragma once
// Frame-time statistics of a benchmark: pure functions over the measured
// frame times, so the report's numbers can be checked without a window.
#include <cstddef>
#include <vector>

namespace dv {

// The frame time of a 60 Hz display; the report counts the frames that fit it.
constexpr double sixtyHzFrameMs = 1000.0 / 60.0;

struct FrameTimeSummary {
    size_t count = 0;
    double meanFps = 0;
    double lowFps = 0;         // Mean FPS of the slowest 1 % of the frames (at least one)
    double p50 = 0, p95 = 0, p99 = 0; // Milliseconds
    double shareAtOrBelow60Hz = 0;    // Percent of frames at or below sixtyHzFrameMs
    double longest = 0;        // Milliseconds
    double totalMs = 0;
};

// Frames in the slowest 1 %: max(1, ceil(n / 100)).
size_t slowestFrameCount(size_t n);

// Index into the ascending samples of the P-th percentile, P in whole
// percent: ceil(n × P / 100) − 1, in integer arithmetic so that 95 % of 100
// frames is index 94 and not one past it through rounding.
size_t percentileIndex(size_t n, int percent);

// Summary of frame times in milliseconds; an empty list gives all zeros.
FrameTimeSummary summariseFrameTimes(std::vector<double> samplesMs);

}
