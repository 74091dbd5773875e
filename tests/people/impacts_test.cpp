// Impacts, debris, alarms, witnesses and vehicles striking pedestrians, on
// the whole game's world.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/control_input.h"
#include "core/ground.h"
#include "people/people.h"
#include "support/shared_game.h"

using namespace dv;

namespace {

// Open ground in the start area of the default scene.
constexpr Vec3 street{0.0f, 0.0f, -25.0f};

// The game is shared between tests, so SetUp resets scene 0 and then empties the population, every
// ragdoll and every path vehicle. Each test places only the people and cars it needs.
class ImpactsTest : public dvtest::SharedGameTest<ImpactsTest> {
protected:
    void SetUp() override {
        Game& g = *game;
        g.resetWorld(0);
        g.pedestrians.population = 0;
        g.pedestrians.resetAll();
        for (int i = 0; i < pedestrianSlotCount; ++i) g.pedRagdolls[size_t(i)].reset();
        g.playerRagdoll.reset();
        for (PathVehicle& v : g.pathVehicles) v.active = 0;
    }

    static Vec3 ground(Vec3 p) {
        p.y = groundHeight(p);
        return p;
    }
    // A calm pedestrian standing at p, its slot.
    static int place(Vec3 p, float temperament = 0.5f) {
        // The slot index must fall below pedestrianSlotCount. Otherwise the spawn failed and later
        // indexing would go out of range.
        int i = game->pedestrians.spawnAt(ground(p), 0.0f, {}, 0.0f);
        EXPECT_LT(i, pedestrianSlotCount);
        // The temperament is set after the spawn. 0.5 is used as a bold pedestrian and 0.2 as a
        // timid one in the tests below.
        game->pedestrians.slots[size_t(i)].temperament = temperament;
        return i;
    }
    // The hit point lies 0.5 up and 0.3 toward -z from the feet, with the normal along +z.
    static PedestrianHit hitOn(int i, float speed) {
        const Pedestrian& p = game->pedestrians.slots[size_t(i)];
        PedestrianHit h;
        h.pedestrian = i;
        h.normal = {0, 0, 1};
        h.impactSpeed = speed;
        h.position = p.position;
        h.point = p.position + Vec3{0, 0.5f, -0.3f};
        h.heading = p.heading;
        return h;
    }
};

// The pedestrians are 60 m apart, so each impact frightens only its own. lastImpact keeps the
// later impact, but the serial and the counter count both. The shake keeps the stronger 0.9. The
// car near the second impact holds for 0.82 × 0.5 + 0.32 = 0.73 s.
TEST_F(ImpactsTest, TwoImpactsInOneTickBothAlarm) {
    Game& g = *game;
    const int a = place(street + Vec3{-30, 0, 0}), b = place(street + Vec3{30, 0, 0});
    PathVehicle& v = g.pathVehicles[0];
    v.active = 1;
    v.transform.position = ground(street + Vec3{30, 0, 8});
    v.transform.heading = 0; // faces -z, toward the second impact
    const int serial = g.lastImpact.serial, impacts = g.counters[Counter::impacts];
    g.impactShake = 0;
    registerImpact(g, ImpactKind::Vehicle, g.pedestrians.slots[size_t(a)].position, {1, 0, 0}, 20.0f, 0.9f);
    registerImpact(g, ImpactKind::Body, g.pedestrians.slots[size_t(b)].position, {0, 1, 0}, 4.0f, 0.5f);
    EXPECT_EQ(g.lastImpact.serial, serial + 2);
    EXPECT_EQ(g.lastImpact.kind, int32_t(ImpactKind::Body));
    EXPECT_EQ(g.counters[Counter::impacts], impacts + 2);
    EXPECT_FLOAT_EQ(g.counters.value(Counter::lastImpactSpeed), 4.0f);
    EXPECT_FLOAT_EQ(g.impactShake, 0.9f);
    EXPECT_NEAR(g.pedestrians.brains[size_t(a)].fearLevel, 0.9f, 1e-5f);
    EXPECT_NEAR(g.pedestrians.brains[size_t(b)].fearLevel, 0.5f, 1e-5f);
    EXPECT_TRUE(g.pedestrians.brains[size_t(a)].fleeing);
    EXPECT_NEAR(v.holdTimer, 0.82f * 0.5f + 0.32f, 1e-5f);
}

// The threshold lies between 2.3 and 2.4 m/s. A sweep at 2.3 returns true, with no ragdoll and no
// count. One at 2.4 knocks the pedestrian down and counts one hit. Each case gets its own
// pedestrian at its own offset.
TEST_F(ImpactsTest, SlowSweepBlocksAFastOneLaunches) {
    Game& g = *game;
    const struct {
        float speed;
        bool blocks;
    } cases[] = {{2.3f, true}, {2.4f, false}};
    for (auto c : cases) {
        const int i = place(street + Vec3{c.speed, 0, 0});
        const int hits = g.counters[Counter::pedestriansHit];
        EXPECT_EQ(hitPedestrianWithVehicle(g, hitOn(i, c.speed), {0, 0, c.speed}, false), c.blocks);
        EXPECT_EQ(g.pedRagdolls[size_t(i)].has_value(), !c.blocks);
        EXPECT_EQ(g.pedestrians.slots[size_t(i)].down, c.blocks ? 0 : 1);
        EXPECT_EQ(g.counters[Counter::pedestriansHit], hits + (c.blocks ? 0 : 1));
        // A body already lying is not struck again.
        if (!c.blocks) { EXPECT_FALSE(hitPedestrianWithVehicle(g, hitOn(i, 9.0f), {0, 0, 9}, false)); }
        EXPECT_EQ(g.counters[Counter::pedestriansHit], hits + (c.blocks ? 0 : 1));
    }
}

TEST_F(ImpactsTest, VehicleDamageAndKill) {
    Game& g = *game;
    const int i = place(street);
    applyPedHit(g, i, street, {0, 0, 1}, 10.0f, false);
    // 10 m/s gives 0.32 × 10² + 15 = 47 damage, leaving 88 of 135. That is not enough to knock the
    // pedestrian down, but it staggers for 4.5 s.
    EXPECT_NEAR(g.pedestrians.slots[size_t(i)].health, 135.0f - (0.32f * 100.0f + 15.0f), 1e-3f);
    EXPECT_FLOAT_EQ(g.pedStagger[size_t(i)], 4.5f);
    EXPECT_FALSE(g.pedRagdolls[size_t(i)].has_value());

    const int deaths = g.counters[Counter::pedestrianDeaths];
    applyPedHit(g, i, street, {0, 0, 1}, 16.0f, true); // 106 of 88 left
    const Pedestrian& p = g.pedestrians.slots[size_t(i)];
    EXPECT_TRUE(p.dead);
    EXPECT_FLOAT_EQ(g.pedStagger[size_t(i)], 1.3f);
    EXPECT_EQ(g.counters[Counter::pedestrianDeaths], deaths + 1);
    ASSERT_TRUE(g.pedRagdolls[size_t(i)].has_value());
    EXPECT_TRUE(g.pedRagdolls[size_t(i)]->dead);
    // A getUpTimer of -1 marks a ragdoll that never stands up.
    EXPECT_EQ(g.pedRagdolls[size_t(i)]->getUpTimer, -1.0f);
    // The dead take no more damage.
    EXPECT_FALSE(damagePedestrian(g, i, 500.0f));
    // A slot index out of range also returns false.
    EXPECT_FALSE(damagePedestrian(g, pedestrianSlotCount, 500.0f));
}

TEST_F(ImpactsTest, DebrisCountAndPattern) {
    Game& g = *game;
    const struct {
        int kind;
        float strength;
        uint64_t count;
    } cases[] = {{3, 1.0f, 84}, {3, 0.0f, 84}, {1, 0.0f, 7}, {1, 1.0f, 52}, {0, 0.5f, 29}};
    for (auto c : cases) {
        const uint64_t before = g.ringNext.sparks;
        spawnDebris(g, street, {1, 0, 0}, c.strength, c.kind);
        EXPECT_EQ(g.ringNext.sparks - before, c.count) << "kind " << c.kind << " strength " << c.strength;
    }
    // One serial, one pattern; the next serial scatters otherwise.
    auto scatter = [&g] {
        // The spark ring cursor goes back to 0, so each call writes the same spark entries and
        // they can be compared whole. The pattern follows lastImpact.serial, so bumping the serial
        // must change it.
        g.ringNext.sparks = 0;
        spawnDebris(g, street, {0, 0, 0}, 0.6f, 1);
        return g.sparks;
    };
    const auto first = scatter(), second = scatter();
    EXPECT_EQ(std::memcmp(&first, &second, sizeof first), 0);
    ++g.lastImpact.serial;
    const auto third = scatter();
    EXPECT_NE(std::memcmp(&first, &third, sizeof first), 0);
    for (const Spark& s : third) EXPECT_TRUE(std::isfinite(s.velocity.x + s.velocity.y + s.velocity.z));
}

TEST_F(ImpactsTest, WitnessesAndTheTimid) {
    Game& g = *game;
    int bold[5];
    // Four bold pedestrians stand 1.5 m apart, 6 m to one side of the alarm, and a timid one 6 m
    // to the other. All five are counted, but only the bold ones get a witness timer between 3.2
    // and 4.8 s.
    for (int k = 0; k < 4; ++k) bold[k] = place(street + Vec3{float(k) * 1.5f - 2.0f, 0, 6});
    const int timid = place(street + Vec3{0, 0, -6}, 0.2f);
    bold[4] = timid;
    EXPECT_EQ(alarmWitnesses(g.pedestrians, g.world, ground(street), 1.0f), 5);
    for (int k = 0; k < 4; ++k) {
        const PedestrianBrain& b = g.pedestrians.brains[size_t(bold[k])];
        EXPECT_GE(b.witnessTimer, 3.2f);
        EXPECT_LE(b.witnessTimer, 4.8f);
        EXPECT_EQ(b.alarmTag, g.pedestrians.alarmSequence);
    }
    EXPECT_EQ(g.pedestrians.brains[size_t(timid)].witnessTimer, 0.0f);
    // The pedestrians' update turns the first timer that runs out into the one report.
    PedestrianUpdate update;
    update.dt = 1.0f / 120.0f;
    update.playerPosition = update.carPosition = ground(street + Vec3{0, 0, 40});
    const uint64_t reports = g.pedestrians.witnessCount;
    // 720 ticks at 1/120 s make 6 s, longer than the longest timer. The player is 40 m off. Four
    // timers run out, yet exactly one report is counted.
    for (int t = 0; t < 720; ++t) updatePedestrians(g.pedestrians, g.world, update);
    EXPECT_EQ(g.pedestrians.witnessCount, reports + 1);
}

TEST_F(ImpactsTest, TheBlastThrowsTheRingAndSparesTheFar) {
    Game& g = *game;
    // One pedestrian right at the centre: its way away from the blast has no
    // length and it goes straight up.
    const int centre = place({0.0f, 0.0f, -25.0f});
    // Placed at the blast centre, the direction away from it has no length. The ragdoll velocities
    // must still be finite, with an upward pelvis speed above 5.
    g.pedestrians.slots[size_t(centre)].position = {0.0f, -0.25f, -25.0f};
    const int near = place(street + Vec3{4, 0, 0}), far = place(street + Vec3{9, 0, 0});
    const uint64_t sparks = g.ringNext.sparks;
    triggerTestBlast(g);
    // The blast spawns 84 sparks, the same as kind 3 debris above.
    EXPECT_EQ(g.ringNext.sparks - sparks, 84u);
    EXPECT_EQ(g.lastImpact.kind, int32_t(ImpactKind::Explosion));
    for (int i : {centre, near}) {
        ASSERT_TRUE(g.pedRagdolls[size_t(i)].has_value()) << i;
        for (const RagdollPart& part : g.pedRagdolls[size_t(i)]->ragdoll.parts)
            EXPECT_TRUE(std::isfinite(part.velocity.x + part.velocity.y + part.velocity.z)) << i;
        EXPECT_LT(g.pedestrians.slots[size_t(i)].health, 135.0f);
    }
    EXPECT_GT(pelvisVelocity(g.pedRagdolls[size_t(centre)]->ragdoll).y, 5.0f);
    // The pedestrian at 9 m is left standing, while the one at 4 m is thrown.
    EXPECT_FALSE(g.pedRagdolls[size_t(far)].has_value());
}

TEST_F(ImpactsTest, AlarmFadesWithDistanceAndKeepsTheStrongerFright) {
    Game& g = *game;
    const struct {
        float distance, temperament, strength, fearLevel, startle;
    } cases[] = {
        {0.0f, 0.5f, 1.0f, 1.0f, 0.43f},           // at the point, full strength
        {10.5f, 0.5f, 1.0f, 0.725f, 0.364f},       // half the 21 m radius
        {0.0f, 0.2f, 1.0f, 1.0f, 0.43f * 3.5f},    // the timid startle longer
        {0.0f, 0.2f, 0.5f, 0.5f, 0.31f},           // but not at a weak alarm
        {0.0f, 0.5f, 0.4f, 0.4f, 0.0f},            // too weak to startle
        {21.5f, 0.5f, 1.0f, 0.0f, 0.0f},           // outside the radius
    };
    for (auto c : cases) {
        SetUp();
        const int i = place(street + Vec3{c.distance, 0, 0}, c.temperament);
        // The alarm point is set from the pedestrian's grounded position, so the distance is
        // exactly the case's, whatever the ground height.
        g.pedestrians.alarmNear(g.pedestrians.slots[size_t(i)].position - Vec3{c.distance, 0, 0}, c.strength);
        const PedestrianBrain& b = g.pedestrians.brains[size_t(i)];
        SCOPED_TRACE(testing::Message() << c.distance << " m, temperament " << c.temperament);
        EXPECT_NEAR(b.fearLevel, c.fearLevel, 1e-4f);
        EXPECT_NEAR(b.startleTimer, c.startle, 1e-4f);
        EXPECT_EQ(b.fleeing, c.fearLevel > 0.5f);
        if (c.fearLevel > 0) { EXPECT_NEAR(b.fearTimer, 2.1f * c.fearLevel + 0.85f, 1e-4f); }
    }
    // A fresh strong fright is not replaced by a weak one; a near-equal one is.
    const int i = place(street);
    const Vec3 at = g.pedestrians.slots[size_t(i)].position;
    g.pedestrians.alarmNear(at, 1.0f);
    g.pedestrians.alarmNear(at, 0.5f);
    EXPECT_NEAR(g.pedestrians.brains[size_t(i)].fearLevel, 1.0f, 1e-5f);
    g.pedestrians.alarmNear(at, 0.95f);
    EXPECT_NEAR(g.pedestrians.brains[size_t(i)].fearLevel, 0.95f, 1e-5f);
}

TEST_F(ImpactsTest, RemarksOfABlowAndOfLoitering) {
    Game& g = *game;
    const ControlInput input{};
    const Vec3 player = g.playerTransform()->position;
    const int i = place(player + Vec3{2.5f, 0, 0});
    // lastPedestrianHits is synced with the counter, so hits counted earlier do not set off a
    // remark.
    g.remarks = RemarkState{};
    g.remarks.lastPedestrianHits = g.counters[Counter::pedestriansHit];
    // Nothing outside a career.
    registerMeleeHit(g, player + Vec3{1, 1, 0}, 0.42f);
    updateWitnessRemarks(g, input, 1.0f / 120.0f);
    EXPECT_EQ(g.remarks.kind, RemarkKind::None);

    g.career.enabled = 1;
    registerMeleeHit(g, player + Vec3{1, 1, 0}, 0.42f);
    updateWitnessRemarks(g, input, 1.0f / 120.0f);
    EXPECT_EQ(g.remarks.kind, RemarkKind::Melee);
    EXPECT_FLOAT_EQ(g.remarks.showTimer, 2.35f);
    EXPECT_FLOAT_EQ(g.remarks.cooldown, 8.0f);
    // The voice is the witness serial's low two bits.
    EXPECT_EQ(g.remarks.voice, g.pedestrians.slots[size_t(i)].serial & 3);
    EXPECT_GT(g.pedestrians.brains[size_t(i)].fearTimer, 0.0f);

    // Once the remark and its cooldown are over, standing about draws one.
    g.remarks.showTimer = g.remarks.cooldown = 0;
    g.entities.character(g.entities.playerCharacterId)->velocity = {};
    updateWitnessRemarks(g, input, 1.0f / 120.0f);
    EXPECT_EQ(g.remarks.kind, RemarkKind::Loitering);
    EXPECT_FLOAT_EQ(g.remarks.cooldown, 26.0f);
    // Nobody close enough: a short wait before looking again.
    g.remarks.showTimer = g.remarks.cooldown = 0;
    // At 3.5 m the pedestrian is too far for a remark, where 2.5 m was near enough. The state then
    // waits 1.2 s before looking again.
    g.pedestrians.slots[size_t(i)].position = player + Vec3{3.5f, 0, 0};
    g.remarks.kind = RemarkKind::None;
    updateWitnessRemarks(g, input, 1.0f / 120.0f);
    EXPECT_EQ(g.remarks.kind, RemarkKind::None);
    EXPECT_FLOAT_EQ(g.remarks.cooldown, 1.2f);
    // The career is switched off again because the game is shared with the other tests.
    g.career.enabled = 0;
}

}
