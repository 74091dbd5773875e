/*
 * Tests spray particles and vehicle buoyancy against a shared Game. spawnSplash fills
 * game->splashes and advances ringNext.splashes, and updateSpray moves and ages the particles.
 * applyBuoyancy runs the water step on a car pose and vehicle record. SetUp clears the splash
 * array, the ring cursor and the clock before each test. The particle-count test calls it again
 * between cases, because they share one test body.
 */
#include "support/shared_game.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/game.h"
#include "core/geography.h"
#include "core/ground.h"
#include "water/splashes.h"
#include "water/water.h"

namespace dv {
namespace {

// A point of open sea, 28 m deep, and one on dry city ground.
constexpr Vec3 seaPoint{20, 0, 700};
constexpr Vec3 streetPoint{4.6f, 0, -13.5f};

// A splash is live while its age is below its lifetime. A cleared array counts zero, as the
// no-water test relies on.
int liveSplashes(const Game& g) {
    int n = 0;
    for (const Splash& s : g.splashes) n += s.age < s.lifetime ? 1 : 0;
    return n;
}

class SplashTest : public dvtest::SharedGameTest<SplashTest> {
protected:
    void SetUp() override {
        // Clearing the array and zeroing the cursor makes each test's spawns start at index 0,
        // which the checks on splashes[0] rely on.
        game->splashes.fill(Splash{});
        game->ringNext.splashes = 0;
        game->clock = 0;
    }
};


TEST_F(SplashTest, ParticleCountFollowsTheClampedStrength) {
    struct Case {
        float strength;
        int particles;
    } cases[] = {{0, 3}, {0.5f, 12}, {1, 21}, {2, 21}};
    float lastSize = 0;
    for (const Case& c : cases) {
        SetUp();
        spawnSplash(*game, seaPoint, {}, c.strength);
        EXPECT_EQ(liveSplashes(*game), c.particles) << c.strength;
        // The ring cursor advances by exactly the number of particles spawned since it was zeroed.
        EXPECT_EQ(game->ringNext.splashes, uint64_t(c.particles));
        // Sizes grow with the strength as given, past 1 too.
        float largest = 0;
        for (const Splash& s : game->splashes) largest = std::max(largest, s.size);
        EXPECT_GT(largest, lastSize) << c.strength;
        lastSize = largest;
        const float surface = waterAt(seaPoint, 0).height;
        // The first particle starts 0.045 above the water surface at the spawn point.
        EXPECT_NEAR(game->splashes[0].position.y, surface + 0.045f, 1e-5f);
    }
}

TEST_F(SplashTest, NoSprayWithoutWater) {
    spawnSplash(*game, streetPoint, {}, 1);
    EXPECT_EQ(liveSplashes(*game), 0);
}

TEST_F(SplashTest, SprayFallsBackIntoTheWater) {
    spawnSplash(*game, seaPoint, {0, 3, 0}, 1);
    // Two seconds at 120 Hz must outlast every particle of a strength-1 splash thrown up at 3 m/s.
    for (int i = 0; i < 240; ++i) updateSpray(*game, 1.0f / 120.0f);
    EXPECT_EQ(liveSplashes(*game), 0);
    // A position differing from previousPosition shows the update actually moved the particle.
    EXPECT_NE(game->splashes[0].position, game->splashes[0].previousPosition);
}

// A dry car on land is left exactly as it was, also when it stands above the
// ground (off a kerb, over a crest); in a harbour basin's square the water
// step runs even on the dry rim, and gravity acts there.
TEST_F(SplashTest, DryCarOnLandIsUntouched) {
    struct Case {
        const char* name;
        Vec3 at;
        float above; // m over the ground
        bool untouched;
    };
    const Case cases[] = {
        {"street at ground height", streetPoint, 0.0f, true},
        {"street", streetPoint, 0.5f, true},
        {"high over the street", {100, 0, -300}, 3.0f, true},
        {"forest", {-1004.8f, 0, -1180}, 0.4f, true},
        {"first basin's rim", {216 + 68, 0, 216 + 68}, 0.5f, false},
        {"second basin's rim", {-288 - 68, 0, 288 - 68}, 0.5f, false},
    };
    for (const Case& c : cases) {
        // Each point is raised above its own ground height. The asserts then confirm the
        // preconditions: land, no inland water, no water sample, a basin square only for the rim
        // cases, and y not below 0.
        const Vec3 p{c.at.x, groundHeight(c.at) + c.above, c.at.z};
        ASSERT_EQ(landCellAt(p), LandClass::Land) << c.name;
        ASSERT_FALSE(isInlandWater(p)) << c.name;
        ASSERT_EQ(inBasinSquare(p) >= 0, !c.untouched) << c.name;
        ASSERT_FALSE(waterAt(p, 0).valid) << c.name;
        ASSERT_GE(p.y, 0.0f) << c.name;
        Transform pose{p, p, 0.3f, 0.3f};
        Vehicle car;
        car.speed = 12;
        car.lateralSpeed = 1;
        const Vehicle before = car;
        applyBuoyancy(*game, pose, car, 1.0f / 120.0f, true);
        if (!c.untouched) {
            // On a basin rim the water step still applies gravity, so the vertical water speed
            // goes negative and the unchanged-field checks are skipped.
            EXPECT_LT(car.waterVerticalSpeed, 0.0f) << c.name;
            continue;
        }
        // The pose must not move, and every speed, water, flooding and damage field must keep its
        // starting value.
        EXPECT_EQ(pose.position, p) << c.name;
        EXPECT_EQ(car.speed, before.speed) << c.name;
        EXPECT_EQ(car.lateralSpeed, before.lateralSpeed) << c.name;
        EXPECT_EQ(car.submersion, 0.0f) << c.name;
        EXPECT_EQ(car.waterVerticalSpeed, 0.0f) << c.name;
        EXPECT_EQ(car.waterPitch, 0.0f) << c.name;
        EXPECT_EQ(car.waterRoll, 0.0f) << c.name;
        EXPECT_EQ(car.waterPitchRate, 0.0f) << c.name;
        EXPECT_EQ(car.waterRollRate, 0.0f) << c.name;
        EXPECT_EQ(car.flooding, 0.0f) << c.name;
        EXPECT_EQ(car.engineDamage, 0.0f) << c.name;
        EXPECT_EQ(car.damage, 0.0f) << c.name;
    }
}

TEST_F(SplashTest, FastEntryIntoTheSeaDamagesTheCar) {
    for (float speed : {10.0f, 20.0f}) {
        const float surface = waterAt(seaPoint, 0).height;
        Transform pose{{seaPoint.x, surface - 0.3f, seaPoint.z}, {}, 0, 0};
        Vehicle car;
        car.speed = speed;
        // The counter is read first because the shared Game carries it over from earlier tests and
        // cases.
        const int entries = game->counters[Counter::waterEntries];
        applyBuoyancy(*game, pose, car, 1.0f / 120.0f, true);
        EXPECT_GT(car.submersion, 0.045f);
        EXPECT_EQ(game->counters[Counter::waterEntries], entries + 1);
        EXPECT_GT(liveSplashes(*game), 0);
        // 0.014 per m/s above 15 m/s.
        EXPECT_NEAR(car.damage, speed > 15 ? 0.07f : 0.0f, 1e-5f) << speed;
        // At 20 m/s, the 5 m/s over 15 gives 0.07 damage, and dent 0 takes 0.72 of that. At 10 m/s
        // both stay 0.
        EXPECT_NEAR(car.dents[0], speed > 15 ? 0.72f * 0.07f : 0.0f, 1e-5f) << speed;
    }
}

TEST_F(SplashTest, FloodedCarSinksAndAFreshOneFloats) {
    for (float flooding : {0.0f, 1.0f}) {
        const float surface = waterAt(seaPoint, 0).height;
        Transform pose{{seaPoint.x, surface - 0.5f, seaPoint.z}, {}, 0, 0};
        Vehicle car;
        car.flooding = flooding;
        car.submersion = 0.5f;
        for (int i = 0; i < 120; ++i) {
            game->clock += 1.0f / 120.0f;
            applyBuoyancy(*game, pose, car, 1.0f / 120.0f, false);
        }
        // After one second, a fully flooded car must be more than 2 m below the surface, while an
        // unflooded one stays within 1.2 m of it.
        if (flooding > 0.5f) {
            EXPECT_LT(pose.position.y, surface - 2.0f);
        } else {
            EXPECT_GT(pose.position.y, surface - 1.2f);
        }
    }
}

}
}
