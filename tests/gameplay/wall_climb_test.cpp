// The wall climb with the hook: the search for a wall and a free landing, and
// the scripted climb over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/control_input.h"
#include "core/game.h"
#include "core/ground.h"
#include "core/tick.h"
#include "gameplay/compound.h"
#include "gameplay/gameplay.h"
#include "gameplay/player_services.h"
#include "support/shared_game.h"

namespace {

using dv::FenceClimb;
using dv::FenceSegment;
using dv::Game;
using dv::SequenceState;
using dv::Vec3;

// The perimeter's south wall runs along z 1548, 2.2 m thick.
constexpr float southWall = 1548;
constexpr float southFace = southWall - 1.1f;

// A box put into the static world for one test and taken out again.
class TemporaryCollider {
public:
    TemporaryCollider(dv::StaticWorld& world, dv::ColliderBox box)
        : cell(world.cellAt(box.max.x - 0.01f, box.max.z - 0.01f)) {
        world.addCollider(box);
    }
    ~TemporaryCollider() { cell.colliders.pop_back(); }
    TemporaryCollider(const TemporaryCollider&) = delete;
    TemporaryCollider& operator=(const TemporaryCollider&) = delete;

private:
    dv::WorldCell& cell;
};

class WallClimbTest : public dvtest::SharedGameTest<WallClimbTest> {
protected:
    void SetUp() override {
        game->resetWorld(0);
        dv::resetCareer(game->career);
        game->career.enabled = 1;
        game->career.supplies = dv::GrapplingHook;
        game->sequence = dv::ScriptedSequence{};
        *game->entities.character(game->entities.playerCharacterId) = dv::Character{};
    }

    static dv::Transform& body() { return *game->entities.transform(game->entities.playerCharacterId); }
    static void standAt(float x, float z) { dv::standPlayerAt(*game, {x, dv::groundHeight({x, 50, z}), z}, 0); }
    static FenceClimb climbFrom(float x, float z) {
        standAt(x, z);
        return dv::nearestFenceSegment(*game);
    }
    // The point of the wall's line the climb goes over: between its top edges.
    static Vec3 overPoint(const FenceClimb& c) { return (c.nearTop + c.farTop) * 0.5f; }
};

TEST_F(WallClimbTest, SegmentsLeaveTheGatesOpen) {
    const std::vector<FenceSegment> list = dv::buildFenceSegments();
    ASSERT_EQ(list.size(), 29u);
    // The checkpoint edge is split around its gate.
    EXPECT_FLOAT_EQ(list[3].z1, 1625);
    EXPECT_FLOAT_EQ(list[3].z2, 1692.5f);
    EXPECT_FLOAT_EQ(list[4].z1, 1711.5f);
    EXPECT_FLOAT_EQ(list[4].z2, 1735);
    // The low breach, after the ten yard walls.
    EXPECT_FLOAT_EQ(list[13 + 10].height, 2.2f);
    EXPECT_FLOAT_EQ(list[13 + 10].x1, 29);
}

TEST_F(WallClimbTest, ReachRunsFromJustInsideTheFaceTo2point4Metres) {
    struct Case {
        float fromFace; // m south of the wall's face; negative inside it
        bool valid;
    };
    const Case cases[] = {{2.39f, true}, {2.41f, false}, {0.5f, true}, {-0.04f, true}, {-0.06f, false}};
    for (const Case& c : cases) {
        const FenceClimb climb = climbFrom(0, southFace - c.fromFace);
        EXPECT_EQ(climb.valid, c.valid) << c.fromFace;
        if (!climb.valid) continue;
        // Straight over the wall: the foot outside, the landing inside.
        EXPECT_NEAR(overPoint(climb).x, 0, 1e-3f);
        EXPECT_NEAR(climb.foot.z, southFace - 0.42f, 1e-3f);
        EXPECT_NEAR(climb.landing.z, southWall + 1.1f + 1.35f, 1e-3f);
        EXPECT_NEAR(climb.nearTop.y, 10.4f, 0.05f) << "the top is measured on the wall";
    }
}

TEST_F(WallClimbTest, ShortSegmentsAndSegmentEndsAreAvoided) {
    standAt(0.2f, southFace - 0.5f);
    const Vec3 q = body().position;
    // Laid over the south wall: one too short to climb, one beginning at x 0,
    // and a piece 2 m long.
    const FenceSegment tooShort{0, southWall, 0.4f, southWall, 10.4f, 2.2f};
    const FenceSegment fromZero{0, southWall, 10, southWall, 10.4f, 2.2f};
    const FenceSegment shortPiece{0, southWall, 2, southWall, 10.4f, 2.2f};
    EXPECT_FALSE(dv::climbOverNearest(*game, q, std::vector<FenceSegment>{tooShort}).valid);
    // Never nearer than 1.2 m to an end.
    FenceClimb c = dv::climbOverNearest(*game, q, std::vector<FenceSegment>{tooShort, fromZero});
    ASSERT_TRUE(c.valid);
    EXPECT_NEAR(overPoint(c).x, 1.2f, 1e-3f);
    // On a 2 m piece the margin is half the length.
    c = dv::climbOverNearest(*game, q, std::vector<FenceSegment>{shortPiece});
    ASSERT_TRUE(c.valid);
    EXPECT_NEAR(overPoint(c).x, 1, 1e-3f);
}

TEST_F(WallClimbTest, EveryBlockedOrWetLandingIsRefused) {
    // Over the north wall the far side is the sea.
    EXPECT_FALSE(climbFrom(300, 1992 - 1.1f - 1).valid) << "landing at sea";

    // A box on the landing moves the climb 1.4 m along the wall, then the other
    // way; five boxes on the five landings refuse it.
    const float landingZ = southWall + 1.1f + 1.35f;
    auto boxAt = [&](float x, float y, float z) {
        return dv::ColliderBox{{x - 0.4f, y, z - 0.4f}, {x + 0.4f, y + 1, z + 0.4f}};
    };
    {
        TemporaryCollider blocked(game->world, boxAt(0, 0.5f, landingZ));
        EXPECT_NEAR(overPoint(climbFrom(0, southFace - 1)).x, 1.4f, 1e-3f);
        TemporaryCollider also(game->world, boxAt(1.4f, 0.5f, landingZ));
        EXPECT_NEAR(overPoint(climbFrom(0, southFace - 1)).x, -1.4f, 1e-3f);
        TemporaryCollider more(game->world, boxAt(-1.4f, 0.5f, landingZ));
        TemporaryCollider four(game->world, boxAt(2.8f, 0.5f, landingZ));
        TemporaryCollider five(game->world, boxAt(-2.8f, 0.5f, landingZ));
        EXPECT_FALSE(climbFrom(0, southFace - 1).valid);
    }
    // Something standing on the wall's top where the climber would cross.
    {
        // Beside the wall's centre line, where the search measures the top.
        TemporaryCollider onTop(game->world, {{-0.4f, 10.5f, southWall + 0.05f}, {0.4f, 11.5f, southWall + 0.8f}});
        EXPECT_NEAR(overPoint(climbFrom(0, southFace - 1)).x, 1.4f, 1e-3f);
    }
    EXPECT_NEAR(overPoint(climbFrom(0, southFace - 1)).x, 0, 1e-3f);
}

TEST_F(WallClimbTest, LowWallsTakeTheShortestTimesAndTheLowestRefuse) {
    // A wall of our own, 1 m thick, across open ground inside the compound.
    const FenceSegment wall{-3, 1700, 3, 1700, 0, 1};
    standAt(0, 1698.5f);
    const Vec3 q = body().position;
    struct Case {
        float height;
        bool valid;
    };
    // Below a metre the ground on the far side is too near the top to drop to.
    const Case cases[] = {{1.5f, true}, {0.9f, false}};
    for (const Case& c : cases) {
        TemporaryCollider box(game->world, {{-3, 0, 1699.5f}, {3, c.height, 1700.5f}});
        const FenceClimb climb = dv::climbOverNearest(*game, q, std::vector<FenceSegment>{wall});
        ASSERT_EQ(climb.valid, c.valid) << c.height;
        if (!climb.valid) continue;
        EXPECT_FLOAT_EQ(climb.climbTime, 0.5f);
        EXPECT_FLOAT_EQ(climb.dropTime, 0.45f);
        EXPECT_NEAR(climb.crest.y, c.height + 0.02f + 0.12f, 1e-3f);
    }
}

TEST_F(WallClimbTest, TheClimbEndsInsideFacingTheWallAndClearsThePlayer) {
    game->career.supplies = dv::GrapplingHook | dv::SoldierUniform;
    standAt(0, southFace - 1);
    ASSERT_EQ(dv::promptAtPlayer(*game), dv::PromptClimb) << "offered without clearance";
    dv::ControlInput press;
    press.confirm = 1;
    ASSERT_TRUE(dv::tickPlaceInteractions(*game, press, dv::tickSeconds));
    const dv::ScriptedSequence& s = game->sequence;
    ASSERT_EQ(s.state, SequenceState::WallClimb);
    EXPECT_EQ(dv::promptAtPlayer(*game), dv::PromptNone);
    const Vec3 landing = s.climbPath[4];
    const float seconds = s.climbTime + s.dropTime + 1.3f;
    const float clock = game->clock;
    float highest = 0;
    for (int ticks = 0; s.state == SequenceState::WallClimb && ticks < 120 * 10; ++ticks) {
        EXPECT_TRUE(dv::tickPlaceInteractions(*game, dv::ControlInput{}, dv::tickSeconds));
        highest = std::max(highest, body().position.y);
    }
    EXPECT_NEAR(game->clock - clock, seconds, 2 * dv::tickSeconds);
    EXPECT_GT(highest, 10.4f) << "over the top of the wall";
    EXPECT_EQ(s.compoundEntered, 1);
    EXPECT_EQ(s.islandAccess, 1);
    EXPECT_EQ(s.uniformOn, 1);
    EXPECT_EQ(s.messageId, 0) << "cleared without a message";
    EXPECT_NEAR(body().position.x, landing.x, 1e-4f);
    EXPECT_NEAR(body().position.z, landing.z, 1e-4f);
    EXPECT_TRUE(dv::insideCompound(body().position));
    // Facing back toward the wall (-z), and at rest where it stands.
    EXPECT_GT(-dv::yawDirection(body().heading).z, 0.99f);
    EXPECT_EQ(body().previousPosition.z, body().position.z);
    // Cleared, the player is not sent back on the next tick.
    EXPECT_FALSE(dv::tickPlaceInteractions(*game, dv::ControlInput{}, dv::tickSeconds));
    EXPECT_NEAR(body().position.z, landing.z, 1e-4f);
}

}
