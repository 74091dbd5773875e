// The greenery of the city and its shores, added once at the end of the world
// build: it keys on the lamp posts and plot buildings the city blocks left in
// their cells, and its capsule tests see everything built before it.
#include <cmath>
#include <cstdlib>

#include "core/geography.h"
#include "core/ground.h"
#include "core/terrain.h"
#include "world/city_blocks.h"
#include "world/trees.h"
#include "world/vegetation.h"
#include "world/world_build.h"

namespace dv {

namespace {

// Material and mesh-slot numbers for the planters, their soil and the plant clumps.
constexpr int foliageMaterial = 13;
constexpr int soilMaterial = 15;
constexpr uint8_t cubeMesh = 0;
constexpr uint8_t planterMesh = 1;
constexpr uint8_t clumpMesh = 5;
// The central square of the city, whose streets get no palms.
constexpr int centralFirst = 15;
// A cell is skipped only when both i and j lie in 15..46 inclusive.
constexpr int centralLast = 46;

// A city block registers its lamp posts in its cell.
bool isStreetCell(const WorldCell& cell) { return !cell.lampPosts.empty(); }

// Palm spots are tested with radius 0.6 and the planter spot with 0.9; the 1 and true go to
// overlapsCapsule as they stand.
bool spotTaken(const StaticWorld& world, Vec3 p, float radius) { return world.overlapsCapsule(p, radius, 1, true); }

Vec3 grey(float t) { return {t, t, t}; }

// Returns before drawing when the spot is taken, so a refused palm uses none of the stream. Tint
// runs 0.9 to 1.1 and scale 0.85 to 1.15.
void plantStreetPalm(StaticWorld& world, int index, uint32_t& stream, Vec3 spot) {
    if (spotTaken(world, spot, 0.6f)) return;
    float tint = 0.9f + 0.2f * nextRandom(stream);
    float scale = 0.85f + 0.3f * nextRandom(stream);
    float yaw = 6.28f * nextRandom(stream);
    addTree(world, world.cells[size_t(index)], index, TreeKind::Palm, spot, yaw, scale, grey(tint));
}

// Each street cell off the central square gets its own stream, so its palms do not depend on other
// cells. There are four candidate spots per cell, each kept when its draw is at least 0.25, about
// three in four.
void plantOuterStreets(StaticWorld& world, int32_t seed) {
    for (int j = 0; j < gridCellsPerSide; ++j)
        for (int i = 0; i < gridCellsPerSide; ++i) {
            int index = cellIndex(i, j);
            if (!isStreetCell(world.cells[size_t(index)])) continue;
            if (i >= centralFirst && i <= centralLast && j >= centralFirst && j <= centralLast) continue;
            float x0 = cellOrigin(i), z0 = cellOrigin(j);
            uint32_t stream = streetTreeSeed(seed, index);
            // 9.9 m in from the low edges: just inside the raised block, facing the street.
            for (float g : {30.0f, 42.0f}) {
                // Example for g = 30: one palm at (x0 + 30, z0 + 9.9), the next at (x0 + 9.9, z0 +
                // 30). The keep draw is taken even when the spot then proves taken.
                if (nextRandom(stream) >= 0.25f) plantStreetPalm(world, index, stream, {x0 + g, 0.14f, z0 + 9.9f});
                if (nextRandom(stream) >= 0.25f) plantStreetPalm(world, index, stream, {x0 + 9.9f, 0.14f, z0 + g});
            }
        }
}

// Every 14 to 24 m of z, from -1880 up to 380, this steps from x = 1700 in 2 m moves until the
// point is within 22 m of the coast or x reaches 2000. It then moves the point back by up to 8 m
// in x before tryPlantTree judges it.
void plantEastCoastRow(StaticWorld& world, uint32_t& stream) {
    for (float z = -1880; z < 380;) {
        float x = 1700;
        while (coastDistance(x, z) < -22 && x < 2000) x += 2;
        Vec3 p{x - 8 * nextRandom(stream), 0, z};
        tryPlantTree(world, stream, p);
        z += 14 + 10 * nextRandom(stream);
    }
}

void plantBayRing(StaticWorld& world, uint32_t& stream, Vec2 centre) {
    for (float t = 0; t < 6.28f;) {
        Vec2 dir{std::cos(t), std::sin(t)};
        float rho = 60;
        while (coastDistance(centre.x + rho * dir.x, centre.y + rho * dir.y) < -20 && rho < 260) rho += 2;
        Vec3 p{centre.x + rho * dir.x, 0, centre.y + rho * dir.y};
        tryPlantTree(world, stream, p);
        t += 0.21f + 0.15f * nextRandom(stream);
    }
}

// Street cells without plot buildings get 22 small plants in the 13..59 m square and four hedge
// clumps 13 m in from the low z edge. Then some cells also get a planter with soil and three
// clumps at (x0 + 57, z0 + 11.35).
void dressPavement(StaticWorld& world, int i, int j, int32_t seed) {
    int index = cellIndex(i, j);
    WorldCell& cell = world.cells[size_t(index)];
    float x0 = cellOrigin(i), z0 = cellOrigin(j);
    uint32_t stream = pavementSeed(seed, index);
    // Blocks without plot buildings get loose plants and hedges.
    if (cell.plotColliders.empty()) {
        for (int n = 0; n < 22; ++n) {
            float z = z0 + 13 + 46 * nextRandom(stream);
            float x = x0 + 13 + 46 * nextRandom(stream);
            float yaw = twoPi * nextRandom(stream);
            float size = 0.58f + 0.83f * nextRandom(stream);
            addSmallPlant(cell, {x, 0.186f, z}, size, yaw, {0.16f, 0.27f, 0.072f});
        }
        for (float dx : {19.0f, 33.0f, 47.0f, 58.0f}) {
            float u = nextRandom(stream);
            Instance hedge = makeInstance({x0 + dx, 0.5f, z0 + 13}, {0.85f + 0.85f * u, 0.69f, 1},
                                          {0.076f, 0.203f, 0.049f}, foliageMaterial, Mat4(1.0f));
            hedge.meshSlot = clumpMesh;
            cell.smallPlants.push_back(hedge);
        }
    }
    // The planter goes only in every third column or near the centre. x0 = 72, z0 = 72 gives 144 <
    // 216, so any i qualifies; a cell with |x0| + |z0| = 300 needs i divisible by 3.
    if (i % 3 != 0 && std::fabs(x0) + std::fabs(z0) >= 216) return;
    Vec3 spot{x0 + 57, 0.14f, z0 + 11.35f};
    // A taken spot drops the whole planter: box, soil and clumps together.
    if (spotTaken(world, spot, 0.9f)) return;
    Instance box = makeInstance({x0 + 57, 0.35f, z0 + 11.35f}, {2.4f, 0.42f, 1.1f}, {0.29f, 0.31f, 0.29f}, 0,
                                Mat4(1.0f));
    box.meshSlot = planterMesh;
    cell.detailInstances.push_back(box);
    Instance soil = makeInstance({x0 + 57, 0.565f, z0 + 11.35f}, {2.2f, 0.03f, 0.92f}, {0.16f, 0.098f, 0.052f},
                                 soilMaterial, Mat4(1.0f));
    soil.meshSlot = cubeMesh;
    cell.detailInstances.push_back(soil);
    for (float dx : {-0.72f, 0.0f, 0.72f}) {
        float k = nextRandom(stream);
        // Each clump blends two greens by k: k = 0 gives (0.063, 0.17, 0.043) and k = 1 gives
        // (0.14, 0.25, 0.058).
        Vec3 colour{(1 - k) * 0.063f + 0.14f * k, (1 - k) * 0.17f + 0.25f * k, (1 - k) * 0.043f + 0.058f * k};
        Instance clump = makeInstance({x0 + 57 + dx, 0.84f, z0 + 11.35f}, {0.86f, 0.68f, 0.87f}, colour,
                                      foliageMaterial, Mat4(1.0f));
        clump.meshSlot = clumpMesh;
        cell.smallPlants.push_back(clump);
    }
}

}

uint32_t streetTreeSeed(int32_t seed, int cellIndex) {
    // The | 1u makes the state odd, so it is never the 0 that nextRandom cannot leave.
    return (uint32_t(seed) - 1640531535u * uint32_t(cellIndex) + 97u) | 1u;
}

// One stream serves the east coast row and then both bay rings, so any change in how many draws
// the row takes moves every ring palm.
uint32_t coastPalmSeed(int32_t seed) { return uint32_t(seed) * 747796405u + 11u; }

uint32_t pavementSeed(int32_t seed, int cellIndex) {
    return (uint32_t(seed) + 747796405u * uint32_t(cellIndex) + 2891336453u) | 1u;
}

// A point inside any of twelve rectangles, strips or channel bands is refused; edges are strict in
// some terms and inclusive in others, as written.
bool isNoTreeZone(float x, float z) {
    using std::fabs;
    return (x >= 501 && x <= 1122 && z >= 1643 && z <= 1693) ||
           (fabs(x - 77) < 13 && z > 1810 && z < 1864) ||
           (x > -152 && x < 832 && fabs(z - 1702) < 11) ||
           (x > -606 && x < -247 && fabs(z - 1875) < 7.5f) ||
           (x > -492 && x < -320 && channelDistance(x, z) < 5.8f && z > 1516 && z < 1890) ||
           (fabs(x + 404) < 15 && fabs(z - 1573) < 16) ||
           (fabs(x + 426) < 7 && z >= 1576 && z < 1631) ||
           (fabs(x - 171) < 14 && fabs(z - 1487) < 16) ||
           (x > 823 && x < 921 && z > 1690 && z < 1738) ||
           (x > 766 && x < 827 && z > 1694 && z < 1806) ||
           (x > 767 && x < 821 && z >= 1806 && z < 1873) ||
           (fabs(x + 568) < 7.5f && z > 1928 && z < 1995);
}

void tryPlantTree(StaticWorld& world, uint32_t& state, Vec3& point) {
    float coast = coastDistance(point);
    // Example: a point 22 m inland (coast -22) passes, while one at -8 or -40 is dropped before
    // any draw.
    if (coast < -34 || coast > -10) return;
    int i = cellCoord(point.x), j = cellCoord(point.z);
    int index = cellIndex(i, j);
    WorldCell& cell = world.cells[size_t(index)];
    // No palms in the city's own cells.
    if (landCellOf(i, j) == LandClass::Land && isStreetCell(cell)) return;
    // point.y is written before the water and free-spot tests, so a refused point still leaves
    // with its ground height.
    point.y = groundHeight(point);
    if (point.y < -0.05f) return;
    if (spotTaken(world, point, 0.6f)) return;
    // Only a planted palm takes draws here, three of them; scale runs 0.8 to 1.2.
    float tint = 0.9f + 0.2f * nextRandom(state);
    float scale = 0.8f + 0.4f * nextRandom(state);
    float yaw = 6.28f * nextRandom(state);
    addTree(world, cell, index, TreeKind::Palm, point, yaw, scale, grey(tint));
}

void plantStreetTrees(StaticWorld& world, int32_t seed) {
    // The outer streets are planted first, then the coast row and the two bay rings, so the
    // coastal free-spot tests run after the street palms exist.
    plantOuterStreets(world, seed);
    uint32_t stream = coastPalmSeed(seed);
    plantEastCoastRow(world, stream);
    plantBayRing(world, stream, {870, 1330});
    plantBayRing(world, stream, {1452, 1488});
}

void scatterCellDecor(StaticWorld& world, int32_t seed) {
    // All palms go in before any pavement dressing, so each planter's free-spot test runs after
    // them.
    plantStreetTrees(world, seed);
    for (int j = 0; j < gridCellsPerSide; ++j)
        for (int i = 0; i < gridCellsPerSide; ++i)
            if (isStreetCell(world.cells[size_t(cellIndex(i, j))])) dressPavement(world, i, j, seed);
}

}
