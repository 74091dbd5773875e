/*
 * Decides, from a fixed table of intervals per scene, when a benchmark restarts its scene, and how
 * many frames warm up first.
 */
#include "app/benchmark_schedule.h"

#include <algorithm>

namespace dv {

namespace {

// Seconds between timed restarts; 0 restarts only at the first measured frame,
// a negative value never.
float restartInterval(int32_t scene) {
    switch (scene) {
    case 7: case 8: case 10: return 0.0f;
    case 22: return 7.0f;
    case 27: return 11.0f;
    case 9: return 11.5f;
    case 24: case 25: case 26: case 28: case 29: return 0.0f;
    case 1: case 2: case 3: case 6: case 13: case 21: case 23: return 4.8f;
    default:
        if (scene >= 14 && scene <= 20) return 9.5f;
        return -1.0f;
    }
}

}

BenchmarkRestart benchmarkRestartDue(int32_t scene, int32_t frame, int32_t warmUp, float clock) {
    float interval = restartInterval(scene);
    if (interval < 0) return BenchmarkRestart::none;
    // The first measured frame wins over the timer: with an interval of 4.8 s, frame == warmUp
    // gives firstMeasured even when the clock is past 4.8 s.
    if (frame == warmUp) return BenchmarkRestart::firstMeasured;
    if (interval > 0 && clock > interval) return BenchmarkRestart::timed;
    return BenchmarkRestart::none;
}

// 300 frames warm up for 60; 1000 would give 200, capped at 120.
int32_t benchmarkWarmUp(int32_t frames) { return std::min(frames / 5, 120); }

}
