#pragma once
// Per-pass timing for a profiling build (configure with -DDV_PASS_TIMING=ON):
// the GL is finished at every pass boundary, so each figure is the whole cost
// of that pass, submission and rasterisation together, and one line per frame
// goes to standard error. In every other build the clock is empty and costs
// nothing, because finishing the GL mid-frame would stall the pipeline.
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
    double milliseconds[maxPasses] = {};
    int count = 0;
    std::chrono::steady_clock::time_point last;
};
#else
class PassClock {
public:
    void mark(const char*) {}
};
#endif

}
