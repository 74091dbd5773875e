#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/options.h"
#include "core/control_input.h"
#include "core/game.h"
#include "core/ground.h"
#include "core/tick.h"
#include "dvprobe.h"

namespace {

float heightAboveGround(dv::Vec3 p) { return p.y - dv::groundHeight({p.x, p.y + 40.0f, p.z}); }

// dvprobe fleet: the twelve aircraft of a new game, one a line.
int fleetCommand(int argc, char**) {
    if (argc != 0) {
        std::fprintf(stderr, "usage: dvprobe fleet\n");
        return 2;
    }
    auto game = std::make_unique<dv::Game>();
    for (size_t i = 0; i < game->aircraft.size(); ++i) {
        const dv::Aircraft& a = game->aircraft[i];
        std::printf("aircraft %zu type %d active %d landed %d position %g %g %g heading %g\n", i, a.type, a.active,
                    a.landed, a.position.x, a.position.y, a.position.z, a.heading);
    }
    return 0;
}

int flyUsage() {
    std::fprintf(stderr, "usage: dvprobe fly SLOT(0..11, a parked aircraft) SECONDS(0..3600) [--pull P(-1..1)] "
                         "[--empty-world]\n");
    return 2;
}

// dvprobe fly SLOT SECONDS [--pull P] [--empty-world]: in the airport scene
// the player flies that aircraft, opening the throttle every tick and pulling
// the stick by P; once a simulated second it prints the speed, the height
// above the ground, the pitch and whether it is on the ground or wrecked,
// then the speed at lift-off and the highest speed and height. The empty
// world keeps only the terrain: every static collider is taken away first.
int flyCommand(int argc, char** argv) {
    double slot = -1, seconds = 0, pull = 0;
    bool emptyWorld = false;
    if (argc < 2 || !parseNumber(argv[0], slot) || !parseNumber(argv[1], seconds) || slot != std::floor(slot) ||
        slot < 0 || slot > 11 || seconds < 0 || seconds > 3600)
        return flyUsage();
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--empty-world") == 0) {
            emptyWorld = true;
        } else if (std::strcmp(argv[i], "--pull") == 0 && i + 1 < argc && parseNumber(argv[i + 1], pull) &&
                   pull >= -1 && pull <= 1) {
            ++i;
        } else {
            return flyUsage();
        }
    }
    int32_t airport = 0;
    dv::parseSceneName("airport", airport);
    auto game = std::make_unique<dv::Game>();
    dv::Game& g = *game;
    g.resetWorld(airport);
    const int index = int(slot);
    dv::Aircraft& a = g.aircraft[size_t(index)];
    if (!a.active) return flyUsage();
    if (emptyWorld) {
        for (dv::WorldCell& cell : g.world.cells) cell.colliders.clear();
        for (auto& gate : g.world.gates) gate.clear();
    }
    g.pilotedAircraft = index;
    a.throttle = 0;

    dv::ControlInput input = dv::emptyInput(0.0f);
    input.lift = 1.0f;
    input.moveForward = float(-pull);
    constexpr int ticksPerSecond = 120;
    const long ticks = std::lround(seconds * ticksPerSecond);
    float liftOffSpeed = -1.0f, maxSpeed = 0.0f, maxHeight = 0.0f;
    for (long t = 1; t <= ticks; ++t) {
        const bool wasLanded = a.landed;
        dv::tick(g, input, dv::tickSeconds);
        const float speed = length(a.velocity);
        if (wasLanded && !a.landed && !a.wrecked && liftOffSpeed < 0.0f) liftOffSpeed = speed;
        maxSpeed = std::max(maxSpeed, speed);
        maxHeight = std::max(maxHeight, heightAboveGround(a.position));
        if (t % ticksPerSecond == 0)
            std::printf("t %ld speed %.3f height %.3f pitch %.4f landed %d wrecked %d\n", t / ticksPerSecond,
                        double(speed), double(heightAboveGround(a.position)), double(a.pitch), a.landed, a.wrecked);
    }
    if (liftOffSpeed < 0.0f) {
        std::printf("liftoff.speed none\n");
    } else {
        std::printf("liftoff.speed %.3f\n", double(liftOffSpeed));
    }
    std::printf("max.speed %.3f\nmax.height %.3f\nwrecked %d\n", double(maxSpeed), double(maxHeight), a.wrecked);
    return 0;
}

ProbeRegistration fleetReg("fleet", fleetCommand);
ProbeRegistration flyReg("fly", flyCommand);

}
