/*
 * Summarises benchmark frame times: totals, mean FPS, the mean FPS of the slowest 1 %, percentiles
 * and the share that fits 60 Hz, each read from a sorted copy of the samples.
 */
#include "app/frame_stats.h"

#include <algorithm>
#include <numeric>

namespace dv {

// For 250 frames this gives 3, and for 50 frames it gives 1.
size_t slowestFrameCount(size_t n) { return std::max<size_t>(1, (n + 99) / 100); }

size_t percentileIndex(size_t n, int percent) {
    // 99 % of 10 frames: (990 + 99) / 100 = 10, so index 9; n = 0 gives index 0.
    size_t rank = (n * size_t(percent) + 99) / 100;
    return rank > 0 ? rank - 1 : 0;
}

FrameTimeSummary summariseFrameTimes(std::vector<double> samples) {
    FrameTimeSummary s;
    s.count = samples.size();
    if (samples.empty()) return s;
    std::sort(samples.begin(), samples.end());
    size_t n = samples.size();
    s.totalMs = std::accumulate(samples.begin(), samples.end(), 0.0);
    s.meanFps = s.totalMs > 0 ? double(n) * 1000.0 / s.totalMs : 0.0;
    // The slowest k frames are the last k of the ascending list.
    size_t k = std::min(slowestFrameCount(n), n);
    double slowest = std::accumulate(samples.end() - std::ptrdiff_t(k), samples.end(), 0.0);
    s.lowFps = slowest > 0 ? double(k) * 1000.0 / slowest : 0.0;
    s.p50 = samples[percentileIndex(n, 50)];
    s.p95 = samples[percentileIndex(n, 95)];
    s.p99 = samples[percentileIndex(n, 99)];
    size_t fit = size_t(std::count_if(samples.begin(), samples.end(), [](double t) { return t <= sixtyHzFrameMs; }));
    s.shareAtOrBelow60Hz = double(fit) * 100.0 / double(n);
    s.longest = samples.back();
    return s;
}

}
