// dvprobe place: a new career with the given supplies, the player standing
// (or driving) at a point, maybe a guard nearby; what the place offers, and
// what one tick (with or without the interact press) and more make of it.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "core/control_input.h"
#include "core/game.h"
#include "core/ground.h"
#include "core/tick.h"
#include "dvprobe.h"
#include "gameplay/career.h"
#include "gameplay/compound.h"
#include "gameplay/player_services.h"

namespace {

// The slot the probe's guard takes: the last, which the street spawner
// fills last.
constexpr int guardSlot = dv::pedestrianSlotCount - 1;

// The parsed command line: X and Z of the player's spot, which supplies and flags to give, a
// vehicle type of -1 for on foot, an optional guard's position and heading, and how many plain
// ticks follow the first one.
struct PlaceOptions {
    double x = 0, z = 0;
    bool island = false, hook = false, keycard = false, uniform = false;
    bool crouch = false, press = false;
    int vehicleType = -1;
    bool guard = false;
    double guardX = 0, guardZ = 0, guardHeading = 0;
    int ticks = 0;
};

int placeUsage() {
    std::fprintf(stderr, "usage: dvprobe place X Z [--island] [--hook] [--keycard] [--uniform] [--vehicle TYPE]"
                         " [--crouch] [--guard X Z HEADING] [--press] [--ticks N]\n");
    return 2;
}

// Accepts only a whole number inside [lo, hi], so "22" or "22.0" passes as a vehicle type while
// "22.5" or "23" is refused.
bool wholeIn(const char* text, double lo, double hi, int& out) {
    double v = 0;
    if (!parseNumber(text, v) || v != std::floor(v) || v < lo || v > hi) return false;
    out = int(v);
    return true;
}

// Any coordinate of magnitude 1e5 or more is refused, which keeps the float conversions in setUp
// within range.
bool coordinate(const char* text, double& out) { return parseNumber(text, out) && std::fabs(out) < 1e5; }

// X and Z must come first, and the flags may follow in any order; a repeated flag simply
// overwrites the earlier value.
bool parsePlaceOptions(int argc, char** argv, PlaceOptions& o) {
    if (argc < 2 || !coordinate(argv[0], o.x) || !coordinate(argv[1], o.z)) return false;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        // Counts the arguments after this one, so a flag that lacks its values falls through to
        // the final else and the whole parse fails.
        const int left = argc - i - 1;
        if (a == "--island") o.island = true;
        else if (a == "--hook") o.hook = true;
        else if (a == "--keycard") o.keycard = true;
        else if (a == "--uniform") o.uniform = true;
        else if (a == "--crouch") o.crouch = true;
        else if (a == "--press") o.press = true;
        else if (a == "--vehicle" && left >= 1) {
            if (!wholeIn(argv[++i], 0, 22, o.vehicleType)) return false;
        } else if (a == "--guard" && left >= 3) {
            o.guard = true;
            // The three guard values are read in place and only then skipped, so a bad heading
            // still rejects the command line.
            if (!coordinate(argv[i + 1], o.guardX) || !coordinate(argv[i + 2], o.guardZ) ||
                !coordinate(argv[i + 3], o.guardHeading))
                return false;
            i += 3;
        } else if (a == "--ticks" && left >= 1) {
            // 120 * 600 = 72000 ticks at most.
            if (!wholeIn(argv[++i], 0, 120 * 600, o.ticks)) return false;
        } else return false;
    }
    return true;
}

// The career is reset before the supplies are written, so the player holds exactly the chosen
// supplies and nothing left over from a default career.
void setUp(dv::Game& g, const PlaceOptions& o) {
    dv::resetCareer(g.career);
    g.career.enabled = 1;
    g.career.supplies = (o.hook ? dv::GrapplingHook : 0u) | (o.keycard ? dv::MysteriousKeycard : 0u) |
                        (o.uniform ? dv::SoldierUniform : 0u);
    g.sequence.islandAccess = o.island ? 1 : 0;
    g.sequence.uniformOn = o.uniform ? 1 : 0;
    const dv::Vec3 at{float(o.x), 0, float(o.z)};
    // The player is stood at the ground height found for X and Z, with the height queried from 50,
    // and with heading 0.
    dv::standPlayerAt(g, {at.x, dv::groundHeight({at.x, 50, at.z}), at.z}, 0);
    dv::Character& c = *g.entities.character(g.entities.playerCharacterId);
    if (o.crouch) c.crouch = 1;
    // The car is moved onto the player's already grounded position; setting both current and
    // previous values leaves no jump between them.
    if (o.vehicleType >= 0) {
        dv::Transform& car = *g.entities.transform(g.entities.playerVehicleId);
        car.position = car.previousPosition = g.entities.transform(g.entities.playerCharacterId)->position;
        car.heading = car.previousHeading = 0;
        dv::Vehicle& v = *g.entities.vehicle(g.entities.playerVehicleId);
        v.type = o.vehicleType;
        v.speed = 0;
        c.inVehicle = 1;
    }
    if (o.guard) {
        // The probe takes the last pedestrian slot and overwrites it with a fresh Pedestrian, so
        // no state from before survives in it.
        dv::Pedestrian& guard = g.pedestrians.slots[guardSlot];
        guard = dv::Pedestrian{};
        const dv::Vec3 p{float(o.guardX), 0, float(o.guardZ)};
        guard.position = guard.previousPosition = {p.x, dv::groundHeight({p.x, 50, p.z}), p.z};
        guard.heading = guard.previousHeading = float(o.guardHeading);
        guard.active = 1;
        guard.guard = 1;
    }
}

// Prints the prompt before any tick runs, then runs one tick carrying the press, then the
// requested number of plain ticks, then dumps the sequence, gate and player state.
int place(int argc, char** argv) {
    PlaceOptions o;
    if (!parsePlaceOptions(argc, argv, o)) return placeUsage();
    auto game = std::make_unique<dv::Game>();
    dv::Game& g = *game;
    setUp(g, o);
    std::printf("prompt %d\n", dv::promptAtPlayer(g));
    dv::ControlInput press;
    press.confirm = o.press ? 1 : 0;
    press.crouch = o.crouch ? 1 : 0;
    dv::tick(g, press, dv::tickSeconds);
    // Only crouch is carried over, so confirm is pressed on the first tick alone and is never
    // repeated.
    dv::ControlInput hold;
    hold.crouch = press.crouch;
    for (int i = 0; i < o.ticks; ++i) dv::tick(g, hold, dv::tickSeconds);

    const dv::ScriptedSequence& s = g.sequence;
    const dv::Transform& body = *g.entities.transform(g.entities.playerCharacterId);
    std::printf("state %d\nmessage %d\nislandAccess %d\ncompoundEntered %d\n", int(s.state), s.messageId,
                s.islandAccess, s.compoundEntered);
    std::printf("gates %g %g %g %g %g\n", double(s.gateTimers[0]), double(s.gateTimers[1]),
                double(s.gateTimers[2]), double(s.gateTimers[3]), double(s.gateTimers[4]));
    std::printf("player %.2f %.2f %.2f heading %.3f\n", double(body.position.x), double(body.position.y),
                double(body.position.z), double(body.heading));
    std::printf("inside %d\n", dv::insideCompound(body.position) ? 1 : 0);
    // guardDown is printed only when a guard was placed, because the slot means nothing otherwise.
    if (o.guard) std::printf("guardDown %d\n", int(g.pedestrians.slots[guardSlot].down));
    return 0;
}

ProbeRegistration placeRegistration("place", place);

}
