#include <cstdio>
#include <cstring>
#include <string>

#include "dvprobe.h"

// Each sub-command answers one question about what the headless code computes,
// one fact a line, so that a person or a script can look from outside.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: dvprobe COMMAND [ARGS...]\ncommands:");
        for (const ProbeCommand& c : probeCommands()) std::fprintf(stderr, " %s", c.name);
        std::fprintf(stderr, "\n");
        return 2;
    }
    for (const ProbeCommand& c : probeCommands()) {
        if (std::strcmp(c.name, argv[1]) == 0) return c.run(argc - 2, argv + 2);
    }
    std::fprintf(stderr, "dvprobe: unknown command %s\n", argv[1]);
    return 2;
}
