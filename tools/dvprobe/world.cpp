#include <cinttypes>
#include <cstdio>
#include <memory>

#include "dvprobe.h"
#include "world/world_build.h"
#include "world/world_summary.h"

namespace {

// dvprobe world: builds the island from the world seed and prints its counts
// and content hash, one "name value" line each.
int worldCommand(int argc, char**) {
    if (argc != 0) {
        std::fprintf(stderr, "usage: dvprobe world\n");
        return 2;
    }
    auto world = std::make_unique<dv::StaticWorld>();
    dv::buildWorld(*world, dv::worldSeed);
    dv::WorldCounts c = dv::countWorld(*world);
    std::printf("cells %" PRId64 "\n", c.cells);
    std::printf("static_instances %" PRId64 "\n", c.staticInstances);
    std::printf("detail_instances %" PRId64 "\n", c.detailInstances);
    std::printf("vegetation_instances %" PRId64 "\n", c.vegetationInstances);
    std::printf("colliders %" PRId64 "\n", c.colliders);
    std::printf("plot_colliders %" PRId64 "\n", c.plotColliders);
    std::printf("trees %" PRId64 "\n", c.trees);
    std::printf("lamp_posts %" PRId64 "\n", c.lampPosts);
    std::printf("glass_panels %" PRId64 "\n", c.glassPanels);
    std::printf("hash %016" PRIx64 "\n", dv::worldHash(*world));
    return 0;
}

ProbeRegistration reg("world", worldCommand);

}
