// The pedestrians' tick on the island's ground with no buildings: spawning
// and despawning, red lights, cars about to hit, witnesses, the queues.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/geography.h"
#include "core/ground.h"
#include "core/world_grid.h"
#include "people/people.h"

namespace dv {
namespace {

constexpr float tick = 1.0f / 120.0f;
// Open city ground away from the water.
constexpr Vec3 square{10.0f, 0.0f, 40.0f};

class PedestrianUpdateTest : public ::testing::Test {
protected:
    // One world and one system serve the whole suite, and SetUp resets the system before each
    // test, so no test may rely on state left by another.
    static void SetUpTestSuite() {
        world = new StaticWorld();
        system = new PedestrianSystem(*world);
    }
    static void TearDownTestSuite() {
        delete system;
        delete world;
    }
    void SetUp() override {
        system->resetAll();
        // No random walkers unless a test asks for them.
        system->population = 0;
        update = PedestrianUpdate{};
        update.dt = tick;
        // The player stands 60 m from the square along z, well inside the distance at which
        // walkers are kept, and the car is put on the player.
        update.playerPosition = ground(square + Vec3{0, 0, 60});
        update.carPosition = update.playerPosition;
    }

    // Puts a point on the ground by replacing its height with groundHeight at that spot.
    static Vec3 ground(Vec3 p) {
        p.y = groundHeight(p);
        return p;
    }
    // A calm standing walker with nowhere to go.
    Pedestrian& place(int i, Vec3 at, float heading = 0) {
        Pedestrian& p = system->slots[size_t(i)];
        p.active = 1;
        // Previous and current pose are equal, so there is no motion between ticks for the update
        // or a sweep to see.
        p.position = p.previousPosition = ground(at);
        p.heading = p.previousHeading = heading;
        // The long pause keeps the walker standing; tests that want it to move set pauseTimer back
        // to zero.
        system->brains[size_t(i)].pauseTimer = 100;
        return p;
    }
    void run(int ticks = 1) {
        for (int t = 0; t < ticks; ++t) updatePedestrians(*system, *world, update);
    }
    int activeCount() const {
        return int(std::count_if(system->slots.begin(), system->slots.end(), [](const Pedestrian& p) { return p.active; }));
    }
    // A car at the given distance ahead of the pedestrian, coming straight at it.
    void carComing(const Pedestrian& p, float distance, float speed) {
        VehicleProxy& v = update.proxies[0];
        v = VehicleProxy{};
        // Proxy 0 is the only one counted, placed distance metres toward -z of the walker.
        v.position = p.position + Vec3{0, 0, -distance};
        v.heading = pi; // faces +z, toward the pedestrian
        v.velocity = {0, 0, speed};
        update.proxyCount = 1;
    }

    static StaticWorld* world;
    static PedestrianSystem* system;
    PedestrianUpdate update;
};

StaticWorld* PedestrianUpdateTest::world = nullptr;
PedestrianSystem* PedestrianUpdateTest::system = nullptr;

TEST_F(PedestrianUpdateTest, FarWalkersGoUnlessDownRidingOrScripted) {
    struct Case {
        float distance;
        uint8_t down, riding, scripted;
        bool stays;
    };
    const Case cases[] = {
        {158.0f, 0, 0, 0, true}, {158.05f, 0, 0, 0, false}, {200, 1, 0, 0, true},
        {200, 0, 1, 0, true},    {200, 0, 0, 1, true},      {20, 0, 0, 0, true},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // Each case uses its own slot, placed at the player and pushed along x by its distance.
        Pedestrian& p = place(int(i), update.playerPosition);
        p.position.x += c.distance;
        p.previousPosition = p.position;
        p.down = c.down;
        p.riding = c.riding;
        system->brains[i].scripted = c.scripted;
    }
    // The cutoff lies between 158 and 158.05 m from the player; down, riding or scripted walkers
    // are kept even at 200 m.
    run();
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(system->slots[i].active != 0, cases[i].stays) << i;
}

TEST_F(PedestrianUpdateTest, FirstPassFillsThePopulationLaterPassesAddFourAtATime) {
    system->population = 24;
    run();
    // The first pass places the whole population at once.
    EXPECT_EQ(activeCount(), 24);
    for (int i = 0; i < 24; ++i) {
        const Pedestrian& p = system->slots[size_t(i)];
        const float d = distance(p.position, update.playerPosition);
        // Placed 11..119 m away, then one step of walking.
        EXPECT_GE(d, 10.9f);
        EXPECT_LE(d, 119.1f);
    }
    // Frees the ten even slots 0 to 18, so the refill has gaps to fill.
    for (int i = 0; i < 10; ++i) clearPedSlot(*system, i * 2);
    int last = activeCount();
    int lastGrowth = 0;
    for (int t = 1; t <= 100; ++t) {
        run();
        const int now = activeCount();
        if (now > last) {
            EXPECT_LE(now - last, 4) << "tick " << t;
            // A pass every 0.22 s.
            if (lastGrowth > 0) {
                // A pass every 0.22 s at 120 ticks a second is 26.4 ticks, so growth ticks are at
                // least 26 apart.
                EXPECT_GE(t - lastGrowth, 26);
            }
            lastGrowth = t;
        }
        last = now;
    }
    // Ten freed slots at four per pass take three passes, well within 100 ticks, and slot 24, the
    // first past the population, stays empty.
    EXPECT_EQ(last, 24);
    EXPECT_EQ(system->slots[24].active, 0);
}

TEST_F(PedestrianUpdateTest, NoRandomWalkersOnSentinelIsland) {
    // Even with a population of 96, neither island point gets a walker within 30 ticks.
    system->population = 96;
    for (Vec3 at : {Vec3{0, 0, 1700}, Vec3{300, 0, 1450}}) {
        // The reset for each point keeps walkers from the first point out of the second.
        system->resetAll();
        update.playerPosition = ground(at);
        ASSERT_TRUE(onSentinelIsland(at.x, at.z));
        run(30);
        EXPECT_EQ(activeCount(), 0) << at.x << " " << at.z;
    }
}

TEST_F(PedestrianUpdateTest, WalkersWaitWhileTheTrafficAcrossHasGreen) {
    // Two corner nodes on either side of the road along x at junction (0, 0).
    const int32_t south = navNodeIndex(31, 30, 6);
    // These two corners face each other across the road, and the assertion checks that they are
    // linked.
    const int32_t north = navNodeIndex(31, 31, 0);
    const NavNode& from = system->navGraph[size_t(south)];
    ASSERT_NE(std::find(from.links.begin(), from.links.begin() + from.linkCount, north),
              from.links.begin() + from.linkCount);
    struct Case {
        float clock;
        bool waits;
    };
    for (Case c : {Case{10, true}, Case{3, false}, Case{-1, false}}) {
        system->resetAll();
        Pedestrian& p = place(0, from.position);
        PedestrianBrain& b = system->brains[0];
        b.pauseTimer = 0;
        b.node = south;
        // The path runs south to north with the cursor on its second entry, so the next target is
        // the far corner.
        b.path = {south, north};
        b.pathCursor = 1;
        // Only the clock differs between cases: at 10 the walker holds at the light, while at 3
        // and at -1 it crosses.
        update.clock = c.clock;
        run(30);
        EXPECT_EQ(p.state == PedState::WaitingAtLight, c.waits) << c.clock;
        // A waiting walker gains less than 0.01 m in z over 30 ticks, and a crossing one gains
        // more.
        EXPECT_EQ(p.position.z - from.position.z < 0.01f, c.waits) << c.clock;
    }
}

TEST_F(PedestrianUpdateTest, DivesOnlyInsideTheWindowAndAfterTheCooldown) {
    struct Case {
        float contactTime;  // s
        float speed;        // m/s
        float cooldownLeft; // s
        bool dives;
    };
    const Case cases[] = {
        {0.1f, 15, 0, false},   {0.2f, 15, 0, true},      {0.35f, 15, 0, true}, {0.45f, 15, 0, false},
        {0.25f, 10, 0, false},  {0.25f, 15, 0.05f, false}, {0.25f, 15, 0.004f, true},
    };
    for (const Case& c : cases) {
        system->resetAll();
        Pedestrian& p = place(0, square); // facing the car
        PedestrianBrain& b = system->brains[0];
        // The same raised threat is set in every case, so the cases differ only in timing, speed
        // and cooldown.
        b.threatBuildUp = 0.75f;
        b.diveCooldown = c.cooldownLeft;
        // Contact when the gap less the car's half length and the body closes.
        carComing(p, c.speed * c.contactTime + 2.15f + 0.31f, c.speed);
        // At 15 m/s and 0.25 s, for example, the car starts 3.75 + 2.46 = 6.21 m away. The cases
        // place the window's start between 0.1 and 0.2 s and its end between 0.35 and 0.45 s, rule
        // out a dive at 10 m/s, and let a cooldown of 0.004 s, under one tick of 1/120 s, run out
        // in time.
        run();
        EXPECT_EQ(p.state == PedState::Diving, c.dives) << c.contactTime << " " << c.cooldownLeft;
        EXPECT_EQ(system->diveCount, c.dives ? 1u : 0u);
        if (c.dives) {
            // A dive restarts the cooldown at 6 s and queues a unit direction across the car's
            // path, along x.
            EXPECT_EQ(b.diveCooldown, 6.0f);
            EXPECT_NEAR(std::abs(system->diveQueue[0].direction.x), 1.0f, 1e-5f);
        } else {
            EXPECT_NE(b.diveCooldown, 6.0f);
        }
    }
}

TEST_F(PedestrianUpdateTest, FullQueuesDropTheEntryButThePedestrianActs) {
    // A dive with the queue full.
    Pedestrian& diver = place(0, square);
    system->brains[0].threatBuildUp = 0.75f;
    carComing(diver, 15 * 0.25f + 2.46f, 15);
    // Both queues are set to eight entries, which counts as full, and the last dive entry holds a
    // marker to show it is not overwritten.
    system->diveCount = 8;
    system->diveQueue[7] = {42, {0, 0, 1}};
    // A report with the queue full.
    Pedestrian& witness = place(1, square + Vec3{40, 0, 0});
    // The timer is under one tick, so it runs out during this update.
    system->brains[1].witnessTimer = 0.001f;
    system->brains[1].alarmTag = 5;
    system->witnessCount = 8;
    run();
    EXPECT_EQ(diver.state, PedState::Diving);
    EXPECT_EQ(system->brains[0].diveCooldown, 6.0f);
    // Both counts stay at eight and entry 7 keeps its marker, yet both pedestrians still change
    // state.
    EXPECT_EQ(system->diveCount, 8u);
    EXPECT_EQ(system->diveQueue[7].pedestrian, 42);
    EXPECT_EQ(witness.state, PedState::Reporting);
    EXPECT_EQ(system->brains[1].witnessTimer, 0.0f);
    EXPECT_EQ(system->witnessCount, 8u);
}

TEST_F(PedestrianUpdateTest, OneReportPerCrime) {
    for (int i = 0; i < 3; ++i) {
        place(i, square + Vec3{5.0f * float(i), 0, 0});
        // Slots 0 and 1 witness crime 3, and slot 2 witnesses crime 4.
        system->brains[size_t(i)].alarmTag = i < 2 ? 3 : 4;
        system->brains[size_t(i)].witnessLevel = 0.7f;
    }
    system->brains[0].witnessTimer = 2.0f;
    // Only slot 1's timer runs out on the first tick, so its report is the one queued.
    system->brains[1].witnessTimer = 0.005f;
    system->brains[2].witnessTimer = 2.0f;
    run();
    ASSERT_EQ(system->witnessCount, 1u);
    EXPECT_EQ(system->witnessQueue[0].position, system->slots[1].position);
    EXPECT_EQ(system->witnessQueue[0].level, 0.7f);
    // The other witness of the same crime hangs up; a witness of another goes on.
    EXPECT_EQ(system->brains[0].witnessTimer, 0.0f);
    EXPECT_GT(system->brains[2].witnessTimer, 0.0f);
    // On the second tick slot 2 is reporting on its own 2 s timer, but nothing new is queued yet.
    run();
    EXPECT_NE(system->slots[0].state, PedState::Reporting);
    EXPECT_EQ(system->slots[2].state, PedState::Reporting);
    EXPECT_EQ(system->witnessCount, 1u);
}

TEST_F(PedestrianUpdateTest, SweptBoxMeetsACrossingPedestrianAtItsTouch) {
    // A box 2 m wide and 4 m long drives 10 m toward -z; walkers cross its path.
    VehicleSweep sweep;
    sweep.from = ground(square);
    sweep.to = sweep.from + Vec3{0, 0, -10};
    sweep.halfWidth = 1;
    sweep.halfLength = 2;
    // The impact speed read back below equals the size of this velocity, 1200.
    sweep.velocity = {0, 0, -1200};
    sweep.height = 1.4f;
    struct Case {
        float z;       // m ahead of the start
        uint8_t down, riding;
        bool hit;
    };
    const Case cases[] = {{6.5f, 0, 0, true}, {8.5f, 0, 0, true}, {5, 1, 0, false}, {5, 0, 1, false}, {13, 0, 0, false}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        Pedestrian& p = place(int(i), sweep.from + Vec3{1.0f, 0, -cases[i].z}, 0.0f);
        // The previous pose lies 2 m back in x with heading 0.4, so during the sweep each walker
        // crosses the box's path from -x toward +x.
        p.previousPosition = p.position + Vec3{-2, 0, 0};
        p.previousHeading = 0.4f;
        p.velocity = {240, 0, 0};
        p.down = cases[i].down;
        p.riding = cases[i].riding;
    }
    std::array<PedestrianHit, pedestrianSlotCount> hits;
    // Only the first two cases are struck. Down and riding walkers are skipped, and at 13 m the
    // walker is past the farthest reach of 10 + 2 + 0.31 = 12.31 m.
    ASSERT_EQ(sweepVehicle(*system, sweep, hits), 2);
    for (int k = 0; k < 2; ++k) {
        const float z = cases[k].z;
        // The front face (2 m ahead) and the body's radius meet.
        const float t = (z - 2.0f - 0.31f) / 10.0f;
        EXPECT_EQ(hits[size_t(k)].pedestrian, k);
        // For z = 6.5 this gives t = 0.419, so the walker is at x = from.x - 1 + 0.838 with
        // heading 0.4 × 0.581. Both are taken between the previous and current pose at the same
        // fraction.
        EXPECT_NEAR(hits[size_t(k)].fraction, t, 1e-4f);
        EXPECT_NEAR(hits[size_t(k)].normal.z, -1.0f, 1e-5f);
        EXPECT_NEAR(hits[size_t(k)].impactSpeed, 1200.0f, 0.01f);
        EXPECT_NEAR(hits[size_t(k)].position.x, sweep.from.x - 1.0f + 2.0f * t, 1e-3f);
        EXPECT_NEAR(hits[size_t(k)].heading, 0.4f * (1.0f - t), 1e-4f);
        // The contact point is one body radius from the centre, on the side facing the box's
        // start.
        EXPECT_NEAR(hits[size_t(k)].point.z, hits[size_t(k)].position.z + 0.31f, 1e-3f);
    }
    // Moving away as fast as the box, nobody is struck.
    for (int k = 0; k < 2; ++k) system->slots[size_t(k)].velocity = {0, 0, -1300};
    // Velocity counts as well as position: a walker moving toward -z faster than the box is not
    // struck.
    EXPECT_EQ(sweepVehicle(*system, sweep, hits), 0);
}

TEST_F(PedestrianUpdateTest, OverlapsStandingAndSolidLyingBodies) {
    Pedestrian& standing = place(0, square);
    Pedestrian& lying = place(1, square + Vec3{10, 0, 0});
    // Both lying bodies are down, but only the first is marked solid.
    lying.down = 1;
    Pedestrian& limp = place(2, square + Vec3{20, 0, 0});
    limp.down = 1;
    struct Case {
        Vec3 offset;
        int skip;
        bool overlaps;
    };
    const Vec3 s = standing.position;
    // The lying bodies are put at the standing body's height so that only the x and y offsets
    // matter.
    lying.position.y = limp.position.y = s.y;
    lying.lyingSolid = 1;
    // The probe has radius 0.3 and height 1.7, and a skip of 96 matches no slot. Against the
    // standing body, contact ends between 0.6 and 0.65 m and a probe 1.71 m up misses; skipping
    // slot 0 removes that body. The solid lying body reaches past 10.7 m but not 10.8 m and misses
    // 0.5 m up, while the limp one at 20 m never counts.
    const Case cases[] = {
        {{0.6f, 0, 0}, 96, true},   {{0.65f, 0, 0}, 96, false}, {{0.3f, 1.71f, 0}, 96, false},
        {{0.3f, 0, 0}, 0, false},   {{10.7f, 0, 0}, 96, true},  {{10.8f, 0, 0}, 96, false},
        {{10.5f, 0.5f, 0}, 96, false}, {{20, 0, 0}, 96, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(overlapsPedestrian(*system, s + c.offset, 0.3f, c.skip, 1.7f), c.overlaps)
            << c.offset.x << " " << c.offset.y;
}

TEST_F(PedestrianUpdateTest, SpawningOnAFullPoolReplacesTheFarthestOrdinaryWalker) {
    const Vec3 at = ground(square);
    // Every slot is filled, slot i at 0.5·i m along x, so higher slots lie farther out.
    for (int i = 0; i < pedestrianSlotCount; ++i) place(i, at + Vec3{0.5f * float(i), 0, 0});
    // The farthest standing ones are taken by other business.
    system->slots[95].down = 1;
    system->slots[94].riding = 1;
    // The three last slots are down, riding or scripted, which leaves slot 92 as the farthest
    // ordinary walker.
    system->brains[93].scripted = 1;
    EXPECT_EQ(system->spawnAt(at, 0, {}, 0), 92);
    EXPECT_EQ(system->slots[92].position, at);
    EXPECT_GT(system->slots[92].serial, 0);
    // The scripted spawn takes 91 and walks at 0.85 m/s along heading 1, giving an x velocity of
    // 0.85 sin 1.
    EXPECT_EQ(system->spawnScripted(at, 1.0f), 91);
    EXPECT_EQ(system->brains[91].scripted, 1);
    EXPECT_NEAR(system->slots[91].velocity.x, 0.85f * std::sin(1.0f), 1e-5f);
    for (int i = 0; i < pedestrianSlotCount; ++i) system->slots[size_t(i)].down = 1;
    // With every slot down nothing can be replaced, and both spawns return 96, one past the last
    // slot.
    EXPECT_EQ(system->spawnAt(at, 0, {}, 0), 96);
    EXPECT_EQ(system->spawnScripted(at, 0), 96);
    // Fear makes a new walker flee at once.
    system->resetAll();
    const Vec3 source = at + Vec3{3, 0, 0};
    // A fear source 3 m away with a level of 0.9 puts the new walker in flight at once.
    EXPECT_EQ(system->spawnAt(at, 0, source, 0.9f), 0);
    system->setOfficer(0, false);
    EXPECT_EQ(system->brains[0].fleeing, 1);
    EXPECT_FLOAT_EQ(system->brains[0].fearTimer, 6.6f);
    run(60);
    EXPECT_EQ(system->slots[0].state, PedState::Fleeing);
    EXPECT_EQ(system->brains[0].fleeing, 0);
    // After 60 ticks it is fleeing, the flag has been consumed, and it has moved past the 3 m it
    // started from the source.
    EXPECT_GT(distance(system->slots[0].position, source), 4.0f);
}

}
}
