#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace dvtest {

struct ProcessResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs a program with the given arguments (no shell), optionally with extra
// environment entries "NAME=value", and collects its output and exit code.
ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& extraEnv = {});

// Starts a program (no shell, standard output and error gathered into one
// text) and ends it once `done` holds for the text so far, or when the timeout
// has passed or the program ended; `met` tells whether `done` held.
struct RunUntilResult {
    bool met = false;
    std::string output;
};
RunUntilResult runUntil(const std::string& program, const std::vector<std::string>& args,
                        const std::vector<std::string>& extraEnv,
                        const std::function<bool(const std::string& output)>& done, double timeoutSeconds);

// runUntil with the condition that the file exists; true when it appeared.
bool runUntilFileAppears(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& extraEnv, const std::filesystem::path& file,
                         double timeoutSeconds);

// The built game and developer probe.
ProcessResult runEngine(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {});
ProcessResult runProbe(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {});

// A fresh empty folder below the build tree, unique to the calling test.
std::filesystem::path freshTestDir(const std::string& name);

// Runs `check` in a child process that cannot pass over file permissions as
// root otherwise does, so that a file made unreadable stays unreadable when the
// tests run as root. True when the child ran and its check held.
bool holdsWithoutFileOverride(const std::function<bool()>& check);

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& text);

}
