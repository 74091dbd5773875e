// Damaged vehicles smoke, vehicles at zero health burn on a fuse and explode,
// wrecks burn and smoke for a while; fires near people heat and hurt them.
// Every flame and smoke cloud is a puff of the one smoke ring.
#include <algorithm>
#include <array>
#include <cmath>

#include "core/game.h"
#include "people/people.h"
#include "props/debris_steps.h"
#include "props/destruction.h"
#include "vehicles/vehicles.h"
#include "water/water.h"

namespace dv {

namespace {

// Fire effects and heat are only worked out this close to the player (m);
// fuses and wrecks age everywhere.
constexpr float fireDrawDistance = 150.0f;
constexpr float fuseLength = 5.0f;      // s from catching fire to the explosion
constexpr float heldFuse = 4.5f;        // s; a held fuse never reaches the explosion
constexpr float smokeBelowHealth = 30;  // damaged engines smoke below this health
constexpr float wreckFlameTime = 10;    // s a wreck burns
constexpr float wreckSmokeTime = 32;    // s a wreck smokes
constexpr float heatReach = 3.35f;      // m
constexpr float heatCoreRadius = 0.55f; // m of full heat around the fire
constexpr float heatFalloff = 2.8f;     // m over which the heat fades
constexpr float heatThreshold = 0.025f; // weaker heat is not felt
constexpr float heatDamageRate = 21.0f; // health per second at full heat
constexpr float heatCoolRate = 2.4f;    // heat level lost per second
constexpr float rainHeatLoss = 0.24f;   // share of the heat that heavy rain takes

// Seeds of the puff hash, one per kind of fire.
constexpr uint32_t damagedEngineSeed = 0xc2b2ae3du;
constexpr uint32_t engineFireSeed = 0x85ebca77u;
constexpr uint32_t wreckSeed = 0x9e3779b1u;

// The heat of this tick: the largest heat each person felt from any fire.
struct HeatTally {
    bool fireSeen = false;
    float player = 0;
    Vec3 playerPoint;
    std::array<float, pedestrianSlotCount> pedestrians{};
};

struct FireContext {
    Game& game;
    float dt;
    Vec3 reference;
    HeatTally& heat;
};

// One vehicle slot as the fire sees it.
struct BurningVehicle {
    const Transform& pose;
    Vehicle& vehicle;
    bool isPlayerCar = false;
    PathVehicle* path = nullptr;
    TrafficCar* traffic = nullptr;
};

// Two draws from the ring counter before the puff is written.
struct PuffDraw {
    uint32_t h;
    float a;
    float b;
};

PuffDraw drawPuff(const Game& game, uint32_t seed) {
    uint32_t h = mixHash32(uint32_t(game.smokeNext) * seed);
    return {h, float(h & 1023u) / 1023.0f, float((h >> 10) & 1023u) / 1023.0f};
}

bool playerIsDown(const Game& game) { return game.down.kind != DownKind::NotDown; }

Vec3 pedestrianHeatPoint(const Game& game, int i) {
    const std::optional<RagdollBody>& body = game.pedRagdolls[size_t(i)];
    if (body) return pelvisPosition(body->ragdoll);
    return game.pedestrians.slots[size_t(i)].position + Vec3{0, 0.95f, 0};
}

bool feelsHeat(const Pedestrian& p) { return p.active && !p.riding && !p.dead; }

bool playerSitsIn(const Game& game, const BurningVehicle& b) { return b.isPlayerCar && game.isPlayerInVehicle(); }

void emitVehicleFlames(FireContext& fire, bool inThisVehicle, Vec3 point, float intensity) {
    Game& game = fire.game;
    const WaterSample water = waterAt(point, game.clock);
    // A drowned fire gives no heat.
    if (water.valid && water.height >= point.y) return;
    HeatTally& heat = fire.heat;
    heat.fireSeen = true;
    intensity *= 1.0f - rainHeatLoss * clamp(game.wetness, 0.0f, 1.0f);
    if (!playerIsDown(game)) {
        float candidate = 0;
        if (inThisVehicle) {
            candidate = 0.9f * intensity;
        } else {
            candidate = heatAt(game.world, point, intensity, heat.playerPoint);
            // The cabin of another vehicle shields most of it.
            if (game.isPlayerInVehicle()) candidate *= 0.42f;
        }
        heat.player = std::max(heat.player, candidate);
    }
    for (int i = 0; i < pedestrianSlotCount; ++i) {
        if (!feelsHeat(game.pedestrians.slots[size_t(i)])) continue;
        float& h = heat.pedestrians[size_t(i)];
        h = std::max(h, heatAt(game.world, point, intensity, pedestrianHeatPoint(game, i)));
    }
}

void emitWreckPuffs(Game& game, Vehicle& v, Vec3 position, Vec3 f, Vec3 r) {
    while (v.puffAccumulator >= 1) {
        v.puffAccumulator -= 1;
        const PuffDraw d = drawPuff(game, wreckSeed);
        const Vec3 at = position + f * (2.6f * (d.a - 0.5f)) + r * (1.2f * (d.b - 0.5f)) + Vec3{0, 0.7f, 0};
        spawnSmokePuff(game, at, {0, 1.6f, 0}, 0.55f + 0.4f * d.a, 2.6f + 1.2f * d.b, false);
        if (v.wreckAge < wreckFlameTime && (d.h & (1u << 20)) == 0)
            spawnSmokePuff(game, at, {0, 1.2f, 0}, 0.45f + 0.3f * d.b, 0.5f + 0.3f * d.a, true);
    }
}

void updateWreck(FireContext& fire, BurningVehicle& b, bool near, Vec3 f, Vec3 r) {
    Vehicle& v = b.vehicle;
    v.wreckAge += fire.dt;
    if (!near || v.wreckAge > wreckSmokeTime) return;
    const Vec3 p = b.pose.position;
    if (v.wreckAge < wreckFlameTime)
        emitVehicleFlames(fire, playerSitsIn(fire.game, b), p + Vec3{0, 0.75f, 0},
                          0.75f * (1.0f - 0.06f * v.wreckAge));
    const float rate = v.wreckAge < wreckFlameTime ? 14.0f : (v.wreckAge < 20 ? 6.0f : 2.0f); // puffs/s
    v.puffAccumulator += rate * fire.dt;
    emitWreckPuffs(fire.game, v, p, f, r);
}

void catchFire(Game& game, BurningVehicle& b) {
    b.vehicle.burning = 1;
    game.counters.add(Counter::carFires);
    if (b.path && !b.path->driverGone) ejectDriver(game, *b.path);
    if (b.traffic && b.traffic->passenger >= 0) letPassengerOut(game, *b.traffic);
    game.pedestrians.alarmNear(b.pose.position, 0.55f);
}

void updateOnFire(FireContext& fire, BurningVehicle& b, bool near, Vec3 engine, Vec3 f, Vec3 r) {
    Game& game = fire.game;
    Vehicle& v = b.vehicle;
    // Before the fuse reaches 0 the engine only smokes.
    const bool lit = v.burnTime >= 0;
    if (near && lit) emitVehicleFlames(fire, playerSitsIn(game, b), engine, 1);
    if (!v.burning && v.burnTime + fire.dt > 0) catchFire(game, b);
    v.burnTime += fire.dt;
    if (near) {
        v.puffAccumulator += 18.0f * fire.dt;
        const Vec3 velocity = vehicleVelocityVector(b.pose, v);
        while (v.puffAccumulator >= 1) {
            v.puffAccumulator -= 1;
            const PuffDraw d = drawPuff(game, engineFireSeed);
            const Vec3 at = engine + r * (1.3f * (d.a - 0.5f)) + f * (0.6f * (d.b - 0.5f));
            if (lit && (d.h >> 21) % 3 != 0) {
                spawnSmokePuff(game, at, velocity * 0.6f + Vec3{0, 1.4f, 0}, 0.35f + 0.35f * d.b,
                               0.35f + 0.35f * d.a, true);
            } else {
                spawnSmokePuff(game, at, velocity * 0.5f + Vec3{0, 2, 0}, 0.75f + 0.4f * d.a, 2.4f, false);
            }
        }
    }
    if (v.fuseHold) {
        v.burnTime = std::min(v.burnTime, heldFuse);
    } else if (v.burnTime >= fuseLength) {
        explodeVehicle(game, b.pose, v, b.isPlayerCar);
    }
}

void smokeDamagedEngine(Game& game, BurningVehicle& b, float dt, Vec3 engine, Vec3 r) {
    Vehicle& v = b.vehicle;
    // 1.5 puffs/s just below the limit, 9.5 at zero health.
    v.puffAccumulator += ((smokeBelowHealth - v.health) * 8.0f / smokeBelowHealth + 1.5f) * dt;
    const Vec3 velocity = vehicleVelocityVector(b.pose, v);
    while (v.puffAccumulator >= 1) {
        v.puffAccumulator -= 1;
        const PuffDraw d = drawPuff(game, damagedEngineSeed);
        spawnSmokePuff(game, engine + r * (0.9f * (d.a - 0.5f)), velocity * 0.7f + Vec3{0, 1.1f, 0},
                       0.35f + 0.25f * d.a, 1.6f + d.a, false);
    }
}

void updateBurningVehicle(FireContext& fire, BurningVehicle b) {
    Vehicle& v = b.vehicle;
    if (v.type == speedboatType) return;
    const Vec3 p = b.pose.position;
    const bool near = distance(p, fire.reference) < fireDrawDistance;
    const Vec3 f = yawDirection(b.pose.heading);
    const Vec3 r{-f.z, 0, f.x};
    const Vec3 engine = p + f * 1.45f + Vec3{0, 0.95f, 0};
    if (v.destroyed) {
        updateWreck(fire, b, near, f, r);
    } else if (v.health <= 0) {
        updateOnFire(fire, b, near, engine, f, r);
    } else if (v.health < smokeBelowHealth && near) {
        smokeDamagedEngine(fire.game, b, fire.dt, engine, r);
    }
}

Vec3 playerHeatPoint(const Game& game) {
    if (game.isPlayerInVehicle())
        return game.entities.transform(game.entities.playerVehicleId)->position + Vec3{0, 0.85f, 0};
    if (game.playerRagdoll) return pelvisPosition(game.playerRagdoll->ragdoll);
    return game.entities.transform(game.entities.playerCharacterId)->position + Vec3{0, 0.95f, 0};
}

void applyHeat(Game& game, const HeatTally& heat, float dt) {
    Character& c = *game.entities.character(game.entities.playerCharacterId);
    c.heat = std::max(c.heat - heatCoolRate * dt, heat.player);
    if (heat.player > heatThreshold && !playerIsDown(game) && !(game.powerUps.ironSkin > 0))
        damagePlayer(game, heatDamageRate * heat.player * dt, heat.playerPoint, true);
    if (!heat.fireSeen) return;
    for (int i = 0; i < pedestrianSlotCount; ++i) {
        const float h = heat.pedestrians[size_t(i)];
        if (!feelsHeat(game.pedestrians.slots[size_t(i)]) || !(h > heatThreshold)) continue;
        staggerPedestrian(game, i, false);
        damagePedestrian(game, i, heatDamageRate * h * dt);
    }
}

}

void spawnSmokePuff(Game& game, Vec3 position, Vec3 velocity, float size, float lifetime, bool fire) {
    SmokePuff& p = game.smokePuffs[size_t(game.smokeNext++ % smokePuffRingSize)];
    p.position = p.previousPosition = position;
    p.velocity = velocity;
    p.age = 0;
    p.lifetime = lifetime;
    p.size = size;
    p.isFire = fire ? 1 : 0;
}

float heatAt(const StaticWorld& world, Vec3 fire, float intensity, Vec3 point) {
    const Vec3 d = point - fire;
    if (dot(d, d) >= heatReach * heatReach) return 0;
    const float e = 1.0f - std::max(length(d) - heatCoreRadius, 0.0f) / heatFalloff;
    const float heat = intensity * e * e;
    // Only heat worth feeling pays for the line-of-sight test.
    if (heat > heatThreshold && !(world.castSegment(fire, point, 0.025f) > 0.999f)) return 0;
    return heat;
}

void scheduleVehicleExplosion(Vehicle& vehicle, float delay) {
    if (vehicle.destroyed || vehicle.type == speedboatType) return;
    vehicle.health = 0;
    vehicle.burnTime = std::max(fuseLength - delay, 0.0f);
}

void burnVehiclesAndApplyHeat(Game& game, float dt) {
    const Transform* player = game.playerTransform();
    HeatTally heat;
    heat.playerPoint = playerHeatPoint(game);
    FireContext fire{game, dt, player ? player->position : Vec3{}, heat};
    EntityStore& e = game.entities;
    updateBurningVehicle(fire, {*e.transform(e.playerVehicleId), *e.vehicle(e.playerVehicleId), true});
    for (TrafficCar& car : game.trafficCars)
        updateBurningVehicle(fire, {car.transform, car.vehicle, false, nullptr, &car});
    for (PathVehicle& pv : game.pathVehicles)
        if (pv.active) updateBurningVehicle(fire, {pv.transform, pv.vehicle, false, &pv, nullptr});
    for (PoliceUnit& unit : game.policeUnits)
        if (unit.active) updateBurningVehicle(fire, {unit.transform, unit.vehicle});
    applyHeat(game, heat, dt);
}

}
