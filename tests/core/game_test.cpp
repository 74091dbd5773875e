/*
 * Tests the constructed Game through a shared fixture: entity components, member defaults, the
 * pedestrian system and player state queries. Standalone tests cover EntityStore growth, a Game's
 * destruction draining its job queue, and the counter table and its raise and add operations.
 */
#include "support/shared_game.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "core/game.h"

namespace dv {
namespace {

// Building the island is the slow part; every test reads one game, and a test
// that changes it puts things back.
class GameTest : public dvtest::SharedGameTest<GameTest> {
};


// Entity 0 is the player vehicle, with transform and vehicle components but no character. Entity 1
// is the player character, with transform and character but no vehicle. Ids from nextId on,
// including 1000 far past the stores, return null for every component.
TEST_F(GameTest, PlayerEntitiesAfterConstruction) {
    const EntityStore& e = game->entities;
    EXPECT_EQ(e.nextId, 2u);
    EXPECT_EQ(e.playerVehicleId, 0u);
    EXPECT_EQ(e.playerCharacterId, 1u);

    ASSERT_NE(e.transform(0), nullptr);
    ASSERT_NE(e.vehicle(0), nullptr);
    EXPECT_EQ(e.character(0), nullptr);
    EXPECT_EQ(e.transform(0)->position, (Vec3{4.6f, 0, -13.5f}));
    EXPECT_EQ(e.transform(0)->previousPosition, (Vec3{4.6f, 0, -13.5f}));
    EXPECT_EQ(e.vehicle(0)->rpm, 900.0f);
    EXPECT_EQ(e.vehicle(0)->gear, 1);
    EXPECT_EQ(e.vehicle(0)->fuel, 1.0f);
    EXPECT_EQ(e.vehicle(0)->paint, (Vec3{0.88f, 0.16f, 0.45f}));

    ASSERT_NE(e.transform(1), nullptr);
    ASSERT_NE(e.character(1), nullptr);
    EXPECT_EQ(e.vehicle(1), nullptr);
    EXPECT_EQ(e.transform(1)->position, (Vec3{2.0f, 0, -11.0f}));
    EXPECT_EQ(e.character(1)->health, 150.0f);
    EXPECT_EQ(e.character(1)->stamina, 1.0f);
    EXPECT_EQ(e.character(1)->breath, 1.0f);
    EXPECT_EQ(e.character(1)->inVehicle, 0);

    for (uint32_t id : {2u, 3u, 1000u}) {
        EXPECT_EQ(e.transform(id), nullptr);
        EXPECT_EQ(e.vehicle(id), nullptr);
        EXPECT_EQ(e.character(id), nullptr);
    }
}

// Index members such as ground.slot, gps.place and taxi.destination start at -1, and optional
// bodies start empty. Weapons and career hold the same four-slot ammo array.
TEST_F(GameTest, MembersHoldTheirConstructedDefaults) {
    const Game& g = *game;
    EXPECT_EQ(g.lastImpact.kind, 1);
    EXPECT_EQ(g.lastImpact.serial, 0);
    EXPECT_EQ(g.startMode, 0);
    EXPECT_EQ(g.wanted.stars, 0);
    EXPECT_EQ(g.pilotedAircraft, -1);
    EXPECT_EQ(g.ground.slot, -1);
    EXPECT_EQ(g.theft.thief, -1);
    EXPECT_EQ(g.gps.place, -1);
    EXPECT_EQ(g.taxi.destination, -1);
    EXPECT_EQ(g.garage.lastGarage, -1);
    EXPECT_EQ(g.route.destination, -1);
    EXPECT_EQ(g.shopMessages.alleyResult, -1);
    EXPECT_TRUE(g.usePackModels);
    EXPECT_EQ(g.airborneMode, AirborneMode::Grounded);
    EXPECT_FALSE(g.playerRagdoll.has_value());
    EXPECT_FALSE(g.airborneBody.has_value());
    EXPECT_EQ(g.climb.climbing, 0);
    EXPECT_EQ(g.climb.candidate.slot, -1);
    EXPECT_EQ(g.roofRide.ridingRoof, 0);
    EXPECT_TRUE(g.knockedLamps.empty() && g.fallenTrees.empty() && g.knockedTrees.empty());

    // Weapons and the career start with the pistol and 60 rounds.
    EXPECT_EQ(g.weapons.item, 1);
    EXPECT_EQ(g.weapons.slot, 1);
    EXPECT_EQ(g.weapons.ammo, (std::array<int32_t, 4>{0, 60, 0, 0}));
    EXPECT_EQ(g.career.money, 500);
    EXPECT_EQ(g.career.ammo, (std::array<int32_t, 4>{0, 60, 0, 0}));
    EXPECT_EQ(g.career.activeMission, -1);
    EXPECT_FALSE(g.career.isDialogueActive());

    EXPECT_EQ(g.sentinelBase.missilesLeft, 8);
    EXPECT_EQ(g.sentinelBase.lockMode, 1);
    for (const Missile& m : g.sentinelBase.missileSlots) EXPECT_EQ(m.target.index, -1);

    for (const OfficerPursuit& p : g.pursuits) {
        EXPECT_EQ(p.sidestepSide, 1);
        EXPECT_EQ(p.state, PursuitState::None);
    }
    for (const CombatEvent& c : g.combatEvents) EXPECT_EQ(c.age, 1.0f);
    for (const Spark& s : g.sparks) EXPECT_EQ(s.kind, 4);
    for (const GlassShard& s : g.glassShards) EXPECT_EQ(s.normal, (Vec3{0, 1, 0}));
    for (const CarPart& p : g.carParts) {
        EXPECT_EQ(p.partBit, 0x8000);
        EXPECT_EQ(p.material, 3);
        EXPECT_EQ(p.active, 0);
        EXPECT_EQ(p.orientation.w, 1.0f);
    }
    // The reset that ends construction floats ten props off the sea front and
    // in the harbour basin; every other slot is clear.
    for (size_t i = 0; i < g.props.size(); ++i) {
        const Prop& p = g.props[i];
        EXPECT_EQ(p.cell, -1);
        EXPECT_EQ(p.active, i < 10 ? 1 : 0);
        if (i < 10) continue;
        EXPECT_EQ(p.orientation.w, 1.0f);
        EXPECT_EQ(p.previousOrientation.w, 1.0f);
    }
    for (const TrafficCar& t : g.trafficCars) {
        EXPECT_EQ(t.passenger, -1);
        EXPECT_EQ(t.vehicle.rpm, 900.0f);
    }
    for (const PathVehicle& p : g.pathVehicles) {
        EXPECT_EQ(p.active, 0);
        EXPECT_EQ(p.turnProgress, -1.0f);
        EXPECT_EQ(p.cruiseFactor, 1.0f);
        EXPECT_EQ(p.routeDistance, -1.0f);
        EXPECT_EQ(p.routeSegment, -1);
    }
    for (const PoliceUnit& u : g.policeUnits) {
        EXPECT_FALSE(u.active);
        EXPECT_EQ(u.vehicle.gear, 1);
    }
    // The fleet stands parked: the first eight in use, in their liveries.
    for (size_t i = 0; i < g.aircraft.size(); ++i) {
        const Aircraft& a = g.aircraft[i];
        EXPECT_EQ(a.active, i < 8 ? 1 : 0);
        EXPECT_EQ(a.landed, 1);
        EXPECT_EQ(a.fuel, 1.0f);
        EXPECT_EQ(a.colour, fleetTable[i].colour);
        EXPECT_EQ(a.leftWing + a.rightWing, 2);
        for (const AircraftPiece& p : a.pieces) EXPECT_EQ(p.size, (Vec3{1, 1, 1}));
    }

    // pedRagdolls is indexed up to pedestrianSlotCount, so it must hold that many empty optionals.
    // propCells has 3844 entries, 62 by 62, and none is set.
    ASSERT_NE(g.pedRagdolls, nullptr);
    for (int i = 0; i < pedestrianSlotCount; ++i) EXPECT_FALSE(g.pedRagdolls[size_t(i)].has_value());
    EXPECT_EQ(g.propCells.size(), 3844u);
    EXPECT_EQ(std::count(g.propCells.begin(), g.propCells.end(), true), 0);
    for (int32_t v : g.counters.slots) EXPECT_EQ(v, 0);
}

// Every slot starts inactive with health 135, and every brain has an empty path, node -1 and walk
// speed 1.4. No nav node has more than four links.
TEST_F(GameTest, PedestrianSystemStartsEmpty) {
    const PedestrianSystem& p = game->pedestrians;
    EXPECT_EQ(p.population, 56u);
    EXPECT_EQ(p.random, 397418u);
    EXPECT_EQ(p.spawnTimer, 0.0f);
    EXPECT_EQ(p.navGraph.size(), size_t(navNodeCount));
    for (int i = 0; i < pedestrianSlotCount; ++i) {
        EXPECT_EQ(p.slots[size_t(i)].active, 0);
        EXPECT_EQ(p.slots[size_t(i)].health, 135.0f);
        EXPECT_EQ(p.slots[size_t(i)].temperament, 0.5f);
        EXPECT_TRUE(p.brains[size_t(i)].path.empty());
        EXPECT_EQ(p.brains[size_t(i)].node, -1);
        EXPECT_EQ(p.brains[size_t(i)].walkSpeed, 1.4f);
    }
    for (const NavNode& n : p.navGraph) EXPECT_LE(n.linkCount, 4);
}

// Character 1's inVehicle byte switches both isPlayerInVehicle and playerTransform, which moves
// from entity 1's transform to entity 0's. A surrenderBlend as small as 0.02, or handsUp alone,
// makes the player busy. isClimbingOntoRoof needs both climbing and candidate.ontoRoof. Each
// change is undone, and climb goes back to a default ClimbState.
TEST_F(GameTest, PlayerQueriesFollowTheInVehicleByte) {
    Character& c = *game->entities.character(1);
    EXPECT_FALSE(game->isPlayerInVehicle());
    EXPECT_EQ(game->playerTransform(), game->entities.transform(1));
    c.inVehicle = 1;
    EXPECT_TRUE(game->isPlayerInVehicle());
    EXPECT_EQ(game->playerTransform(), game->entities.transform(0));
    c.inVehicle = 0;

    EXPECT_FALSE(game->isPlayerBusy());
    c.surrenderBlend = 0.02f;
    EXPECT_TRUE(game->isPlayerBusy());
    c.surrenderBlend = 0;
    game->surrender.handsUp = 1;
    EXPECT_TRUE(game->isPlayerBusy());
    game->surrender.handsUp = 0;

    EXPECT_FALSE(game->isClimbingOntoRoof());
    game->climb.climbing = 1;
    EXPECT_FALSE(game->isClimbingOntoRoof());
    game->climb.candidate.ontoRoof = 1;
    EXPECT_TRUE(game->isClimbingOntoRoof());
    game->climb = ClimbState{};
}

// Storing id 5 in an empty store grows transforms to 6 entries. Ids 0 to 4 still read as null, so
// gap slots are told apart from stored ones. Storing id 2 afterwards fills its gap and leaves the
// size at 6.
TEST(EntityStore, SetTransformGrowsAndLeavesGapsAbsent) {
    EntityStore store;
    Transform t{{1, 2, 3}, {1, 2, 3}, 0.5f, 0.5f};
    Transform& stored = setTransform(store, 5, t);
    EXPECT_EQ(stored.position, t.position);
    EXPECT_EQ(store.transforms.size(), 6u);
    for (uint32_t id = 0; id < 5; ++id) EXPECT_EQ(store.transform(id), nullptr);
    ASSERT_NE(store.transform(5), nullptr);
    EXPECT_EQ(store.transform(5)->heading, 0.5f);
    // A smaller id stores without shrinking.
    setTransform(store, 2, t);
    EXPECT_EQ(store.transforms.size(), 6u);
    EXPECT_NE(store.transform(2), nullptr);
}

// The Game is built here rather than shared because the test destroys it. The first job sleeps 50
// ms, so the second is still queued when reset runs. After reset, ran being 2 and both futures
// ready with no wait shows the destructor ran both jobs before returning.
TEST(GameLifetime, DestructionFinishesQueuedJobsAndJoinsTheWorkers) {
    auto game = std::make_unique<Game>();
    std::atomic<int> ran{0};
    std::future<void> slow = game->jobs->submit([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ++ran;
    });
    std::future<void> queued = game->jobs->submit([&] { ++ran; });
    game.reset();
    EXPECT_EQ(ran.load(), 2);
    EXPECT_EQ(slow.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_EQ(queued.wait_for(std::chrono::seconds(0)), std::future_status::ready);
}

// Entry i must carry slot i, and the set rejects a repeated name. raiseValue keeps the larger
// value, so 1.25 followed by 0.5 leaves 1.25. add with no amount adds one, and a further 2 gives
// 3.
TEST(GameCounters, TableNamesEverySlotOnceInOrder) {
    std::set<std::string> names;
    for (int i = 0; i < counterCount; ++i) {
        EXPECT_EQ(int(counterTable[size_t(i)].slot), i);
        EXPECT_TRUE(names.insert(counterTable[size_t(i)].name).second) << counterTable[size_t(i)].name;
    }
    // The report reads these slots as floats.
    for (Counter c : {Counter::lastImpactSpeed, Counter::peakLateral, Counter::heaviestPropMoved})
        EXPECT_TRUE(counterTable[size_t(c)].isFloat);
    EXPECT_EQ(int(Counter::playerDeaths), 48);
    EXPECT_EQ(int(Counter::pedestrianDeaths), 47);
    EXPECT_EQ(int(Counter::treesBroken), 43);

    GameCounters counters;
    counters.raiseValue(Counter::peakLateral, 1.25f);
    counters.raiseValue(Counter::peakLateral, 0.5f);
    EXPECT_EQ(counters.value(Counter::peakLateral), 1.25f);
    counters.add(Counter::ejections);
    counters.add(Counter::ejections, 2);
    EXPECT_EQ(counters[Counter::ejections], 3);
}

}
}
