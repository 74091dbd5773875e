#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "app/fixed_step.h"

namespace {

// Runs one frame of dt seconds and returns what each of its ticks saw of the
// enter/exit press.
std::vector<int> frame(double& acc, dv::EdgeFlags& edges, double dt, double scale = 1.0) {
    dv::addFrameTime(acc, dt * scale);
    dv::ControlInput input;
    std::vector<int> seen;
    dv::runFixedSteps(acc, edges, input, true, [&](const dv::ControlInput& in) { seen.push_back(in.enterExit); });
    return seen;
}

}

TEST(FixedStep, LongFrameRunsAtMostTwentyTicks) {
    double acc = 0;
    dv::EdgeFlags edges;
    // A 1 s frame adds only 0.16 s, 19.2 ticks: 19 from an empty accumulator,
    // 20 when enough was left over from the frame before.
    EXPECT_EQ(frame(acc, edges, 1.0).size(), 19u);
    EXPECT_LT(acc, dv::fixedStepSeconds);
    acc = 0.0075;
    EXPECT_EQ(frame(acc, edges, 1.0).size(), 20u);
    acc = dv::fixedStepSeconds * 0.999;
    EXPECT_EQ(frame(acc, edges, 5.0).size(), 20u);
}

TEST(FixedStep, BadFrameTimesAddNothing) {
    double acc = 0;
    dv::addFrameTime(acc, std::numeric_limits<double>::quiet_NaN());
    dv::addFrameTime(acc, std::numeric_limits<double>::infinity());
    dv::addFrameTime(acc, -1.0);
    EXPECT_EQ(acc, 0.0);
}

TEST(FixedStep, SlowMotionTimeScale) {
    double acc = 0;
    dv::EdgeFlags edges;
    size_t ticks = 0;
    for (int i = 0; i < 120; ++i) ticks += frame(acc, edges, 1.0 / 60.0, dv::simulationTimeScale(true, false)).size();
    // 0.48 s of simulated time, within one tick of rounding.
    EXPECT_NEAR(double(ticks), 0.48 * 120.0, 1.0);
    EXPECT_DOUBLE_EQ(dv::simulationTimeScale(true, true), 0.48);
    EXPECT_DOUBLE_EQ(dv::simulationTimeScale(false, true), 1.0);
}

TEST(FixedStep, PressReachesExactlyOneTick) {
    double acc = 0;
    dv::EdgeFlags edges;
    // Two ticks in the frame of the press: only the first sees it.
    edges.enterExit = 1;
    EXPECT_EQ(frame(acc, edges, 2.0 / 120.0 + 1e-9), (std::vector<int>{1, 0}));
    // A press in a frame without a tick waits for the next frame's first tick.
    acc = 0;
    edges.enterExit = 1;
    EXPECT_TRUE(frame(acc, edges, 0.004).empty());
    EXPECT_EQ(edges.enterExit, 1);
    EXPECT_EQ(frame(acc, edges, 0.02), (std::vector<int>{1, 0}));
    EXPECT_EQ(edges.menuPick, -1);
}

TEST(FixedStep, EdgeFlagsAndInteractiveReachTheTick) {
    double acc = dv::fixedStepSeconds;
    dv::EdgeFlags edges;
    edges.jump = 1;
    edges.weaponStep = -1;
    edges.menuPick = 3;
    edges.confirm = 2;
    dv::ControlInput input;
    input.throttle = 0.5f;
    dv::ControlInput seen;
    dv::runFixedSteps(acc, edges, input, false, [&](const dv::ControlInput& in) { seen = in; });
    EXPECT_EQ(seen.jump, 1);
    EXPECT_EQ(seen.weaponStep, -1);
    EXPECT_EQ(seen.menuPick, 3);
    EXPECT_EQ(seen.confirm, 1);
    EXPECT_EQ(seen.interactive, 0);
    EXPECT_FLOAT_EQ(seen.throttle, 0.5f);
}

// A frame's input made by a script (the benchmark) has its presses held as
// edge flags: the frame's first tick gets them, and only that one.
TEST(FixedStep, ScriptedPressesReachTheFirstTick) {
    double acc = 0;
    dv::addFrameTime(acc, 2.0 / 120.0 + 1e-9);
    dv::EdgeFlags edges;
    dv::ControlInput input;
    input.punch = 1;
    input.weaponStep = -1;
    input.throttle = 0.5f;
    dv::holdPresses(input, edges);
    EXPECT_EQ(input.punch, 0);
    std::vector<dv::ControlInput> seen;
    dv::runFixedSteps(acc, edges, input, false, [&](const dv::ControlInput& in) { seen.push_back(in); });
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].punch, 1);
    EXPECT_EQ(seen[0].weaponStep, -1);
    EXPECT_EQ(seen[1].punch, 0);
    EXPECT_EQ(seen[1].weaponStep, 0);
    EXPECT_FLOAT_EQ(seen[1].throttle, 0.5f);
}
