// The player's figure in each of its forms, the boarding passengers and the
// fair's crowd.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/game.h"
#include "core/tick.h"
#include "people/people.h"
#include "scene/scene_drawing.h"
#include "support/shared_game.h"

using namespace dv;

namespace {

constexpr Vec3 street{0.0f, 0.0f, -25.0f};
constexpr Vec3 crowdCentre{973.0f, 0.0f, 1745.0f};

Vec3 column(const Instance& i, int c) { return {i.model[4 * c], i.model[4 * c + 1], i.model[4 * c + 2]}; }

bool allFinite(const InstanceList& list) {
    for (const Instance& i : list)
        for (int k = 0; k < 16; ++k)
            if (!std::isfinite(i.model[k])) return false;
    return true;
}

class PlayerFigure : public dvtest::SharedGameTest<PlayerFigure> {
protected:
    void SetUp() override {
        game->resetWorld(0);
        game->playerRagdoll.reset();
        placePlayer(street, 0.0f);
    }
    static void TearDownTestSuite() {
        game->resetWorld(0);
        SharedGameTest::TearDownTestSuite();
    }
    static Character& player() { return *game->entities.character(game->entities.playerCharacterId); }
    static void placePlayer(Vec3 p, float heading) {
        Transform& t = *game->entities.transform(game->entities.playerCharacterId);
        t = Transform{p, p, heading, heading};
    }
    static InstanceList figure(bool firstPerson = false, float climbTime = 0.0f) {
        InstanceList list;
        emitPlayerFigure(*game, list, 1.0f, firstPerson, climbTime);
        return list;
    }
    static void climbInPlace() {
        EnterCandidate& c = game->climb.candidate;
        c.start = street;
        c.path = {street + Vec3{0.5f, 0, 0}, street + Vec3{0.5f, 1, 0}, street + Vec3{0.5f, 1.4f, 0},
                  street + Vec3{0.9f, 1.4f, 0}};
        c.hands = {street + Vec3{0.6f, 1.5f, -0.3f}, street + Vec3{0.6f, 1.5f, 0.3f}};
        game->climb.climbing = 1;
    }
};

TEST_F(PlayerFigure, DrawnOnlyWhereThePlayerIsInView) {
    const size_t onFoot = figure().size();
    ASSERT_GE(onFoot, 40u);
    ASSERT_LE(onFoot, 60u);
    const struct {
        const char* name;
        std::function<void()> setUp;
        bool firstPerson;
        bool drawn;
    } cases[] = {
        {"first person", [] {}, true, false},
        {"in a vehicle", [] { player().inVehicle = 1; }, false, false},
        {"piloting", [] { game->pilotedAircraft = 3; }, false, false},
        {"ticket desk", [] { game->sequence.state = SequenceState::TicketDesk; }, false, true},
        {"disembarking", [] { game->sequence.state = SequenceState::Disembarking; }, false, true},
        {"fence climb", [] { game->sequence.state = SequenceState::WallClimb; }, false, true},
        {"ragdoll in first person", [] { launchPlayerRagdoll(*game, street, {}, 0, {}, false); }, true, true},
        {"ragdoll in a vehicle",
         [] {
             launchPlayerRagdoll(*game, street, {}, 0, {}, false);
             player().inVehicle = 1;
         },
         false, true},
        {"climb in first person", [] { climbInPlace(); }, true, true},
        {"free fall", [] { startPlayerFreefall(*game, street + Vec3{0, 300, 0}, {}, 0); }, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.setUp();
        InstanceList list = figure(c.firstPerson);
        EXPECT_EQ(!list.empty(), c.drawn);
        EXPECT_TRUE(allFinite(list));
    }
    for (SequenceState s : {SequenceState::Boarding, SequenceState::Takeoff, SequenceState::Cruise,
                            SequenceState::Landing, SequenceState::WaitToLeave, SequenceState::PartyShuttle}) {
        SetUp();
        game->sequence.state = s;
        EXPECT_TRUE(figure().empty()) << int(s);
    }
    game->sequence.state = SequenceState::None;
}

// The on-foot step feeds the figure's crouch and landing dip: a crouching
// player is drawn lower than a standing one, and so, for a moment, is one
// who lands from a jump.
TEST_F(PlayerFigure, CrouchAndLandingLowerTheFigure) {
    auto run = [](const ControlInput& in, int ticks) {
        for (int i = 0; i < ticks; ++i) tick(*game, in, tickSeconds);
    };
    // The height of the head (the one instance of the head mesh) above the
    // player's feet.
    auto height = [] {
        float head = -1e9f;
        for (const Instance& i : figure())
            if (i.meshSlot == 9) head = i.model[13];
        return head - game->entities.transform(game->entities.playerCharacterId)->position.y;
    };
    const ControlInput stand = emptyInput(0);
    run(stand, 60);
    const float standing = height();
    ControlInput crouch = stand;
    crouch.crouch = 1;
    run(crouch, 60);
    EXPECT_GT(player().crouch, 0.95f);
    EXPECT_LT(height(), standing - 0.2f);
    run(stand, 60);
    EXPECT_LT(player().crouch, 0.05f);
    EXPECT_NEAR(height(), standing, 0.02f);

    ControlInput jump = stand;
    jump.jump = 1;
    tick(*game, jump, tickSeconds);
    int ticks = 0;
    while (player().landingTimer <= 0.0f && ticks++ < 240) tick(*game, stand, tickSeconds);
    ASSERT_GT(player().landingTimer, 0.0f) << "no landing within two seconds";
    run(stand, 12);
    EXPECT_LT(height(), standing - 0.03f);
    run(stand, 120);
    EXPECT_EQ(player().landingTimer, 0.0f);
    EXPECT_NEAR(height(), standing, 0.02f);
}

// Crouching lowers the whole upper body with the hips, arms and pistol
// included, but leaves the arms in the standing aim.
TEST_F(PlayerFigure, CrouchedAimIsTheStandingAimLowered) {
    ControlInput crouch = emptyInput(0);
    crouch.crouch = 1;
    for (int i = 0; i < 60; ++i) tick(*game, crouch, tickSeconds);
    const float level = player().crouch;
    ASSERT_GT(level, 0.99f);
    player().aimBlend = 1;
    const InstanceList crouched = figure();
    player().crouch = 0;
    const InstanceList standing = figure();
    ASSERT_EQ(crouched.size(), standing.size());
    const float drop = 0.36f * smoothstep(0.0f, 1.0f, level);
    // From the end: the right arm with the pistol (7), the right leg (6), the
    // left arm (5) and the left leg (6); the legs alone bend differently.
    const size_t n = standing.size();
    size_t compared = 0;
    for (size_t i = 0; i < n; ++i) {
        const bool leg = (i >= n - 24 && i < n - 18) || (i >= n - 13 && i < n - 7);
        if (leg) continue;
        SCOPED_TRACE(i);
        for (int c : {0, 1, 2}) {
            EXPECT_NEAR(distance(column(crouched[i], c), column(standing[i], c)), 0.0f, 1e-4f);
        }
        const Vec3 lowered = column(standing[i], 3) - Vec3{0.0f, drop, 0.0f};
        EXPECT_NEAR(distance(column(crouched[i], 3), lowered), 0.0f, 1e-4f);
        ++compared;
    }
    EXPECT_EQ(compared, n - 12);
    // The last piece but one is the pistol, its barrel level as in the
    // standing aim, not pointing at the sky.
    EXPECT_EQ(crouched[n - 2].tint.w, 4.0f);
    EXPECT_LT(std::abs(normalize(column(crouched[n - 2], 1)).y), 0.2f);
}

TEST_F(PlayerFigure, FenceClimbRopesByPhase) {
    const size_t onFoot = figure().size();
    ScriptedSequence& s = game->sequence;
    s.climbPath = {street, street + Vec3{0, 0, 1}, street + Vec3{0, 10, 1.5f}, street + Vec3{0, 10, 2},
                   street + Vec3{0, 0, 3}, street + Vec3{0, 10.4f, 2.2f}};
    s.climbTime = 2.0f;
    s.state = SequenceState::WallClimb;
    // Extra boxes: the rope from the hand unless over, the rope left hanging
    // only after, the hook always.
    const struct {
        const char* phase;
        float time;
        size_t extra;
    } cases[] = {{"pulling", 0.3f, 2}, {"climbing", 1.6f, 2}, {"over", 2.9f, 1}, {"after", 3.8f, 3}};
    for (auto c : cases) {
        SCOPED_TRACE(c.phase);
        s.stateTime = c.time;
        InstanceList list = figure();
        ASSERT_EQ(list.size(), onFoot + c.extra);
        const Instance& hook = list[c.extra - 1];
        EXPECT_NEAR(hook.model[13], c.time < 0.6f ? 1.62f + 0.5f * (10.4f - 1.62f) : 10.4f, 0.3f);
    }
    // The hanging rope drops at most 6 m.
    s.stateTime = 3.8f;
    EXPECT_NEAR(std::abs(column(figure()[1], 1).y), 6.0f, 1e-3f);
    s.state = SequenceState::None;
}

TEST_F(PlayerFigure, CargoBagAddsFourBoxes) {
    const size_t onFoot = figure().size();
    game->sequence.carryingCargo = 1;
    EXPECT_EQ(figure().size(), onFoot + 4);
    game->sequence.carryingCargo = 0;
}

TEST_F(PlayerFigure, ClimbFigureFacesTheClimbOrTheHeadingWhenStraightUp) {
    climbInPlace();
    const float heading = 0.7f;
    placePlayer(street, heading);
    // The head is the first box of mesh slot 9; its x axis is the figure's right.
    auto headRight = [](const InstanceList& list) {
        for (const Instance& i : list)
            if (i.meshSlot == 9) return normalize(column(i, 0));
        return Vec3{};
    };
    InstanceList along = figure(false, 0.8f);
    EXPECT_TRUE(allFinite(along));
    EXPECT_NEAR(distance(headRight(along), {0, 0, 1}), 0.0f, 1e-4f); // climbing along +x
    game->climb.candidate.path[3] = street + Vec3{0, 1.4f, 0};
    InstanceList up = figure(false, 0.8f);
    ASSERT_TRUE(allFinite(up));
    EXPECT_NEAR(distance(headRight(up), {std::cos(heading), 0, std::sin(heading)}), 0.0f, 1e-4f);
    game->climb.climbing = 0;
}

TEST_F(PlayerFigure, BoardingPassengersGoAboardOneByOne) {
    ScriptedSequence& s = game->sequence;
    s.state = SequenceState::Boarding;
    auto boxes = [&](float time) {
        s.stateTime = time;
        InstanceList list;
        emitBoardingPassengers(*game, list);
        return list.size();
    };
    const size_t all = boxes(0.0f);
    ASSERT_EQ(all % 17, 0u);
    const size_t each = all / 17;
    // Passenger i is aboard once the time passes 0.21 i + 1.95 s.
    EXPECT_EQ(boxes(1.95f), all);
    EXPECT_EQ(boxes(2.5f), 14 * each);
    EXPECT_EQ(boxes(5.32f), 0u);
    s.state = SequenceState::None;
    EXPECT_EQ(boxes(0.0f), 0u);
}

TEST_F(PlayerFigure, CrowdByDistance) {
    auto boxes = [](float away) {
        placePlayer(crowdCentre + Vec3{away, 0, 0}, 0);
        InstanceList list;
        emitCrowd(*game, list);
        return list.size();
    };
    EXPECT_EQ(boxes(146.0f), 0u);
    // Beyond 64 m each of the thirty is two boxes.
    EXPECT_EQ(boxes(120.0f), 60u);
    EXPECT_GE(boxes(0.0f), 30u * 40u);
}

}
