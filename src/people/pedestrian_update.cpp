// The pedestrians' tick: far walkers vanish and new ones appear around the
// player, panic spreads, and then each standing pedestrian decides where it
// wants to go (path, goal, beat or bridge; red lights; cars about to hit it;
// fear; a crime to report), keeps its distance, shoves, moves and turns.
// It runs as the tick's job: it reads the static world and the update record
// and writes only the pedestrian system.
#include <algorithm>
#include <cmath>

#include "people/pedestrian_body.h"
#include "people/pedestrian_steps.h"
#include "people/people.h"

namespace dv {

namespace {

constexpr float despawnDistanceSq = 158.0f * 158.0f; // 24964 m^2
constexpr float spawnInterval = 0.22f;               // s
constexpr int laterSpawnTries = 4;
constexpr float panicReachSq = 81.0f;                // 9 m
constexpr float shoveRecovery = 0.38f;               // s for the shove pose to fade

// The player's car as the only vehicle, for a tick whose list is empty.
VehicleProxy carStandIn(const PedestrianUpdate& u) {
    VehicleProxy p;
    p.position = u.carPosition;
    p.heading = std::atan2(u.carVelocity.x, -u.carVelocity.z);
    p.halfWidth = 0.96f;
    p.height = 1.35f;
    p.velocity = u.carVelocity;
    p.halfLength = 2.15f;
    return p;
}

void despawnAndAge(PedestrianSystem& s, Vec3 player, float dt) {
    for (int i = 0; i < pedestrianSlotCount; ++i) {
        Pedestrian& p = s.slots[size_t(i)];
        if (!p.active) continue;
        PedestrianBrain& b = s.brains[size_t(i)];
        if (!p.down && !p.riding && !b.scripted && distanceSq(p.position, player) > despawnDistanceSq) {
            clearPedSlot(s, i);
            continue;
        }
        p.previousPosition = p.position;
        p.previousHeading = p.heading;
        p.shovePose = std::max(p.shovePose - dt / shoveRecovery, 0.0f);
        b.shoveCooldown = std::max(b.shoveCooldown - dt, 0.0f);
        b.diveCooldown = std::max(b.diveCooldown - dt, 0.0f);
    }
}

// The first pass fills the population at once; later passes spend at most a
// few tries, failed ones included, so that filling up costs little per tick.
void spawnWalkers(PedestrianSystem& s, const StaticWorld& world, Vec3 player, std::span<const VehicleProxy> proxies,
                  float dt) {
    s.spawnTimer -= dt;
    if (s.spawnTimer > 0.0f) return;
    const int population = int(std::min<uint64_t>(s.population, pedestrianSlotCount));
    int tries = s.firstSpawnDone ? laterSpawnTries : population;
    for (int j = 0; j < population && tries > 0; ++j) {
        if (s.slots[size_t(j)].active) continue;
        spawnPedNearPlayer(s, world, j, player, proxies);
        --tries;
    }
    s.spawnTimer = spawnInterval;
    s.firstSpawnDone = 1;
}

// One calm pedestrian per tick catches the fear of a fleeing one nearby.
void spreadPanic(PedestrianSystem& s) {
    s.panicIndex = (s.panicIndex + 1) % pedestrianSlotCount;
    const size_t i = size_t(s.panicIndex);
    const Pedestrian& p = s.slots[i];
    PedestrianBrain& b = s.brains[i];
    if (!p.active || p.down || p.riding || b.scripted || b.fearTimer != 0.0f) return;
    for (size_t j = 0; j < size_t(pedestrianSlotCount); ++j) {
        const Pedestrian& q = s.slots[j];
        const PedestrianBrain& c = s.brains[j];
        if (j == i || !q.active || q.state != PedState::Fleeing || c.fearTimer < 1.0f) continue;
        if (distanceSq(p.position, q.position) > panicReachSq) continue;
        b.fearSource = c.fearSource;
        b.fearLevel = 0.8f * c.fearLevel;
        b.fleeing = b.fearLevel > 0.5f ? 1 : 0;
        b.fearTimer = 1.6f * b.fearLevel + 1.2f;
        return;
    }
}

}

void updatePedestrians(PedestrianSystem& system, const StaticWorld& world, const PedestrianUpdate& update) {
    const float dt = update.dt;
    if (!(dt > 0.0f)) return;
    const int count = clamp(update.proxyCount, 0, maxVehicleProxies);
    std::span<const VehicleProxy> given(update.proxies.data(), size_t(count));

    despawnAndAge(system, update.playerPosition, dt);
    spawnWalkers(system, world, update.playerPosition, given, dt);
    const VehicleProxy standIn = carStandIn(update);
    std::span<const VehicleProxy> proxies = count > 0 ? given : std::span<const VehicleProxy>(&standIn, 1);
    spreadPanic(system);

    PedTickContext tick{system, world, update, proxies, dt};
    for (int i = 0; i < pedestrianSlotCount; ++i) {
        const Pedestrian& p = system.slots[size_t(i)];
        if (p.active && !p.down && !p.riding) stepPedestrian(tick, i);
    }
}

}
