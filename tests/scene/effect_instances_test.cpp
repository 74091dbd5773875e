// Flashes, tracers, sparks, glass shards and detached car parts as instances.
#include <gtest/gtest.h>

#include <cmath>

#include "core/game.h"
#include "scene/scene_drawing.h"
#include "support/shared_game.h"

using namespace dv;

namespace {

// Reads column c of the column-major model matrix; for columns 0 to 2 its length is the box's
// scale along that axis.
Vec3 column(const Instance& i, int c) { return {i.model[4 * c], i.model[4 * c + 1], i.model[4 * c + 2]}; }

// One game is shared by every case, so SetUp empties each ring the effect emitter reads; otherwise
// effects left by an earlier case would add instances.
class EffectInstancesTest : public dvtest::SharedGameTest<EffectInstancesTest> {
protected:
    // Every ring empty, so that each case draws only what it sets up.
    void SetUp() override {
        Game& g = *game;
        g.combatEvents.fill(CombatEvent{});
        g.sparks.fill(Spark{});
        g.glassShards.fill(GlassShard{});
        g.carParts.fill(CarPart{});
    }
    // Emits into a fresh list, so each size check counts only this draw; alpha is passed straight
    // to emitEffectInstances.
    static InstanceList draw(float alpha = 1.0f) {
        InstanceList list;
        emitEffectInstances(*game, list, alpha);
        return list;
    }
};

// A flash shows for ages below 0.07 s and a tracer below 0.09 s; a 0.09 m shot draws only the
// flash, and a vertical shot checks the tracer still gets its length and width.
TEST_F(EffectInstancesTest, FlashAndTracerByAge) {
    const struct {
        float age;
        Vec3 to;
        size_t instances;
    } cases[] = {
        {0.0f, {0, 1, -10}, 2},
        {0.069f, {0, 1, -10}, 2},
        {0.07f, {0, 1, -10}, 1},  // no flash, still the tracer
        {0.09f, {0, 1, -10}, 0},
        {0.0f, {0, 1, 0.09f}, 1}, // too short for a tracer
        {0.0f, {0, 9, 0}, 2},     // straight up: the other reference axis
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.age);
        // Slot 3, not 0, so the emitter must scan the whole ring.
        game->combatEvents[3] = CombatEvent{{0, 1, 0}, c.to, c.age, 0};
        const InstanceList list = draw();
        ASSERT_EQ(list.size(), c.instances);
        if (list.empty()) continue;
        const Instance& last = list.back();
        // Flash and tracer both use material 6, so the last instance is checked whichever one it
        // is.
        EXPECT_FLOAT_EQ(last.tint.w, 6.0f);
        if (c.instances == 2) {
            // The young flash is brighter than white.
            EXPECT_GT(list[0].tint.x, 1.0f);
            const float l = distance(Vec3{0, 1, 0}, c.to);
            // When both are drawn the tracer comes last, its y axis spanning the shot and its x
            // axis 0.022 thick.
            EXPECT_NEAR(length(column(last, 1)), l, 1e-4f);
            EXPECT_NEAR(length(column(last, 0)), 0.022f, 1e-5f);
        }
    }
}

// With life 1, age 0.5 keeps full size, age 0.9 halves it, and from age equal to life on the spark
// is gone.
TEST_F(EffectInstancesTest, SparksShrinkAtTheEndOfTheirLife) {
    const struct {
        float age;
        size_t instances;
        float scale;
    } cases[] = {{0.5f, 1, 1.0f}, {0.9f, 1, 0.5f}, {1.0f, 0, 0}, {1.2f, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.age);
        Spark& s = game->sparks[7];
        s = Spark{};
        s.position = s.previousPosition = {1, 2, 3};
        s.size = {0.1f, 0.2f, 0.3f};
        s.colour = {1, 0.5f, 0};
        s.life = 1.0f;
        s.age = c.age;
        s.kind = 6;
        const InstanceList list = draw();
        ASSERT_EQ(list.size(), c.instances);
        if (list.empty()) continue;
        // Column 2 carries size.z, so its length is 0.3 times the expected scale.
        EXPECT_NEAR(length(column(list[0], 2)), 0.3f * c.scale, 1e-5f);
        EXPECT_FLOAT_EQ(list[0].tint.w, 6.0f);
    }
}

// Age 1.9375 of a 2 s lifetime; the shard must come out 0.1 by 0.073 by 0.013 with material 12.
TEST_F(EffectInstancesTest, GlassShardsKeepTheirThickness) {
    GlassShard& g = game->glassShards[0];
    g.position = g.previousPosition = {0, 1, 0};
    g.normal = {0, 0, 1};
    g.size = 0.2f;
    g.lifetime = 2.0f;
    g.age = 2.0f - 0.0625f; // half way through the last 0.125 s
    const InstanceList list = draw();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_NEAR(length(column(list[0], 0)), 0.1f, 1e-5f);
    EXPECT_NEAR(length(column(list[0], 1)), 0.073f, 1e-5f);
    EXPECT_NEAR(length(column(list[0], 2)), 0.013f, 1e-6f);
    EXPECT_FLOAT_EQ(list[0].tint.w, 12.0f);
}

// A wheel draws a tyre plus two hub discs; every other part listed is one box, whose mesh slot
// depends on the part.
TEST_F(EffectInstancesTest, CarPartsAndTheirMeshes) {
    const struct {
        uint32_t bit;
        size_t instances;
        uint8_t mesh;
    } cases[] = {
        {WheelRearRight, 3, 4}, {Bonnet, 1, 2}, {BumperFront, 1, 2}, {BootLid, 1, 3},
        {DoorLeft, 1, 1},       {MirrorRight, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bit);
        CarPart& p = game->carParts[5];
        p = CarPart{};
        p.active = 1;
        p.partBit = int32_t(c.bit);
        p.size = {0.2f, 0.6f, 0.6f};
        const InstanceList list = draw();
        ASSERT_EQ(list.size(), c.instances);
        EXPECT_EQ(list[0].meshSlot, c.mesh);
        if (c.instances == 3) {
            // Two hub discs on the wheel's faces.
            EXPECT_NEAR(list[1].model[12], -0.503f * 0.2f, 1e-5f);
            EXPECT_NEAR(list[2].model[12], 0.503f * 0.2f, 1e-5f);
            EXPECT_FLOAT_EQ(list[1].tint.w, 4.0f);
        }
    }
    // Clearing the active flag hides the part entirely.
    game->carParts[5].active = 0;
    EXPECT_TRUE(draw().empty());
}

// A quaternion (0, sin a, 0, cos a) turns 2a about y, so model[0] is cos 2a and model[8] is sin
// 2a.
TEST_F(EffectInstancesTest, OrientationsBlendOnTheShorterArc) {
    CarPart& p = game->carParts[0];
    p.active = 1;
    p.partBit = DoorLeft;
    p.size = {1, 1, 1};
    // Equal orientations blend linearly: no division by a zero sine.
    const float a = 0.3f;
    p.previousOrientation = p.orientation = {0, std::sin(a), 0, std::cos(a)};
    const InstanceList same = draw(0.5f);
    ASSERT_EQ(same.size(), 1u);
    EXPECT_NEAR(same[0].model[0], std::cos(2 * a), 1e-5f);
    EXPECT_NEAR(same[0].model[8], std::sin(2 * a), 1e-5f);
    // q and -q are the same turn: half way from the identity is 45 degrees.
    p.previousOrientation = {0, 0, 0, 1};
    // This is the negated quaternion of a 90° turn about y; blending without flipping its sign
    // would take the long arc and give cos 135° ≈ -0.707 instead of cos 45°.
    p.orientation = {0, -0.7071068f, 0, -0.7071068f};
    const InstanceList turned = draw(0.5f);
    ASSERT_EQ(turned.size(), 1u);
    EXPECT_NEAR(turned[0].model[0], std::cos(pi / 4), 1e-5f);
}

}
