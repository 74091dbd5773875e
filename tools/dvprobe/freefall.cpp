#include <array>
#include <cmath>
#include <cstdio>
#include <memory>

#include "core/control_input.h"
#include "core/game.h"
#include "core/tick.h"
#include "dvprobe.h"
#include "people/people.h"
#include "water/water.h"

namespace {

constexpr std::array<const char*, 4> modeNames = {"grounded", "freefall", "parachute", "powerflight"};
constexpr std::array<const char*, 3> downNames = {"none", "died", "arrested"};
constexpr int ticksPerReport = 60;     // 0.5 s
constexpr int ticksAfterLanding = 120; // 1 s
constexpr long longestFall = 120L * 900;

int usage() {
    std::fprintf(stderr, "usage: dvprobe freefall X Z HEIGHT [OPEN_BELOW]\n");
    return 2;
}


// Where the body came down: deep water under it, or anything else.
bool landedInWater(const dv::Game& game) {
    const dv::Character& c = *game.entities.character(game.entities.playerCharacterId);
    if (c.swimming) return true;
    const dv::Vec3 p = game.entities.transform(game.entities.playerCharacterId)->position;
    const dv::WaterSample w = dv::waterAt(p, game.clock);
    return w.valid && p.y <= w.height;
}

// dvprobe freefall X Z HEIGHT [OPEN_BELOW]: drops the player from rest at
// (X, HEIGHT, Z) heading 0 in the open city, presses jump once below
// OPEN_BELOW m, and prints "T Y VY MODE" every 0.5 s, "parachute T" when it
// opens, "landed T ground|water soft|swim|thrown SPEED" (SPEED the downward
// speed of the last airborne tick) and, 1 s later, "health H" and "down KIND".
int freefallCommand(int argc, char** argv) {
    if (argc < 3 || argc > 4) return usage();
    double x = 0, z = 0, height = 0, openBelow = -1e9;
    if (!parseNumber(argv[0], x) || !parseNumber(argv[1], z) || !parseNumber(argv[2], height)) return usage();
    if (argc == 4 && !parseNumber(argv[3], openBelow)) return usage();
    auto game = std::make_unique<dv::Game>();
    game->resetWorld(0);
    const dv::Vec3 start{float(x), float(height), float(z)};
    dv::startPlayerFreefall(*game, start, {}, 0.0f);
    const dv::Transform& body = *game->entities.transform(game->entities.playerCharacterId);
    bool pressed = false;
    long landedAt = -1;
    for (long tick = 0; tick < longestFall; ++tick) {
        const float t = float(tick) * dv::tickSeconds;
        if (landedAt < 0 && tick % ticksPerReport == 0)
            std::printf("%.1f %.2f %.2f %s\n", t, body.position.y, game->airborne.velocity.y,
                        airborneModeName(int(game->airborneMode)));
        if (landedAt >= 0 && tick - landedAt == ticksAfterLanding) {
            const dv::Character& c = *game->entities.character(game->entities.playerCharacterId);
            std::printf("health %.1f\n", c.health);
            std::printf("down %s\n", downNames[size_t(game->down.kind)]);
            return 0;
        }
        dv::ControlInput input = dv::emptyInput(0.0f);
        const bool falling = game->airborneMode == dv::AirborneMode::Freefall;
        if (!pressed && falling && body.position.y < openBelow) {
            input.jump = 1;
            pressed = true;
        }
        const float downSpeed = -game->airborne.velocity.y;
        const bool airborne = game->airborneMode != dv::AirborneMode::Grounded;
        dv::tick(*game, input, dv::tickSeconds);
        const float after = float(tick + 1) * dv::tickSeconds;
        if (falling && game->airborneMode == dv::AirborneMode::Parachute) std::printf("parachute %.2f\n", after);
        if (airborne && landedAt < 0 && game->airborneMode == dv::AirborneMode::Grounded) {
            const bool thrown = game->playerRagdoll.has_value();
            const bool water = landedInWater(*game);
            std::printf("landed %.2f %s %s %.2f\n", after, water ? "water" : "ground",
                        thrown ? "thrown" : water ? "swim" : "soft", downSpeed);
            landedAt = tick + 1;
        }
    }
    std::printf("no landing\n");
    return 1;
}

ProbeRegistration freefallReg("freefall", freefallCommand);

}

const char* airborneModeName(int mode) {
    return mode >= 0 && mode < int(modeNames.size()) ? modeNames[size_t(mode)] : "?";
}
