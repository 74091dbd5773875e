// dvprobe flight: the scripted flight to Sentinel Island and back in a new
// career, driven by the presses a player would make.
#include <cstdio>
#include <memory>

#include "core/control_input.h"
#include "core/game.h"
#include "core/ground.h"
#include "core/tick.h"
#include "dvprobe.h"
#include "gameplay/sequence_paths.h"

namespace {

struct FlightWatch {
    int state = -1;

    void look(const dv::Game& g) {
        if (int(g.sequence.state) == state) return;
        state = int(g.sequence.state);
        std::printf("state %d clock %.3f money %d\n", state, g.clock, g.career.money);
    }
};

void tickOnce(dv::Game& game, FlightWatch& watch, bool confirm) {
    dv::ControlInput in = dv::emptyInput(0.0f);
    in.confirm = confirm ? 1 : 0;
    dv::tick(game, in, dv::tickSeconds);
    watch.look(game);
}

// From a ticket desk: confirm to open it, confirm to buy, wait for the aircraft
// to stand at the gate, confirm to leave it, wait for the player to be out.
void fly(dv::Game& game, FlightWatch& watch, dv::Vec3 desk) {
    dv::Transform& body = *game.entities.transform(game.entities.playerCharacterId);
    body.position = body.previousPosition = {desk.x, dv::groundHeight({desk.x, 50, desk.z}), desk.z};
    tickOnce(game, watch, true);
    tickOnce(game, watch, true);
    constexpr int maxTicks = 120 * 40;
    for (int t = 0; t < maxTicks && game.sequence.state != dv::SequenceState::WaitToLeave; ++t) tickOnce(game, watch, false);
    tickOnce(game, watch, true);
    for (int t = 0; t < maxTicks && game.sequence.state != dv::SequenceState::None; ++t) tickOnce(game, watch, false);
    const dv::Vec3 p = body.position;
    std::printf("player %.2f %.2f %.2f\nislandAccess %d\n", p.x, p.y, p.z, int(game.sequence.islandAccess));
}

int flightCommand(int argc, char**) {
    if (argc != 0) {
        std::fprintf(stderr, "usage: dvprobe flight\n");
        return 2;
    }
    auto game = std::make_unique<dv::Game>();
    game->career.enabled = 1;
    FlightWatch watch;
    watch.look(*game);
    fly(*game, watch, dv::flightDeskSites[0]);
    fly(*game, watch, dv::flightDeskSites[1]);
    return 0;
}

ProbeRegistration flightReg("flight", flightCommand);

}
