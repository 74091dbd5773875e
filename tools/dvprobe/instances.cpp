#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/options.h"
#include "core/benchmark_input.h"
#include "core/game.h"
#include "core/tick.h"
#include "gameplay/career.h"
#include "dvprobe.h"
#include "scene/scene_drawing.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: dvprobe instances SCENE [TICKS] [--classic-cars] [--first-person] [--career]\n");
    return 2;
}

// dvprobe instances SCENE [TICKS] [--classic-cars] [--first-person] [--career]:
// resets to the scene (with a new career when asked), runs TICKS ticks of its scripted input and builds the frame's
// moving instances at alpha 1: their count, the count of each build step in
// order, the mesh slot and tint of the first instance, and the mean time of
// one build.
int instancesCommand(int argc, char** argv) {
    int32_t scene = 0;
    long ticks = 0;
    bool classicCars = false, firstPerson = false, haveTicks = false, career = false;
    if (argc < 1 || !dv::parseSceneName(argv[0], scene)) return usage();
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--classic-cars") == 0) {
            classicCars = true;
        } else if (std::strcmp(argv[i], "--first-person") == 0) {
            firstPerson = true;
        } else if (std::strcmp(argv[i], "--career") == 0) {
            career = true;
        } else if (!haveTicks) {
            char* end = nullptr;
            ticks = std::strtol(argv[i], &end, 10);
            if (end == argv[i] || *end != '\0' || ticks < 0 || ticks > 10000000) return usage();
            haveTicks = true;
        } else {
            return usage();
        }
    }
    auto game = std::make_unique<dv::Game>();
    game->usePackModels = !classicCars;
    game->resetWorld(scene);
    if (career) {
        dv::resetCareer(game->career);
        game->career.enabled = 1;
    }
    dv::BenchmarkDriver driver;
    for (long i = 0; i < ticks; ++i)
        dv::tick(*game, dv::benchmarkInput(*game, scene, driver, dv::tickSeconds), dv::tickSeconds);
    dv::InstanceGroups groups;
    dv::InstanceList list = dv::buildDynamicInstances(*game, 1.0f, firstPerson, &groups);
    std::printf("instances %zu\n", list.size());
    for (int g = 0; g < dv::instanceGroupCount; ++g)
        std::printf("group %s %u\n", dv::instanceGroupNames[size_t(g)], groups.size(dv::InstanceGroup(g)));
    if (!list.empty()) {
        const dv::Instance& first = list.front();
        std::printf("first %d %g %g %g %g\n", int(first.meshSlot), first.tint.x, first.tint.y, first.tint.z,
                    first.tint.w);
    }
    // The mean time of one build, as a frame pays it.
    constexpr int builds = 200;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < builds; ++i) list = dv::buildDynamicInstances(*game, 0.5f, firstPerson);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("msPerBuild.mean %.4f\n", ms / builds);
    return 0;
}

ProbeRegistration instancesReg("instances", instancesCommand);

}
