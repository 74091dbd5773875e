/*
 * Drives a fresh game tick by tick to check the player's on-foot rules: stamina recovery, the
 * sprint-tap boost, running when tired, jumping, roof jumps and roof rides, how falls end, hard
 * dives and drowning. The dvtest helpers reach the player's body, pose and car. tracedTick returns
 * the names of the steps a tick called, so a test can tell which path the tick took. Expected
 * values are worked from rates and the tick length: sixty ticks make half a second, and one tick
 * of gravity at 9.81 comes off any freshly set vertical speed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/ground.h"
#include "vehicles/body_pose.h"
#include "vehicles/vehicles.h"
#include "tick_support.h"
#include "water/water.h"

namespace dv {
namespace {

using dvtest::body;
using dvtest::car;
using dvtest::carPose;
using dvtest::bodyPose;
using dvtest::contains;
using dvtest::newGame;
using dvtest::tracedTick;

// Holds the same input for the given number of fixed-length ticks.
void run(Game& g, const ControlInput& in, int ticks) {
    for (int i = 0; i < ticks; ++i) tick(g, in, tickSeconds);
}

TEST(PlayerOnFoot, StaminaRecoversStandingAndWalking) {
    auto g = newGame();
    body(*g).stamina = 0.5f;
    // Sixty ticks are half a second, so standing recovery at 0.19 a second adds 0.095.
    run(*g, emptyInput(0), 60);
    EXPECT_NEAR(body(*g).stamina, 0.5f + 0.19f * 0.5f, 1e-4f);

    body(*g).stamina = 0.5f;
    ControlInput walk = emptyInput(0);
    walk.moveForward = 1;
    run(*g, walk, 60);
    // Walking recovers more slowly, at 0.15 a second, so the same half second adds 0.075.
    EXPECT_NEAR(body(*g).stamina, 0.5f + 0.15f * 0.5f, 1e-4f);
}

TEST(PlayerOnFoot, SecondSprintTapAddsBoost) {
    auto g = newGame();
    ControlInput walk = emptyInput(0);
    walk.moveForward = 1;
    ControlInput tap = walk;
    tap.sprintTap = 1;
    tick(*g, tap, tickSeconds);
    EXPECT_EQ(body(*g).sprintBoost, 0.0f) << "one tap alone adds nothing";
    run(*g, walk, 20);
    // A second tap 21 ticks after the first counts. The boost of 0.48 has already faded for one
    // tick by the time it is read.
    tick(*g, tap, tickSeconds);
    EXPECT_NEAR(body(*g).sprintBoost, 0.48f - 1.7f * tickSeconds, 1e-5f);
    run(*g, walk, 60);
    EXPECT_NEAR(body(*g).sprintBoost, 0.0f, 1e-6f) << "the boost fades at 1.7 per second";
}

TEST(PlayerOnFoot, TiredPlayerCannotRun) {
    for (float stamina : {1.0f, 0.02f}) {
        auto g = newGame();
        body(*g).stamina = stamina;
        ControlInput sprint = emptyInput(0);
        sprint.moveForward = 1;
        sprint.sprint = 1;
        run(*g, sprint, 20);
        // Running needs stamina above 0.025; sprinting holds it from recovering.
        const float speed = length(body(*g).velocity);
        // A fresh player runs above 4.5 m/s, while a tired one stays under 3.71 m/s and keeps
        // exactly his starting stamina.
        if (stamina > 0.5f) {
            EXPECT_GT(speed, 4.5f);
        } else {
            EXPECT_LT(speed, 3.71f);
            EXPECT_EQ(body(*g).stamina, 0.02f);
        }
    }
}

TEST(PlayerOnFoot, JumpNeedsToStandUp) {
    ControlInput jump = emptyInput(0);
    jump.jump = 1;
    {
        auto g = newGame();
        tick(*g, jump, tickSeconds);
        // Jump speed is 4.9 m/s, less one tick of gravity.
        EXPECT_NEAR(body(*g).verticalSpeed, 4.9f - 9.81f * tickSeconds, 1e-4f);
    }
    {
        auto g = newGame();
        // Both the body's crouch state and the held input are crouched, so the jump is refused and
        // vertical speed stays at zero.
        body(*g).crouch = 1;
        jump.crouch = 1;
        tick(*g, jump, tickSeconds);
        EXPECT_EQ(body(*g).verticalSpeed, 0.0f) << "crouched, only a roof jump is possible";
    }
}

TEST(PlayerOnFoot, RoofJumpPushesToTheSteeredSide) {
    auto g = newGame();
    // The player rides right of the middle of his own car's roof; the car
    // rolls on at 3 m/s along its heading (-z).
    const Transform& pose = carPose(*g);
    car(*g).speed = 3;
    const RoofBox roof = roofBox(car(*g));
    const float along = 0.5f * (roof.front + roof.back);
    // A point 0.3 m right of the roof's centre line, halfway between its front and back, carried
    // into world space by the car's matrix.
    const Vec3 spot = transformPoint(vehicleMatrix(pose, car(*g)), {0.3f, roof.height, along});
    bodyPose(*g).position = bodyPose(*g).previousPosition = spot;
    // The ride's carried velocity, 3 m/s along -z, matches the car's speed along its heading.
    g->roofRide = {0, 0.3f, along, spot, {0, 0, -3}, 1};
    ControlInput in = emptyInput(0);
    in.climb = 1;
    tick(*g, in, tickSeconds);
    // Climbing while riding ends the ride and launches the player at 3.2 m/s upward.
    EXPECT_EQ(g->roofRide.ridingRoof, 0);
    EXPECT_EQ(g->ground.slot, 0);
    EXPECT_NEAR(body(*g).verticalSpeed, 3.2f - 9.81f * tickSeconds, 1e-4f);
    // The car's right (heading 0) is +x: 3.4 m/s that way plus the roof's velocity.
    const float fade = std::exp(-0.62f * tickSeconds);
    EXPECT_NEAR(g->ground.velocity.x, 3.4f * fade, 1e-3f);
    EXPECT_NEAR(g->ground.velocity.z, -car(*g).speed * fade, 0.02f);
}

TEST(PlayerOnFoot, ARoofRideIsUpdatedOnceATick) {
    auto g = newGame();
    // The player walks across the roof of his still car, toward its right.
    const RoofBox roof = roofBox(car(*g));
    const float along = 0.5f * (roof.front + roof.back);
    const Vec3 spot = transformPoint(vehicleMatrix(carPose(*g), car(*g)), {0.3f, roof.height, along});
    bodyPose(*g).position = bodyPose(*g).previousPosition = spot;
    body(*g).velocity = headingRight(carPose(*g).heading) * 3.7f;
    g->roofRide = {0, 0.3f, along, spot, {}, 1};
    ControlInput in = emptyInput(carPose(*g).heading);
    in.moveSide = 1;
    const auto calls = tracedTick(*g, in);
    // The step asks for the ground under the player once, after the walk:
    // that query is where the ride follows the player over the roof.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "heightUnderPlayer"), 1);
    ASSERT_EQ(g->roofRide.ridingRoof, 1);
    const RoofPoint under = projectOntoRoof(carPose(*g), car(*g), bodyPose(*g).position);
    EXPECT_GT(under.across, 0.3f);
    // Exact equality: the ride stores the very projection that projectOntoRoof gives for the final
    // position, so no later step moves the player or the ride.
    EXPECT_EQ(g->roofRide.across, under.across);
    EXPECT_EQ(g->roofRide.along, under.along);
    EXPECT_EQ(g->roofRide.point, under.point);
}

// Drops the player from a height above his start and reports which fall
// ended it, if any.
std::string dropFrom(float height) {
    auto g = newGame();
    Transform& t = bodyPose(*g);
    // The height is measured above the ground under the start point.
    t.position.y = groundHeight(t.position) + height;
    for (int i = 0; i < 400; ++i) {
        auto calls = tracedTick(*g, emptyInput(0));
        if (contains(calls, "startPlayerFreefall")) return "freefall";
        if (contains(calls, "launchPlayerRagdoll")) return "ragdoll";
        // Landing on the feet means vertical speed is zeroed and the player stands within 1 cm of
        // the ground.
        if (body(*g).verticalSpeed == 0.0f && t.position.y <= groundHeight(t.position) + 0.01f) return "feet";
    }
    return "still falling";
}

TEST(PlayerOnFoot, FallsEndByHeight) {
    // Three metres ends on the feet, five in a ragdoll, and ten in a freefall.
    EXPECT_EQ(dropFrom(3), "feet");
    EXPECT_EQ(dropFrom(5), "ragdoll");
    EXPECT_EQ(dropFrom(10), "freefall");
}

// A point of open sea, 28 m deep, south of the city.
constexpr Vec3 seaPoint{20, 0, 700};

TEST(PlayerOnFoot, DivingHardIntoDeepWaterThrowsTheBody) {
    for (float speed : {-20.0f, -26.0f}) {
        auto g = newGame();
        Transform& t = bodyPose(*g);
        const WaterSample water = waterAt(seaPoint, tickSeconds);
        // The sea point must have a valid water surface, and the player starts 0.3 m above it.
        ASSERT_TRUE(water.valid);
        t.position = {seaPoint.x, water.height + 0.3f, seaPoint.z};
        body(*g).verticalSpeed = speed;
        auto calls = tracedTick(*g, emptyInput(0));
        // Only the dive faster than 25 m/s throws the body. At 20 m/s the player starts swimming
        // and the fall stops dead.
        EXPECT_EQ(contains(calls, "launchPlayerRagdoll"), speed < -25.0f) << speed;
        if (speed > -25.0f) {
            EXPECT_EQ(body(*g).swimming, 1);
            EXPECT_EQ(body(*g).verticalSpeed, 0.0f);
        }
    }
}

TEST(PlayerOnFoot, SwimmerOutOfBreathDrowns) {
    auto g = newGame();
    Transform& t = bodyPose(*g);
    const WaterSample water = waterAt(seaPoint, 0);
    // Swimming 0.9 m under the surface with almost no breath left.
    t.position = {seaPoint.x, water.height - 0.9f, seaPoint.z};
    body(*g).swimming = 1;
    body(*g).breath = 0.001f;
    run(*g, emptyInput(0), 120);
    EXPECT_EQ(body(*g).swimming, 1);
    EXPECT_EQ(body(*g).breath, 0.0f);
    // Out of breath after 9 ticks; then drowning grows 0.42 per second.
    EXPECT_NEAR(body(*g).drowning, 0.42f * 111.0f / 120.0f, 0.004f);
}

}
}
