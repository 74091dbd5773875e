#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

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

// The full path of a program found through PATH, or empty. Only absolute PATH
// entries count, so the current folder never supplies the program.
std::string findProgramOnPath(const char* name);

// Shows a folder in the desktop's file browser (xdg-open, started with an
// argument list and not waited for). False when the opener cannot be started.
bool openInFileBrowser(const std::filesystem::path& folder);

}
