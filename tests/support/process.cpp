/*
 * Runs child processes for the tests through posix_spawn, without a shell. runProcess reads
 * standard output and error on two pipes until both close, then waits for the exit code. runUntil
 * merges the two streams into one pipe and polls until a condition holds, time runs out or the
 * child exits; a child still running then gets SIGTERM, and SIGKILL after 10 s. Pipes are made
 * close-on-exec, so only the dup2'd ends reach the child, and its input comes from /dev/null.
 * Other helpers read and write files, make empty test folders, and run a check without root's file
 * override.
 */
#include "process.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace dvtest {

namespace {

// Reads both pipes together, so the child cannot stall on one full pipe while the other is being
// read. The loop returns once each pipe has reached end of file or an error.
void drainPipes(int outFd, int errFd, std::string& out, std::string& err) {
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    int open = 2;
    char buffer[65536];
    while (open > 0) {
        // Waits without a time limit. A poll interrupted by a signal is retried; any other poll
        // error ends the loop.
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            // POLLHUP and POLLERR are included so that a closed pipe is still read through to end
            // of file and then dropped.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            // The data is appended to the output or error text. End of file, or a read error other
            // than EINTR, closes that pipe; an interrupted read is simply tried again.
            if (n > 0) {
                (i == 0 ? out : err).append(buffer, static_cast<size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

// The caller's environment with the extra entries replacing those of the same name.
std::vector<std::string> mergedEnvironment(const std::vector<std::string>& extraEnv) {
    std::vector<std::string> envStore;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        // The name is everything before '='. An entry with no '=' takes the whole string as its
        // name.
        std::string name = entry.substr(0, entry.find('='));
        bool overridden = false;
        for (const auto& x : extraEnv)
            if (x.substr(0, x.find('=')) == name) overridden = true;
        if (!overridden) envStore.push_back(entry);
    }
    envStore.insert(envStore.end(), extraEnv.begin(), extraEnv.end());
    return envStore;
}

// The pointers point into the strings, so the vector must outlive them and must not change size.
// The trailing null ends the list, as argv and envp require.
std::vector<char*> pointersTo(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (auto& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Starts the program with the file actions given (which it then releases);
// returns the posix_spawn result.
int spawnProgram(pid_t& pid, const std::string& program, const std::vector<std::string>& args,
                 const std::vector<std::string>& extraEnv, posix_spawn_file_actions_t& actions) {
    // argv[0] is the program path itself, followed by the arguments.
    std::vector<std::string> argStore{program};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv = pointersTo(argStore);
    std::vector<std::string> envStore = mergedEnvironment(extraEnv);
    std::vector<char*> envp = pointersTo(envStore);
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    // The file actions are destroyed here on every path, so callers must not destroy them again.
    posix_spawn_file_actions_destroy(&actions);
    return rc;
}

}

ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& extraEnv) {
    int outPipe[2], errPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // With standard input from /dev/null, the child never waits on the terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    pid_t pid = 0;
    int rc = spawnProgram(pid, program, args, extraEnv, actions);
    // The parent closes its copies of the write ends. Without this, the pipes would never reach
    // end of file and drainPipes would never return.
    close(outPipe[1]);
    close(errPipe[1]);
    ProcessResult result;
    if (rc != 0) {
        close(outPipe[0]);
        close(errPipe[0]);
        throw std::runtime_error("cannot start " + program);
    }
    drainPipes(outPipe[0], errPipe[0], result.out, result.err);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    // A child killed by a signal reports 128 plus the signal number; SIGKILL (9), for example,
    // gives 137.
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status)) result.exitCode = 128 + WTERMSIG(status);
    return result;
}

namespace {

// Ends only the child started here: asked first, forced after 10 s.
void endChild(pid_t pid) {
    using Clock = std::chrono::steady_clock;
    int status = 0;
    // SIGTERM comes first, then the child is checked every 50 ms for up to 10 s. A child that is
    // still running after that gets SIGKILL and is reaped.
    kill(pid, SIGTERM);
    const auto killAt = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < killAt) {
        if (waitpid(pid, &status, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGKILL);
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
}

}

RunUntilResult runUntil(const std::string& program, const std::vector<std::string>& args,
                        const std::vector<std::string>& extraEnv,
                        const std::function<bool(const std::string& output)>& done, double timeoutSeconds) {
    int outPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    // Standard error goes onto the same pipe, so the two streams interleave in one text.
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 2);
    pid_t pid = 0;
    int rc = spawnProgram(pid, program, args, extraEnv, actions);
    close(outPipe[1]);
    if (rc != 0) {
        close(outPipe[0]);
        throw std::runtime_error("cannot start " + program);
    }

    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration<double>(timeoutSeconds);
    RunUntilResult result;
    int status = 0;
    bool exited = false;
    char buffer[65536];
    // The 100 ms poll lets the deadline and the child's exit be checked even while the child is
    // silent. done runs after every pass, so it can test things other than the output.
    while (!result.met && !exited && Clock::now() < deadline) {
        pollfd fd{outPipe[0], POLLIN, 0};
        if (poll(&fd, 1, 100) > 0) {
            ssize_t n = read(outPipe[0], buffer, sizeof buffer);
            if (n > 0) result.output.append(buffer, size_t(n));
        }
        result.met = done(result.output);
        // Reaping here means that a child which has already exited is never signalled by endChild.
        exited = waitpid(pid, &status, WNOHANG) == pid;
    }
    if (!exited) endChild(pid);
    close(outPipe[0]);
    return result;
}

bool runUntilFileAppears(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& extraEnv, const std::filesystem::path& file,
                         double timeoutSeconds) {
    auto appeared = [&file](const std::string&) { return std::filesystem::exists(file); };
    // The file is checked again after the run, so a file that appeared just as the child exited or
    // the time ran out still counts.
    return runUntil(program, args, extraEnv, appeared, timeoutSeconds).met || std::filesystem::exists(file);
}

ProcessResult runEngine(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv) {
    return runProcess(DV_ENGINE_EXE, args, extraEnv);
}

ProcessResult runProbe(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv) {
    return runProcess(DV_PROBE_EXE, args, extraEnv);
}

std::filesystem::path freshTestDir(const std::string& name) {
    // Removing the folder first makes every call start from an empty one.
    auto dir = std::filesystem::path(DV_BINARY_DIR) / "test-tmp" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

bool holdsWithoutFileOverride(const std::function<bool()>& check) {
    // The work is done in a forked child, so dropping capabilities there leaves the test process
    // unchanged.
    pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2] = {};
        // A capability call that fails exits with 2, which the parent reports as false.
        if (syscall(SYS_capget, &header, data) != 0) _exit(2);
        // Both capabilities are numbered below 32, so they sit in the first data word.
        data[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        if (syscall(SYS_capset, &header, data) != 0) _exit(2);
        // _exit skips the exit handlers and stdio buffers the child copied from the parent.
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    // An interrupted wait is retried; any other failure returns false.
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string readFile(const std::filesystem::path& path) {
    // A file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::filesystem::path& path, const std::string& text) {
    // An existing file is truncated and replaced by the text.
    std::ofstream out(path, std::ios::binary);
    out << text;
}

}
