#pragma once
#include <cstdint>
#include <vector>

namespace dv {
struct Game;
}

// A sub-command of dvprobe: its name and its entry, given the arguments after the name.
struct ProbeCommand {
    const char* name;
    int (*run)(int argc, char** argv);
};

// Every sub-command, in the order the usage text lists them. Each topic file
// adds its own through a ProbeRegistration at namespace scope.
std::vector<ProbeCommand>& probeCommands();

struct ProbeRegistration {
    ProbeRegistration(const char* name, int (*run)(int, char**)) { probeCommands().push_back({name, run}); }
};

// A whole argument read as a finite number: no trailing text, no overflow.
bool parseNumber(const char* text, double& out);

// The non-zero counters (`counter SLOT VALUE`) and the hash of the simulated
// state (`hash H`), as dvprobe sim prints them.
void printCounters(const dv::Game& game);
void printHash(const dv::Game& game);

// The player's airborne mode 0..3 as the probes print it, "?" outside.
const char* airborneModeName(int mode);

// Writes 8-bit RGB pixels (top row first) as a PNG file with the game's own
// writer; on failure says why on standard error and returns false.
bool writeProbePng(const char* path, int width, int height, const std::vector<std::uint8_t>& rgb);
