#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>

#include "dvprobe.h"
#include "world/beach_sign.h"
#include "world/world_build.h"
#include "world/world_summary.h"

namespace {

// One line per build stage: what it added to the static and detail lists, the
// colliders, the lamp instances and the trees, and the world's hash after it.
void printStage(const char* name, const dv::WorldCounts& before, const dv::WorldCounts& after, uint64_t hash) {
    int64_t instances =
        after.staticInstances + after.detailInstances - before.staticInstances - before.detailInstances;
    std::printf("stage %s instances %" PRId64 " colliders %" PRId64 " lamps %" PRId64 " trees %" PRId64
                " hash %016" PRIx64 "\n",
                name, instances, after.colliders - before.colliders, after.lampInstances - before.lampInstances,
                after.trees - before.trees, hash);
}

// dvprobe world [--stages]: builds the island from the world seed and prints
// its counts and content hash, one "name value" line each; with --stages,
// first one line per build stage in build order.
int worldCommand(int argc, char** argv) {
    bool stages = argc == 1 && std::strcmp(argv[0], "--stages") == 0;
    if (argc != 0 && !stages) {
        std::fprintf(stderr, "usage: dvprobe world [--stages]\n");
        return 2;
    }
    auto world = std::make_unique<dv::StaticWorld>();
    dv::WorldCounts last = dv::countWorld(*world);
    std::function<void(const char*)> afterStage;
    if (stages)
        afterStage = [&](const char* name) {
            dv::WorldCounts now = dv::countWorld(*world);
            printStage(name, last, now, dv::worldHash(*world));
            last = now;
        };
    dv::buildWorld(*world, dv::worldSeed, afterStage);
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
    std::printf("gate_groups %zu %zu %zu %zu %zu\n", world->gates[0].size(), world->gates[1].size(),
                world->gates[2].size(), world->gates[3].size(), world->gates[4].size());
    // Where the coast scan stood the beach letters.
    std::printf("beach_sign_z %g\n", double(dv::beachSignZ()));
    std::printf("hash %016" PRIx64 "\n", dv::worldHash(*world));
    return 0;
}

ProbeRegistration reg("world", worldCommand);

}
