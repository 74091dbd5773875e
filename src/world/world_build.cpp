/*
 * Fills a StaticWorld from one seed by running a fixed table of stages over one WorldBuild. setUp
 * empties the world and seeds three engines, and the block builder holds the address of
 * currentEngine, so each pass chooses the engine for its blocks by retargeting that pointer. The
 * city pass uses engine A. The all-cells pass then skips cells flagged as built and uses B, and
 * the street strips read the same flags.
 */
#include "world/world_build.h"

#include "core/geography.h"

namespace dv {

namespace {

constexpr int cityPassFirst = 15;
constexpr int cityPassLast = 46;
constexpr float cityPassLimitZ = 576; // Metres; rows from here on build nothing in the city pass

constexpr Vec3 streetColour{0.072f, 0.083f, 0.094f};

// Samples 0.1 m inside the cell's low corner, off the edges it shares with neighbours; a result of
// zero or more means inside the basin.
bool inBasin(float x0, float z0) { return inBasinSquare({x0 + 0.1f, 0, z0 + 0.1f}) >= 0; }

// Engine A takes the seed unchanged, and B and C take seeds derived from it, so one number fixes
// all three streams.
void setUp(WorldBuild& b, StaticWorld& world, int32_t seed) {
    world.cells.assign(gridCellCount, WorldCell{});
    world.glassPanels.clear();
    world.lampPosts.clear();
    world.trees.clear();
    world.projectObjects.clear();
    world.projectObjectCells.clear();
    for (auto& group : world.gates) group.clear();
    b.world = &world;
    b.seed = seed;
    b.engineA.seed(uint32_t(seed));
    b.engineB.seed(engineSeedB(seed));
    b.engineC.seed(engineSeedC(seed));
    b.currentEngine = &b.engineA;
    b.builtFlags.assign(gridCellCount, 0);
    b.scratch = std::make_unique<WorldCell>();
    // These pointers point into b itself, so b must not move while the stages run.
    b.blocks = CityBlockBuilder{b.scratch.get(), &world, &b.currentEngine, &b.engineC, &b.engineB,
                                buildingPalettes, &b.builtFlags};
}

// The grass slab that covers a flat Sentinel Island cell.
void addSentinelGrass(StaticWorld& world, int i, int j) {
    float x0 = cellOrigin(i), z0 = cellOrigin(j);
    WorldCell& cell = world.cells[cellIndex(i, j)];
    // Centred 29 m in with a 72 m side, the slab spans x0 - 7 to x0 + 65 on both axes; the bounds
    // below are that same box.
    cell.staticInstances.push_back(
        makeInstance({x0 + 29, -0.18f, z0 + 29}, {72, 0.36f, 72}, {0.29f, 0.37f, 0.21f}, 10, Mat4(1.0f)));
    // The slab must lie inside its cell's bounds, or culling would hide that ground from every view.
    growBounds(cell, {x0 - 7, -0.36f, z0 - 7}, {x0 + 65, 0, z0 + 65});
}

void releaseScratch(WorldBuild& b) {
    b.scratch.reset();
    b.builtFlags = {};
    b.blocks.scratch = nullptr;
    b.blocks.builtFlags = nullptr;
}

}

// Unsigned arithmetic wraps modulo 2^32 for any seed, negative ones included; seed 0 gives 17 for
// B and 101 for C.
uint32_t engineSeedB(int32_t seed) { return 17u - uint32_t(seed) * 1640531535u; }
uint32_t engineSeedC(int32_t seed) { return 101u - uint32_t(seed) * 2048144777u; }

// The rectangle tests come first, so amberPortDistance is called only inside it; a negative
// distance counts as inside.
bool inShapedRegion(float x, float z) {
    return x > -2000 && x < -780 && z > 1110 && z < 2070 && amberPortDistance(x, z) < 0;
}

void setSeaCellBounds(StaticWorld& world, int i, int j) {
    WorldCell& cell = world.cells[cellIndex(i, j)];
    float x0 = cellOrigin(i), z0 = cellOrigin(j);
    cell.boundsMin = {x0, -29, z0};
    cell.boundsMax = {x0 + 72, 0.8f, z0 + 72};
}

void runCityPass(WorldBuild& b) {
    b.currentEngine = &b.engineA;
    // Rows run in the outer loop and columns in the inner, so the draws follow this fixed cell
    // order; swapping the loops would change every block.
    for (int j = cityPassFirst; j <= cityPassLast; ++j)
        for (int i = cityPassFirst; i <= cityPassLast; ++i) {
            float x0 = cellOrigin(i), z0 = cellOrigin(j);
            if (z0 >= cityPassLimitZ) continue;
            if (inBasin(x0, z0)) continue;
            // Coast and sea cells still draw a whole block, into the scratch cell.
            buildCityBlock(b.blocks, i, j, landCellOf(i, j) == LandClass::Land);
        }
}

void runAllCellsPass(WorldBuild& b) {
    StaticWorld& world = *b.world;
    // Engine C is borrowed for one Amber Port cell at a time, and B is restored at once.
    b.currentEngine = &b.engineB;
    for (int j = 0; j < gridCellsPerSide; ++j)
        for (int i = 0; i < gridCellsPerSide; ++i) {
            if (b.builtFlags[cellIndex(i, j)]) continue;
            float x0 = cellOrigin(i), z0 = cellOrigin(j);
            int kind = int(blockKindOfCell(i, j));
            // Branch order decides: an island cell of kind 2 gets vegetation even when it is not
            // land, before any non-land or basin cell is given sea bounds.
            if (onSentinelIsland(x0 + 29, z0 + 29) && kind == 2) {
                generateCellVegetation(world, i, j, 2);
            } else if (landCellOf(i, j) != LandClass::Land || inBasin(x0, z0)) {
                setSeaCellBounds(world, i, j);
            } else if (onSentinelIsland(x0 + 36, z0 + 36)) {
                addSentinelGrass(world, i, j);
            } else if (kind != 0) {
                // Passing false, as the city pass does for coast and sea, keeps the block to its
                // draws while the cell takes vegetation of its kind.
                buildCityBlock(b.blocks, i, j, false);
                generateCellVegetation(world, i, j, kind);
            } else if (inShapedRegion(x0 + 36, z0 + 36)) {
                b.currentEngine = &b.engineC;
                buildCityBlock(b.blocks, i, j, true);
                b.currentEngine = &b.engineB;
            } else {
                buildCityBlock(b.blocks, i, j, true);
            }
        }
}

void addSeawardStreetStrips(WorldBuild& b) {
    StaticWorld& world = *b.world;
    auto opensToSea = [&](int i, int j) {
        return !b.builtFlags[cellIndex(i, j)] && landCellOf(i, j) != LandClass::Land &&
               int(blockKindOfCell(i, j)) == 0;
    };
    for (int j = 0; j < gridCellsPerSide; ++j)
        for (int i = 0; i < gridCellsPerSide; ++i) {
            if (!b.builtFlags[cellIndex(i, j)]) continue;
            WorldCell& cell = world.cells[cellIndex(i, j)];
            float x0 = cellOrigin(i), z0 = cellOrigin(j);
            // Only the +x and +z neighbours are checked. The strip is centred on the shared edge
            // at x0 + 72 and is 14 m wide, so it spans x0 + 65 to x0 + 79 and the bounds grow to
            // x0 + 80.
            if (i + 1 < gridCellsPerSide && opensToSea(i + 1, j)) {
                cell.staticInstances.push_back(
                    makeInstance({x0 + 72, -0.27f, z0 + 29}, {14, 0.5f, 72}, streetColour, 1, Mat4(1.0f)));
                cell.boundsMax.x = std::max(cell.boundsMax.x, x0 + 80);
            }
            if (j + 1 < gridCellsPerSide && opensToSea(i, j + 1)) {
                cell.staticInstances.push_back(
                    makeInstance({x0 + 29, -0.27f, z0 + 72}, {72, 0.5f, 14}, streetColour, 1, Mat4(1.0f)));
                cell.boundsMax.z = std::max(cell.boundsMax.z, z0 + 80);
            }
        }
}

namespace {

struct WorldStage {
    const char* name; // As the probe prints it
    void (*run)(WorldBuild& build);
};

void runStreetDecor(WorldBuild& b) { scatterCellDecor(*b.world, b.seed); }

// Every stage of the build in its fixed order. Stages after the two cell
// passes draw nothing from the three engines, so their order fixes only what
// lands where in the cell lists.
constexpr WorldStage worldStages[] = {
    {"city_pass", runCityPass},
    {"all_cells", runAllCellsPass},
    {"piers", buildPiers},
    {"basin_streets", buildHarbourBasinStreets},
    {"street_strips", addSeawardStreetStrips},
    {"bridges", buildBridges},
    {"marina", buildMarina},
    {"lighthouse_ships", buildLighthouseShipsAndBuoys},
    {"shore_dressing", buildShoreDressing},
    {"shops", buildShopBuildings},
    {"landing_stages", buildLandingStages},
    {"pier_shelter", buildPierShelter},
    {"sentinel_compound", buildSentinelCompound},
    {"sentinel_hangar", buildSentinelHangar},
    {"sentinel_garrison", buildSentinelGarrison},
    {"sentinel_landmarks", buildSentinelLandmarks},
    {"city_landmarks", buildCityLandmarks},
    {"airport", buildAirportField},
    {"bridge_pylons", buildBridgePylons},
    {"beach_sign", buildBeachLetterSign},
    {"ferris_civic", buildFerrisWheelAndCivicPlots},
    {"everglades_markers", buildEvergladesMarkers},
    {"street_decor", runStreetDecor},
};

}

// afterStage may be empty, and each name is reported only after its stage has returned.
void buildWorld(StaticWorld& world, int32_t seed, const std::function<void(const char* stage)>& afterStage) {
    WorldBuild b;
    setUp(b, world, seed);
    for (const WorldStage& stage : worldStages) {
        stage.run(b);
        if (afterStage) afterStage(stage.name);
    }
    releaseScratch(b);
}

}
