/*
 * Program entry point: hands the command line to dv::runGuarded and returns its exit code.
 */
#include "app/app.h"

int main(int argc, char** argv) {
    return dv::runGuarded(argc, argv);
}
