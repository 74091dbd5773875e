#pragma once
#include <cstdint>

namespace dv {

int processId();

// Memory of this process in bytes, from /proc/self/status.
struct ProcessMemory {
    bool valid = false;
    uint64_t peakResidentBytes = 0;  // VmHWM: the largest working set so far
    uint64_t residentBytes = 0;      // VmRSS
    uint64_t dataBytes = 0;          // VmData: private data and heap, committed or not
};
ProcessMemory processMemory();

}
