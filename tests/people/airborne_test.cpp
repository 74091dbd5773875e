// Free fall, the parachute, power flight, landings and the power-up timers,
// stepped on the whole game's world.
#include <gtest/gtest.h>

#include <cmath>

#include "core/control_input.h"
#include "core/ground.h"
#include "people/people.h"
#include "support/shared_game.h"
#include "water/water.h"

using namespace dv;

namespace {

// One tick at 120 Hz, so 120 steps make one second of game time.
constexpr float dt = 1.0f / 120.0f;
// Open ground in the start area of the default scene, and open sea.
constexpr Vec3 street{0.0f, 0.0f, -25.0f};
// Open sea far from the start area, used for water landings.
constexpr Vec3 sea{4.6f, 0.0f, 1250.0f};

class AirborneTest : public dvtest::SharedGameTest<AirborneTest> {
protected:
    // Each test starts from a reset world, with no thrown body and zeroed counters, because the
    // game instance is shared across tests.
    void SetUp() override {
        Game& g = *game;
        g.resetWorld(0);
        g.playerRagdoll.reset();
        g.counters = GameCounters{};
    }
    static Character& player() { return *game->entities.character(game->entities.playerCharacterId); }
    static Transform& body() { return *game->entities.transform(game->entities.playerCharacterId); }
    static void step(const ControlInput& in, int ticks) {
        for (int i = 0; i < ticks; ++i) stepPlayerAirborne(*game, in, dt);
    }
    static void step(int ticks) { step(ControlInput{}, ticks); }
    // Takes a pointer to a ControlInput member and sets only that field, so one helper serves
    // jump, fly, enterExit and the rest.
    static ControlInput press(uint8_t ControlInput::*field) {
        ControlInput in;
        in.*field = 1;
        return in;
    }
    // A fall from rest so high that nothing below is reached.
    static void fallFromHigh() { startPlayerFreefall(*game, street + Vec3{0, 3000, 0}, {}, 0.0f); }
};

// Eight seconds of fall from 3000 m never reaches the ground, and the speed must settle at exactly
// 54 m/s, never above it.
TEST_F(AirborneTest, FreeFallReachesFiftyFourAndNeverMore) {
    fallFromHigh();
    ASSERT_EQ(game->airborneMode, AirborneMode::Freefall);
    ASSERT_TRUE(game->airborneBody.has_value());
    float fastest = 0;
    for (int i = 0; i < 120 * 8; ++i) {
        step(1);
        fastest = std::max(fastest, -game->airborne.velocity.y);
    }
    EXPECT_FLOAT_EQ(fastest, 54.0f);
    EXPECT_FLOAT_EQ(game->airborne.velocity.y, -54.0f);
    // The limp body hangs with its pelvis 0.81 m above the player's feet.
    EXPECT_NEAR(distance(pelvisPosition(*game->airborneBody), body().position + Vec3{0, 0.81f, 0}), 0.0f, 1e-3f);
}

TEST_F(AirborneTest, ParachuteCapsTheSinkAtOnceThenEasesToFive) {
    const struct {
        float stick;
        float sink; // m/s after a long glide
    } cases[] = {{0.0f, 5.0f}, {1.0f, 7.1f}, {-1.0f, 2.9f}};
    for (auto c : cases) {
        SCOPED_TRACE(c.stick);
        fallFromHigh();
        // The fall runs 8 s first, so the canopy opens at the 54 m/s limit and must cut the sink
        // to 8 m/s or less at once.
        step(120 * 8);
        step(press(&ControlInput::jump), 1);
        EXPECT_EQ(game->airborneMode, AirborneMode::Parachute);
        EXPECT_FALSE(game->airborneBody.has_value());
        EXPECT_GE(game->airborne.velocity.y, -8.0f);
        ControlInput in;
        in.moveForward = c.stick;
        step(in, 120 * 5);
        EXPECT_NEAR(-game->airborne.velocity.y, c.sink, 0.02f);
    }
}

TEST_F(AirborneTest, ParachuteOpensOncePerFall) {
    fallFromHigh();
    step(press(&ControlInput::jump), 1);
    ASSERT_EQ(game->airborneMode, AirborneMode::Parachute);
    // Cut away: falling again, with no second canopy.
    step(press(&ControlInput::enterExit), 1);
    EXPECT_EQ(game->airborneMode, AirborneMode::Freefall);
    EXPECT_TRUE(game->airborneBody.has_value());
    step(press(&ControlInput::jump), 1);
    EXPECT_EQ(game->airborneMode, AirborneMode::Freefall);
}

TEST_F(AirborneTest, LandingsOnGroundAndWater) {
    const struct {
        const char* name;
        Vec3 at;
        float speed; // m/s down
        bool rainbow;
        bool thrown, hurt, died;
    } cases[] = {
        {"ground soft", street, 8.4f, false, false, false, false},
        {"ground hard", street, 9.0f, false, true, true, false},
        {"ground hard under RAINBOW", street, 9.0f, true, true, false, false},
        {"water swim", sea, 24.0f, false, false, false, false},
        {"water hard", sea, 26.0f, false, true, true, true},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        game->powerUps.rainbow = c.rainbow ? 60.0f : 0.0f;
        const WaterSample w = waterAt(c.at, game->clock);
        const bool water = w.valid != 0;
        const float surface = water ? w.height : groundHeight(c.at);
        // Close enough to land within the tick, before gravity adds to the speed.
        startPlayerFreefall(*game, {c.at.x, surface + (water ? 0.25f : 0.05f), c.at.z}, {0, -c.speed, 0}, 0.0f);
        step(1);
        ASSERT_EQ(game->airborneMode, AirborneMode::Grounded);
        EXPECT_FALSE(game->airborneBody.has_value());
        EXPECT_EQ(game->airborne.velocity, Vec3{});
        EXPECT_EQ(game->playerRagdoll.has_value(), c.thrown);
        if (c.thrown) {
            EXPECT_EQ(game->playerRagdoll->fromFreefall, 1);
        }
        // A landing on water that does not throw the player ends in swimming, with the body
        // settled about 0.72 m below the surface.
        EXPECT_EQ(player().swimming, water && !c.thrown);
        if (water) {
            EXPECT_NEAR(body().position.y, w.height - 0.72f, 0.1f);
        }
        if (!water && !c.thrown) {
            EXPECT_FLOAT_EQ(player().landingSquash, 0.9f);
        }
        // A fall is no ejection.
        EXPECT_EQ(game->counters[Counter::ejections], 0);
        // Health starts at 150 after the reset, so anything below it counts as hurt.
        EXPECT_EQ(player().health < 150, c.hurt);
        EXPECT_EQ(game->down.kind == DownKind::Died, c.died);
    }
}

TEST_F(AirborneTest, PowerFlightStartsOnItsOwnPress) {
    const struct {
        const char* name;
        float rainbow, superdimension;
        uint8_t ControlInput::*press;
        bool inVehicle;
        bool flies;
    } cases[] = {
        {"rainbow jump", 10, 0, &ControlInput::jump, false, true},
        {"superdimension fly", 0, 10, &ControlInput::fly, false, true},
        {"rainbow fly", 10, 0, &ControlInput::fly, false, false},
        {"superdimension jump", 0, 10, &ControlInput::jump, false, false},
        {"no power", 0, 0, &ControlInput::jump, false, false},
        {"in a vehicle", 10, 10, &ControlInput::jump, true, false},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        game->powerUps.rainbow = c.rainbow;
        game->powerUps.superdimension = c.superdimension;
        player().inVehicle = c.inVehicle;
        step(press(c.press), 1);
        EXPECT_EQ(game->airborneMode, c.flies ? AirborneMode::PowerFlight : AirborneMode::Grounded);
        // Put back on foot so that the next case does not start in a vehicle.
        player().inVehicle = 0;
    }
}

TEST_F(AirborneTest, PowerFlightSinksAboveTheCeilingWhateverIsHeld) {
    for (auto held : {&ControlInput::rise, &ControlInput::fly, &ControlInput::crouch, &ControlInput::sprint}) {
        SetUp();
        game->powerUps.superdimension = 100;
        // At 800 m up, above the flight ceiling, the vertical speed settles at -4 m/s whichever
        // input is held.
        body().position = body().previousPosition = street + Vec3{0, 800, 0};
        step(press(&ControlInput::fly), 1);
        ASSERT_EQ(game->airborneMode, AirborneMode::PowerFlight);
        step(press(held), 120 * 3);
        EXPECT_NEAR(game->airborne.velocity.y, -4.0f, 0.01f);
    }
}

TEST_F(AirborneTest, PowerFlightEndsInAFallWhenThePowersRunOut) {
    game->powerUps.rainbow = 0.5f;
    body().position = body().previousPosition = street + Vec3{0, 400, 0};
    step(press(&ControlInput::jump), 1);
    ASSERT_EQ(game->airborneMode, AirborneMode::PowerFlight);
    // 60 ticks use up the 0.5 s of RAINBOW left, so the flight drops into freefall with the limp
    // body.
    step(60);
    EXPECT_EQ(game->airborneMode, AirborneMode::Freefall);
    EXPECT_TRUE(game->airborneBody.has_value());
}

TEST_F(AirborneTest, RedMoonHealsUpToTheCap) {
    const struct {
        float superdimension;
        float seconds;
        float health;
    } cases[] = {{0, 7.0f, 149.0f}, {0, 7.2f, 150.0f}, {200, 7.2f, 150.4f}, {200, 60.0f, 450.0f}};
    for (auto c : cases) {
        SetUp();
        game->powerUps.redMoon = 100;
        game->powerUps.superdimension = c.superdimension;
        player().health = 100;
        // Seconds become ticks by rounding, so 7.2 s is 864 steps.
        step(int(std::lround(c.seconds * 120)));
        EXPECT_NEAR(player().health, c.health, 0.05f) << c.superdimension << " " << c.seconds;
    }
}

TEST_F(AirborneTest, DownSequenceEndsEveryModeAndPower) {
    fallFromHigh();
    game->powerUps.superdimension = 100;
    game->powerUps.ironSkin = 50;
    game->alleyShopOpen = true;
    player().health = 300;
    // Death set mid-fall must end the fall, clear both powers, close the alley shop and reset
    // health to 150 within one step.
    game->down.kind = DownKind::Died;
    step(1);
    EXPECT_EQ(game->airborneMode, AirborneMode::Grounded);
    EXPECT_FALSE(game->airborneBody.has_value());
    EXPECT_EQ(game->powerUps.superdimension, 0);
    EXPECT_EQ(game->powerUps.ironSkin, 0);
    EXPECT_FALSE(game->alleyShopOpen);
    EXPECT_EQ(player().health, 150);
}

TEST_F(AirborneTest, ThrownPlayerCountsAnEjectionUnlessFalling) {
    for (bool fall : {false, true}) {
        SetUp();
        player().inVehicle = 1;
        player().swimming = 1;
        // The last argument marks a throw from a fall, which leaves the ejection count untouched;
        // any other throw counts one.
        const Vec3 pelvis = launchPlayerRagdoll(*game, street, {3, 0, 0}, 1.0f, {0, 1, 0}, fall);
        ASSERT_TRUE(game->playerRagdoll.has_value());
        EXPECT_EQ(pelvis, pelvisPosition(game->playerRagdoll->ragdoll));
        EXPECT_EQ(game->playerRagdoll->fromFreefall, fall);
        EXPECT_EQ(game->playerRagdoll->heading, 1.0f);
        // The highest point starts at the pelvis, and the body's transform stays where the throw
        // began.
        EXPECT_FLOAT_EQ(game->playerRagdoll->highestPoint, pelvis.y);
        EXPECT_EQ(game->counters[Counter::ejections], fall ? 0 : 1);
        EXPECT_EQ(player().inVehicle, 0);
        EXPECT_EQ(player().swimming, 0);
        EXPECT_EQ(body().position, street);
    }
}

TEST_F(AirborneTest, CanopyUnderTheParachuteAndRibbonsInFlight) {
    auto visuals = [] {
        InstanceList list;
        emitAirborneVisuals(*game, list, 1.0f);
        return list;
    };
    EXPECT_TRUE(visuals().empty());
    fallFromHigh();
    EXPECT_TRUE(visuals().empty());
    step(press(&ControlInput::jump), 1);
    const InstanceList canopy = visuals();
    // Six cells in the rainbow's colours, then four lines.
    ASSERT_EQ(canopy.size(), 10u);
    for (int i = 0; i < 6; ++i) {
        const Instance& cell = canopy[size_t(i)];
        EXPECT_NEAR(cell.tint.x, 0.72f * rainbowColours[size_t(i)].x, 1e-5f);
        EXPECT_EQ(cell.tint.w, 8.0f);
    }
    // The arch: the outer cells hang lower, and tip down outwards.
    EXPECT_LT(canopy[0].model[13], canopy[2].model[13] - 0.3f);
    EXPECT_LT(canopy[5].model[13], canopy[3].model[13] - 0.3f);
    EXPECT_LT(canopy[5].model[1], 0.0f);
    EXPECT_GT(canopy[0].model[1], 0.0f);
    SetUp();
    game->powerUps.rainbow = 10;
    step(press(&ControlInput::jump), 1);
    const InstanceList trail = visuals();
    // RAINBOW flight draws six ribbons, told apart from canopy cells by tint.w 6 instead of 8.
    ASSERT_EQ(trail.size(), 6u);
    for (const Instance& ribbon : trail) EXPECT_EQ(ribbon.tint.w, 6.0f);
}

// The first spot east of the street where a body 2 m up would touch a wall.
Vec3 wallEastOfStreet(const Game& g) {
    // Walks east in 0.25 m steps for up to 300 m, testing a 0.28 m by 1.65 m capsule 2 m above the
    // ground. It returns the zero vector when no wall is found, which the test asserts against.
    for (float x = street.x; x < street.x + 300; x += 0.25f) {
        Vec3 p{x, 0, street.z};
        p.y = groundHeight(p) + 2.0f;
        if (g.world.overlapsCapsule(p, 0.28f, 1.65f, false)) return p;
    }
    return {};
}

TEST_F(AirborneTest, AWallStopsAFlightAndThrowsAFallingBody) {
    const Vec3 wall = wallEastOfStreet(*game);
    ASSERT_NE(wall, Vec3{});
    const Vec3 start = wall - Vec3{3, 0, 0};
    // At 20 m/s sideways from 3 m away, 30 ticks cover 5 m, so the body reaches the wall while
    // still falling slowly.
    startPlayerFreefall(*game, start, {20, 0, 0}, 0.0f);
    step(30);
    EXPECT_EQ(game->airborneMode, AirborneMode::Grounded);
    ASSERT_TRUE(game->playerRagdoll.has_value());
    // Slow downwards: thrown, but no fall to take damage from.
    EXPECT_EQ(game->playerRagdoll->fromFreefall, 0);
    EXPECT_EQ(game->counters[Counter::ejections], 1);
    EXPECT_LT(body().position.x, wall.x);

    SetUp();
    game->powerUps.rainbow = 10;
    body().position = body().previousPosition = start;
    step(press(&ControlInput::jump), 1);
    ASSERT_EQ(game->airborneMode, AirborneMode::PowerFlight);
    // Flying east with the stick pushed, into the wall and stopped there.
    ControlInput east;
    // A camera yaw of half pi with the stick forward steers the flight east, into the same wall,
    // where it must stop within 1 m without a throw.
    east.cameraYaw = 0.5f * pi;
    east.moveForward = 1;
    step(east, 60);
    EXPECT_EQ(game->airborneMode, AirborneMode::PowerFlight);
    EXPECT_FALSE(game->playerRagdoll.has_value());
    EXPECT_LT(body().position.x, wall.x);
    EXPECT_GT(body().position.x, wall.x - 1.0f);
}

}
