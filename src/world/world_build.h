#pragma once
// The world build: fills a new StaticWorld with the whole island from one
// seed, stage by stage in a fixed order, so every run builds the same island.
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "core/math.h"
#include "core/world_grid.h"
#include "world/city_blocks.h"

namespace dv {

constexpr int32_t worldSeed = 7031;

// Shared dark colour of roofs, posts, frames and walls at hand-placed sites.
constexpr Vec3 darkTrim{0.095f, 0.13f, 0.15f};

constexpr std::array<Vec3, buildingPaletteCount> buildingPalettes = {{
    {0.36f, 0.29f, 0.21f}, {0.31f, 0.25f, 0.19f}, {0.19f, 0.30f, 0.35f}, {0.42f, 0.38f, 0.28f},
    {0.21f, 0.24f, 0.23f}, {0.35f, 0.19f, 0.13f}, {0.32f, 0.30f, 0.29f}, {0.19f, 0.22f, 0.28f},
}};

// The build's own state, gone when buildWorld returns. Stages read what they
// need from it; none but the city blocks draws from the three engines.
struct WorldBuild {
    StaticWorld* world = nullptr;
    int32_t seed = worldSeed;
    std::mt19937 engineA;
    std::mt19937 engineB;
    std::mt19937 engineC;
    std::mt19937* currentEngine = nullptr;
    std::vector<uint8_t> builtFlags;  // 1 where a city block was built into the world cell
    std::unique_ptr<WorldCell> scratch; // Receives the blocks built only for their draws
    CityBlockBuilder blocks;
    int legPropCounter = 0;             // Shared by every hut on legs
    Vec3 deckColour;                    // Of the elevated decks; set by the stage that builds them
};

// Engine seeds derived from the world seed, in 32-bit unsigned arithmetic.
uint32_t engineSeedB(int32_t seed);
uint32_t engineSeedC(int32_t seed);

// Builds the whole island; afterStage, when given, is called with each
// stage's name as soon as that stage is done.
void buildWorld(StaticWorld& world, int32_t seed, const std::function<void(const char* stage)>& afterStage = {});

// The Amber Port district, where city blocks take their own style.
bool inShapedRegion(float x, float z);
// Sea bounds over the whole cell, replacing what it had.
void setSeaCellBounds(StaticWorld& world, int i, int j);

// The two passes over the cells and the street strips of the driver.
void runCityPass(WorldBuild& build);
void runAllCellsPass(WorldBuild& build);
void addSeawardStreetStrips(WorldBuild& build);

// Later stages, in the order the build runs them.
void buildPiers(WorldBuild& build);
void buildHarbourBasinStreets(WorldBuild& build);
void buildBridges(WorldBuild& build);
void buildMarina(WorldBuild& build);
void buildLighthouseShipsAndBuoys(WorldBuild& build);
void buildShoreDressing(WorldBuild& build);
void buildShopBuildings(WorldBuild& build);
void buildLandingStages(WorldBuild& build);
void buildPierShelter(WorldBuild& build);
void buildSentinelCompound(WorldBuild& build);
void buildSentinelHangar(WorldBuild& build);
void buildSentinelGarrison(WorldBuild& build);
void buildSentinelLandmarks(WorldBuild& build);
void buildCityLandmarks(WorldBuild& build);
void buildAirportField(WorldBuild& build);
void buildBridgePylons(WorldBuild& build);
void buildBeachLetterSign(WorldBuild& build);
void buildFerrisWheelAndCivicPlots(WorldBuild& build);
void buildEvergladesMarkers(WorldBuild& build);

// Vegetation of one land cell that is not a city block, and the street
// greenery scattered once at the end of the build.
void generateCellVegetation(StaticWorld& world, int i, int j, int blockKind);
void scatterCellDecor(StaticWorld& world, int32_t seed);

}
