#pragma once

namespace dv {

// The whole life of the program between entry and exit. Arguments are UTF-8,
// index 0 the program path. Returns 0 on every ordinary end; failures are
// thrown as std::runtime_error carrying the message the user sees.
int appMain(int argc, const char* const* argv);

// Runs appMain and turns an escaped exception into "Dorvik Engine: <message>"
// on standard error, an error box titled "Pelimar" (unless --hidden,
// --media-smoke or --validate-project is among the arguments) and exit code 1.
int runGuarded(int argc, const char* const* argv);

// True when one of the arguments after the program path is one of the options
// of runs meant to work without a person at the screen.
bool quietRun(int argc, const char* const* argv);

}
