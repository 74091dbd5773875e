/*
 * Checks how bumpProps answers a walker's body touching a prop. The body is given by its feet,
 * radius, height and velocity; light props are given a velocity and tipped, while heavy ones make
 * it return true to block. Every test runs on the shared game, and SetUp empties the prop pool so
 * each placed prop is the only one.
 */
#include "support/shared_game.h"
#include <gtest/gtest.h>

#include "core/ground.h"
#include "props/prop_support.h"

namespace dv {
namespace {

using dvtest::clearProps;
using dvtest::openStreet;
using dvtest::placeProp;

// Radius and height of the walker's body, passed to every bumpProps call below.
constexpr float walkerRadius = 0.29f;
constexpr float walkerHeight = 1.77f;

class PropBumps : public dvtest::SharedGameTest<PropBumps> {
protected:
    void SetUp() override { clearProps(*game); }
    static void TearDownTestSuite() {
        clearProps(*game);
        dvtest::SharedGameTest<PropBumps>::TearDownTestSuite();
    }

    // A walker whose feet stand gap metres from the prop's side along -x.
    static Vec3 feetBeside(const Prop& p, float gap) {
        // Places the feet beyond the prop's half width plus the walker's radius plus gap, on the
        // ground at the prop's z, so a gap of -0.05 makes the body overlap the prop by 5 cm.
        return {p.position.x - propKind(p.kind).halfExtents.x - walkerRadius - gap, groundHeight(openStreet),
                p.position.z};
    }
};

TEST_F(PropBumps, LightPropsAreShovedAndHeavyOnesBlock) {
    struct Case {
        const char* name;
        uint8_t kind;
        Vec3 velocity; // of the walker
        bool blocks;
        float shove; // m/s given to the prop along +x
    };
    // Expected shoves grow linearly with the walker's speed toward the prop: the bin at 3 m/s gets
    // 160/104 × 3 × 0.62 ≈ 2.86 m/s, while standing, walking away or walking past gives none.
    const Case cases[] = {
        {"bin walked into at 3 m/s", PropLitterBin, {3, 0, 0}, false, 160.0f / 104.0f * 3 * 0.62f},
        {"cone at 1 m/s", PropCone, {1, 0, 0}, false, 160.0f / 83.2f * 0.62f},
        {"bin, standing still", PropLitterBin, {}, false, 0},
        {"bin, walking away", PropLitterBin, {-3, 0, 0}, false, 0},
        {"bin, walking past it", PropLitterBin, {0, 0, 3}, false, 0},
        {"skip", PropSkip, {3, 0, 0}, true, 0},
        {"barrier", PropBarrier, {3, 0, 0}, true, 0},
    };
    for (const Case& c : cases) {
        clearProps(*game);
        Prop& p = placeProp(*game, c.kind, openStreet, 0, true);
        const Vec3 rest = p.position;
        EXPECT_EQ(bumpProps(*game, feetBeside(p, -0.05f), walkerRadius, walkerHeight, c.velocity), c.blocks)
            << c.name;
        EXPECT_NEAR(p.velocity.x, c.shove, 1e-4f) << c.name;
        EXPECT_EQ(p.velocity.z, 0.0f) << c.name;
        // Props are placed asleep, so one is awake afterwards exactly when it was shoved.
        EXPECT_EQ(p.asleep == 0, c.shove > 0) << c.name;
        // Only velocities change; the position stays where it was placed.
        EXPECT_EQ(p.position, rest) << c.name;
        // Tipped away from the walker: its top turns toward +x.
        if (c.shove > 0) {
            // The tip rate is -0.9 per m/s of shove, about -2.58 rad/s for the bin walked into at
            // 3 m/s.
            EXPECT_NEAR(p.angularVelocity.z, -0.9f * c.shove, 1e-4f) << c.name;
        }
    }
}

TEST_F(PropBumps, APropAlreadyMovingAwayFastEnoughIsLeftAlone) {
    Prop& bin = placeProp(*game, PropLitterBin, openStreet);
    bin.velocity = {3, 0, 0};
    // The bin already moves along +x at the walker's speed, so it is neither shoved again nor made
    // to block.
    EXPECT_FALSE(bumpProps(*game, feetBeside(bin, -0.05f), walkerRadius, walkerHeight, {3, 0, 0}));
    EXPECT_EQ(bin.velocity, (Vec3{3, 0, 0}));
}

TEST_F(PropBumps, OnlyPropsWithinReachAndTouchingTheBodyCount) {
    struct Case {
        const char* name;
        Vec3 offset; // of the feet from the skip's centre
        float radius;
        bool blocks;
    };
    // sqrt(4.6) ≈ 2.145 m, so the 2.1 m case is in reach and both 2.2 m cases are not. The 5 cm
    // case stops the feet's circle 5 cm short of 0.95 m from the centre, and the head case reaches
    // 0.1 m above the level 0.62 m below it.
    const Case cases[] = {
        // A wide body that would touch: considered within sqrt(4.6) m only, whatever the height.
        {"2.1 m away", {-2.1f, 0, 0}, 3, true},
        {"2.2 m away", {-2.2f, 0, 0}, 3, false},
        {"2.2 m away, 2 m lower", {-2.2f, -2.0f, 0}, 3, false},
        {"a gap of 5 cm", {-(0.95f + walkerRadius + 0.05f), 0, 0}, walkerRadius, false},
        {"standing on top", {0, 0.62f + 0.01f, 0}, walkerRadius, false},
        {"head under it", {0, -0.62f - walkerHeight + 0.1f, 0}, walkerRadius, true},
    };
    for (const Case& c : cases) {
        clearProps(*game);
        Prop& skip = placeProp(*game, PropSkip, openStreet);
        Vec3 feet = skip.position + c.offset;
        EXPECT_EQ(bumpProps(*game, feet, c.radius, walkerHeight, {1, 0, 0}), c.blocks) << c.name;
    }
}

}
}
