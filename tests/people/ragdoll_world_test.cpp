/*
 * Tests for stepping ragdolls in the shared game. SetUp switches the job system to worker threads,
 * empties the pedestrian pool and every ragdoll, saves the player's transform, car transform and
 * character, and finds twelve open street spots. Each test then throws pedestrians or rests bodies
 * on those spots and drives stepRagdolls, chooseRagdollBox or ragdollPostStep directly. TearDown
 * writes the saved state back and reruns SetUp, so the next test starts from an empty pool.
 * throwPedestrian depends on spawnAt handing out slots in order, which puts the body for spot k in
 * pedRagdolls[k].
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/ground.h"
#include "core/step_trace.h"
#include "people/people.h"
#include "people/ragdoll_world.h"
#include "props/destruction.h"
#include "support/placing.h"
#include "support/shared_game.h"
#include "vehicles/vehicle_slots.h"

using namespace dv;

namespace {

// One step is 1/120 s, so 60 steps make 0.5 s, 120 steps make 1 s and 480 steps make 4 s.
constexpr float dt = 1.0f / 120.0f;

class RagdollWorldTest : public dvtest::SharedGameTest<RagdollWorldTest> {
protected:
    // SetUp also runs from TearDown and inside tests that loop over cases. Each run saves whatever
    // player, car and character state is current at that moment. A test that moves the car must
    // therefore restore it before calling SetUp again.
    void SetUp() override {
        Game& g = *game;
        // Not running inline lets stepRagdolls hand its work to worker threads.
        g.jobs->setRunInline(false);
        // With population zero and every slot reset, the first spawnAt returns slot 0 and the next
        // returns slot 1, which throwPedestrian checks.
        g.pedestrians.population = 0;
        g.pedestrians.resetAll();
        g.playerRagdoll.reset();
        for (int i = 0; i < pedestrianSlotCount; ++i) g.pedRagdolls[size_t(i)].reset();
        savedPlayer = player();
        savedCar = *g.entities.transform(g.entities.playerVehicleId);
        savedCharacter = *g.entities.character(g.entities.playerCharacterId);
        // Twelve spots is the largest body count any test throws (n = 12 in
        // WorkersGiveTheSameBodies).
        spots = openSpots(12);
        ASSERT_EQ(spots.size(), 12u);
    }
    void TearDown() override {
        Game& g = *game;
        player() = savedPlayer;
        *g.entities.transform(g.entities.playerVehicleId) = savedCar;
        *g.entities.character(g.entities.playerCharacterId) = savedCharacter;
        // Rerunning SetUp clears any ragdolls and pedestrians the test left behind in the shared
        // game.
        SetUp();
    }

    static Transform& player() { return *game->entities.transform(game->entities.playerCharacterId); }

    // Street points clear of walls by 1.5 m and of every vehicle by 10 m, 3 m apart.
    std::vector<Vec3> openSpots(int count) const {
        // The candidates are laid out on a 3 m grid centred on (2, -11) and tried in square rings
        // of growing size. Ring 0 is the centre and ring 1 is the eight cells around it. At most
        // 80 rings are searched, so fewer than count points may come back; SetUp asserts that it
        // got all 12.
        std::array<VehicleProxy, maxVehicleProxies> proxies{};
        const int n = gatherVehicleProxies(*game, proxies);
        std::vector<Vec3> out;
        for (int ring = 0; ring < 80 && int(out.size()) < count; ++ring)
            for (int i = -ring; i <= ring && int(out.size()) < count; ++i)
                for (int j = -ring; j <= ring && int(out.size()) < count; ++j) {
                    // Only the border of the ring is visited here, because the interior cells were
                    // already tried by smaller rings.
                    if (std::max(std::abs(i), std::abs(j)) != ring) continue;
                    // For example, ring 1 with i = -1 and j = 0 gives (-1, y, -11).
                    Vec3 p{2.0f + 3.0f * float(i), 0.0f, -11.0f + 3.0f * float(j)};
                    p.y = groundHeight(p);
                    // A point whose capsule test overlaps world geometry is rejected.
                    if (game->world.overlapsCapsule(p, 1.5f, 2.0f, true)) continue;
                    bool near = false;
                    // Any vehicle proxy closer than 10 m rejects the point.
                    for (int k = 0; k < n; ++k) near = near || distance(proxies[size_t(k)].position, p) < 10.0f;
                    if (!near) out.push_back(p);
                }
        return out;
    }

    // A pedestrian at spot k thrown its own way, lying in slot k.
    RagdollBody& throwPedestrian(int k) {
        // The EXPECT_EQ holds only because SetUp emptied the pool, so slot k matches spot k.
        const int slot = game->pedestrians.spawnAt(spots[size_t(k)], 0.0f, spots[size_t(k)], 0.0f);
        EXPECT_EQ(slot, k);
        RagdollBody& b = emplaceRagdollBody(game->pedRagdolls[size_t(slot)]);
        // Each body gets its own heading, 0.5·k rad, and a 3 m/s launch along yawDirection(k).
        // Concurrent bodies therefore move differently, which makes a mix-up between them visible.
        b.heading = 0.5f * float(k);
        launchRagdoll(b.ragdoll, spots[size_t(k)], b.heading, yawDirection(float(k)) * 3.0f, {0, 2, 1},
                      spots[size_t(k)] + Vec3{0, 1.2f, 0}, 0.2f, 0);
        game->pedestrians.knockDown(slot);
        return b;
    }

    // A body lying at rest, ready to get up, with its pelvis at p.
    static void restAt(RagdollBody& b, Vec3 p) {
        // The launch point sits 0.872 m below p so that the pelvis ends at p. A clock of 6 s
        // together with asleep marks the body as long settled, so get-up checks can pass straight
        // away.
        launchRagdoll(b.ragdoll, p - Vec3{0, 0.872f, 0}, 0, {}, {}, {100, 100, 100}, 0, 0);
        b.ragdoll.clock = 6;
        b.ragdoll.asleep = 1;
    }

    Transform savedPlayer, savedCar;
    Character savedCharacter;
    std::vector<Vec3> spots;
};

// Copies the ragdolls of slots 0 to n-1 by value. It dereferences each optional, so all n bodies
// must still exist.
std::vector<Ragdoll> bodies(const Game& g, int n) {
    std::vector<Ragdoll> out;
    for (int i = 0; i < n; ++i) out.push_back(g.pedRagdolls[size_t(i)]->ragdoll);
    return out;
}

} // namespace

TEST_F(RagdollWorldTest, NoBodiesOnlyCounts) {
    // The counter is preset to 5 to show that stepRagdolls overwrites it rather than adding to it.
    // One live pedestrian without a ragdoll should give 0 active and 1 live.
    game->counters[Counter::activeRagdolls] = 5;
    game->pedestrians.spawnAt(spots[0], 0, spots[0], 0);
    stepRagdolls(*game, dt);
    EXPECT_EQ(game->counters[Counter::activeRagdolls], 0);
    EXPECT_EQ(game->counters[Counter::livePedestrians], 1);
}

// The workers step each body exactly as the calling thread alone would.
TEST_F(RagdollWorldTest, WorkersGiveTheSameBodies) {
    // Three and four bodies fall on either side of the point where parallelFor appears. Twelve is
    // the full set of spots.
    for (int n : {3, 4, 12}) {
        std::vector<Ragdoll> results[2];
        std::vector<const char*> calls;
        // Run 0 uses the workers and run 1 runs inline. Positions and velocities are compared with
        // exact equality, so splitting the work must not change the arithmetic.
        for (int inlineRun = 0; inlineRun < 2; ++inlineRun) {
            SetUp();
            game->jobs->setRunInline(inlineRun == 1);
            for (int k = 0; k < n; ++k) throwPedestrian(k);
            // The trace is cleared each run, so after the loop it holds only the inline run's
            // calls. For n ≥ 4 parallelFor still shows up even when running inline.
            calls.clear();
            stepHooks.trace = &calls;
            for (int t = 0; t < 90; ++t) stepRagdolls(*game, dt);
            stepHooks.trace = nullptr;
            results[inlineRun] = bodies(*game, n);
        }
        const bool parallel = std::any_of(calls.begin(), calls.end(),
                                          [](const char* c) { return std::strcmp(c, "parallelFor") == 0; });
        EXPECT_EQ(parallel, n >= 4) << n;
        // This counter reflects the last run, which stepped all n bodies.
        EXPECT_EQ(game->counters[Counter::activeRagdolls], n);
        for (int k = 0; k < n; ++k)
            for (int i = 0; i < ragdollPartCount; ++i) {
                EXPECT_EQ(results[0][size_t(k)].parts[size_t(i)].position, results[1][size_t(k)].parts[size_t(i)].position);
                EXPECT_EQ(results[0][size_t(k)].parts[size_t(i)].velocity, results[1][size_t(k)].parts[size_t(i)].velocity);
            }
    }
}

TEST_F(RagdollWorldTest, PlayerIsNotPushedByTheOwnCarAtFirst) {
    RagdollPhase phase;
    phase.dt = dt;
    // Box 0 sits 1.5 m to +x of the body and box 1 sits 3.5 m to +x.
    phase.count = 2;
    RagdollBody body;
    restAt(body, spots[0] + Vec3{0, 1, 0});
    phase.boxes[0].position = phase.boxes[1].position = spots[0] + Vec3{1.5f, 0, 0};
    phase.boxes[1].position.x += 2.0f;
    struct Case {
        int owner;
        float clock;
        int box;
    };
    // For owner 96 at clock 0.1 s, the nearer box 0 is passed over and box 1 is chosen. At 0.2 s,
    // or for owner 5, box 0 is chosen.
    for (Case c : {Case{96, 0.1f, 1}, Case{96, 0.2f, 0}, Case{5, 0.1f, 0}}) {
        body.ragdoll.clock = c.clock;
        EXPECT_EQ(chooseRagdollBox(phase, body, c.owner), &phase.boxes[size_t(c.box)]) << c.owner << " " << c.clock;
    }
    // With both boxes moved 20 m further away, no box is chosen.
    phase.boxes[0].position.x += 20;
    phase.boxes[1].position.x += 20;
    EXPECT_EQ(chooseRagdollBox(phase, body, 5), nullptr);
}

// A pedestrian knocked down without its hit report gets it from the first
// hard car contact, once; a slow car does not count.
TEST_F(RagdollWorldTest, DeferredVehicleHit) {
    // A car at 2 m/s must leave the hit pending, while one at 8 m/s must clear it. The car is
    // restored after each pass because the next SetUp saves the current transform.
    for (float speed : {2.0f, 8.0f}) {
        SetUp();
        RagdollBody& b = throwPedestrian(0);
        b.pendingVehicleHit = 1;
        // Half a second lets the thrown body come down before the car arrives.
        for (int t = 0; t < 60; ++t) stepRagdolls(*game, dt);
        Transform& car = *game->entities.transform(game->entities.playerVehicleId);
        // Matching previousHeading keeps the car from turning. It starts 4 m on the -x side of the
        // pelvis, so in 1 s at 8 m/s it covers 8 m and passes the body, while at 2 m/s it covers
        // only 2 m.
        car.heading = car.previousHeading = pi / 2;
        const Vec3 pelvis = pelvisPosition(b.ragdoll);
        car.position = {pelvis.x - 4.0f, groundHeight(pelvis), pelvis.z};
        bool cleared = false;
        for (int t = 0; t < 120 && !cleared; ++t) {
            // The car's previous position is refreshed every step, so each step moves it by
            // exactly speed·dt, e.g. 8/120 ≈ 0.067 m.
            car.previousPosition = car.position;
            car.position.x += speed * dt;
            stepRagdolls(*game, dt);
            cleared = !b.pendingVehicleHit;
        }
        EXPECT_EQ(cleared, speed > 4.0f) << speed;
        *game->entities.transform(game->entities.playerVehicleId) = savedCar;
    }
}

// A pedestrian who dived away from a slow car, or was shoved, comes down
// through the pedestrian job's queues with no vehicle hit yet: the player's
// car running over the body at 6 m/s gives it once, and driving over it again
// in the same fall gives no second one.
TEST_F(RagdollWorldTest, QueuedFallsGetOneLateVehicleHit) {
    // Both the dive queue and the shove queue are run through applyPedestrianHitEvents. Either
    // path must leave a ragdoll with pendingVehicleHit set.
    for (bool dive : {true, false}) {
        SetUp();
        Game& g = *game;
        const int slot = g.pedestrians.spawnAt(spots[0], 0.0f, spots[0], 0.0f);
        const int shover = g.pedestrians.spawnAt(spots[1], 0.0f, spots[1], 0.0f);
        ASSERT_EQ(slot, 0);
        const Vec3 away{1, 0, 0};
        if (dive) {
            g.pedestrians.diveQueue[0] = DiveRequest{slot, away};
            g.pedestrians.diveCount = 1;
        } else {
            g.pedestrians.shoveQueue[0] = ShoveEvent{shover, slot, away, 1.0f};
            g.pedestrians.shoveCount = 1;
        }
        applyPedestrianHitEvents(g);
        ASSERT_TRUE(g.pedRagdolls[0].has_value()) << dive;
        EXPECT_EQ(g.pedRagdolls[0]->pendingVehicleHit, 1) << dive;
        // A quarter second of falling happens before the car comes.
        for (int t = 0; t < 30; ++t) stepRagdolls(g, dt);

        g.entities.character(g.entities.playerCharacterId)->inVehicle = 1;
        Transform& car = *g.entities.transform(g.entities.playerVehicleId);
        // The hit count and health are snapshots, used to prove that exactly one late hit lands
        // over both passes.
        const int hits = g.counters[Counter::pedestriansHit];
        const float health = g.pedestrians.slots[0].health;
        int passes = 0;
        // Each pass puts the car 4 m behind the pelvis, heading +x at 6 m/s, for up to 150 steps
        // (1.25 s, or 7.5 m), so it crosses the body. The loop stops early if the body is removed,
        // so passes == 2 also shows the body survived the first pass.
        for (int pass = 0; pass < 2 && g.pedRagdolls[0]; ++pass, ++passes) {
            const Vec3 pelvis = pelvisPosition(g.pedRagdolls[0]->ragdoll);
            dvtest::putAt(car, {pelvis.x - 4.0f, groundHeight(pelvis), pelvis.z}, pi / 2);
            for (int t = 0; t < 150 && g.pedRagdolls[0]; ++t) {
                car.previousPosition = car.position;
                car.position.x += 6.0f * dt;
                stepRagdolls(g, dt);
            }
        }
        EXPECT_EQ(passes, 2) << dive;
        EXPECT_EQ(g.counters[Counter::pedestriansHit], hits + 1) << dive;
        EXPECT_LT(g.pedestrians.slots[0].health, health) << dive;
        ASSERT_TRUE(g.pedRagdolls[0].has_value()) << dive;
        EXPECT_EQ(g.pedRagdolls[0]->pendingVehicleHit, 0) << dive;
        // The car and character are restored before the loop's next SetUp saves them again.
        car = savedCar;
        *g.entities.character(g.entities.playerCharacterId) = savedCharacter;
    }
}

// However the player is thrown, he may stand up as early as someone struck by
// a car: lying still from 0.85 s, still moving from 2.4 s.
TEST_F(RagdollWorldTest, EveryThrowOfThePlayerTakesTheShortGetUpWaits) {
    struct Case {
        const char* name;
        // These captureless lambdas convert to plain function pointers. Each one throws the player
        // in its own way and may ignore the spot it is given.
        void (*thrown)(Game& g, Vec3 at);
    } cases[] = {
        {"pulled out of his car",
         [](Game& g, Vec3 at) {
             dvtest::putAt(*g.entities.transform(g.entities.playerVehicleId), at);
             g.entities.character(g.entities.playerCharacterId)->inVehicle = 1;
             pullPlayerOutOfCar(g);
         }},
        {"knocked down in a revenge fight",
         [](Game& g, Vec3 at) {
             const int slot = g.pedestrians.spawnAt(at + Vec3{1, 0, 0}, 0, at, 0);
             pedestrianHitsPlayer(g, slot, true);
         }},
        {"caught by the test blast",
         [](Game& g, Vec3) {
             // The blast case ignores the spot and places the player at (2, ground, -25) before
             // triggering the blast.
             Vec3 near{2, 0, -25};
             near.y = groundHeight(near);
             dvtest::putAt(*g.entities.transform(g.entities.playerCharacterId), near);
             triggerTestBlast(g);
         }},
        {"thrown by an exploding car",
         [](Game& g, Vec3 at) {
             Transform wreck;
             // The wreck stands 6 m to +x of the player and uses a default-constructed Vehicle.
             dvtest::putAt(wreck, at + Vec3{6, 0, 0});
             Vehicle car;
             explodeVehicle(g, wreck, car, false);
         }},
    };
    struct Wait {
        float clock;  // s since the throw
        bool asleep;
    };
    for (const Case& c : cases) {
        Game& g = *game;
        player().position = player().previousPosition = spots[1];
        c.thrown(g, spots[1]);
        ASSERT_TRUE(g.playerRagdoll.has_value()) << c.name;
        RagdollBody& b = *g.playerRagdoll;
        ASSERT_EQ(b.dead, 0) << c.name;
        RagdollPhase phase;
        phase.dt = dt;
        // The waits are 1.0 s while lying still and 3.0 s while still moving, just past the 0.85 s
        // and 2.4 s limits in the comment above the test. With owner 96, a single post-step must
        // start the get-up (timer from -1 to 0).
        for (Wait w : {Wait{1.0f, true}, Wait{3.0f, false}}) {
            restAt(b, spots[0] + Vec3{0, 0.15f, 0});
            b.ragdoll.clock = w.clock;
            b.ragdoll.asleep = w.asleep ? 1 : 0;
            b.getUpTimer = -1;
            ragdollPostStep(g, phase, b, 96);
            EXPECT_EQ(b.getUpTimer, 0.0f) << c.name << " at " << w.clock << " s";
        }
        // TearDown restores the player and reruns SetUp, which clears playerRagdoll before the
        // next throw.
        TearDown();
    }
}

TEST_F(RagdollWorldTest, FloatingAndDeadBodiesAreRemovedOutOfSight) {
    const Vec3 sea{-1700, -0.3f, -760};
    struct Case {
        bool dead;
        Vec3 at;
        float time;       // float or dead time
        Vec3 playerAt;
        bool removed;
    };
    const Vec3 s = spots[0];
    // A body floating for 18.5 s stays when the player is 60 m away and goes when he is 80 m away.
    // After 10 s it stays even at 80 m. A dead body after 25 s stays with the player 6 m off, and
    // one dead 5 s goes at 130 m.
    const Case cases[] = {
        {false, sea, 18.5f, sea + Vec3{60, 0, 0}, false},
        {false, sea, 18.5f, sea + Vec3{80, 0, 0}, true},
        {false, sea, 10.0f, sea + Vec3{80, 0, 0}, false},
        {true, s, 25.0f, s + Vec3{6, 0, 0}, false},   // in full view
        {true, s, 5.0f, s + Vec3{130, 0, 0}, true},   // beyond 120 m
    };
    for (const Case& c : cases) {
        SetUp();
        RagdollBody& b = throwPedestrian(0);
        restAt(b, c.at);
        b.dead = c.dead ? 1 : 0;
        (c.dead ? b.deadTime : b.floatTime) = c.time;
        player().position = c.playerAt;
        // Up to 4 s of stepping is allowed, stopping once the body is gone.
        for (int t = 0; t < 480 && game->pedRagdolls[0]; ++t) stepRagdolls(*game, dt);
        EXPECT_EQ(!game->pedRagdolls[0].has_value(), c.removed) << c.dead << " " << c.time;
        // Removing the body also frees its pedestrian slot.
        EXPECT_EQ(game->pedestrians.slots[0].active == 0, c.removed);
        if (!c.dead && !c.removed) { EXPECT_GE(game->counters[Counter::floatingBodies], 1); }
    }
}

// A body at rest on a building's roof stands up there; on a car's roof it waits.
TEST_F(RagdollWorldTest, GetsUpOnABuildingRoofButNotACarRoof) {
    const Vec3 s = spots[0];
    // The box is 6 × 6 m with its top 3 m above s. The body's pelvis is placed 0.2 m above that
    // top.
    const ColliderBox roof{{s.x - 3, s.y, s.z - 3}, {s.x + 3, s.y + 3, s.z + 3}};
    game->world.addCollider(roof);
    RagdollPhase phase;
    phase.dt = dt;
    RagdollBody b;
    restAt(b, s + Vec3{0, 3.2f, 0});
    b.getUpTimer = -1;
    ragdollPostStep(*game, phase, b, 7);
    // The added collider is popped from the cell at the box's far corner so the shared world is
    // unchanged for later tests. This assumes addCollider appended it last there.
    game->world.cellAt(roof.max.x - 0.01f, roof.max.z - 0.01f).colliders.pop_back();
    EXPECT_EQ(b.getUpTimer, 0.0f);
    // The get-up point sits on the roof top, s.y + 3.
    EXPECT_NEAR(b.getUpPosition.y, s.y + 3, 1e-4f);

    RagdollBody onCar;
    restAt(onCar, s + Vec3{0, 1.5f, 0});
    onCar.getUpTimer = -1;
    // A vehicle proxy at s under a body resting 1.5 m up keeps getUpTimer at -1 through 60
    // post-steps (0.5 s).
    phase.count = 1;
    phase.proxies[0].position = s;
    for (int t = 0; t < 60; ++t) ragdollPostStep(*game, phase, onCar, 7);
    EXPECT_EQ(onCar.getUpTimer, -1.0f);
}

TEST_F(RagdollWorldTest, PlayerStandsUpWithHealthAndBreath) {
    Character& c = *game->entities.character(game->entities.playerCharacterId);
    // Health and breath are set to odd values and the velocity to nonzero, to show that standing
    // up keeps the first two and zeroes the velocity.
    c.health = 77;
    c.breath = 0.4f;
    c.velocity = {3, 0, 0};
    RagdollBody& b = emplaceRagdollBody(game->playerRagdoll);
    restAt(b, spots[0] + Vec3{0, 0.15f, 0});
    b.heading = 1;
    // The body gets up to 2 s to stand, ending playerRagdoll.
    for (int t = 0; t < 240 && game->playerRagdoll; ++t) stepRagdolls(*game, dt);
    ASSERT_FALSE(game->playerRagdoll.has_value());
    EXPECT_EQ(c.health, 77);
    EXPECT_EQ(c.breath, 0.4f);
    EXPECT_EQ(c.velocity, Vec3{});
    EXPECT_EQ(c.swimming, 0);
    EXPECT_NEAR(player().position.y, spots[0].y, 1e-4f);
    // The player must stand on the ground within 0.6 m of where the pelvis lay.
    EXPECT_NEAR(distance(player().position, spots[0]), 0.0f, 0.6f);
}
