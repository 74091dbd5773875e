#include "platform/error_box.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/process.h"

extern char** environ;

namespace dv {

namespace {

bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v && v[0];
}

// Starts the program with the arguments, the text on its standard input, and
// waits for it to end.
void runDialog(const std::string& program, std::vector<std::string> args, std::string_view input) {
    int inPipe[2];
    if (::pipe2(inPipe, O_CLOEXEC) != 0) return;
    // The text goes into the pipe before the dialog starts: it is far below the
    // pipe's capacity, so this never waits, and no reader can have gone away yet.
    std::string_view rest = input;
    while (!rest.empty()) {
        ssize_t n = ::write(inPipe[1], rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        rest.remove_prefix(static_cast<size_t>(n));
    }
    ::close(inPipe[1]);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, inPipe[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(inPipe[0]);
    if (rc != 0) return;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

}

void showErrorBox(std::string_view title, std::string_view message) {
    // A dialog of a few lines is all a person reads; a longer text would only
    // be cut by the dialog anyway.
    constexpr size_t maxMessage = 4096;
    std::string text(message.substr(0, maxMessage));
    bool x11 = envSet("DISPLAY");
    bool wayland = envSet("WAYLAND_DISPLAY");
    if (!x11 && !wayland) return;

    std::string zenity = findProgramOnPath("zenity");
    if (!zenity.empty()) {
        // The "--name=value" forms keep a text that starts with "--" a value.
        runDialog(zenity,
                  {"--error", "--no-markup", "--title=" + std::string(title), "--text=" + text}, {});
        return;
    }
    std::string xmessage = x11 ? findProgramOnPath("xmessage") : std::string();
    if (!xmessage.empty()) {
        // "-file -" reads the text from standard input, where no word of it can
        // be taken for an option.
        runDialog(xmessage, {"-title", std::string(title), "-center", "-buttons", "OK", "-file", "-"},
                  text + "\n");
    }
}

}
