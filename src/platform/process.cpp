#include "platform/process.h"

#include <unistd.h>

#include <cstdio>

namespace dv {

int processId() {
    return static_cast<int>(::getpid());
}

ProcessMemory processMemory() {
    ProcessMemory m;
    FILE* f = std::fopen("/proc/self/status", "re");
    if (!f) return m;
    char line[256];
    int found = 0;
    while (std::fgets(line, sizeof line, f)) {
        unsigned long long kib = 0;
        if (std::sscanf(line, "VmHWM: %llu kB", &kib) == 1) {
            m.peakResidentBytes = kib * 1024;
            ++found;
        } else if (std::sscanf(line, "VmRSS: %llu kB", &kib) == 1) {
            m.residentBytes = kib * 1024;
            ++found;
        } else if (std::sscanf(line, "VmData: %llu kB", &kib) == 1) {
            m.dataBytes = kib * 1024;
            ++found;
        }
    }
    std::fclose(f);
    m.valid = found == 3;
    return m;
}

}
