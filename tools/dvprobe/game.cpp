/*
 * Builds one game with no window, times its construction, prints its starting state as one name
 * and value a line, then destroys it and says so. The registration at the end binds the word
 * "game" to gameCommand. print and printVec format every line, and the two link counters walk the
 * pedestrian nav graph node by node. Each pool line prints a container's size(), while the lines
 * from pursuit.sidestepSide to aircraft.fuel read element 0 of their pool, so those pools must not
 * be empty.
 */
#include <chrono>
#include <cstdio>
#include <memory>

#include "core/game.h"
#include "dvprobe.h"

namespace {

// %g prints whole numbers without decimals (money 1250 prints "1250"), so every integer field here
// goes through double unchanged in form.
void print(const char* name, double value) { std::printf("%s %g\n", name, value); }

void printVec(const char* name, dv::Vec3 v) { std::printf("%s %g %g %g\n", name, v.x, v.y, v.z); }

// Counts nodes with at least one link; a node whose linkCount is 0 adds nothing.
int countLinkedNodes(const dv::PedestrianSystem& p) {
    int n = 0;
    for (const dv::NavNode& node : p.navGraph) n += node.linkCount > 0 ? 1 : 0;
    return n;
}

// Halves the sum of all linkCounts, which counts a link once only when it is recorded on both end
// nodes: two nodes joined to each other give 1 + 1 = 2, printed as 1.
long countLinks(const dv::PedestrianSystem& p) {
    long n = 0;
    for (const dv::NavNode& node : p.navGraph) n += node.linkCount;
    return n / 2;
}

// dvprobe game: builds a game without a window, prints its constructed state
// one fact a line, then destroys it.
int gameCommand(int argc, char**) {
    // The command takes no arguments after its name; any extra word prints the usage and returns
    // 2.
    if (argc != 0) {
        std::fprintf(stderr, "usage: dvprobe game\n");
        return 2;
    }
    // The timing covers only the Game constructor inside make_unique, not any of the printing;
    // buildMs is in milliseconds.
    auto start = std::chrono::steady_clock::now();
    auto game = std::make_unique<dv::Game>();
    double buildMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const dv::Game& g = *game;
    const dv::EntityStore& e = g.entities;

    print("entities.nextId", e.nextId);
    print("entities.playerVehicleId", e.playerVehicleId);
    print("entities.playerCharacterId", e.playerCharacterId);
    // Every id below nextId gets a line, even one with no components, which prints the label with
    // an empty list; components appear in transform, vehicle, character order.
    for (uint32_t id = 0; id < e.nextId; ++id) {
        std::printf("entity.%u.components %s%s%s\n", id, e.transform(id) ? "transform " : "",
                    e.vehicle(id) ? "vehicle " : "", e.character(id) ? "character" : "");
    }
    // The player vehicle and character ids must have these components, since the pointers are
    // dereferenced directly.
    const dv::Transform& car = *e.transform(e.playerVehicleId);
    const dv::Vehicle& v = *e.vehicle(e.playerVehicleId);
    printVec("car.position", car.position);
    print("car.heading", car.heading);
    print("car.fuel", v.fuel);
    print("car.rpm", v.rpm);
    print("car.gear", v.gear);
    print("car.type", v.type);
    printVec("car.paint", v.paint);
    print("car.health", v.health);
    const dv::Transform& player = *e.transform(e.playerCharacterId);
    const dv::Character& c = *e.character(e.playerCharacterId);
    printVec("player.position", player.position);
    print("player.health", c.health);
    print("player.stamina", c.stamina);
    print("player.breath", c.breath);
    print("player.inVehicle", c.inVehicle);

    print("pool.policeUnits", double(g.policeUnits.size()));
    print("pool.props", double(g.props.size()));
    print("pool.sparks", double(g.sparks.size()));
    print("pool.carParts", double(g.carParts.size()));
    print("pool.trafficCars", double(g.trafficCars.size()));
    print("pool.pathVehicles", double(g.pathVehicles.size()));
    print("pool.glassShards", double(g.glassShards.size()));
    print("pool.splashes", double(g.splashes.size()));
    print("pool.encounters", double(g.encounters.size()));
    print("pool.smokePuffs", double(g.smokePuffs.size()));
    print("pool.pursuits", double(g.pursuits.size()));
    print("pool.combatEvents", double(g.combatEvents.size()));
    print("pool.pedStagger", double(g.pedStagger.size()));
    print("pool.aircraft", double(g.aircraft.size()));
    // Only aircraft 0's piece pool is counted.
    print("pool.aircraftPieces", double(g.aircraft[0].pieces.size()));
    print("pool.pedestrians", double(g.pedestrians.slots.size()));
    // A constant, not a container size.
    print("pool.pedRagdolls", dv::pedestrianSlotCount);
    print("pool.propCells", double(g.propCells.size()));
    print("counters.slots", double(g.counters.slots.size()));

    print("lastImpact.kind", g.lastImpact.kind);
    print("startMode", g.startMode);
    print("pilotedAircraft", g.pilotedAircraft);
    print("ground.slot", g.ground.slot);
    print("theft.thief", g.theft.thief);
    print("gps.place", g.gps.place);
    print("taxi.destination", g.taxi.destination);
    print("garage.lastGarage", g.garage.lastGarage);
    print("route.destination", g.route.destination);
    print("usePackModels", g.usePackModels);
    print("weapons.item", g.weapons.item);
    print("weapons.slot", g.weapons.slot);
    std::printf("weapons.ammo %d %d %d %d\n", g.weapons.ammo[0], g.weapons.ammo[1], g.weapons.ammo[2],
                g.weapons.ammo[3]);
    print("career.money", g.career.money);
    print("career.activeMission", g.career.activeMission);
    print("sentinelBase.missilesLeft", g.sentinelBase.missilesLeft);
    // Each of these reads only the first slot of its pool as constructed.
    print("pursuit.sidestepSide", g.pursuits[0].sidestepSide);
    print("combatEvent.age", g.combatEvents[0].age);
    print("spark.kind", g.sparks[0].kind);
    print("carPart.partBit", g.carParts[0].partBit);
    print("pathVehicle.turnProgress", g.pathVehicles[0].turnProgress);
    print("trafficCar.passenger", g.trafficCars[0].passenger);
    print("aircraft.fuel", g.aircraft[0].fuel);

    const dv::PedestrianSystem& p = g.pedestrians;
    print("pedestrians.population", double(p.population));
    print("pedestrians.random", p.random);
    print("pedestrians.health", p.slots[0].health);
    print("navGraph.nodes", double(p.navGraph.size()));
    print("navGraph.linkedNodes", countLinkedNodes(p));
    print("navGraph.links", double(countLinks(p)));
    // workerCount belongs to JobSystem, not to this game.
    print("jobs.workers", dv::JobSystem::workerCount);
    std::printf("buildMs %.1f\n", buildMs);
    // Destroys the game first, so "destroyed 1" prints only once its destructor has returned.
    game.reset();
    std::printf("destroyed 1\n");
    return 0;
}

ProbeRegistration reg("game", gameCommand);

}
