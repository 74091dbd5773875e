// The island operation's stages and the compound's loot caches.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "core/game.h"
#include "core/ground.h"
#include "gameplay/loot.h"
#include "gameplay/missions.h"
#include "support/shared_game.h"

namespace {

using dv::Game;
using dv::Vec3;

// Returns the first row of kind Operation, or -1 when the table has none.
int operationRow() {
    const auto& table = dv::missionTable();
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].kind == dv::MissionKind::Operation) return int(i);
    return -1;
}

class OperationTest : public dvtest::SharedGameTest<OperationTest> {
protected:
    // Resets every career and sequence field the operation and loot code read. It also grants
    // island access and compound entry and silences the base alarm. The 1000 s clock keeps the
    // operation from timing out unless a test sets it.
    void SetUp() override {
        game->resetWorld(0);
        dv::Career& c = game->career;
        c.enabled = 1;
        c.activeMission = -1;
        c.stage = 0;
        c.timeLeft = 1000;
        c.startHold = 0;
        c.undetected = 1;
        c.camerasDisabled = 0;
        c.packItems.fill(0);
        c.lootTaken.fill(0);
        c.cargo.fill(0);
        c.lootSpot = -1;
        c.lootHold = 0;
        c.resultCode = 0;
        c.supplies = 0;
        game->sequence = dv::ScriptedSequence{};
        game->sequence.islandAccess = 1;
        game->sequence.compoundEntered = 1;
        game->sentinelBase.alarmTimer = 0;
    }

    // Makes the operation active at a stage directly, without the startMission path.
    static void startOperation(int stage) {
        game->career.activeMission = operationRow();
        game->career.stage = stage;
    }

    // On foot, on the ground at a point (its own height when above ground).
    static void standAt(Vec3 p) {
        dv::Transform& body = *game->entities.transform(game->entities.playerCharacterId);
        body.position = body.previousPosition = {p.x, std::max(p.y, dv::groundHeight(p)), p.z};
    }

    // confirm is passed to updateLootPickup as a press.
    static void pickup(float dt, bool confirm) { dv::updateLootPickup(game->career, *game, dt, confirm); }
};

TEST_F(OperationTest, PackTakesLootUpToAHundredUnits) {
    startOperation(1);
    dv::Career& c = game->career;
    struct Case {
        std::array<uint8_t, dv::lootSpotCount> pack;
        int spot;
        bool taken;
    };
    const Case cases[] = {
        {{1, 0, 0, 0, 0, 1}, 3, true},  // 81 + 19 = 100
        {{1, 0, 1, 0, 0, 0}, 3, false}, // 87 + 19 = 106
    };
    // A press and then 0.5 s more, 1 s in all, finish a pickup during the operation. Either way
    // the hold ends at 0, and a pack that would go over 100 reports ResultPackFull.
    for (const Case& k : cases) {
        c.packItems = k.pack;
        c.lootSpot = -1;
        c.lootHold = 0;
        c.resultCode = 0;
        standAt(dv::lootSpots[size_t(k.spot)].position);
        pickup(0.5f, true);
        pickup(0.5f, false);
        EXPECT_EQ(c.packItems[size_t(k.spot)], k.taken ? 1 : 0);
        EXPECT_EQ(c.resultCode, k.taken ? dv::ResultLoot : dv::ResultPackFull);
        EXPECT_EQ(c.lootHold, 0);
    }
    c.packItems = {1, 0, 0, 0, 0, 1};
    // The pack of spots 0 and 5 weighs 81 and is worth 3750.
    EXPECT_EQ(dv::packWeight(c), 81);
    EXPECT_EQ(dv::packLootValue(c), 3750);
    EXPECT_EQ(c.cargo[0] + c.cargo[1], 0) << "the pack is sold only on completion";
}

TEST_F(OperationTest, CacheHoldRunsWithoutPressesAndRestartsOffTheCache) {
    dv::Career& c = game->career;
    standAt(dv::lootSpots[0].position);
    pickup(0.5f, false);
    EXPECT_EQ(c.lootSpot, 0);
    // Standing at a cache only selects it. The hold starts counting with a press and then runs on
    // without presses: 0.5 + 0.5 = 1.0.
    EXPECT_EQ(c.lootHold, 0) << "a pickup starts with a press";
    pickup(0.5f, true);
    pickup(0.5f, false);
    EXPECT_FLOAT_EQ(c.lootHold, 1.0f);
    // Stepping to the neighbouring cache 5 m away restarts the hold.
    standAt(dv::lootSpots[3].position);
    pickup(0.5f, false);
    EXPECT_EQ(c.lootSpot, 3);
    EXPECT_EQ(c.lootHold, 0);
    // Outside the operation a cache takes 1.25 s and goes to the cargo once.
    standAt(dv::lootSpots[0].position);
    pickup(0.5f, true);
    pickup(0.5f, false);
    pickup(0.25f, false);
    EXPECT_EQ(c.lootTaken[0], 1);
    EXPECT_EQ(c.cargo[0], 1350);
    EXPECT_EQ(c.dirty, 1);
    EXPECT_EQ(game->sequence.carryingCargo, 1);
    EXPECT_FALSE(dv::lootSpotAvailable(c, 0));
    pickup(0.5f, true);
    EXPECT_EQ(c.lootSpot, -1);
    // During the operation a cache taken before is there again, from stage 1 on.
    startOperation(0);
    // At stage 0 the cache taken before is still gone.
    EXPECT_FALSE(dv::lootSpotAvailable(c, 0));
    c.stage = 1;
    EXPECT_TRUE(dv::lootSpotAvailable(c, 0));
    // Without the compound flag nothing is at hand.
    game->sequence.compoundEntered = 0;
    pickup(0.5f, true);
    EXPECT_EQ(c.lootSpot, -1);
}

TEST_F(OperationTest, AirstripCountsOnlyAfterTheFlight) {
    startOperation(0);
    dv::Career& c = game->career;
    // With island access the target is the airstrip at x 849; without it, the point at x -284.
    EXPECT_FLOAT_EQ(dv::operationTarget(c, *game).point.x, 849);
    game->sequence.islandAccess = 0;
    EXPECT_FLOAT_EQ(dv::operationTarget(c, *game).point.x, -284);
    standAt({849, 0, 1696 + 27});
    // The player stands on the airstrip, but without island access stage 0 does not advance. Once
    // access is set, the same spot reports checkpoint 1.
    dv::updateOperationMission(c, *game, 0.01f);
    EXPECT_EQ(c.stage, 0);
    game->sequence.islandAccess = 1;
    dv::updateOperationMission(c, *game, 0.01f);
    EXPECT_EQ(c.stage, 1);
    EXPECT_EQ(c.resultCode, dv::ResultCheckpoint);
    EXPECT_EQ(c.resultAmount, 1);
}

TEST_F(OperationTest, CameraHoldRestartsAndTheHangarDoorLosesTheBonus) {
    startOperation(1);
    dv::Career& c = game->career;
    standAt({-248, 0, 1696});
    // Ten 0.1 s ticks on the camera point build a 1.0 s hold, and standing 3.7 m away clears it.
    // Then 14 ticks, 1.4 s, finish the stage with the cameras off and the player still undetected.
    for (int i = 0; i < 10; ++i) dv::updateOperationMission(c, *game, 0.1f);
    EXPECT_NEAR(c.startHold, 1.0f, 1e-4f);
    standAt({-248 + 3.7f, 0, 1696});
    dv::updateOperationMission(c, *game, 0.1f);
    EXPECT_EQ(c.startHold, 0) << "one tick off the point restarts the hold";
    standAt({-248, 0, 1696});
    for (int i = 0; i < 14; ++i) dv::updateOperationMission(c, *game, 0.1f);
    EXPECT_EQ(c.stage, 2);
    EXPECT_EQ(c.camerasDisabled, 1);
    EXPECT_EQ(c.undetected, 1);

    // Going in by the hangar door instead: the alarm, and no bonus.
    c.stage = 1;
    c.camerasDisabled = 0;
    // Entering by the hangar door also reaches stage 2, but it starts an 18 s alarm and clears
    // undetected.
    standAt({-224, 0, 1721});
    dv::updateOperationMission(c, *game, 0.01f);
    EXPECT_EQ(c.stage, 2);
    EXPECT_EQ(c.undetected, 0);
    EXPECT_FLOAT_EQ(game->sentinelBase.alarmTimer, 18);
    // The plans take 0.9 s at the hangar.
    for (int i = 0; i < 8; ++i) dv::updateOperationMission(c, *game, 0.1f);
    // 0.8 s is not yet enough; the ninth tick reaches the 0.9 s.
    EXPECT_EQ(c.stage, 2);
    for (int i = 0; i < 2; ++i) dv::updateOperationMission(c, *game, 0.1f);
    EXPECT_EQ(c.stage, 3);
    // In stage 3 the target is a standing jet among aircraft 5 and 6, with its height. With both
    // wrecked, the target moves to the cove at x -568.
    game->aircraft[5].wrecked = game->aircraft[6].wrecked = 1;
    EXPECT_FLOAT_EQ(dv::operationTarget(c, *game).point.x, -568) << "no jet standing: the cove";
    game->aircraft[5].wrecked = 0;
    game->aircraft[5].position = {-300, 2, 1720};
    EXPECT_FLOAT_EQ(dv::operationTarget(c, *game).point.x, -300);
    EXPECT_FLOAT_EQ(dv::operationTarget(c, *game).point.y, 2);
    game->sentinelBase.alarmTimer = 0;
}

TEST_F(OperationTest, RunsOutOfTime) {
    startOperation(2);
    dv::Career& c = game->career;
    c.timeLeft = 0;
    // With no time left, a single update ends the operation as failed.
    dv::updateOperationMission(c, *game, 0.01f);
    EXPECT_EQ(c.activeMission, -1);
    EXPECT_EQ(c.resultCode, dv::ResultFailed);
}

}
