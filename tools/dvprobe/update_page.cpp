// dvprobe update-page FILE: the update check's page reader over a saved page,
// fed in the pieces a transfer delivers; prints the version code it finds.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "app/update_check.h"
#include "dvprobe.h"

namespace {

int updatePage(int argc, char** argv) {
    if (argc != 1) {
        std::fprintf(stderr, "usage: dvprobe update-page FILE\n");
        return 2;
    }
    std::ifstream in(argv[0], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "dvprobe update-page: cannot read %s\n", argv[0]);
        return 2;
    }
    std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    dv::UpdatePageReader reader;
    for (size_t at = 0; at < page.size(); at += dv::updatePagePiece)
        if (!reader.add(std::string_view(page).substr(at, dv::updatePagePiece))) break;
    std::printf("version %d\n", reader.version());
    return 0;
}

ProbeRegistration updatePageRegistration("update-page", updatePage);

}
