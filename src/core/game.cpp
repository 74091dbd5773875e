#include "core/game.h"

#include "world/world_build.h"

namespace dv {

namespace {

StaticWorld buildIsland() {
    StaticWorld world;
    buildWorld(world, worldSeed);
    return world;
}

}

// Each member is constructed in declaration order, so a failure in a later
// step destroys the earlier ones and no half-built game remains.
Game::Game()
    : world(buildIsland()),
      pedestrians(world),
      pedRagdolls(std::make_unique<std::optional<RagdollBody>[]>(size_t(pedestrianSlotCount))),
      propCells(size_t(worldCellBits), false),
      jobs(std::make_unique<JobSystem>()) {
    entities.playerVehicleId = entities.nextId;
    entities.playerCharacterId = entities.nextId + 1;
    entities.nextId += 2;
    setTransform(entities, entities.playerVehicleId, {playerCarStart, playerCarStart, 0.0f, 0.0f});
    setVehicle(entities, entities.playerVehicleId, Vehicle{});
    setTransform(entities, entities.playerCharacterId, {playerStart, playerStart, 0.0f, 0.0f});
    setCharacter(entities, entities.playerCharacterId, Character{});
    resetWorld(0);
}

Game::~Game() {
    // No job may still run when anything it reads is freed.
    if (jobs) jobs->stop();
}

bool Game::isPlayerInVehicle() const {
    const Character* c = entities.character(entities.playerCharacterId);
    return c && c->inVehicle;
}

Transform* Game::playerTransform() {
    return entities.transform(isPlayerInVehicle() ? entities.playerVehicleId : entities.playerCharacterId);
}

const Transform* Game::playerTransform() const {
    return entities.transform(isPlayerInVehicle() ? entities.playerVehicleId : entities.playerCharacterId);
}

bool Game::isPlayerBusy() const {
    const Character* c = entities.character(entities.playerCharacterId);
    return (c && c->surrenderBlend > 0.01f) || surrender.handsUp != 0;
}

bool Game::isClimbingOntoRoof() const { return climb.climbing != 0 && climb.candidate.ontoRoof != 0; }

}
