#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/control_input.h"
#include "core/game.h"
#include "core/ground.h"
#include "core/tick.h"
#include "dvprobe.h"
#include "people/people.h"

namespace {

// dvprobe down died|arrested X Z: the open city at two stars with the player
// standing at (X, ground, Z), who dies or is arrested there; runs the
// sequence out with no input and prints the fade every 0.5 s, the respawn,
// the end (seconds since the sequence began), then the stars and the
// non-zero counters.
int downCommand(int argc, char** argv) {
    double x = 0, z = 0;
    const bool died = argc == 3 && std::strcmp(argv[0], "died") == 0;
    const bool arrested = argc == 3 && std::strcmp(argv[0], "arrested") == 0;
    if ((!died && !arrested) || !parseNumber(argv[1], x) || !parseNumber(argv[2], z)) {
        std::fprintf(stderr, "usage: dvprobe down died|arrested X Z\n");
        return 2;
    }
    auto game = std::make_unique<dv::Game>();
    dv::Game& g = *game;
    g.resetWorld(0);
    dv::Transform& body = *g.entities.transform(g.entities.playerCharacterId);
    body.position = body.previousPosition = {float(x), dv::groundHeight({float(x), 0.0f, float(z)}), float(z)};
    dv::setWantedLevel(g, 2);
    if (died) {
        dv::killPlayer(g);
    } else {
        g.down = dv::DownState{dv::DownKind::Arrested, 0.0f, 0.0f, dv::DownKind::Arrested};
    }

    const dv::ControlInput input = dv::emptyInput(0.0f);
    // Ticks of 1/120 s: the printed times are exact multiples of the tick.
    const long limit = 20 * 120;
    long ticks = 0;
    std::printf("fade 0.000 %.3f\n", dv::downFadeAlpha(g));
    while (g.down.kind != dv::DownKind::NotDown && ticks < limit) {
        const dv::DownKind kind = g.down.kind;
        const float before = g.down.time;
        dv::tick(g, input, dv::tickSeconds);
        ++ticks;
        const double t = double(ticks) / 120.0;
        if (dv::respawnDue(kind, before, before + dv::tickSeconds)) {
            const dv::Transform& p = *g.playerTransform();
            std::printf("respawn %.3f %.2f %.2f %.2f %.4f\n", t, p.position.x, p.position.y, p.position.z, p.heading);
        }
        if (g.down.kind == dv::DownKind::NotDown) {
            std::printf("end %.3f\n", t);
        } else if (ticks % 60 == 0) {
            std::printf("fade %.3f %.3f\n", t, dv::downFadeAlpha(g));
        }
    }
    std::printf("stars %d\n", g.wanted.stars);
    printCounters(g);
    return g.down.kind == dv::DownKind::NotDown ? 0 : 1;
}

ProbeRegistration downReg("down", downCommand);

}
