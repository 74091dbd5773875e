/*
 * The reset probe checks for exactly one argument naming a scene, resets a fresh game to it, and
 * prints one "name value" line per field. Real values use three decimals and the state hash uses
 * sixteen hex digits; a bad argument prints usage and returns 2.
 */
#include <cinttypes>
#include <cstdio>
#include <memory>

#include "app/options.h"
#include "core/game.h"
#include "core/reset_hash.h"
#include "dvprobe.h"

namespace {

void printPose(const char* name, const dv::Transform& t) {
    std::printf("%s.position %.3f %.3f %.3f\n", name, t.position.x, t.position.y, t.position.z);
    std::printf("%s.heading %.3f\n", name, t.heading);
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
    const dv::EntityStore& e = game->entities;
    // The vehicle and character lookups are dereferenced without a check, so the reset must leave
    // both player ids valid.
    const dv::Vehicle& car = *e.vehicle(e.playerVehicleId);
    const dv::Character& player = *e.character(e.playerCharacterId);
    // The scene name is printed with %.*s and its size, so it need not end in a null character.
    std::printf("scene %d %.*s\n", scene, int(dv::sceneName(scene).size()), dv::sceneName(scene).data());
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
    std::printf("wanted.stars %d\n", game->wanted.stars);
    std::printf("hash %016" PRIx64 "\n", dv::hashSimulatedState(*game));
    return 0;
}

ProbeRegistration reg("reset", resetCommand);

}
