/*
 * Runs appMain inside a catch of std::exception: the message goes to stderr and, unless the
 * arguments ask for a quiet run, to an error box; the exit code is then 1.
 */
#include <cstdio>
#include <exception>
#include <string_view>

#include "app/app.h"
#include "platform/error_box.h"

namespace dv {

bool quietRun(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--hidden" || a == "--media-smoke" || a == "--validate-project") return true;
    }
    return false;
}

int runGuarded(int argc, const char* const* argv) {
    try {
        return appMain(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Dorvik Engine: %s\n", e.what());
        std::fflush(stderr);
        if (!quietRun(argc, argv)) showErrorBox("Pelimar", e.what());
        return 1;
    }
}

}
