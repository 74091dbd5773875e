#include "support/shared_game.h"
#include <gtest/gtest.h>

#include <cmath>

#include "core/collision.h"
#include "props/prop_support.h"

namespace dv {
namespace {

// The player's car runs north (-z) into a lamp post of the city whose arm
// points along x; each test puts the world back as it found it.
class LampPosts : public dvtest::SharedGameTest<LampPosts> {
protected:
    void SetUp() override {
        dvtest::clearProps(*game);
        game->knockedLamps.clear();
        post = -1;
        for (size_t i = 0; i < game->world.lampPosts.size() && post < 0; ++i)
            if (game->world.lampPosts[i].armAlongX) post = int(i);
        ASSERT_GE(post, 0);
        base = game->world.lampPosts[size_t(post)].position;
        initVehicle(car);
        pose = Transform{};
        pose.position = base + Vec3{0, 0, 2.5f};
    }
    void TearDown() override {
        if (post >= 0) game->world.restoreLampPost(post);
        game->knockedLamps.clear();
        dvtest::clearProps(*game);
    }

    // A head-on hit at speed, the contact offset from the base by offset.
    bool knock(float speed, Vec3 offset = {}) {
        car.speed = speed;
        BoxContact c;
        c.hit = 1;
        c.normal = {0, 0, 1};
        c.point = base + offset + Vec3{0, 0.6f, 0.26f};
        return knockDownLampPost(*game, pose, car, c, {0, 0, -speed}, speed);
    }

    int post = -1;
    Vec3 base;
    Vehicle car;
    Transform pose;
};

TEST_F(LampPosts, APostFallsFromSixAndAHalfMetresPerSecondOnlyNearItsBase) {
    struct Case {
        float speed;
        Vec3 offset;
        int type;
        bool falls;
    };
    const Case cases[] = {
        {6.4f, {}, 0, false},
        {6.5f, {}, 0, true},
        {12, {0.5f, 0, 0}, 0, false},
        {12, {}, speedboatType, false},
    };
    for (const Case& c : cases) {
        SetUp();
        car.type = c.type;
        const int broken = game->counters[Counter::lampPostsBroken];
        EXPECT_EQ(knock(c.speed, c.offset), c.falls) << c.speed << " " << c.offset.x << " " << c.type;
        EXPECT_EQ(game->world.lampPosts[size_t(post)].knocked, c.falls ? 1 : 0);
        EXPECT_EQ(game->counters[Counter::lampPostsBroken] - broken, c.falls ? 1 : 0);
        TearDown();
    }
}

TEST_F(LampPosts, TheFallingPoleFliesOnAndTheCarKeepsMostOfItsSpeed) {
    ASSERT_TRUE(knock(12));
    ASSERT_EQ(game->knockedLamps.size(), 1u);
    EXPECT_EQ(game->knockedLamps[0], post);
    const Prop* pole = nullptr;
    for (const Prop& p : game->props)
        if (p.active && p.kind == PropLampPost) pole = &p;
    ASSERT_NE(pole, nullptr);
    EXPECT_EQ(pole->asleep, 0);
    EXPECT_NEAR(pole->velocity.z, -0.62f * 12, 1e-4f);
    EXPECT_NEAR(pole->velocity.y, 0.8f, 1e-4f);
    // It turns about the horizontal axis across its flight, its top going the
    // way the car went (-z).
    EXPECT_NEAR(pole->angularVelocity.x, -0.3f * 12, 1e-4f);
    EXPECT_NEAR(pole->angularVelocity.z, 0.0f, 1e-6f);
    // Turned a quarter so that its arm lies along x, like the post's.
    const Vec3 arm = pole->orientation * Vec3{0, 0, -1};
    EXPECT_NEAR(std::fabs(arm.x), 1.0f, 1e-4f);
    const float kept = clamp(1 - 150 / (vehicleMass(car) + 150) - 0.13f, 0.45f, 0.9f);
    EXPECT_NEAR(car.speed, 12 * kept, 1e-4f);
    EXPECT_EQ(car.hitThisTick, 1);
}

// Struck in any direction, the pole topples the way the car went: in its
// first ticks its top runs ahead of its centre along the car's direction.
TEST_F(LampPosts, ThePoleTopplesTheWayTheCarWent) {
    const Vec3 directions[] = {{0, 0, -1}, {1, 0, 0}, {-0.6f, 0, 0.8f}};
    for (Vec3 d : directions) {
        SetUp();
        car.speed = 12;
        BoxContact c;
        c.hit = 1;
        c.normal = -d;
        c.point = base + Vec3{0, 0.6f, 0} - d * 0.26f;
        ASSERT_TRUE(knockDownLampPost(*game, pose, car, c, d * 12.0f, 12.0f));
        const Prop* pole = nullptr;
        for (const Prop& p : game->props)
            if (p.active && p.kind == PropLampPost) pole = &p;
        ASSERT_NE(pole, nullptr);
        const Vec3 up0 = pole->orientation * Vec3{0, 1, 0};
        dvtest::Proxies proxies{};
        for (int i = 0; i < 6; ++i) updateProps(*game, dvtest::tick, proxies, 0);
        const Vec3 up = pole->orientation * Vec3{0, 1, 0};
        EXPECT_GT(dot(up - up0, d), 0.01f) << d.x << " " << d.z;
        EXPECT_NEAR(dot(up - up0, Vec3{d.z, 0, -d.x}), 0.0f, 1e-3f) << d.x << " " << d.z;
        TearDown();
    }
}

TEST_F(LampPosts, WithEveryPropSlotTakenThePostStillFalls) {
    for (int i = 0; i < propSlotCount; ++i) spawnProp(*game, PropCone, dvtest::openStreet, 0, -1, true);
    EXPECT_TRUE(knock(12));
    EXPECT_EQ(game->world.lampPosts[size_t(post)].knocked, 1);
    for (const Prop& p : game->props) EXPECT_EQ(p.kind, PropCone);
}

TEST_F(LampPosts, ARestoredPostCanBeKnockedAgain) {
    ASSERT_TRUE(knock(12));
    // The player far away on the next half-second mark puts it back.
    Transform& player = *game->playerTransform();
    const Vec3 saved = player.position;
    player.position = base + Vec3{267, 0, 0};
    game->clock = 0.5f;
    updateFireAndSmoke(*game, dvtest::tick);
    player.position = saved;
    EXPECT_EQ(game->world.lampPosts[size_t(post)].knocked, 0);
    EXPECT_TRUE(game->knockedLamps.empty());
    ASSERT_TRUE(knock(12));
    EXPECT_EQ(game->knockedLamps.size(), 1u);
    EXPECT_EQ(game->knockedLamps[0], post);
}

}
}
