#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <cinttypes>

#include "app/options.h"
#include "core/benchmark_input.h"
#include "core/game.h"
#include "core/reset_hash.h"
#include "core/step_trace.h"
#include "core/tick.h"
#include "dvprobe.h"

namespace {

bool finite(dv::Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool finitePose(const dv::Transform& t) {
    return finite(t.position) && finite(t.previousPosition) && std::isfinite(t.heading);
}

// True when every pose the game moves is a number.
bool allPosesFinite(const dv::Game& g) {
    for (const auto& t : g.entities.transforms)
        if (t && !finitePose(*t)) return false;
    for (const auto& car : g.trafficCars)
        if (!finitePose(car.transform)) return false;
    for (const auto& v : g.pathVehicles)
        if (!finitePose(v.transform)) return false;
    for (const auto& u : g.policeUnits)
        if (!finitePose(u.transform)) return false;
    for (const auto& p : g.pedestrians.slots)
        if (!finite(p.position)) return false;
    for (const auto& a : g.aircraft)
        if (!finite(a.position)) return false;
    for (const auto& p : g.props) {
        const dv::Quat& q = p.orientation;
        if (p.active && !(finite(p.position) && finite(p.previousPosition) && finite({q.x, q.y, q.z}) &&
                          std::isfinite(q.w)))
            return false;
    }
    return true;
}

bool parseTicks(const char* text, long& ticks) {
    char* end = nullptr;
    ticks = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && ticks >= 0 && ticks <= 10000000;
}

int activePedestrians(const dv::Game& g) {
    return int(std::count_if(g.pedestrians.slots.begin(), g.pedestrians.slots.end(),
                             [](const dv::Pedestrian& p) { return p.active != 0; }));
}

// The greatest distance from the player of a standing walker that the
// distance limit applies to (not down, riding or scripted); 0 when none.
double farthestPedestrian(const dv::Game& g, dv::Vec3 player) {
    double farthest = 0;
    for (size_t i = 0; i < g.pedestrians.slots.size(); ++i) {
        const dv::Pedestrian& p = g.pedestrians.slots[i];
        if (!p.active || p.down || p.riding || g.pedestrians.brains[i].scripted) continue;
        farthest = std::max(farthest, double(dv::distance(p.position, player)));
    }
    return farthest;
}

// dvprobe sim [SCENE] TICKS [--serial]: runs that many ticks of the
// constructed game with an empty input, or of the game reset to the named
// scene with the scene's scripted benchmark input, with the full pedestrian
// population, and prints where the player and the active path vehicles
// ended, the non-zero counters, the pedestrians, the props in the pool, the
// time per tick and the hash of the simulated state, then the car parts, glass
// shards and smoke puffs in play.
// With --serial the tick's jobs run on the calling thread.
int simCommand(int argc, char** argv) {
    bool serial = argc > 0 && std::string(argv[argc - 1]) == "--serial";
    if (serial) --argc;
    long ticks = 0;
    int32_t scene = -1;
    bool scripted = argc == 2;
    if ((argc != 1 && argc != 2) || !parseTicks(argv[argc - 1], ticks) ||
        (scripted && !dv::parseSceneName(argv[0], scene))) {
        std::fprintf(stderr, "usage: dvprobe sim [SCENE] TICKS [--serial]\n");
        return 2;
    }
    auto game = std::make_unique<dv::Game>();
    // As the game sets it after building the world.
    game->pedestrians.population = dv::pedestrianSlotCount;
    game->jobs->setRunInline(serial);
    if (scripted) {
        game->resetWorld(scene);
        std::printf("scene %d %.*s\n", scene, int(dv::sceneName(scene).size()), dv::sceneName(scene).data());
    }
    dv::BenchmarkDriver driver;
    dv::ControlInput input = dv::emptyInput(0.0f);
    double totalMs = 0, maxMs = 0;
    long badTicks = 0;
    int firstPedestrians = 0;
    for (long i = 0; i < ticks; ++i) {
        if (scripted) input = dv::benchmarkInput(*game, scene, driver, dv::tickSeconds);
        auto start = std::chrono::steady_clock::now();
        dv::tick(*game, input, dv::tickSeconds);
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        totalMs += ms;
        maxMs = std::max(maxMs, ms);
        if (!allPosesFinite(*game)) ++badTicks;
        if (i == 0) firstPedestrians = activePedestrians(*game);
    }
    const dv::Game& g = *game;
    const dv::Transform* player = g.playerTransform();
    const dv::Vec3 p = player ? player->position : dv::Vec3{};
    const dv::Vehicle& car = *g.entities.vehicle(g.entities.playerVehicleId);
    std::printf("ticks %ld\n", ticks);
    std::printf("player.position %g %g %g\n", p.x, p.y, p.z);
    std::printf("player.inVehicle %d\n", g.isPlayerInVehicle() ? 1 : 0);
    std::printf("car.speed %g\n", car.speed);
    for (size_t i = 0; i < g.pathVehicles.size(); ++i) {
        const dv::Vec3 at = g.pathVehicles[i].transform.position;
        if (g.pathVehicles[i].active) std::printf("pathVehicle.%zu.position %g %g %g\n", i, at.x, at.y, at.z);
    }
    printCounters(g);
    std::printf("pedestrians.first %d\n", firstPedestrians);
    std::printf("pedestrians.live %d\n", activePedestrians(g));
    std::printf("pedestrians.farthest %.2f\n", farthestPedestrian(g, p));
    std::printf("sparks.live %ld\n", long(std::count_if(g.sparks.begin(), g.sparks.end(),
                                                         [](const dv::Spark& s) { return s.age < s.life; })));
    std::printf("props.active %ld\n", long(std::count_if(g.props.begin(), g.props.end(),
                                                          [](const dv::Prop& p) { return p.active != 0; })));
    std::printf("nonFinitePoseTicks %ld\n", badTicks);
    std::printf("msPerTick.mean %.4f\n", ticks > 0 ? totalMs / double(ticks) : 0.0);
    std::printf("msPerTick.max %.4f\n", maxMs);
    printHash(g);
    const long parts = long(std::count_if(g.carParts.begin(), g.carParts.end(), [](const dv::CarPart& p) {
        return p.active != 0;
    }));
    const long shards = long(std::count_if(g.glassShards.begin(), g.glassShards.end(), [](const dv::GlassShard& s) {
        return s.age < s.lifetime;
    }));
    const long puffs = long(std::count_if(g.smokePuffs.begin(), g.smokePuffs.end(), [](const dv::SmokePuff& p) {
        return p.age < p.lifetime;
    }));
    std::printf("carParts.active %ld\n", parts);
    std::printf("glassShards.live %ld\n", shards);
    std::printf("smokePuffs.live %ld\n", puffs);
    return 0;
}

// dvprobe trace: the calls of one tick of the constructed game with an empty
// input, one a line, in the order they are made.
int traceCommand(int argc, char**) {
    if (argc != 0) {
        std::fprintf(stderr, "usage: dvprobe trace\n");
        return 2;
    }
    auto game = std::make_unique<dv::Game>();
    std::vector<const char*> calls;
    dv::stepHooks.trace = &calls;
    dv::tick(*game, dv::emptyInput(0.0f), dv::tickSeconds);
    dv::stepHooks.trace = nullptr;
    for (const char* name : calls) std::printf("%s\n", name);
    return 0;
}

ProbeRegistration simReg("sim", simCommand);
ProbeRegistration traceReg("trace", traceCommand);

}

void printCounters(const dv::Game& g) {
    for (const dv::CounterInfo& info : dv::counterTable) {
        const int slot = int(info.slot);
        if (g.counters.slots[size_t(slot)] == 0) continue;
        if (info.isFloat) {
            std::printf("counter %d %g\n", slot, g.counters.value(info.slot));
        } else {
            std::printf("counter %d %d\n", slot, g.counters.slots[size_t(slot)]);
        }
    }
}

void printHash(const dv::Game& g) { std::printf("hash %016" PRIx64 "\n", dv::hashSimulatedState(g)); }
