/*
 * Drives car parts through updateCarParts on a shared game, one fixed tick per step, with an array
 * of VehicleProxy slots for the vehicles nearby. Each test starts from cleared part slots and
 * proxies, writes parts straight into numbered slots with place, and then steps them. The tests
 * watch bounce, sleep, spin damping, wall stops, vehicle pushes and wakes, water splashes and
 * removal at the map edge. A wall added with addWall goes into one world cell and is popped off
 * that cell's collider list in TearDown, so each test can undo at most one wall.
 */
#include "support/shared_game.h"
#include <gtest/gtest.h>

#include <cmath>

#include "core/geography.h"
#include "core/ground.h"
#include "props/debris_steps.h"
#include "props/prop_support.h"
#include "water/water.h"

namespace dv {
namespace {

using dvtest::openStreet;
using dvtest::Proxies;
using dvtest::tick;

// These are full extents: the resting check below halves size to build each part's oriented box.
constexpr Vec3 wheelSize{0.3f, 0.66f, 0.66f};
constexpr Vec3 doorSize{0.12f, 1.0f, 1.2f};

class CarParts : public dvtest::SharedGameTest<CarParts> {
protected:
    // The game is shared between tests, so every part slot and proxy is reset here; a part left
    // active by an earlier test would otherwise still be stepped.
    void SetUp() override {
        game->carParts.fill(CarPart{});
        proxies.fill(VehicleProxy{});
    }
    void TearDown() override {
        game->carParts.fill(CarPart{});
        // Only the last collider in wallCell's list is removed, so nothing else may append to that
        // cell after addWall.
        if (wallCell >= 0) game->world.cells[size_t(wallCell)].colliders.pop_back();
        wallCell = -1;
    }

    // The slot is reset, then position and previousPosition are set together so the first step
    // starts with no motion left over from an earlier position.
    CarPart& place(int slot, Vec3 at, Vec3 size, float mass, int material) {
        CarPart& p = game->carParts[size_t(slot)];
        p = CarPart{};
        p.position = p.previousPosition = at;
        p.size = size;
        p.mass = mass;
        p.material = material;
        p.active = 1;
        return p;
    }
    // count goes to updateCarParts along with the proxies; the vehicle tests pass 1 after filling
    // proxies[0], and the others pass 0.
    void step(int ticks, int count = 0) {
        for (int i = 0; i < ticks; ++i) updateCarParts(*game, tick, proxies, count);
    }
    // A wall across the street, taken out again after the test.
    void addWall(ColliderBox box) {
        // The cell is found from a point just inside the max corner, so a box whose max lies on a
        // cell border is filed in the cell it covers.
        wallCell = cellIndexAt(box.max.x - 0.01f, box.max.z - 0.01f);
        game->world.cells[size_t(wallCell)].colliders.push_back(box);
    }

    Proxies proxies;
    int wallCell = -1;
};

TEST_F(CarParts, AWheelBouncesHigherAndRestsLaterThanADoor) {
    // Dropped from 1 m with a sideways throw: about 4.4 m/s of approach.
    CarPart& wheel = place(0, openStreet + Vec3{0, 1.33f, 0}, wheelSize, 24, 7);
    // The door starts 20 m further along z so the two parts never meet.
    CarPart& door = place(1, openStreet + Vec3{0, 1.5f, 20}, doorSize, 22, 3);
    wheel.velocity = door.velocity = {0, 0, -3};
    const float doorStart = door.position.z;
    float wheelUp = 0, doorUp = 0;
    // Keeps the highest upward velocity each part reaches in 60 ticks, which is its rebound off
    // the ground.
    for (int i = 0; i < 60; ++i) {
        step(1);
        wheelUp = std::max(wheelUp, wheel.velocity.y);
        doorUp = std::max(doorUp, door.velocity.y);
    }
    EXPECT_GT(doorUp, 0.0f);
    EXPECT_GT(wheelUp, doorUp);
    // The tick on which each part first falls asleep, -1 until it does.
    int wheelSleep = -1, doorSleep = -1;
    for (int i = 0; i < 600; ++i) {
        step(1);
        if (wheelSleep < 0 && wheel.asleep) wheelSleep = i;
        if (doorSleep < 0 && door.asleep) doorSleep = i;
    }
    EXPECT_EQ(wheel.asleep, 1);
    EXPECT_EQ(door.asleep, 1);
    // A sleeping wheel has its velocity set exactly to zero, not merely made small.
    EXPECT_EQ(wheel.velocity, Vec3{});
    // The door, damped hard on the ground, comes to rest first.
    EXPECT_LT(doorSleep, wheelSleep);
    // The door still slid more than half a metre along -z before it stopped.
    EXPECT_GT(doorStart - door.position.z, 0.5f);
    // Resting on the ground, not in it.
    for (const CarPart* p : {&wheel, &door})
        for (int k = 0; k < 8; ++k) {
            // k runs over all 8 corners; each must lie no more than 2 cm below ground level.
            const Vec3 c = OrientedBox{p->position, toMat3(p->orientation), p->size * 0.5f}.corner(k);
            EXPECT_GT(c.y, groundHeight(c) - 0.02f);
        }
}

TEST_F(CarParts, TheDoorsSpinDiesSoonerOnTheGround) {
    // Each start height is half the part's y extent, so both begin on the ground: the wheel on
    // edge, the door lying flat.
    CarPart& wheel = place(0, openStreet + Vec3{0, 0.33f, 0}, {0.66f, 0.66f, 0.3f}, 24, 7);
    CarPart& door = place(1, openStreet + Vec3{0, 0.06f, 20}, {1.2f, 0.12f, 1.0f}, 22, 3);
    wheel.angularVelocity = door.angularVelocity = {0, 6, 0};
    step(30);
    // After 30 ticks with the same starting spin about y, the wheel keeps more of it.
    EXPECT_GT(wheel.angularVelocity.y, door.angularVelocity.y);
}

TEST_F(CarParts, AFastPartStopsAtAWallInsteadOfPassingIt) {
    // The wall's +z face is 6 m ahead along -z.
    const ColliderBox wall{openStreet + Vec3{-3, 0, -7}, openStreet + Vec3{3, 3, -6}};
    addWall(wall);
    CarPart& p = place(0, openStreet + Vec3{0, 1.2f, 0}, doorSize, 22, 3);
    p.velocity = {0, 0, -60};
    for (int i = 0; i < 30; ++i) {
        step(1);
        // Checked on every tick, so a single step that jumps past the wall fails and reports its
        // tick index.
        ASSERT_GT(p.position.z, wall.max.z) << i;
    }
    // Almost all of the speed into the wall is gone afterwards.
    EXPECT_GT(p.velocity.z, -1.0f);
}

TEST_F(CarParts, VehiclesPushAPartOnlyAfterItsFirstTwelveHundredths) {
    proxies[0] = dvtest::carProxy(openStreet, 0, 0);
    // The car's box is rebuilt by hand: half width and half length come from the proxy, and it
    // spans y 0.1 to 1.45 around 0.775.
    const OrientedBox car{openStreet + Vec3{0, 0.775f, 0}, Mat3{}, {proxies[0].halfWidth, 0.675f,
                                                                      proxies[0].halfLength}};
    // The small part starts inside that box.
    CarPart& p = place(0, openStreet + Vec3{0.3f, 0.9f, 0.5f}, {0.3f, 0.2f, 0.3f}, 1.2f, 3);
    step(14, 1);
    // After 14 ticks its age is still under 0.12 s and it is still inside, so the vehicle has not
    // pushed it yet.
    EXPECT_LT(p.age, 0.12f);
    EXPECT_TRUE(strictlyInside(car.toLocal(p.position), car.halfExtents));
    // 24 more ticks take it past that age, and the push carries it out of the car's box.
    step(24, 1);
    EXPECT_FALSE(strictlyInside(car.toLocal(p.position), car.halfExtents));
}

TEST_F(CarParts, ASleepingPartWakesOnlyForAVehicleFasterThanEightTenths) {
    struct Case {
        float speed;
        bool wakes;
    };
    // One speed above the named threshold and one below; place resets the slot each round, so the
    // cases do not carry over.
    for (Case c : {Case{1.0f, true}, Case{0.7f, false}}) {
        CarPart& p = place(0, openStreet + Vec3{0, 0.06f, 0}, {1.2f, 0.12f, 1.0f}, 22, 3);
        p.asleep = 1;
        // The vehicle sits 2 m along +z from the sleeping part, moving at the case's speed.
        proxies[0] = dvtest::carProxy(openStreet + Vec3{0, 0, 2}, 0, c.speed);
        step(1, 1);
        EXPECT_EQ(p.asleep == 0, c.wakes) << c.speed;
    }
}

TEST_F(CarParts, APartFallingIntoWaterSplashesOnceAndDrifts) {
    Vec3 sea;
    // Scans x along z = -2100 in 150 m steps and stops at the first spot whose water is valid,
    // counted as water area and more than 10 m deep.
    for (float x = -2100; x < 2100 && sea == Vec3{}; x += 150) {
        const Vec3 at{x, 0, -2100};
        const WaterSample w = waterAt(at, 0);
        if (w.valid && isWaterArea(at) && groundHeight(at) < w.height - 10) sea = {x, w.height, -2100};
    }
    ASSERT_FALSE(sea == Vec3{});
    // The sea height was sampled at time 0, so the clock is set to 0 to match it.
    game->clock = 0;
    CarPart& p = place(0, sea + Vec3{0, 1.0f, 0}, doorSize, 22, 3);
    p.velocity = {0, -3, 0};
    int splashTicks = 0;
    uint64_t splashes = 0;
    for (int i = 0; i < 240; ++i) {
        // The change in the splash ring counter over one step gives that step's drops.
        const uint64_t before = game->ringNext.splashes;
        step(1);
        if (game->ringNext.splashes != before) {
            ++splashTicks;
            splashes = game->ringNext.splashes - before;
        }
    }
    EXPECT_EQ(splashTicks, 1);
    // Strength 0.23 throws 3 + int(18 x 0.23) spray drops.
    EXPECT_EQ(splashes, 7u);
    // Afterwards the part is below the surface and falls slower than its starting 3 m/s.
    EXPECT_LT(p.position.y, sea.y);
    EXPECT_GT(p.velocity.y, -3.0f);
}

TEST_F(CarParts, APartLeavingTheMapIsRemoved) {
    // At 30 m/s along +x from near x 2232, two steps must take it off the map and clear active.
    CarPart& p = place(0, {2231.9f, 80, 0}, doorSize, 22, 3);
    p.velocity = {30, 0, 0};
    step(2);
    EXPECT_EQ(p.active, 0);
}

}
}
