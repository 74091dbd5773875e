/*
 * Checks the rollover update one piece at a time: a free tumble settling on a side,
 * counter-steering, righting by a held control or by rocking pushes, clearance against the world's
 * edge and another car, and the nudge that slides the car. Before each test the fixture resets the
 * shared world, empties every proxy, makes the player's car type 1 and seats the player in it.
 * Tests that loop over cases call SetUp again so each case starts clean. Each tick rebuilds proxy
 * 0 from the car's pose before calling updateRollover, so clearance checks see where nudges have
 * moved it.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "core/collision.h"
#include "core/control_input.h"
#include "core/tick.h"
#include "support/shared_game.h"
#include "vehicles/rollover.h"
#include "vehicles/vehicles.h"

using namespace dv;

namespace {

// One simulation tick, so a tick count times dt gives the seconds the expectations are written in.
constexpr float dt = tickSeconds;

class Rollover : public dvtest::SharedGameTest<Rollover> {
protected:
    void SetUp() override {
        game->resetWorld(0);
        proxies.fill(VehicleProxy{});
        car().type = 1;
        seat(true);
    }

    Transform& pose() { return *game->entities.transform(game->entities.playerVehicleId); }
    Vehicle& car() { return *game->entities.vehicle(game->entities.playerVehicleId); }
    void seat(bool inside) { game->entities.character(game->entities.playerCharacterId)->inVehicle = inside ? 1 : 0; }

    // Setting roll, prevRoll and restRoll together starts the car already resting at that angle,
    // with no motion between the last roll and this one.
    void lieAt(float angle) { car().roll = car().prevRoll = car().restRoll = angle; }

    // Ticks of the rollover alone, the car itself the only proxy unless the
    // test adds others.
    void tick(const ControlInput& input = {}) {
        // Refreshed every tick, because a nudge moves the pose and a stale proxy would test
        // clearance at the old spot.
        proxies[0] = VehicleProxy{pose().position, pose().heading};
        updateRollover(*game, input, dt, proxies, count);
    }
    // Ticks until the predicate holds or the time runs out; the ticks taken.
    template <typename Done>
    int tickUntil(Done done, float seconds, const ControlInput& input = {}) {
        int n = 0;
        // The predicate is checked before each tick, so an already-true predicate returns 0. The
        // limit truncates, so int(seconds / dt) ticks at most.
        while (!done() && n < int(seconds / dt)) {
            tick(input);
            ++n;
        }
        return n;
    }

    std::array<VehicleProxy, maxVehicleProxies> proxies;
    // How many proxies updateRollover treats as live; a test raises it to 2 when it adds another
    // car.
    int count = 1;
};

// Input with only the right-car control held, for righting a lying car.
ControlInput holdRightCar() {
    ControlInput in;
    in.rightCar = 1;
    return in;
}

TEST_F(Rollover, FreeRollComesToRestOnTheSideItRolledToward) {
    // Both signs run from a fresh SetUp, so the rest side must mirror the direction of the tumble.
    for (float tip : {1.0f, -1.0f}) {
        SetUp();
        car().rollRate = 3.9f * tip;
        car().rollTimer = 1.15f;
        tickUntil([&] { return car().rollTimer == 0.0f; }, 2);
        // 3.9 / 1.8 (1 - e^(-1.8 x 1.15)) in whole ticks.
        EXPECT_NEAR(car().roll, 1.89f * tip, 0.03f);
        // The side is chosen when the roll timer ends, at about 1.89 rad, even though roll has not
        // yet reached pi/2. The next wait lets it settle there.
        EXPECT_FLOAT_EQ(car().restRoll, pi / 2 * tip);
        EXPECT_EQ(car().stillTimer, 0.0f);
        tickUntil([&] { return car().rollRate == 0.0f && car().roll == car().restRoll; }, 3);
        EXPECT_FLOAT_EQ(car().roll, pi / 2 * tip);
        EXPECT_TRUE(isOverturned(car()));
    }
}

TEST_F(Rollover, SteeringAgainstTheTumbleKeepsTheCarOnItsWheels) {
    car().rollRate = 3.9f;
    car().rollTimer = 1.15f;
    ControlInput counter;
    counter.steer = -1;
    // The steer is opposite in sign to the positive roll rate.
    tickUntil([&] { return car().rollTimer == 0.0f; }, 2, counter);
    EXPECT_EQ(car().restRoll, 0.0f);
    // The predicate never holds, so this runs the full 2 s and checks the car stays on its wheels.
    tickUntil([&] { return false; }, 2);
    EXPECT_FALSE(isOverturned(car()));
}

TEST_F(Rollover, HoldingRightCarRightsALyingCarAfterStillnessAndHold) {
    // The count is taken first so the unflip check is made relative to it.
    const int unflips = game->counters[Counter::unflips];
    lieAt(pi / 2);
    // The ticks spent lying still and then holding, before righting begins.
    const int before = tickUntil([&] { return car().righting != 0; }, 5, holdRightCar());
    ASSERT_TRUE(car().righting);
    // 2.5 s still, then 0.35 s of holding.
    EXPECT_NEAR(before * dt, 2.85f, 2.5f * dt);
    EXPECT_TRUE(car().rightingAssisted);
    // The turn lasts 0.42 s per radian: 0.42 x pi/2 is about 0.66 s, which the wait below matches.
    EXPECT_NEAR(car().rightingDuration, 0.42f * pi / 2, 1e-4f);
    const int turning = tickUntil([&] { return car().righting == 0; }, 3, holdRightCar());
    EXPECT_NEAR(turning * dt, 0.66f, 1.5f * dt);
    EXPECT_EQ(car().roll, 0.0f);
    EXPECT_EQ(car().restRoll, 0.0f);
    EXPECT_FALSE(isOverturned(car()));
    EXPECT_FLOAT_EQ(car().suspensionVelocity[2], -0.53f);
    EXPECT_EQ(game->counters[Counter::unflips], unflips + 1);
    EXPECT_EQ(game->counters[Counter::assistedUnflips], 1);

    // Without the control the car stays on its side.
    SetUp();
    lieAt(pi / 2);
    // With no input for 4 s the car stays on its side.
    tickUntil([&] { return false; }, 4);
    EXPECT_FALSE(car().righting);
    EXPECT_FLOAT_EQ(car().roll, pi / 2);
}

TEST_F(Rollover, OnTheRoofTheTurnGoesBackTheShortWayWhenClear) {
    // On the roof (pi) the target is still upright (0), and the turn takes 0.42 x pi, about 1.32
    // s.
    lieAt(pi);
    tickUntil([&] { return car().righting != 0; }, 5, holdRightCar());
    ASSERT_TRUE(car().righting);
    EXPECT_EQ(car().rightingTarget, 0.0f);
    EXPECT_NEAR(car().rightingDuration, 0.42f * pi, 1e-4f);
}

TEST_F(Rollover, AWallBesideTheCarBlocksTheTurnUntilANudgeMovesItAway) {
    // Lying on its side 1 cm from the world's edge: widening back onto its
    // wheels would put the body through it.
    lieAt(pi / 2);
    // The half-width the lying body occupies across x, so the car sits 1 cm from the edge.
    const float lyingHalfWidth = rolledHalfWidth(car(), pi / 2);
    pose().position = {worldEdge - lyingHalfWidth - 0.01f, 0, 0};
    const float startX = pose().position.x;
    int ticks = 0;
    bool nudged = false;
    // Runs until the car is upright with righting finished, or 8 s pass.
    while (!(car().roll == 0.0f && !car().righting) && ticks < int(8 / dt)) {
        tick(holdRightCar());
        ++ticks;
        nudged = nudged || car().nudgeTimer > 0.0f;
        // At every roll angle along the way, the body's outer side must stay within 1 mm of the
        // edge.
        EXPECT_LE(pose().position.x + rolledHalfWidth(car(), car().roll), worldEdge + 0.001f) << "tick " << ticks;
        // Until a nudge has started, the blocked turn must not begin.
        if (!nudged) {
            EXPECT_FALSE(car().righting) << "tick " << ticks;
        }
    }
    EXPECT_TRUE(nudged);
    EXPECT_TRUE(car().rightBlocked == 0 && car().roll == 0.0f);
    // Slid straight away from the edge by one of the nudge steps (in small
    // steps at a coordinate where a float resolves only 0.25 mm).
    const float moved = startX - pose().position.x;
    // The slide must be a whole number of 0.4 m steps: for example, a moved distance of 0.8 gives
    // round(2) x 0.4 = 0.8.
    EXPECT_NEAR(std::round(moved / 0.4f) * 0.4f, moved, 0.01f);
    // Between one step (0.4 m, less float slack) and four steps (1.6 m).
    EXPECT_GE(moved, 0.39f);
    EXPECT_LE(moved, 1.61f);
}

TEST_F(Rollover, AlternatingPushesRaiseTheEffortAndTheFifthRights) {
    lieAt(pi / 2);
    ControlInput in;
    int pushes = 0;
    float lastDirection = 0;
    // Stops after 2 s or as soon as righting begins.
    for (int i = 0; i < int(2 / dt) && !car().righting; ++i) {
        // The steering changes side every 0.24 s.
        in.steer = (int(float(i) * dt / 0.24f) % 2 == 0) ? 1.0f : -1.0f;
        tick(in);
        // A push is counted only when rockDirection changes side.
        if (car().rockDirection != lastDirection) {
            ++pushes;
            lastDirection = car().rockDirection;
            if (pushes == 1) {
                EXPECT_FLOAT_EQ(car().rockEffort, 0.16f);
            } else if (pushes == 2) {
                // The first push gives 0.16, which decays at 0.13 per second over the 0.24 s, and
                // the second push adds 0.28: 0.16 - 0.031 + 0.28 is about 0.41.
                EXPECT_NEAR(car().rockEffort, 0.16f - 0.13f * 0.24f + 0.28f, 0.01f);
            }
        }
    }
    // The fifth push starts an unassisted righting toward upright.
    EXPECT_EQ(pushes, 5);
    EXPECT_TRUE(car().righting);
    EXPECT_FALSE(car().rightingAssisted);
    EXPECT_EQ(car().rightingTarget, 0.0f);
}

TEST_F(Rollover, PushesMustAlternateAndNotComeTooSoon) {
    lieAt(pi / 2);
    ControlInput right;
    right.steer = 1;
    ControlInput left;
    left.steer = -1;
    tick(right);
    EXPECT_EQ(car().rockDirection, 1.0f);
    // Holding the same side is no second push.
    for (int i = 0; i < 30; ++i) tick(right);
    EXPECT_EQ(car().rockDirection, 1.0f);
    EXPECT_NEAR(car().rockTimer, 30 * dt, 1e-4f);
    // Effort falls linearly at 0.13 per second from the first push's 0.16.
    EXPECT_NEAR(car().rockEffort, 0.16f - 0.13f * 30 * dt, 1e-5f);

    // A change of side 0.05 s after a push is ignored.
    SetUp();
    lieAt(pi / 2);
    tick(right);
    // Six empty ticks, then the left steer on the seventh tick, which is still too soon to count.
    for (int i = 0; i < 6; ++i) tick();
    tick(left);
    EXPECT_EQ(car().rockDirection, 1.0f);
    EXPECT_NEAR(car().rockEffort, 0.16f - 0.13f * 7 * dt, 1e-5f);
}

TEST_F(Rollover, OutsideTheCarNoPushAndTheEffortFades) {
    lieAt(pi / 2);
    car().rockEffort = 0.5f;
    // The player is out of the car, so steering gives no push.
    seat(false);
    ControlInput in;
    for (int i = 0; i < 60; ++i) {
        // The steer switches side every 20 ticks.
        in.steer = (i / 20) % 2 == 0 ? 1.0f : -1.0f;
        tick(in);
    }
    EXPECT_EQ(car().rockDirection, 0.0f);
    // Over the 60 ticks the effort loses 0.6 x 0.5 = 0.3, leaving 0.2.
    EXPECT_NEAR(car().rockEffort, 0.5f - 0.6f * 0.5f, 1e-3f);
    // Outside the car, holding right-car neither starts the stillness count nor keeps the effort
    // from reaching 0.
    for (int i = 0; i < 120; ++i) tick(holdRightCar());
    EXPECT_EQ(car().stillTimer, 0.0f);
    EXPECT_EQ(car().rockEffort, 0.0f);
}

TEST_F(Rollover, NudgeMovesOnlyWhileItsTimerRuns) {
    lieAt(pi / 2);
    const Vec3 start = pose().position;
    car().nudgeOffset = {1, 0, 0};
    // With the timer at zero the offset stays unapplied and the pose does not move.
    car().nudgeTimer = 0;
    tick();
    EXPECT_EQ(pose().position, start);
    EXPECT_EQ(car().nudgeOffset, Vec3(1, 0, 0));
    EXPECT_TRUE(std::isfinite(car().roll));

    // While the timer runs, the whole offset is applied: x advances 1 m and the stored offset
    // drains to 0.
    car().nudgeTimer = 0.45f;
    tickUntil([&] { return car().nudgeTimer == 0.0f; }, 1);
    EXPECT_NEAR(pose().position.x, start.x + 1, 1e-4f);
    EXPECT_NEAR(car().nudgeOffset.x, 0, 1e-4f);
}

TEST_F(Rollover, ACarLyingAgainstAnotherStillSettlesButCannotTurnIntoIt) {
    lieAt(pi / 2);
    // A context holding only the car's own proxy, to check that the spot is open at every angle
    // tested.
    const RollContext free{game->world, car(), pose(), halfLength(car().type), {proxies.data(), 1}};
    for (float a : {0.0f, pi / 4, pi / 2, pi})
        EXPECT_TRUE(rolledBoxClear(free, a)) << "the test spot is open ground at " << a;

    // Another car touching the lying car's flank 5 cm deep.
    const float lyingHalfWidth = rolledHalfWidth(car(), pi / 2);
    VehicleProxy beside;
    // Places the other car so its box overlaps the lying car's flank by 5 cm along x.
    beside.position = pose().position + Vec3{lyingHalfWidth + beside.halfWidth - 0.05f, 0, 0};
    proxies[1] = beside;
    count = 2;
    const RollContext leaning{game->world, car(), pose(), halfLength(car().type), {proxies.data(), 2}};
    // The resting pose still counts as clear, but the upright pose and the sweep from pi/2 to 0
    // are blocked.
    EXPECT_TRUE(rolledBoxClear(leaning, pi / 2));
    EXPECT_FALSE(rolledBoxClear(leaning, 0.0f));
    EXPECT_FALSE(rollSweepClear(leaning, pi / 2, 0.0f));

    // Tipped a little toward it, the car springs back to rest.
    car().roll = pi / 2 + 0.02f;
    tickUntil([&] { return car().roll == car().restRoll; }, 3);
    EXPECT_FLOAT_EQ(car().roll, pi / 2);
}

}
