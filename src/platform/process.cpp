/*
 * Small POSIX helpers: the process id, memory figures read from /proc/self/status, a PATH search
 * and a detached launch of xdg-open with its standard streams on /dev/null. openInFileBrowser
 * relies on findProgramOnPath for an absolute path, since posix_spawn does not search PATH.
 */
#include "platform/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

extern char** environ;

namespace dv {

int processId() {
    return static_cast<int>(::getpid());
}

ProcessMemory processMemory() {
    ProcessMemory m;
    // The "e" mode opens with close-on-exec, so a spawned child does not inherit the file.
    FILE* f = std::fopen("/proc/self/status", "re");
    if (!f) return m;
    char line[256];
    int found = 0;
    while (std::fgets(line, sizeof line, f)) {
        unsigned long long kib = 0;
        // Values are in kB: "VmRSS: 2048 kB" gives 2,097,152 bytes.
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
    // Valid only when all three lines were found.
    m.valid = found == 3;
    return m;
}

std::string findProgramOnPath(const char* name) {
    const char* pathVar = std::getenv("PATH");
    std::string path = pathVar ? pathVar : "/usr/bin:/bin";
    size_t start = 0;
    // With <= an empty entry after a trailing colon is still visited; empty and relative entries
    // are skipped, so "/usr/bin::bin" checks only /usr/bin.
    while (start <= path.size()) {
        size_t end = path.find(':', start);
        if (end == std::string::npos) end = path.size();
        std::string dir = path.substr(start, end - start);
        if (!dir.empty() && dir[0] == '/') {
            std::string candidate = dir + "/" + name;
            if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        start = end + 1;
    }
    return {};
}

bool openInFileBrowser(const std::filesystem::path& folder) {
    std::string program = findProgramOnPath("xdg-open");
    if (program.empty()) return false;
    std::string target = folder.string();
    // argv points into program and target, which outlive the spawn call.
    std::vector<char*> argv{program.data(), target.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Its own session, so the browser outlives the game and takes no signal
    // meant for the game's terminal.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    // rc is an error number; nonzero means no child was started.
    int rc = ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    // The game never waits for the browser; a detached waiter collects the
    // launcher's exit so it leaves no zombie behind.
    std::thread([pid] {
        int status = 0;
        // Retries only on EINTR; any other failure ends the waiter.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}
