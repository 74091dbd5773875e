#pragma once
// When a benchmark restarts its scene.
#include <cstdint>

namespace dv {

enum class BenchmarkRestart { none, firstMeasured, timed };

// The scene's restart at the start of a benchmark frame: once at the first
// measured frame for the scenes that need a clean start, and again whenever
// the world clock (s) passes the scene's interval for the repeating ones.
BenchmarkRestart benchmarkRestartDue(int32_t scene, int32_t frame, int32_t warmUp, float clock);

// Warm-up frames before the measured ones: min(frames / 5, 120).
int32_t benchmarkWarmUp(int32_t frames);

}
