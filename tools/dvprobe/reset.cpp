#include <cinttypes>
#include <cstdio>
#include <memory>

#include <cerrno>
#include <cstdlib>

#include "app/options.h"
#include "core/benchmark_input.h"
#include "core/game.h"
#include "core/reset_hash.h"
#include "core/tick.h"
#include "dvprobe.h"

namespace {

void printPose(const char* name, const dv::Transform& t) {
    std::printf("%s.position %.3f %.3f %.3f\n", name, t.position.x, t.position.y, t.position.z);
    std::printf("%s.heading %.3f\n", name, t.heading);
}

void printState(const dv::Game& game, int32_t scene) {
    const dv::EntityStore& e = game.entities;
    const dv::Vehicle& car = *e.vehicle(e.playerVehicleId);
    const dv::Character& player = *e.character(e.playerCharacterId);
    std::printf("scene %d %.*s\n", scene, int(dv::sceneName(scene).size()), dv::sceneName(scene).data());
    std::printf("clock %.3f\n", game.clock);
    printPose("car", *e.transform(e.playerVehicleId));
    std::printf("car.speed %.3f\n", car.speed);
    std::printf("car.gear %d\n", car.gear);
    std::printf("car.type %d\n", car.type);
    std::printf("car.roll %.3f\n", car.roll);
    printPose("player", *e.transform(e.playerCharacterId));
    std::printf("player.inVehicle %d\n", int(player.inVehicle));
    std::printf("player.swimming %d\n", int(player.swimming));
    std::printf("player.health %.3f\n", player.health);
    std::printf("player.breath %.3f\n", player.breath);
    std::printf("wanted.stars %d\n", game.wanted.stars);
    std::printf("hash %016" PRIx64 "\n", dv::hashSimulatedState(game));
}

// dvprobe reset SCENE: builds a game, resets it to the scene (its English name
// or an alias) and prints the car, the player and the state hash.
int resetCommand(int argc, char** argv) {
    int32_t scene = 0;
    if (argc != 1 || !dv::parseSceneName(argv[0], scene)) {
        std::fprintf(stderr, "usage: dvprobe reset SCENE (a scene name such as city, crash, coast)\n");
        return 2;
    }
    auto game = std::make_unique<dv::Game>();
    game->resetWorld(scene);
    printState(*game, scene);
    return 0;
}

// dvprobe sim SCENE TICKS: resets to the scene and runs that many ticks with
// the benchmark's scripted input of the scene, then prints as reset does.
int simCommand(int argc, char** argv) {
    int32_t scene = 0;
    char* end = nullptr;
    errno = 0;
    long ticks = argc == 2 ? std::strtol(argv[1], &end, 10) : -1;
    if (argc != 2 || !dv::parseSceneName(argv[0], scene) || end == argv[1] || *end != '\0' || errno != 0 ||
        ticks < 0 || ticks > 1000000) {
        std::fprintf(stderr, "usage: dvprobe sim SCENE TICKS(0..1000000)\n");
        return 2;
    }
    auto game = std::make_unique<dv::Game>();
    game->resetWorld(scene);
    dv::BenchmarkDriver driver;
    for (long i = 0; i < ticks; ++i)
        dv::tick(*game, dv::benchmarkInput(*game, scene, driver, dv::tickSeconds), dv::tickSeconds);
    printState(*game, scene);
    std::printf("driver.waypoint %llu\n", static_cast<unsigned long long>(driver.waypoint));
    std::printf("driver.laps %d\n", driver.laps);
    return 0;
}

ProbeRegistration reg("reset", resetCommand);
ProbeRegistration simReg("sim", simCommand);

}
