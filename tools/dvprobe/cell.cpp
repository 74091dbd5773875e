#include <cstdio>
#include <cstdlib>

#include "core/world_grid.h"
#include "dvprobe.h"

namespace {

bool parseFloat(const char* text, float& value) {
    char* end = nullptr;
    value = std::strtof(text, &end);
    return end != text && *end == '\0';
}

// dvprobe cell X Z: the column and row of the grid cell holding a point.
int cellCommand(int argc, char** argv) {
    float x = 0, z = 0;
    if (argc != 2 || !parseFloat(argv[0], x) || !parseFloat(argv[1], z)) {
        std::fprintf(stderr, "usage: dvprobe cell X Z\n");
        return 2;
    }
    std::printf("%d %d\n", dv::cellCoord(x), dv::cellCoord(z));
    return 0;
}

ProbeRegistration reg("cell", cellCommand);

}
