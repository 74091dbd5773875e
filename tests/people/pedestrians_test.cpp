/*
 * Exercises the pedestrian system's direct calls: its random stream, damage, teleport and
 * boarding, goals and flags, reset, and the event queues. One world and one system serve the
 * suite, and resetAll runs before each test, so every test starts from the reset state. spawn only
 * marks a slot active at (10, 0, 10) and leaves its other fields as the reset left them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/world_grid.h"
#include "people/pedestrians.h"

namespace dv {
namespace {

class PedestriansTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        world = new StaticWorld();
        system = new PedestrianSystem(*world);
    }
    static void TearDownTestSuite() {
        delete system;
        delete world;
    }
    void SetUp() override { system->resetAll(); }

    // An active standing pedestrian in slot i at the test cell.
    static Pedestrian& spawn(int i) {
        Pedestrian& p = system->slots[size_t(i)];
        p.active = 1;
        p.position = {10, 0, 10};
        return p;
    }

    static StaticWorld* world;
    static PedestrianSystem* system;
};

StaticWorld* PedestriansTest::world = nullptr;
PedestrianSystem* PedestriansTest::system = nullptr;

TEST_F(PedestriansTest, RandomIsXorshiftFromTheSeed) {
    // One xorshift step with shifts 13, 17 and 5 from 397418 must equal the first draw, so
    // resetAll seeds the stream with that value.
    uint32_t x = 397418;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    EXPECT_EQ(nextPedRandom(*system), x);
    float u = pedRandomUnit(*system);
    EXPECT_GE(u, 0.0f);
    EXPECT_LT(u, 1.0f);
}

TEST_F(PedestriansTest, DamageKillsOnceAndIgnoresNegativeAmounts) {
    Pedestrian& p = spawn(3);
    EXPECT_FALSE(system->applyDamage(3, -20));
    // Negative damage changes nothing, and health after a reset is 135.
    EXPECT_EQ(p.health, 135.0f);
    EXPECT_FALSE(system->applyDamage(3, 100));
    // applyDamage returns true only for the hit that kills. Health stops at zero, and damage to a
    // dead pedestrian or to slot 96, past the last, returns false.
    EXPECT_TRUE(system->applyDamage(3, 100));
    EXPECT_EQ(p.health, 0.0f);
    EXPECT_EQ(p.dead, 1);
    EXPECT_EQ(p.down, 1);
    EXPECT_FALSE(system->applyDamage(3, 10));
    EXPECT_FALSE(system->applyDamage(96, 10));
}

TEST_F(PedestriansTest, TeleportAndBoardingRefuseWrongSlots) {
    Pedestrian& p = spawn(4);
    system->teleport(5, {1, 2, 3}, 0); // inactive: ignored
    EXPECT_EQ(system->slots[5].position, (Vec3{}));
    p.down = 1;
    // A down pedestrian cannot board.
    EXPECT_FALSE(system->boardVehicle(4, {0, 1, 0}));
    system->teleport(4, {12, 0, 11}, 1.0f);
    // Teleport stands the pedestrian back up and sets a 0.35 s pause.
    EXPECT_EQ(p.down, 0);
    EXPECT_EQ(p.position, (Vec3{12, 0, 11}));
    EXPECT_EQ(system->brains[4].pauseTimer, 0.35f);
    EXPECT_TRUE(system->boardVehicle(4, {0, 1, 0}));
    // Boarding succeeds once, and a second call on the same pedestrian is refused.
    EXPECT_FALSE(system->boardVehicle(4, {0, 1, 0}));
    p.dead = 1;
    system->teleport(4, {50, 0, 50}, 0);
    // A dead pedestrian ignores teleport, and the position shows that boarding moved it to the
    // vehicle point.
    EXPECT_EQ(p.position, (Vec3{0, 1, 0}));
}

TEST_F(PedestriansTest, GoalsFlagsAndReset) {
    spawn(6);
    system->setGoal(6, {20, 0, 20}, -3);
    EXPECT_EQ(system->brains[6].hasGoal, 1);
    // A negative goal speed is raised to zero.
    EXPECT_EQ(system->brains[6].goalSpeed, 0.0f);
    system->setVengeful(6, true);
    system->setOfficer(6, true);
    // Making a pedestrian an officer clears vengeful.
    EXPECT_EQ(system->slots[6].vengeful, 0);
    system->setAttackPose(6, 3);
    // The attack pose is capped at 1.
    EXPECT_EQ(system->slots[6].attackPose, 1.0f);
    endPedChase(*system, 6);
    EXPECT_EQ(system->brains[6].hasGoal, 0);
    EXPECT_EQ(system->slots[6].attackPose, 0.0f);

    system->brains[6].path.assign(20, 1);
    size_t capacity = system->brains[6].path.capacity();
    system->population = 96;
    system->serialCounter = 17;
    nextPedRandom(*system);
    // resetAll clears slots and paths without freeing path storage, sets node to -1 and reseeds
    // the random stream, but keeps population and serialCounter.
    system->resetAll();
    EXPECT_EQ(system->slots[6].active, 0);
    EXPECT_TRUE(system->brains[6].path.empty());
    EXPECT_EQ(system->brains[6].path.capacity(), capacity);
    EXPECT_EQ(system->brains[6].node, -1);
    EXPECT_EQ(system->random, 397418u);
    EXPECT_EQ(system->population, 96u);
    EXPECT_EQ(system->serialCounter, 17);
}

TEST_F(PedestriansTest, QueuesPopNewestFirst) {
    system->diveQueue[0] = {1, {1, 0, 0}};
    system->diveQueue[1] = {2, {0, 0, 1}};
    system->diveCount = 2;
    int64_t index = -1;
    Vec3 direction;
    ASSERT_TRUE(popPedEvent(*system, index, direction));
    // popPedEvent hands back the pedestrian field of the newest entry first, so 2 comes before 1.
    EXPECT_EQ(index, 2);
    ASSERT_TRUE(popPedEvent(*system, index, direction));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(popPedEvent(*system, index, direction));
    float level;
    // The witness and shove queues are empty after a reset.
    EXPECT_FALSE(popWitnessReport(*system, level, direction));
    ShoveEvent shove;
    EXPECT_FALSE(popShoveEvent(*system, shove));
}

}
}
