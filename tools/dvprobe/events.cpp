#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "core/benchmark_input.h"
#include "core/game.h"
#include "core/tick.h"
#include "people/people.h"
#include "dvprobe.h"

namespace {

// The changes of one run, as lines led by the clock. Each topic below states
// what it watches as keyed values; a line is printed when a value differs from
// the one the key had after the tick before.
class EventLog {
public:
    explicit EventLog(const dv::Game& game) : game_(game) {}

    // Prints "KEY VALUE" when the key's value changed. A key seen for the first
    // time counts as changed unless its value is the quiet one (an inactive
    // unit, a free pursuit slot), so the first listing shows only what is on.
    void set(const std::string& key, const std::string& value, const char* quiet = nullptr) {
        auto it = values_.find(key);
        if (it == values_.end()) {
            values_.emplace(key, value);
            if (quiet && value == quiet) return;
        } else if (it->second == value) {
            return;
        } else {
            it->second = value;
        }
        line(key + " " + value);
    }

    // Prints a line whatever was printed before.
    void line(const std::string& text) { std::printf("%.3f %s\n", double(game_.clock), text.c_str()); }

    // A number a topic keeps from one tick to the next (0 at first).
    float& number(const std::string& key) { return numbers_[key]; }
    std::string& text(const std::string& key) { return texts_[key]; }

private:
    const dv::Game& game_;
    std::map<std::string, std::string> values_;
    std::map<std::string, float> numbers_;
    std::map<std::string, std::string> texts_;
};

void starsTopic(const dv::Game& g, EventLog& log) { log.set("stars", std::to_string(g.wanted.stars)); }

// Every write of the radio line: writers set its timer to the full time while
// the world step only counts it down, so a timer that grew, or another text,
// is a new write.
void radioTopic(const dv::Game& g, EventLog& log) {
    float& previous = log.number("radio.timer");
    const std::string text = g.radio.text ? g.radio.text : "";
    std::string& lastText = log.text("radio.text");
    if (g.radio.timer > 0 && (g.radio.timer > previous || text != lastText)) log.line("radio " + text);
    previous = g.radio.timer;
    lastText = text;
}

const char* unitStateName(dv::PoliceState s) {
    switch (s) {
    case dv::PoliceState::Respond: return "respond";
    case dv::PoliceState::Chase: return "chase";
    case dv::PoliceState::Search: return "search";
    case dv::PoliceState::Reverse: return "reverse";
    case dv::PoliceState::Leave: return "leave";
    case dv::PoliceState::Roadblock: return "roadblock";
    }
    return "unknown";
}

void unitTopic(const dv::Game& g, EventLog& log) {
    for (size_t i = 0; i < g.policeUnits.size(); ++i) {
        const dv::PoliceUnit& u = g.policeUnits[i];
        log.set("unit " + std::to_string(i), u.active ? unitStateName(u.state) : "inactive", "inactive");
    }
}

const char* pursuitStateName(dv::PursuitState s) {
    switch (s) {
    case dv::PursuitState::None: return "none";
    case dv::PursuitState::Pursue: return "pursue";
    case dv::PursuitState::StandOver: return "standover";
    case dv::PursuitState::ApproachCar: return "approachcar";
    case dv::PursuitState::PullOut: return "pullout";
    case dv::PursuitState::Arrest: return "arrest";
    }
    return "unknown";
}

void pursuitTopic(const dv::Game& g, EventLog& log) {
    for (size_t i = 0; i < g.pursuits.size(); ++i)
        log.set("pursuit " + std::to_string(i), pursuitStateName(g.pursuits[i].state), "none");
}

// A line each time the player gives up; none when the surrender is dropped.
void surrenderTopic(const dv::Game& g, EventLog& log) {
    float& was = log.number("surrendered");
    if (g.combat.surrendered && was == 0) log.line("surrendered");
    was = g.combat.surrendered ? 1.0f : 0.0f;
}

void downTopic(const dv::Game& g, EventLog& log) {
    const char* kind = g.down.kind == dv::DownKind::Died       ? "died"
                       : g.down.kind == dv::DownKind::Arrested ? "arrested"
                                                               : "none";
    log.set("down", kind, "none");
}

void airborneTopic(const dv::Game& g, EventLog& log) {
    log.set("airborne", airborneModeName(int(g.airborneMode)), "grounded");
}

std::string format(const char* pattern, auto... values) {
    char text[160];
    std::snprintf(text, sizeof text, pattern, values...);
    return text;
}

// Every tracer written since the tick before, from the muzzle to where the
// shot stopped: the player's pellets and the officers' shots alike.
void shotTopic(const dv::Game& g, EventLog& log) {
    float& seen = log.number("shot.cursor");
    const uint64_t cursor = g.lastShot.combatEventCursor;
    // A whole ring of shots in one tick is all there is to print.
    uint64_t k = std::max<uint64_t>(uint64_t(seen), cursor >= dv::combatEventCount ? cursor - dv::combatEventCount : 0);
    for (; k < cursor; ++k) {
        const dv::CombatEvent& e = g.combatEvents[size_t(k % dv::combatEventCount)];
        log.line(format("shot %.2f %.2f %.2f %.2f %.2f %.2f %s", e.from.x, e.from.y, e.from.z, e.to.x, e.to.y, e.to.z,
                        e.hitPerson ? "hit" : "miss"));
    }
    seen = float(cursor);
}

// The player's health when it moved by 1 or more since the last line.
void healthTopic(const dv::Game& g, EventLog& log) {
    const dv::Character* c = g.entities.character(g.entities.playerCharacterId);
    if (!c) return;
    float& shown = log.number("health");
    float& started = log.number("health.started");
    if (started == 0 || std::abs(c->health - shown) >= 1.0f) {
        if (started != 0) log.line(format("health %.1f", c->health));
        shown = c->health;
        started = 1;
    }
}

// The tick in which the died or arrested sequence puts the player back.
void respawnTopic(const dv::Game& g, EventLog& log) {
    float& before = log.number("down.time");
    float& kind = log.number("down.kind");
    if (dv::respawnDue(dv::DownKind(int(kind)), before, before + dv::tickSeconds)) {
        const dv::Transform& p = *g.playerTransform();
        log.line(format("respawn %.2f %.2f %.2f %.4f", p.position.x, p.position.y, p.position.z, p.heading));
    }
    before = g.down.time;
    kind = float(int(g.down.kind));
}

const char* revengeStateName(dv::RevengeState s) {
    switch (s) {
    case dv::RevengeState::None: return "none";
    case dv::RevengeState::Provoked: return "provoked";
    case dv::RevengeState::Glaring: return "glaring";
    case dv::RevengeState::Brawling: return "brawling";
    case dv::RevengeState::Swinging: return "swinging";
    case dv::RevengeState::ApproachingCar: return "approachingcar";
    case dv::RevengeState::AtDoor: return "atdoor";
    case dv::RevengeState::PullingOut: return "pullingout";
    case dv::RevengeState::Driving: return "driving";
    }
    return "unknown";
}

void revengeTopic(const dv::Game& g, EventLog& log) {
    for (size_t i = 0; i < g.encounters.size(); ++i)
        log.set("revenge " + std::to_string(i), revengeStateName(g.encounters[i].state), "none");
}

// The topics in the order their lines are printed within one tick. A further
// topic is one function and one entry here.
using Topic = void (*)(const dv::Game&, EventLog&);
const Topic topics[] = {starsTopic,   radioTopic,  unitTopic,    pursuitTopic, surrenderTopic, downTopic,
                        airborneTopic, shotTopic, healthTopic, respawnTopic, revengeTopic};

struct Press {
    bool enterExit = false; // else jump
    double seconds = 0;
    bool done = false;
};

// CONTROL@SECONDS with CONTROL enterExit or jump.
bool parsePress(const char* text, Press& press) {
    const char* at = std::strchr(text, '@');
    if (!at) return false;
    const std::string control(text, at);
    if (control == "enterExit") {
        press.enterExit = true;
    } else if (control != "jump") {
        return false;
    }
    return parseNumber(at + 1, press.seconds) && press.seconds >= 0;
}

int usage() {
    std::fprintf(stderr, "usage: dvprobe events SCENE TICKS [--press CONTROL@SECONDS]...  (CONTROL enterExit or jump)\n");
    return 2;
}

// dvprobe events SCENE TICKS [--press CONTROL@SECONDS]...: the scene run
// headless with its benchmark input, never restarted, plus a one-tick press
// of a control on the first tick that starts at SECONDS or later. Prints the state
// after the reset, then a line for each change led by the clock, then the
// counters and the state hash.
int eventsCommand(int argc, char** argv) {
    int32_t scene = -1;
    double ticksValue = 0;
    if (argc < 2 || !dv::parseSceneName(argv[0], scene) || !parseNumber(argv[1], ticksValue) || ticksValue < 0 ||
        ticksValue > 10000000 || ticksValue != std::floor(ticksValue))
        return usage();
    std::vector<Press> presses;
    for (int i = 2; i < argc; i += 2) {
        Press press;
        if (std::string(argv[i]) != "--press" || i + 1 >= argc || !parsePress(argv[i + 1], press)) return usage();
        presses.push_back(press);
    }
    auto game = std::make_unique<dv::Game>();
    // As the game sets it after building the world.
    game->pedestrians.population = dv::pedestrianSlotCount;
    game->resetWorld(scene);
    std::printf("scene %d %.*s\n", scene, int(dv::sceneName(scene).size()), dv::sceneName(scene).data());
    EventLog log(*game);
    for (Topic topic : topics) topic(*game, log);

    dv::BenchmarkDriver driver;
    const long ticks = long(ticksValue);
    for (long i = 0; i < ticks; ++i) {
        dv::ControlInput input = dv::benchmarkInput(*game, scene, driver, dv::tickSeconds);
        // The press goes into the first tick that starts with the clock at
        // SECONDS, with half a tick of slack for times printed with three
        // decimals.
        const double now = double(game->clock) + 0.5 * double(dv::tickSeconds);
        for (Press& p : presses) {
            if (p.done || p.seconds > now) continue;
            p.done = true;
            if (p.enterExit) {
                input.enterExit = 1;
            } else {
                input.jump = 1;
            }
        }
        // A press shows at the clock of the tick it reaches.
        dv::tick(*game, input, dv::tickSeconds);
        if (input.punch) log.line("punch");
        if (input.shove) log.line("shove");
        for (Topic topic : topics) topic(*game, log);
    }
    std::printf("ticks %ld\n", ticks);
    printCounters(*game);
    printHash(*game);
    return 0;
}

ProbeRegistration eventsReg("events", eventsCommand);

}
