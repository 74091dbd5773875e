#include "dvprobe.h"

std::vector<ProbeCommand>& probeCommands() {
    static std::vector<ProbeCommand> commands;
    return commands;
}
