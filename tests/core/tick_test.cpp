#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/ground.h"
#include "core/world_step.h"
#include "tick_support.h"

namespace dv {
namespace {

using dvtest::body;
using dvtest::bodyPose;
using dvtest::car;
using dvtest::carPose;
using dvtest::contains;
using dvtest::newGame;
using dvtest::tracedTick;

// The first tick of a game with the player free on foot and no input.
const std::vector<std::string> firstTickOrder = {
    "tickShopMenu", "useSelectedItem", "tickPlaceInteractions", "tickResprayGarage",
    "stepWorld",
    // Streaming runs in the first step after construction.
    "streamPathVehicles", "streamProps", "gatherVehicleProxies", "submitPedestrianJob",
    // Debris only while the pedestrian job runs.
    "updateSparks", "updateCarParts", "updateGlassShards", "updateSpray", "waitPedestrianJob",
    "drivePlayerVehicle", "updateRollover", "settlePlayerVehicle", "applyBuoyancy", "alignVehicleToGround",
    "updateWheelContacts",
    "updatePoliceUnits", "updateWantedLevel", "updateGridTraffic", "updateCoastingTraffic",
    "applyPedestrianHitEvents", "gatherVehicleProxies", "updateProps", "stepRagdolls", "stepTrafficCars",
    "updateRevengeEncounters", "updateFootPolice", "tickCombatTimers", "updateFireAndSmoke", "updatePlayerStatus",
    "rideRoof", "stepPlayerOnFoot", "heightUnderPlayer",
    "updateWeapons", "stepAircraft", "stepAircraft", "stepAircraft", "stepAircraft", "stepAircraft", "stepAircraft",
    "stepAircraft", "stepAircraft", "updateSentinelBase", "updateWitnessRemarks", "stepPlayerAirborne",
    "updateGpsRoute"};

TEST(Tick, OneTickCallsEverySystemInTheFixedOrder) {
    auto g = newGame();
    EXPECT_EQ(tracedTick(*g, emptyInput(0.3f)), firstTickOrder);
    EXPECT_FLOAT_EQ(g->clock, tickSeconds);
}

TEST(Tick, StreamingOnTheFirstStepAndEveryHalfSecond) {
    auto g = newGame();
    std::vector<int> streamedTicks;
    for (int i = 1; i <= 130; ++i)
        if (contains(tracedTick(*g, emptyInput(0)), "streamProps")) streamedTicks.push_back(i);
    // The 60th tick ends at 0.5 s (within float rounding of the clock).
    ASSERT_EQ(streamedTicks.size(), 3u);
    EXPECT_EQ(streamedTicks[0], 1);
    EXPECT_NEAR(streamedTicks[1], 60, 1);
    EXPECT_NEAR(streamedTicks[2], 120, 1);
}

TEST(Tick, SeatedPlayerRidesWithTheCarAndSkipsTheFootStep) {
    auto g = newGame();
    dvtest::seatPlayer(*g);
    body(*g).breath = 0.5f;
    auto calls = tracedTick(*g, emptyInput(0));
    EXPECT_FALSE(contains(calls, "stepPlayerOnFoot"));
    EXPECT_EQ(bodyPose(*g).position, carPose(*g).position);
    EXPECT_NEAR(body(*g).breath, 0.5f + 0.25f * tickSeconds, 1e-6f);
}

TEST(Tick, TestBlastFiresOnceWhenTheClockReachesItsTime) {
    auto g = newGame();
    g->startMode = 3;
    int blasts = 0;
    int blastTick = 0;
    for (int i = 1; i <= 240; ++i) {
        if (contains(tracedTick(*g, emptyInput(0)), "triggerTestBlast")) {
            ++blasts;
            blastTick = i;
        }
    }
    EXPECT_EQ(blasts, 1);
    // 0.82 s is reached in tick 99 (98.4 ticks of 1/120 s).
    EXPECT_EQ(blastTick, 99);
}

// A press reaches exactly one tick: the tick keeps nothing of its input, so
// the caller's cleared edge flags leave the next tick without the press.
TEST(Tick, PressActsInOneTickOnly) {
    auto g = newGame();
    EdgeFlags edges;
    edges.jump = 1;
    ControlInput frame = emptyInput(0);
    // Two ticks in one frame, the way the main loop runs them.
    ControlInput first = frame;
    applyEdgeFlags(edges, true, first);
    tick(*g, first, tickSeconds);
    edges = EdgeFlags{};
    const float afterJump = body(*g).verticalSpeed;
    EXPECT_NEAR(afterJump, 4.9f - 9.81f * tickSeconds, 1e-4f);
    ControlInput second = frame;
    applyEdgeFlags(edges, true, second);
    EXPECT_EQ(second.jump, 0);
    // Still airborne: the second tick only falls, it does not jump again.
    tick(*g, second, tickSeconds);
    EXPECT_NEAR(body(*g).verticalSpeed, afterJump - 9.81f * tickSeconds, 1e-4f);
}

TEST(Tick, DownedPlayerKeepsOnlyTheCamera) {
    auto g = newGame();
    g->down.kind = DownKind::Died;
    ControlInput in = emptyInput(1.0f);
    in.jump = 1;
    in.moveForward = 1;
    const Vec3 start = bodyPose(*g).position;
    tick(*g, in, tickSeconds);
    EXPECT_EQ(body(*g).verticalSpeed, 0.0f);
    EXPECT_EQ(bodyPose(*g).position.x, start.x);
    EXPECT_EQ(bodyPose(*g).position.z, start.z);
    EXPECT_FLOAT_EQ(g->clock, tickSeconds);
}

TEST(Tick, IdleTimerGrowsWithoutControlsAndResetsOnInput) {
    auto g = newGame();
    for (int i = 0; i < 12; ++i) tick(*g, emptyInput(0), tickSeconds);
    EXPECT_NEAR(g->combat.releasedControlsTime, 0.1f, 1e-5f);
    ControlInput in = emptyInput(0);
    in.moveSide = 0.2f;
    tick(*g, in, tickSeconds);
    EXPECT_EQ(g->combat.releasedControlsTime, 0.0f);
}

void throwingJob(const PedestrianJobCapture&) { throw std::runtime_error("pedestrian failure"); }

PedestrianJobCapture seenCapture;
void recordingJob(const PedestrianJobCapture& c) { seenCapture = c; }

TEST(Tick, PedestrianJobFailureLeavesTheTickAfterTheDebrisWork) {
    auto g = newGame();
    g->sparks[0].life = 2;
    g->sparks[0].position = {0, 20, 0};
    stepHooks.pedestrianJob = throwingJob;
    std::vector<std::string> calls;
    try {
        calls = tracedTick(*g, emptyInput(0));
        ADD_FAILURE() << "the job's exception did not reach the tick";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "pedestrian failure");
    }
    stepHooks.pedestrianJob = nullptr;
    // The debris moved while the job ran; nothing after the wait did.
    EXPECT_GT(g->sparks[0].age, 0.0f);
    EXPECT_FALSE(contains(calls, "drivePlayerVehicle"));
    // The next tick runs normally.
    EXPECT_NO_THROW(tick(*g, emptyInput(0), tickSeconds));
}

TEST(Tick, PedestrianJobGetsItsCaptureByValue) {
    auto g = newGame();
    stepHooks.pedestrianJob = recordingJob;
    tick(*g, emptyInput(0), tickSeconds);
    stepHooks.pedestrianJob = nullptr;
    EXPECT_EQ(seenCapture.game, g.get());
    // The player's car, the 71 traffic cars and the path vehicles the first
    // tick streamed in around the player.
    const auto streamed = std::count_if(g->pathVehicles.begin(), g->pathVehicles.end(),
                                        [](const PathVehicle& v) { return v.active != 0; });
    EXPECT_EQ(seenCapture.update.proxyCount, 72 + streamed);
    EXPECT_TRUE(seenCapture.update.playerFreeOnFoot);
    EXPECT_EQ(seenCapture.update.playerStart, playerStart);
    EXPECT_FLOAT_EQ(seenCapture.update.clock, tickSeconds);
    EXPECT_FLOAT_EQ(seenCapture.update.dt, tickSeconds);

    g->startMode = 7;
    stepHooks.pedestrianJob = recordingJob;
    tick(*g, emptyInput(0), tickSeconds);
    stepHooks.pedestrianJob = nullptr;
    EXPECT_EQ(seenCapture.update.clock, -1.0f);
}

// Puts the player in aircraft 0, flying at a height above the ground.
void flyAt(Game& g, float heightAboveGround, bool landed) {
    Aircraft& a = g.aircraft[0];
    a.position = {-600, 0, -1600};
    a.position.y = groundHeight(a.position) + heightAboveGround;
    a.previousPosition = a.position;
    a.landed = landed;
    a.throttle = 0.7f;
    g.pilotedAircraft = 0;
}

TEST(Tick, BailingOutNeedsElevenMetresAboveTheGround) {
    auto g = newGame();
    ControlInput in = emptyInput(0);
    in.enterExit = 1;
    flyAt(*g, 10.5f, false);
    tick(*g, in, tickSeconds);
    EXPECT_EQ(g->pilotedAircraft, 0);
    // Still aboard, the body follows 0.6 m below the aircraft.
    EXPECT_NEAR(bodyPose(*g).position.y, g->aircraft[0].position.y - 0.6f, 1e-4f);

    flyAt(*g, 11.5f, false);
    auto calls = tracedTick(*g, in);
    EXPECT_TRUE(contains(calls, "startPlayerFreefall"));
    EXPECT_EQ(g->pilotedAircraft, -1);
    EXPECT_EQ(g->aircraft[0].throttle, 0.0f);
}

TEST(Tick, PilotingEmptiesTheWorldInput) {
    auto g = newGame();
    flyAt(*g, 50, false);
    ControlInput in = emptyInput(0);
    in.jump = 1;
    auto calls = tracedTick(*g, in);
    // The player rides in the aircraft: no on-foot step, no jump.
    EXPECT_FALSE(contains(calls, "stepPlayerOnFoot"));
    EXPECT_EQ(body(*g).verticalSpeed, 0.0f);
}

TEST(Tick, LandedAircraftLetsThePlayerOutBeside) {
    auto g = newGame();
    flyAt(*g, 1.25f, true);
    g->aircraft[0].velocity = {};
    ControlInput in = emptyInput(0);
    in.enterExit = 1;
    tick(*g, in, tickSeconds);
    EXPECT_EQ(g->pilotedAircraft, -1);
    const Aircraft& a = g->aircraft[0];
    const float length = aircraftType(a.type).length;
    // The left side first: 0.3 L ahead, 0.06 L + 1.5 m across.
    const Vec3 expected = a.position + yawDirection(a.heading) * (0.3f * length) -
                          Vec3{std::cos(a.heading), 0, std::sin(a.heading)} * (0.06f * length + 1.5f);
    EXPECT_NEAR(bodyPose(*g).previousPosition.x, expected.x, 1e-3f);
    EXPECT_NEAR(bodyPose(*g).previousPosition.z, expected.z, 1e-3f);
}

}
}
