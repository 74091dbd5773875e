/*
 * Builds the clock's body only with DV_PASS_TIMING defined: each mark waits for the GL, books the
 * wall and process-CPU milliseconds since the previous mark, and the destructor prints every
 * booked pass and the totals.
 */
#include "render/pass_clock.h"

#ifdef DV_PASS_TIMING
#include <ctime>
#include <cstdio>

#include "render/gl.h"

namespace dv {

namespace {

double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1.0e6;
}

}

// Finishing here keeps GL work queued before the clock out of the first pass.
PassClock::PassClock() {
    gl.Finish();
    lastWall = std::chrono::steady_clock::now();
    lastCpuMs = processCpuMs();
}

void PassClock::mark(const char* pass) {
    gl.Finish();
    auto wall = std::chrono::steady_clock::now();
    double cpu = processCpuMs();
    // Marks past the sixteenth are not booked but still restart the interval.
    if (count < maxPasses) {
        names[count] = pass;
        wallMs[count] = std::chrono::duration<double, std::milli>(wall - lastWall).count();
        cpuMs[count++] = cpu - lastCpuMs;
    }
    lastWall = wall;
    lastCpuMs = cpu;
}

PassClock::~PassClock() {
    double wall = 0, cpu = 0;
    std::fprintf(stderr, "passes wall/cpu ms:");
    for (int i = 0; i < count; ++i) {
        std::fprintf(stderr, " %s %.2f/%.2f", names[i], wallMs[i], cpuMs[i]);
        wall += wallMs[i];
        cpu += cpuMs[i];
    }
    std::fprintf(stderr, " total %.2f/%.2f\n", wall, cpu);
}

}
#endif
