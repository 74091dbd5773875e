#include "render/pass_clock.h"

#ifdef DV_PASS_TIMING
#include <cstdio>

#include "render/gl.h"

namespace dv {

PassClock::PassClock() {
    gl.Finish();
    last = std::chrono::steady_clock::now();
}

void PassClock::mark(const char* pass) {
    gl.Finish();
    auto now = std::chrono::steady_clock::now();
    if (count < maxPasses) {
        names[count] = pass;
        milliseconds[count++] = std::chrono::duration<double, std::milli>(now - last).count();
    }
    last = now;
}

PassClock::~PassClock() {
    double total = 0;
    std::fprintf(stderr, "passes ms:");
    for (int i = 0; i < count; ++i) {
        std::fprintf(stderr, " %s %.2f", names[i], milliseconds[i]);
        total += milliseconds[i];
    }
    std::fprintf(stderr, " total %.2f\n", total);
}

}
#endif
