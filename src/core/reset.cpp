// The world reset: every member back to its starting state in place, then the
// start mode's set-up. The same mode always gives the same world, whatever
// happened before; only the event serials keep counting, so that watchers
// comparing serials never mistake an old event for a new one.
#include <algorithm>

#include "core/game.h"
#include "core/reset_steps.h"
#include "people/people.h"
#include "props/destruction.h"
#include "vehicles/vehicles.h"
#include "water/water.h"
#include "world/trees.h"

namespace dv {

namespace {

constexpr int minimumPistolAmmo = 12;

void clearMenusAndSequence(Game& game) {
    game.shop.open = 0;
    game.shop.selection = 0;
    game.remarks = RemarkState{};
    game.sequence = ScriptedSequence{};
}

// A weapon whose supply the career lacks cannot stay selected.
void resetWeapons(Game& game) {
    WeaponState& w = game.weapons;
    // Items past the shotgun (hook, keycard, uniform, potions) hold no weapon.
    w.slot = (w.item >= 0 && w.item < weaponSlotCount) ? w.item : 0;
    if (!game.career.enabled) return;
    bool missing = (w.slot == 2 && !(game.career.supplies & SupplySmg)) ||
                   (w.slot == 3 && !(game.career.supplies & SupplyShotgun));
    if (missing) {
        w.slot = 1;
        w.item = 1;
    }
    w.ammo = game.career.ammo;
}

void resetPlainMembers(Game& game) {
    game.powerUps.airCrashMessageTimer = 0;
    game.shopMessages.alleyMessageTimer = 0;
    game.shopMessages.fuelMessageTimer = 0;
    game.weapons.ammo[1] = std::max(game.weapons.ammo[1], minimumPistolAmmo);
    game.counters = GameCounters{};
    game.aiming = false;
    game.weapons.fireCooldown = 0;
    int32_t impactSerial = game.lastImpact.serial;
    game.lastImpact = ImpactEvent{};
    game.lastImpact.serial = impactSerial;
    game.clock = 0;
    game.distanceMoved = 0;
    game.impactShake = 0;
}

void releaseBodies(Game& game) {
    game.climb = ClimbState{};
    game.roofRide = RoofRide{};
    game.ground = GroundSupport{};
    game.playerRagdoll.reset();
    for (int i = 0; i < pedestrianSlotCount; ++i) game.pedRagdolls[size_t(i)].reset();
}

template <class T, size_t N>
void resetPool(std::array<T, N>& pool) {
    std::fill(pool.begin(), pool.end(), T{});
}

void resetPools(Game& game) {
    resetPool(game.sparks);
    resetPool(game.carParts);
    resetPool(game.pathVehicles);
    resetPool(game.glassShards);
    resetPool(game.splashes);
    game.wanted = WantedState{};
    game.glassSound.glass.position = Vec3{};
    game.ringNext = RingCursors{};
    resetPool(game.policeUnits);
    resetPool(game.props);
    resetPool(game.encounters);
    game.theft = TheftState{};
    resetPool(game.smokePuffs);
    game.smokeNext = 0;
    resetPool(game.pursuits);
    resetPool(game.combatEvents);
    LastShot shot;
    shot.serial = game.lastShot.serial;
    shot.muzzle = game.lastShot.muzzle;
    game.lastShot = shot;
    game.combat = CombatState{};
    game.pedStagger.fill(0);
    game.surrender = SurrenderState{};
    game.down = DownState{};
}

void restoreLampPosts(Game& game) {
    for (size_t i = 0; i < game.world.lampPosts.size(); ++i)
        if (game.world.lampPosts[i].knocked) game.world.restoreLampPost(int(i));
    game.knockedLamps.clear();
}

// A hidden tree is rebuilt upright. A tree still wobbling or falling is turned
// back upright, and its collider, which was dropped out of the world while it
// fell, is put back, so that no standing tree is left without one.
void restoreTrees(Game& game) {
    StaticWorld& world = game.world;
    std::vector<uint8_t> wasHidden(world.trees.size(), 0);
    for (size_t i = 0; i < world.trees.size(); ++i) {
        if (!world.trees[i].hidden) continue;
        wasHidden[i] = 1;
        restoreTree(world, int(i));
    }
    for (const KnockedTree& k : game.knockedTrees) {
        if (k.tree < 0 || size_t(k.tree) >= world.trees.size()) continue;
        const Tree& tree = world.trees[size_t(k.tree)];
        // A rebuilt tree already stands upright; turning it again would tilt it.
        if (!wasHidden[size_t(k.tree)]) setTreeTransform(world, k.tree, k.orientation, Quat{});
        if (treeKindInfo(tree.kind).hasCollider)
            world.cells[size_t(tree.cell)].colliders[size_t(tree.collider)] = tree.savedCollider;
    }
    game.knockedTrees.clear();
    game.fallenTrees.clear();
}

// Five floating props off the sea front and five in the harbour basin.
void spawnFloatingProps(Game& game) {
    constexpr uint8_t kinds[3] = {2, 1, 4}; // drum, crate, tyre
    for (int k = 0; k < 5; ++k) {
        uint8_t kind = kinds[k % 3];
        float odd = float(k % 2);
        float fk = float(k);
        spawnProp(game, kind, {2.6f + 1.7f * fk, waterLevel(WaterKind::Sea), 597.0f + 3.0f * odd}, 0.7f * fk, -1,
                  false);
        spawnProp(game, kind, {188.0f + 1.6f * fk, waterLevel(WaterKind::Basin), 214.0f + 2.5f * odd}, 0.9f * fk,
                  -1, false);
    }
}

}

void Game::resetWorld(int32_t mode) {
    clearMenusAndSequence(*this);
    resetWeapons(*this);
    for (int g = 0; g < gateGroupCount; ++g) world.setGateOpen(g, false);
    startMode = mode;
    // Assigning a fresh route releases the old point storage.
    route = NavRoute{};
    spawnAircraftFleet(*this);
    resetPlayerAirborne(*this);
    for (size_t i = 0; i < world.glassPanels.size(); ++i) setGlassPanelBroken(*this, int(i), false);
    resetPlainMembers(*this);
    pedestrians.resetAll();
    releaseBodies(*this);
    resetPools(*this);
    restoreLampPosts(*this);
    restoreTrees(*this);
    boatSankTimer = 0;
    radio = RadioLine{};
    std::fill(propCells.begin(), propCells.end(), false);
    crashSound.strength = 0;
    Vehicle car;
    initVehicle(car);
    setVehicle(entities, entities.playerVehicleId, car);
    setCharacter(entities, entities.playerCharacterId, Character{});
    spawnFloatingProps(*this);
    placeTrafficCars(*this);
    applyStartMode(*this, mode);
}

}
