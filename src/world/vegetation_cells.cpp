// The land cells that are not city blocks: the park block, the hills of the
// mainland and of Sentinel Island, and the wild marsh and forest of the west.
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/geography.h"
#include "core/roads.h"
#include "core/terrain.h"
#include "world/city_blocks.h"
#include "world/trees.h"
#include "world/vegetation.h"
#include "world/world_build.h"

namespace dv {

namespace {

// Material and mesh-slot numbers written into the instances: plantMesh marks every small plant,
// clumpMesh the extra shrub clumps.
constexpr int foliageMaterial = 13;
constexpr uint8_t clumpMesh = 5;
constexpr uint8_t plantMesh = 7;
constexpr Vec3 asphalt{0.072f, 0.083f, 0.094f};
constexpr Vec3 dashColour{0.65f, 0.40f, 0.13f};
constexpr Vec3 islandTint{0.88f, 1.04f, 0.84f};
constexpr Vec3 plainPlantColour{0.21f, 0.28f, 0.064f};
constexpr Vec3 wildPlantColour{0.2f, 0.21f, 0.075f};
constexpr Vec3 darkPlantColour{0.095f, 0.205f, 0.044f};
constexpr Vec3 shrubColour{0.084f, 0.19f, 0.06f};

// Trees per cell come from a grid of points: 8 × 8 = 64 on island hills, 6 × 6 = 36 on mainland
// hills, 7 × 7 = 49 on wild ground. Small plants get a fixed number of attempts instead, 52 on
// wild ground and 34 elsewhere.
constexpr int islandGrid = 8;
constexpr int hillGrid = 6;
constexpr int wildGrid = 7;
constexpr int plantAttempts = 34;
constexpr int wildPlantAttempts = 52;

// Open spaces of the Sentinel Island hills: (x, z, radius) in world metres.
struct Clearing {
    float x, z, radius;
};
constexpr Clearing islandClearings[] = {
    {421, 1653, 24},
    {973, 1745, 19},
    {-532, 1813, 15},
    {1118, 1841, 12},
};

// What the cell's passes leave for its bounds and plants.
struct CellGrowth {
    WorldCell* cell = nullptr;
    int index = 0;
    float x0 = 0, z0 = 0;
    float top = 0;     // Highest relief the bounds must cover
    // Set only by growIslandHills; it makes plantBlocked apply the island's own exclusions to
    // small plants too.
    bool island = false;
    // Lowest terrain sampled in a wild cell; every other cell keeps 0, so its bounds floor is
    // min(0, -0.6) - 1 = -1.6.
    float lowGround = 0;
};

Vec3 grey(float t) { return {t, t, t}; }

// The squared-distance test is strict, so a point exactly on a clearing's rim counts as outside
// it.
bool inIslandClearing(float px, float pz) {
    for (const Clearing& c : islandClearings) {
        float dx = px - c.x, dz = pz - c.z;
        if (dx * dx + dz * dz < c.radius * c.radius) return true;
    }
    return false;
}

void plant(StaticWorld& world, CellGrowth& g, TreeKind kind, Vec3 p, float yaw, float scale, Vec3 tint) {
    addTree(world, *g.cell, g.index, kind, p, yaw, scale, tint);
}

// Each of the 64 jittered points draws its two offsets first, and a point that fails the filters
// uses only those two draws, so which trees exist shifts every later point's numbers. Slots are
// 8.75 m wide from 6 m before the origin, so points span x0 - 6 to x0 + 64.
void growIslandHills(StaticWorld& world, CellGrowth& g, uint32_t& stream) {
    g.top = 1;
    g.island = true;
    for (int r = 0; r < islandGrid; ++r)
        for (int c = 0; c < islandGrid; ++c) {
            // For r = 0 and u1 = 0.5: pz = z0 - 6 + 4.375 = z0 - 1.625.
            float u1 = nextRandom(stream), u2 = nextRandom(stream);
            float pz = g.z0 - 6 + 8.75f * (float(r) + u1);
            float px = g.x0 - 6 + 8.75f * (float(c) + u2);
            Vec3 p{px, 0, pz};
            // coastDistance is negative inland, so > -8 rejects anything within 8 m of the coast;
            // the loop road keeps 9.6 m clear.
            if (!outsideSentinelCompound(px, pz) || coastDistance(p) > -8 || inIslandClearing(px, pz) ||
                isNoTreeZone(px, pz) || sentinelLoopDistance(p) < 9.6f)
                continue;
            // Roughly three in ten points that pass the filters stay empty; this draw comes only
            // after them.
            if (nextRandom(stream) < 0.3f) continue;
            float h = terrainHeight(px, pz);
            float u4 = nextRandom(stream);
            TreeKind kind;
            // The swampy west of the island grows its own mix.
            if (px < -338 && pz < 1704)
                kind = u4 < 0.48f ? TreeKind::FlatCrown : u4 < 0.75f ? TreeKind::Palm : TreeKind::Oak;
            else if (coastDistance(p) > -32)
                kind = TreeKind::Palm;
            else
                kind = u4 < 0.3f ? TreeKind::Oak : u4 < 0.71f ? TreeKind::Pine : TreeKind::FlatCrown;
            // Scale runs 0.76 to 1.24, and every island tree gets the same islandTint.
            float scale = 0.76f + 0.48f * nextRandom(stream);
            float yaw = twoPi * nextRandom(stream);
            plant(world, g, kind, {px, h, pz}, yaw, scale, islandTint);
            // The bounds top follows the highest foot plus 4, from a floor of 1.
            g.top = std::max(g.top, h + 4);
        }
}

void growMainlandHills(StaticWorld& world, CellGrowth& g, uint32_t& stream) {
    // A fixed top of 8 for the bounds. The street boxes and dashes take no draws, so every
    // mainland hill cell gets the same ones.
    g.top = 8;
    // The streets of the city grid carry on through the hills.
    CellView view{g.cell, g.x0, g.z0};
    addCellBox(view, 0, -0.27f, 29, 14, 0.5f, 72, asphalt, 1, false);
    addCellBox(view, 36, -0.27f, 0, 58, 0.5f, 14, asphalt, 1, false);
    for (int q = 0; q < 6; ++q) {
        // Six dashes per street, centred at 12, 21, … 57 along it.
        addCellBox(view, 12 + 9 * float(q), -0.012f, 0, 3.7f, 0.017f, 0.14f, dashColour, 11, true);
        addCellBox(view, 0, -0.011f, 12 + 9 * float(q), 0.14f, 0.017f, 3.7f, dashColour, 11, true);
    }
    for (int r = 0; r < hillGrid; ++r)
        for (int c = 0; c < hillGrid; ++c) {
            // About a quarter of the points are skipped here after a single draw; the rest take
            // three more before the coast and airport test, and only planted ones take the last
            // three.
            if (nextRandom(stream) > 0.74f) continue;
            float u1 = nextRandom(stream), u2 = nextRandom(stream), u3 = nextRandom(stream);
            // Jitter stays in the middle 70% of each 7.6 m slot: c = 0, u1 = 0 gives x0 + 14.64; c
            // = 5, u1 = 1 gives x0 + 57.96.
            float px = g.x0 + 13.5f + 7.6f * (float(c) + 0.15f + 0.7f * u1);
            float pz = g.z0 + 13.5f + 7.6f * (float(r) + 0.15f + 0.7f * u2);
            TreeKind kind = u3 < 0.42f ? TreeKind::Oak : u3 < 0.7f ? TreeKind::Birch : u3 < 0.88f ? TreeKind::Pine
                                                                                                  : TreeKind::Bush;
            if (coastDistance(px, pz) > -6 || inAirportBox(px, pz)) continue;
            float tint = 0.8f + 0.35f * nextRandom(stream);
            float scale = 0.8f + 0.45f * nextRandom(stream);
            float yaw = 6.28f * nextRandom(stream);
            // Feet stand on hillCellHeight, not on terrainHeight as on the island and wild ground.
            plant(world, g, kind, {px, hillCellHeight(px, pz), pz}, yaw, scale, grey(tint));
        }
}

void growPark(StaticWorld& world, CellGrowth& g, uint32_t& stream) {
    // The park's top is fixed at 12, and its trees stand at a flat 0.19, the same height the path
    // boxes are given, with no terrain lookup.
    g.top = 12;
    CellView view{g.cell, g.x0, g.z0};
    addCellBox(view, 29, -0.27f, 29, 72, 0.5f, 72, asphalt, 1, false);
    addCellBox(view, 36, -0.06f, 36, 58, 0.4f, 58, {0.30f, 0.29f, 0.26f}, 0, false);
    addCellBox(view, 36, 0.13f, 36, 52, 0.11f, 52, {0.09f, 0.21f, 0.11f}, 10, false);
    constexpr Vec3 pathColour{0.36f, 0.31f, 0.22f};
    addCellBox(view, 36, 0.19f, 36, 52, 0.02f, 3.2f, pathColour, 0, true);
    addCellBox(view, 36, 0.19f, 36, 3.2f, 0.02f, 52, pathColour, 0, true);
    // Twenty attempts, with a and b running 14 to 58 m into the cell; a point on the paths spends
    // its two draws and plants nothing.
    for (int n = 0; n < 20; ++n) {
        float a = 14 + 44 * nextRandom(stream);
        float b = 14 + 44 * nextRandom(stream);
        // The crossing paths stay clear.
        if (std::fabs(a - 36) < 3.5f || std::fabs(b - 36) < 3.5f) continue;
        float u3 = nextRandom(stream);
        TreeKind kind = u3 < 0.5f ? TreeKind::Oak : u3 < 0.78f ? TreeKind::Birch : u3 < 0.9f ? TreeKind::Pine
                                                                                            : TreeKind::Bush;
        float tint = 0.85f + 0.3f * nextRandom(stream);
        float scale = 0.85f + 0.35f * nextRandom(stream);
        float yaw = 6.28f * nextRandom(stream);
        plant(world, g, kind, {g.x0 + a, 0.19f, g.z0 + b}, yaw, scale, grey(tint));
    }
    constexpr Vec3 benchColour{0.37f, 0.19f, 0.083f};
    for (float bx : {24.0f, 48.0f}) {
        addCellBox(view, bx, 0.62f, 38.6f, 2.3f, 0.13f, 0.55f, benchColour, 3, true);
        addCellBox(view, bx, 0.93f, 38.82f, 2.3f, 0.3f, 0.105f, benchColour, 3, true);
        // Each bench gets one collider. In x it spans bx ± 1.15, the 2.3 m bench width; in z it
        // runs 38.3 to 38.9, covering seat and back; in height it goes from 0.19 to 1.1.
        g.cell->colliders.push_back({{g.x0 + bx - 1.15f, 0.19f, g.z0 + 38.3f}, {g.x0 + bx + 1.15f, 1.1f, g.z0 + 38.9f}});
    }
}

void growWild(StaticWorld& world, CellGrowth& g, uint32_t& stream) {
    // The terrain is sampled on a 7 × 7 grid 12 m apart from 7 m before the origin, covering x0 -
    // 7 to x0 + 65, the same square the bounds use. The extremes feed the bounds floor and top.
    float low = std::numeric_limits<float>::max(), high = -std::numeric_limits<float>::max();
    for (int a = 0; a < 7; ++a)
        for (int b = 0; b < 7; ++b) {
            float h = terrainHeight(g.x0 - 7 + 12 * float(b), g.z0 - 7 + 12 * float(a));
            low = std::min(low, h);
            high = std::max(high, h);
        }
    g.lowGround = low;
    g.top = high;
    for (int r = 0; r < wildGrid; ++r)
        for (int c = 0; c < wildGrid; ++c) {
            // Seven draws for every point, planted or not.
            float d[7];
            for (float& v : d) v = nextRandom(stream);
            // Slots are 10.1 m wide from 5 m before the origin, with the jitter kept to their
            // middle 80%.
            float pz = g.z0 - 5 + 10.1f * (float(r) + 0.1f + 0.8f * d[0]);
            float px = g.x0 - 5 + 10.1f * (float(c) + 0.1f + 0.8f * d[1]);
            Vec3 p{px, 0, pz};
            // Points whose block kind is not Wild are dropped. So are points within 14 m of the
            // coast, points with evergladesRoadDistance below 11.2, and points that onBridge finds
            // with margin 5.
            if (blockKindAt(p) != BlockKind::Wild || coastDistance(p) > -14 || evergladesRoadDistance(p) < 11.2f ||
                onBridge(p, 5) >= 0)
                continue;
            float h = terrainHeight(px, pz);
            // Ground lower than -0.97 grows no tree at all.
            if (h < -0.97f) continue;
            // Wet low ground carries fewer trees than dry ground; the sines make patches.
            float w = clamp((h + 0.72f) / 0.9f, 0.0f, 1.0f);
            // Example: h = -0.72 gives w = 0 and density 0.18; h = 0.18 gives w = 1, smoothstep 1
            // and density 0.63. The sine term adds up to ±0.2 on top.
            float density = 0.18f + 0.45f * w * w * (3 - 2 * w) + 0.2f * std::sin(px / 53) * std::sin(pz / 41);
            if (d[2] > density) continue;
            // Ground below -0.17 always gets FlatCrown, whatever d[3] says.
            TreeKind kind = h < -0.17f || d[3] < 0.55f ? TreeKind::FlatCrown
                            : d[3] < 0.75f             ? TreeKind::Palm
                            : d[3] < 0.92f             ? TreeKind::Oak
                                                       : TreeKind::Bush;
            // Feet sit 0.1 m below the terrain, and scale runs 0.75 to 1.25.
            plant(world, g, kind, {px, h - 0.1f, pz}, 6.28f * d[4], 0.75f + 0.5f * d[5], grey(0.82f + 0.3f * d[6]));
        }
}

// The top is the largest of four values: boundsMax.y as it stands, the pass's top plus 2, 6.5, and
// each tree's top plus 0.5. It reads cell.trees, so it must run after the grow pass. Example: top
// 3 and one tree at 1 m that is 9 m tall give max(5, 6.5, 10.5) = 10.5.
void setVegetationBounds(const StaticWorld& world, CellGrowth& g) {
    WorldCell& cell = *g.cell;
    float top = std::max({cell.boundsMax.y, g.top + 2, 6.5f});
    for (uint32_t t : cell.trees) {
        const Tree& tree = world.trees[t];
        top = std::max(top, tree.position.y + tree.height + 0.5f);
    }
    // The horizontal extent is always x0 - 7 to x0 + 65, whatever grew.
    cell.boundsMin = {g.x0 - 7, std::min(g.lowGround, -0.6f) - 1, g.z0 - 7};
    cell.boundsMax = {g.x0 + 65, top, g.z0 + 65};
}

// Where a plant of block kind k may not grow on hills and wild ground.
bool plantBlocked(const CellGrowth& g, int k, Vec3 p) {
    // k is the dispatch's block kind (1 park, 2 hills, 3 wild); a point whose own block kind
    // differs from k gets no plant.
    if (coastDistance(p) > -8 || int(blockKindAt(p)) != k || inBasinSquare(p) >= 0 || inAirportBox(p.x, p.z))
        return true;
    if (k == 3 && (evergladesRoadDistance(p) < 6.9f || onBridge(p, 1.5f) >= 0)) return true;
    // The island loop keeps only 6.4 m clear for plants, against 9.6 m for trees.
    if (g.island && (!outsideSentinelCompound(p.x, p.z) || isNoTreeZone(p.x, p.z) || sentinelLoopDistance(p) < 6.4f))
        return true;
    return false;
}

void growSmallPlants(CellGrowth& g, int k) {
    // The plants have a stream of their own, seeded by cell index, so they do not shift when the
    // tree draws change.
    uint32_t stream = cellPlantSeed(g.index);
    int attempts = k == 3 ? wildPlantAttempts : plantAttempts;
    for (int n = 0; n < attempts; ++n) {
        float d[5];
        // Five draws per attempt, kept or not, so each attempt's numbers are fixed by its index
        // alone.
        for (float& v : d) v = nextRandom(stream);
        // a and b run 11 to 61 m into the cell.
        float a = 11 + 50 * d[0], b = 11 + 50 * d[1];
        float size = 0.62f + 0.96f * d[2];
        float mixing = d[3];
        float yaw = twoPi * d[4];
        Vec3 p{g.x0 + a, 0, g.z0 + b};
        Vec3 fresh = plainPlantColour;
        if (k == 1) {
            // Park plants keep 2 m off the path centre lines and rest at a flat 0.186.
            if (std::fabs(a - 36) < 2 || std::fabs(b - 36) < 2) continue;
            p.y = 0.186f;
        } else {
            if (plantBlocked(g, k, p)) continue;
            p.y = terrainHeight(p.x, p.z) - 0.035f;
            if (k == 3) {
                if (p.y < -1.02f) continue;
                // Wild plants below -1.02 are dropped and the rest are raised to at least -0.67.
                // Their blend is held to 0.4..1, so they are never fully dark.
                p.y = std::max(p.y, -0.67f);
                fresh = wildPlantColour;
                mixing = 0.4f + 0.6f * d[3];
            }
        }
        // Linear blend: mixing 1 gives the fresh colour and 0 the dark one. Plain at 0.5 gives
        // (0.1525, 0.2425, 0.054).
        addSmallPlant(*g.cell, p, size, yaw, fresh * mixing + darkPlantColour * (1 - mixing));
        // A shrub clump is added on attempts 0, 11, 22 and 33 (and 44 on wild ground) when that
        // attempt was not skipped. It uses world coordinates with an identity frame, and f runs
        // 0.44 to 0.76.
        if (n % 11 == 0) {
            float f = 0.44f + 0.32f * d[2];
            Instance clump = makeInstance({p.x, p.y + 0.47f * f, p.z}, {2.3f * f, 1.13f * f, 1.8f * f}, shrubColour,
                                          foliageMaterial, Mat4(1.0f));
            clump.meshSlot = clumpMesh;
            g.cell->smallPlants.push_back(clump);
        }
    }
}

}

// Shifts of 13, 17 and 5; the top 24 bits scaled by 2^-24 give at most 1 - 2^-24. A state of 0
// stays 0 and returns 0 forever.
float nextRandom(uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return float(state >> 8) * (1.0f / 16777216.0f);
}

uint32_t cellTreeStream(int i, int j) {
    // i and j are spread by two multipliers and mixed with a constant; the passes then begin at
    // the third value of the sequence.
    uint32_t s = (uint32_t(j) * 19349663u) ^ (uint32_t(i) * 73856093u) ^ 2654435769u;
    nextRandom(s);
    nextRandom(s);
    return s;
}

// Depends only on the index; indices one apart differ by the multiplier modulo 2^32.
uint32_t cellPlantSeed(int cellIndex) { return 3266489917u - 2048144777u * uint32_t(cellIndex); }

// The bounds are inclusive, so a point on the box edge counts as airport.
bool inAirportBox(float x, float z) { return x >= -980 && x <= 560 && z >= -1820 && z <= -1580; }

void addSmallPlant(WorldCell& cell, Vec3 position, float size, float yaw, Vec3 colour) {
    // The box is built in a frame moved to position and turned by yaw about the vertical axis, so
    // both its offset and its extent scale with size.
    Mat4 frame = rotate(translate(Mat4(1.0f), position), yaw, {0, 1, 0});
    Instance inst = makeInstance({0, 0.23f * size, 0}, {0.69f * size, 0.46f * size, 0.67f * size}, colour,
                                 foliageMaterial, frame);
    inst.meshSlot = plantMesh;
    cell.smallPlants.push_back(inst);
}

// Resets the cell, runs one grow pass chosen by block kind, fixes the bounds from it, then adds
// small plants. Kinds are 1 park, 2 hills and 3 wild; any other kind gets no grow pass. Hill cells
// go to the island pass when the point 29 m in on both axes lies on Sentinel Island; 29 m is the
// middle of the bounds' -7..65 span.
void generateCellVegetation(StaticWorld& world, int i, int j, int blockKind) {
    CellGrowth g;
    g.index = cellIndex(i, j);
    g.cell = &world.cells[size_t(g.index)];
    g.x0 = cellOrigin(i);
    g.z0 = cellOrigin(j);
    // The cell is this stage's alone: whatever it held goes.
    *g.cell = WorldCell{};
    // Zeroed here, the bounds top enters setVegetationBounds at 0 unless a grow pass writes it.
    g.cell->boundsMin = {};
    g.cell->boundsMax = {};
    uint32_t stream = cellTreeStream(i, j);
    if (blockKind == 2 && onSentinelIsland(g.x0 + 29, g.z0 + 29))
        growIslandHills(world, g, stream);
    else if (blockKind == 2)
        growMainlandHills(world, g, stream);
    else if (blockKind == 1)
        growPark(world, g, stream);
    else if (blockKind == 3)
        growWild(world, g, stream);
    setVegetationBounds(world, g);
    // Small plants come after the bounds, and the bounds do not take them in.
    growSmallPlants(g, blockKind);
}

}
