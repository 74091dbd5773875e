// Climbing onto roofs, riding and leaving them, and the timing of the climb
// and entry animations, with the player's own car at his start.
#include <gtest/gtest.h>

#include <cmath>

#include "core/control_input.h"
#include "core/ground.h"
#include "core/tick.h"
#include "support/placing.h"
#include "support/shared_game.h"
#include "vehicles/body_pose.h"
#include "vehicles/boarding_queries.h"
#include "vehicles/vehicles.h"

namespace dv {
namespace {

using dvtest::putAt;

// y is replaced by the ground height in SetUp.
constexpr Vec3 site{4.6f, 0.0f, -13.5f};

class RoofClimb : public dvtest::SharedGameTest<RoofClimb> {
protected:
    // With no pedestrians and traffic parked far away, only the player's car is near the player.
    void SetUp() override {
        game->resetWorld(0);
        game->pedestrians.population = 0;
        dvtest::parkTrafficFarAway(*game);
        Vec3 p = site;
        p.y = groundHeight(p);
        putAt(carPose(), p);
    }
    Transform& carPose() { return *game->entities.transform(game->entities.playerVehicleId); }
    Vehicle& car() { return *game->entities.vehicle(game->entities.playerVehicleId); }
    Transform& body() { return *game->entities.transform(game->entities.playerCharacterId); }
    Character& character() { return *game->entities.character(game->entities.playerCharacterId); }
    // The midpoint of the roof's front and back, used as a distance back from the car's position
    // along its heading.
    float roofMiddle() {
        const RoofBox roof = roofBox(car());
        return 0.5f * (roof.front + roof.back);
    }
    // The player on the ground left of the car, level with the roof's middle,
    // the gap metres beyond the point he would climb from.
    void standBeside(float gap) {
        // Clears any crouch, speed or climb state left by an earlier case.
        character() = Character{};
        const Transform& pose = carPose();
        // The climbing point lies 0.39 m out from the body's rolled side, so a gap of 0 stands
        // exactly on it.
        const float out = rolledHalfWidth(car(), car().roll) + 0.39f + gap;
        // Subtracting the right vector puts the player on the car's left, which is why plans
        // report side -1.
        Vec3 p = pose.position - headingForward(pose.heading) * roofMiddle() - headingRight(pose.heading) * out;
        p.y = groundHeight(p);
        putAt(body(), p);
    }
    void tickWith(ControlInput in, int ticks = 1) {
        // Runs the whole game tick, not the climb alone.
        for (int i = 0; i < ticks; ++i) tick(*game, in, tickSeconds);
    }
    ControlInput climbPress() {
        ControlInput in = emptyInput(0);
        in.climb = 1;
        return in;
    }
};

TEST_F(RoofClimb, ReachStillnessAndRoofHeight) {
    const float roof = roofBox(car()).height;
    struct Case {
        float gap;   // m beyond the climbing point
        float speed; // m/s
        float rise;  // m of the roof's middle above the ground
        bool climbs;
    };
    // Pairs that bound each limit: a gap of 1.6 versus 1.7 m, a car speed of 1.0 versus 1.1 m/s,
    // and a roof rise of 0.47 versus 0.43 m and 1.9 versus 1.94 m.
    const Case cases[] = {
        {1.6f, 0, roof, true},    {1.7f, 0, roof, false},  {0.5f, 1.0f, roof, true}, {0.5f, 1.1f, roof, false},
        {0.5f, 0, 0.47f, true},   {0.5f, 0, 0.43f, false}, {0.5f, 0, 1.9f, true},    {0.5f, 0, 1.94f, false},
    };
    for (const Case& c : cases) {
        SetUp();
        car().speed = c.speed;
        // Moves the car so the roof's middle stands at the case's rise above the ground.
        carPose().position.y += c.rise - roof;
        standBeside(c.gap);
        EnterCandidate plan;
        EXPECT_EQ(startClimb(*game, plan), c.climbs) << c.gap << " " << c.speed << " " << c.rise;
        EXPECT_EQ(canClimbVehicle(*game), c.climbs);
        if (c.climbs) {
            EXPECT_EQ(plan.slot, 0);
            EXPECT_EQ(plan.ontoRoof, 1);
            EXPECT_EQ(plan.side, -1.0f);
        }
    }
}

TEST_F(RoofClimb, AbortedClimbsPutThePlayerBackCrouching) {
    enum Abort { ClimbPress, EnterPress, CarRollsAway };
    for (Abort abort : {ClimbPress, EnterPress, CarRollsAway}) {
        SetUp();
        standBeside(0.5f);
        tickWith(climbPress());
        ASSERT_EQ(game->climb.climbing, 1);
        // The first path point, where an aborted climb puts the player back.
        const Vec3 back = game->climb.candidate.path[0];
        // Sixty ticks in, the climb is still under way when the abort comes.
        tickWith(emptyInput(0), 60);
        ASSERT_EQ(game->climb.climbing, 1);
        ControlInput in = emptyInput(0);
        if (abort == ClimbPress) in.climb = 1;
        if (abort == EnterPress) in.enterExit = 1;
        // 1.1 m/s is the speed at which ReachStillnessAndRoofHeight refuses a climb; here it
        // breaks one already under way.
        if (abort == CarRollsAway) car().speed = 1.1f;
        tickWith(in);
        EXPECT_EQ(game->climb.climbing, 0) << abort;
        EXPECT_EQ(body().position, back) << abort;
        EXPECT_FLOAT_EQ(character().crouch, 0.8f);
        EXPECT_EQ(game->roofRide.ridingRoof, 0);
    }
}

TEST_F(RoofClimb, AFinishedClimbRidesUntilAJoltOrAStepOff) {
    standBeside(0.5f);
    tickWith(climbPress());
    // The climb takes 190 ticks: the press, 189 ticks still climbing, then riding on the next
    // tick.
    tickWith(emptyInput(0), 189);
    ASSERT_EQ(game->climb.climbing, 1);
    tickWith(emptyInput(0));
    ASSERT_EQ(game->roofRide.ridingRoof, 1);
    EXPECT_EQ(game->counters[Counter::climbs], 1);
    const RoofRide start = game->roofRide;
    const Transform carStart = carPose();
    EXPECT_NEAR(body().position.y, start.point.y, 1e-4f);

    struct Case {
        float rideSpeed;  // m/s the roof moved at in the last tick
        float tickSpeed;  // m/s it moves at in this one
        bool stays;
    };
    const float dt = tickSeconds;
    // A steady 48 m/s keeps the player on and a steady 72 m/s throws him off. A change from 10 to
    // 2 m/s throws him off, while 10 to 4 m/s does not.
    const Case cases[] = {{48, 48, true}, {72, 72, false}, {10, 2, false}, {10, 4, true}};
    for (const Case& c : cases) {
        carPose() = carStart;
        game->roofRide = start;
        game->roofRide.velocity = headingForward(0) * c.rideSpeed;
        // Cleared so the ground support an ejection sets is read fresh.
        game->ground = GroundSupport{};
        putAt(body(), start.point);
        // Moves the car one tick's distance forward at the case's speed, so rideRoof sees that
        // motion.
        carPose().position += headingForward(0) * (c.tickSpeed * dt);
        rideRoof(*game, dt);
        EXPECT_EQ(game->roofRide.ridingRoof, c.stays ? 1 : 0) << c.rideSpeed << " " << c.tickSpeed;
        if (c.stays) {
            // Forward at heading 0 is -z, so the rider's z falls by the tick's distance.
            EXPECT_NEAR(body().position.z, start.point.z - c.tickSpeed * dt, 1e-3f);
        } else {
            // The player keeps the roof's last velocity.
            EXPECT_EQ(game->ground.slot, 0);
            EXPECT_NEAR(game->ground.velocity.z, -c.rideSpeed, 1e-4f);
        }
    }

    // Walking sideways past the roof's edge ends the ride.
    carPose() = carStart;
    game->roofRide = start;
    putAt(body(), start.point);
    EXPECT_NEAR(heightUnderPlayer(*game), start.point.y, 1e-3f);
    EXPECT_EQ(game->roofRide.ridingRoof, 1);
    // Stepping a roof half-width to the right from the ride point takes him off the roof's edge.
    body().position = body().position + headingRight(carPose().heading) * roofBox(car()).halfWidth;
    EXPECT_NEAR(heightUnderPlayer(*game), groundHeight(body().position), 1e-4f);
    EXPECT_EQ(game->roofRide.ridingRoof, 0);
}

TEST_F(RoofClimb, LandsOnARoofPassedInTheFallStep) {
    // The roof point above the roof's middle, used as the landing height.
    const RoofPoint middle =
        projectOntoRoof(carPose(), car(), carPose().position - headingForward(carPose().heading) * roofMiddle());
    ASSERT_TRUE(middle.valid);
    const float roof = middle.point.y;
    struct Case {
        float before, after; // m above the roof
        bool lands;
    };
    // He lands when the fall step starts above the roof (at least 0.01 m) and ends within 0.05 m
    // below it. Starting below the roof, or ending above it, misses.
    for (Case c : {Case{0.3f, -0.05f, true}, Case{0.01f, -0.05f, true}, Case{-0.02f, -0.05f, false},
                   Case{0.3f, 0.05f, false}}) {
        SetUp();
        character().verticalSpeed = -5;
        putAt(body(), middle.point + Vec3{0, c.after, 0});
        EXPECT_EQ(landOnRoof(*game, roof + c.before), c.lands) << c.before << " " << c.after;
        EXPECT_EQ(game->roofRide.ridingRoof, c.lands ? 1 : 0);
        if (c.lands) {
            EXPECT_FLOAT_EQ(body().position.y, roof);
            EXPECT_EQ(character().verticalSpeed, 0.0f);
        }
    }
}

TEST_F(RoofClimb, PathAndPoseFollowTheClock) {
    EnterCandidate c;
    c.start = {0, 0, 0};
    c.path = {Vec3{1, 0, 0}, Vec3{1, 1, 0}, Vec3{2, 1, 0}, Vec3{2, 1, 1}};
    struct Case {
        float t;
        Vec3 at;
    };
    // The climb runs 1.58 s. It reaches path[0] at 0.23 of that time, path[1] at 0.56, and the
    // last point at the end, where it holds afterward.
    for (Case k : {Case{0, c.start}, Case{0.23f * 1.58f, c.path[0]}, Case{0.56f * 1.58f, c.path[1]},
                   Case{1.58f, c.path[3]}, Case{5, c.path[3]}}) {
        const Vec3 p = climbKeyframe(c, k.t);
        EXPECT_NEAR(distance(p, k.at), 0.0f, 1e-4f) << k.t;
    }
    struct Weight {
        uint8_t throughDoor;
        float t, low, high;
    };
    // Each row gives the bounds the pose weight must fall within at that time, for climbs through
    // the door (1) and without it (0).
    const Weight weights[] = {
        {1, 0.3f, 0, 0},       {1, 0.66f, 0.99f, 1}, {1, 1.25f, 0.99f, 1}, {1, 1.58f, 0, 0},
        {0, 0.5f, 0, 0},       {0, 1.2f, 0.99f, 1},  {0, 1.58f, 0.3f, 0.37f},
    };
    for (const Weight& w : weights) {
        c.throughDoor = w.throughDoor;
        const float weight = climbPoseWeight(c, w.t);
        EXPECT_GE(weight, w.low) << int(w.throughDoor) << " " << w.t;
        EXPECT_LE(weight, w.high) << int(w.throughDoor) << " " << w.t;
    }
}

TEST_F(RoofClimb, AClimbWhoseVehicleLeftItsSlotEnds) {
    // A roof climb onto a path vehicle that was recycled under the player.
    standBeside(0.5f);
    EnterCandidate& c = game->climb.candidate;
    c = EnterCandidate{};
    // Refers to pathVehicles[4], which is inactive, as the assert below confirms.
    c.slot = firstPathSlot + 4;
    c.ontoRoof = 1;
    c.start = body().position;
    c.path = {body().position + Vec3{0.5f, 0, 0}, body().position + Vec3{0.5f, 1, 0}, body().position + Vec3{1, 1, 0},
              body().position + Vec3{1.5f, 1, 0}};
    game->climb.climbing = 1;
    ASSERT_FALSE(game->pathVehicles[4].active);
    std::array<VehicleProxy, maxVehicleProxies> proxies{};
    updateClimb(*game, emptyInput(0), tickSeconds, proxies);
    EXPECT_EQ(game->climb.climbing, 0);
    EXPECT_EQ(body().position, c.path[0]);
    EXPECT_FLOAT_EQ(character().crouch, 0.8f);
}

}
}
