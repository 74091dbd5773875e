#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "dvprobe.h"

std::vector<ProbeCommand>& probeCommands() {
    static std::vector<ProbeCommand> commands;
    return commands;
}

bool parseNumber(const char* text, double& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtod(text, &end);
    return end != text && *end == '\0' && errno == 0 && std::isfinite(out);
}
