#pragma once
// Per-pass timing for a profiling build (configure with -DDV_PASS_TIMING=ON):
// the GL is finished at every pass boundary, so each figure is the whole cost
// of that pass, submission and rasterisation together. One line per frame goes
// to standard error with each pass's wall time and the process's CPU time
// (every thread, the rasteriser's included), which a busy machine disturbs
// far less. In every other build the clock is empty and costs nothing,
// because finishing the GL mid-frame would stall the pipeline.
#include <chrono>

namespace dv {

#ifdef DV_PASS_TIMING
class PassClock {
public:
    PassClock();
    ~PassClock();
    PassClock(const PassClock&) = delete;
    PassClock& operator=(const PassClock&) = delete;
    // Finishes the GL and books the time since the last mark to `pass`.
    void mark(const char* pass);

private:
    static constexpr int maxPasses = 16;
    const char* names[maxPasses] = {};
    double wallMs[maxPasses] = {};
    double cpuMs[maxPasses] = {};
    int count = 0;
    std::chrono::steady_clock::time_point lastWall;
    double lastCpuMs = 0;
};
#else
class PassClock {
public:
    void mark(const char*) {}
};
#endif

}
