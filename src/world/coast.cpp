#include "world/coast.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/geography.h"
#include "scene/model_catalog.h"
#include "world/world_build.h"
#include "world/world_pieces.h"

namespace dv {

namespace {

constexpr float keepHeight = -1000; // No fixed height for addStaticModel
const Mat4 identity(1.0f);

// The bay marina: five jetties 25 m apart, each with three boats moored.
constexpr int jettyCount = 5;
constexpr float jettyX = 1216;
constexpr float firstJettyZ = -700;
constexpr float jettySpacing = 25;
constexpr float jettyTop = -0.24f; // What stands on a jetty stands here
constexpr Vec3 jettyWood{0.33f, 0.24f, 0.16f};
constexpr std::array<int, 7> marinaBoats = {ModelSpeedboatA, ModelSailboatB,  ModelFishingBoat, ModelSpeedboatE,
                                            ModelHouseboat,  ModelSpeedboatH, ModelSailboatA};

constexpr Vec3 lighthouseBase{1530, 0, 1520};
constexpr float lighthouseInland = 6; // m the site must lie inland of the coastline

struct ShipRow {
    int model;
    Vec3 position;
    float yaw;
};
constexpr ShipRow ships[] = {
    {ModelCruiseShip, {1418, 0, -1610}, 0},
    {ModelTugboat, {1372, 0, -1488}, 0.35f},
    {ModelCargoShip, {1962, 0, -1200}, 0},
};
constexpr ShipRow boatsNearShore[] = {
    {ModelFishingBoat, {1040, 0, 1180}, 1.1f},
    {ModelSpeedboatH, {1600, 0, 1350}, 2.2f},
    // The wreck lies on the bottom and keeps its height.
    {ModelShipwreck, {1150, -3.6f, 1660}, 0.6f},
};

// The only random source of the shore dressing: a linear congruential
// generator, whose draws fix which rock gets which heading and kind.
struct ShoreRandom {
    uint32_t state = 977;
    // The next value in [0, 1).
    float next() {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) * (1.0f / 16777216.0f);
    }
};

constexpr int stepsToShore = 500;
constexpr float buoyLineX = 1300;
constexpr float shoreStep = 2; // m

float jettyZ(int j) { return firstJettyZ + jettySpacing * float(j); }

void addFloating(StaticWorld& world, int model, Vec3 p, float yaw) {
    world.addStaticModel(model, p, yaw, false, keepHeight);
}

// The buoy at z along the line, or -1 where the line leaves a gap for a
// bridge or the marina.
int buoyModelAt(int z) {
    if (std::abs(z + 1008) < 20 || std::abs(z + 288) < 20 || std::abs(z - 288) < 20 || std::abs(z + 650) < 110)
        return -1;
    return ModelBuoy + ((z / 150) & 1);
}

void addOnGround(StaticWorld& world, int model, Vec3 p, float yaw, float fixedY) {
    world.addStaticModel(model, p, yaw, true, fixedY);
}

}

std::optional<Vec3> marchToShore(Vec2 start, Vec2 dir, float limit) {
    Vec2 p = start;
    for (int k = 0; k < stepsToShore; ++k) {
        if (coastDistance(p.x, p.y) > -limit) return Vec3{p.x, 0, p.y};
        p = p + dir * shoreStep;
    }
    return std::nullopt;
}

void buildMarina(WorldBuild& b) {
    StaticWorld& world = *b.world;
    for (int j = 0; j < jettyCount; ++j) {
        float z = jettyZ(j);
        // The deck's top is at the jetty height that the cargo stands on.
        world.addInstanceAt(makeInstance({jettyX, -0.38f, z}, {56, 0.28f, 2.4f}, jettyWood, 3, identity),
                            {jettyX, -0.38f, z}, false, 4);
        for (int x = 1191; x < 1244; x += 6)
            world.addInstanceAt(makeInstance({float(x), -0.4f, z + 1.3f}, {0.26f, 3.2f, 0.26f}, jettyWood * 0.6f, 3,
                                             identity),
                                {float(x), -1, z + 1.3f}, true, 4);
        // Boats alternate sides of the jetty; odd ones sit 3 m further out.
        for (int k = 0; k < 3; ++k) {
            int n = 3 * j + k;
            Vec3 p{float(1198 + 18 * k + 3 * (n % 2)), 0, z + (k % 2 ? 6.2f : -6.0f)};
            addFloating(world, marinaBoats[size_t(n % 7)], p, pi / 2);
        }
    }
}

void buildLighthouseShipsAndBuoys(WorldBuild& b) {
    StaticWorld& world = *b.world;
    const Vec3 B = lighthouseBase;
    if (coastDistance(B.x, B.z) < -lighthouseInland) {
        for (int d = 0; d < 6; ++d) {
            float w = 4.2f - 0.35f * float(d);
            Vec3 colour = d % 2 == 0 ? Vec3{0.88f, 0.88f, 0.84f} : Vec3{0.78f, 0.1f, 0.08f};
            Vec3 centre = B + Vec3{0, 4.0f * float(d) + 2, 0};
            world.addInstanceAt(makeInstance(centre, {w, 4, w}, colour, 3, identity), centre, false, 30);
        }
        world.addInstanceAt(makeInstance(B + Vec3{0, 25.2f, 0}, {2.4f, 1.6f, 2.4f}, {1.8f, 1.5f, 0.9f}, 6, identity),
                            B, true, 30);
        world.addCollider({B - Vec3{2.1f, 0, 2.1f}, B + Vec3{2.1f, 26, 2.1f}});
    }
    for (const ShipRow& s : ships) addFloating(world, s.model, s.position, s.yaw);
    for (int k = 0; k < 5; ++k) {
        Vec3 p{float(1908 + 14 * (k % 3)), 0, float(420 * k - 1640)};
        addFloating(world, k % 2 == 0 ? ModelSailboatB : ModelSailboatA, p, 0.4f * float(k));
    }
    for (const ShipRow& s : boatsNearShore) addFloating(world, s.model, s.position, s.yaw);
    for (int z = -1800; z <= 420; z += 150) {
        int model = buoyModelAt(z);
        if (model >= 0) addFloating(world, model, {buoyLineX, 0, float(z)}, 0);
    }
}

void buildShoreDressing(WorldBuild& b) {
    StaticWorld& world = *b.world;
    ShoreRandom random;
    // Rocks along the east coast: every row draws its offset, a found shore
    // its heading and kind.
    for (int z = -1700; z <= 300; z += 230) {
        float r1 = random.next();
        std::optional<Vec3> p = marchToShore(Vec2{1650.0f, float(z) + 60 * r1}, Vec2{1, 0}, 2.5f);
        if (!p) continue;
        float yaw = 6.28f * random.next();
        int model = random.next() >= 0.5f ? ModelSandRocksB : ModelSandRocksA;
        addOnGround(world, model, *p, yaw, keepHeight);
    }
    // Huts on legs on the east beach, then two on the south beach.
    for (int z = -1600; z <= 250; z += 310)
        if (std::optional<Vec3> p = marchToShore(Vec2{1650.0f, float(z)}, Vec2{1, 0}, 30))
            placeLeggedProp(b, *p, -pi / 2);
    for (float x : {-380.0f, 240.0f})
        if (std::optional<Vec3> p = marchToShore(Vec2{x, 450.0f}, Vec2{0, 1}, 22)) placeLeggedProp(b, *p, pi);
    // Rocks around two islands, seven directions each.
    for (Vec2 centre : {Vec2{870, 1330}, Vec2{1452, 1488}})
        for (float a = 0.3f; a < 6.28f; a += 0.9f) {
            std::optional<Vec3> p = marchToShore(centre, {std::cos(a), std::sin(a)}, 2);
            if (!p) continue;
            float yaw = 6.28f * random.next();
            int model = random.next() < 0.5f ? ModelRocksC : ModelSandRocksA;
            addOnGround(world, model, *p, yaw, keepHeight);
        }
    // Cargo on the marina jetties.
    for (int k = 0; k < jettyCount; ++k) {
        float z = jettyZ(k);
        addOnGround(world, k % 2 == 0 ? ModelCrate : ModelBarrel, {1192 + 2.0f * float(k), 0, z}, float(k), jettyTop);
        if (k % 2 == 0) addOnGround(world, ModelCrateBottles, {1240, 0, z - 0.2f}, 0.3f * float(k), jettyTop);
    }
    // A chest and a barrel on the downtown pier.
    float pierDeck = pierTable[0].deckHeight;
    addOnGround(world, ModelChest, {-62, 0, 690}, 0.4f, pierDeck);
    addOnGround(world, ModelBarrel, {-60.5f, 0, 686}, 0, pierDeck);
}

}
