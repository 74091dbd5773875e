// The career's world markers and the next turn on a mission's route.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/game.h"
#include "gameplay/career.h"
#include "gameplay/gameplay.h"
#include "gameplay/mission_markers.h"
#include "gameplay/missions.h"
#include "support/shared_game.h"
#include "water/water.h"

namespace dv {
namespace {

// Gives the route a single stage that ends at its last point, so nextMissionTurn can look along
// the whole polyline.
MissionRoute oneStage(std::vector<Vec2> points) {
    MissionRoute r;
    r.points = std::move(points);
    r.stageEnds = {r.points.size() - 1};
    return r;
}

TEST(NextMissionTurn, Table) {
    struct Case {
        const char* what;
        MissionRoute route;
        Vec2 player;
        int32_t kind;
        float distance;
    };
    const std::vector<Case> cases = {
        // North (-z) then east: a right turn.
        {"right", oneStage({{0.0f, 0.0f}, {0.0f, -100.0f}, {50.0f, -100.0f}}), {0.0f, 0.0f}, turnRight, 100},
        {"left", oneStage({{0.0f, 0.0f}, {0.0f, -100.0f}, {-50.0f, -100.0f}}), {0.0f, 0.0f}, turnLeft, 100},
        {"back", oneStage({{0.0f, 0.0f}, {0.0f, -100.0f}, {3.0f, 0.0f}}), {0.0f, 0.0f}, turnBack, 100},
        // A bend of cosine 0.85 is no turn: straight on to the finish.
        {"gentle",
         oneStage({{0.0f, 0.0f}, {0.0f, -100.0f}, {0.527f * 40.0f, -100.0f - 0.85f * 40.0f}}),
         {0.0f, 0.0f},
         turnFinish,
         140},
        {"6 m leg",
         oneStage({{0.0f, 0.0f}, {0.0f, -100.0f}, {6.0f, -100.0f}, {6.0f, -200.0f}}),
         {0.0f, 0.0f},
         turnFinish,
         206},
        // The lateral distance to the route counts towards the 250 m.
        {"too far",
         oneStage({{0.0f, 0.0f}, {0.0f, -241.0f}, {50.0f, -241.0f}}),
         {20.0f, -10.0f},
         turnFinish,
         20 + 231 + 50},
    };
    for (const Case& c : cases) {
        MissionTurn t = nextMissionTurn(c.route, 0, c.player.x, c.player.y);
        EXPECT_TRUE(t.valid) << c.what;
        EXPECT_EQ(t.kind, c.kind) << c.what;
        EXPECT_NEAR(t.distance, c.distance, 0.05f) << c.what;
    }
    // The two stages end at points 1 and 2. From stage 0, the first stage end lies 100 m ahead
    // with no bend and is reported as straight on. Stage 2 (past the last stage) and stage -1 are
    // both invalid.
    MissionRoute two = oneStage({{0.0f, 0.0f}, {0.0f, -100.0f}, {0.0f, -200.0f}});
    two.stageEnds = {1, 2};
    MissionTurn first = nextMissionTurn(two, 0, 0, 0);
    EXPECT_EQ(first.kind, turnStraight);
    EXPECT_NEAR(first.distance, 100, 0.01f);
    EXPECT_FALSE(nextMissionTurn(two, 2, 0, 0).valid);
    EXPECT_FALSE(nextMissionTurn(two, -1, 0, 0).valid);
}

// Before each test, the shared game's world and career are reset and the career is switched on.
class MissionMarkers : public dvtest::SharedGameTest<MissionMarkers> {
protected:
    void SetUp() override {
        game->resetWorld(0);
        resetCareer(game->career);
        game->career.enabled = 1;
    }
    // Takes the player out of any vehicle. Setting previousPosition too leaves no movement between
    // the two poses.
    void standAt(Vec3 p) {
        game->entities.character(game->entities.playerCharacterId)->inVehicle = 0;
        Transform& t = *game->entities.transform(game->entities.playerCharacterId);
        t.position = p;
        t.previousPosition = p;
    }
    // Posts are the only boxes 0.45 wide.
    std::vector<Instance> posts(const InstanceList& list) const {
        std::vector<Instance> out;
        for (const Instance& i : list)
            if (std::fabs(i.model.m[0] - 0.45f) < 1e-4f) out.push_back(i);
        return out;
    }
};

// Picks the first row that is neither a story row nor a regatta, and the first story row the fresh
// career has not unlocked. Post height is read from the y scale in m[5].
TEST_F(MissionMarkers, StartRingsOpenDoneAndLocked) {
    const std::vector<MissionDef>& table = missionTable();
    int open = -1, story = -1;
    for (size_t k = 0; k < table.size(); ++k) {
        if (open < 0 && table[k].storyStep < 0 && table[k].kind != MissionKind::Regatta) open = int(k);
        if (story < 0 && table[k].storyStep > 0 && !missionUnlocked(game->career, int(k))) story = int(k);
    }
    ASSERT_GE(open, 0);
    standAt(table[size_t(open)].start);
    InstanceList list;
    buildMissionMarkers(*game, list);
    bool tallPost = false;
    for (const Instance& p : posts(list)) tallPost = tallPost || std::fabs(p.model.m[5] - 28.0f) < 1e-3f;
    EXPECT_TRUE(tallPost);

    // Done: still there, dimmed, with a 10 m post.
    game->career.missionsDone[size_t(open)] = 1;
    InstanceList done;
    buildMissionMarkers(*game, done);
    // A finished mission keeps the same number of marker instances; only the post height changes.
    EXPECT_EQ(done.size(), list.size());
    bool shortPost = false;
    for (const Instance& p : posts(done)) shortPost = shortPost || std::fabs(p.model.m[5] - 10.0f) < 1e-3f;
    EXPECT_TRUE(shortPost);

    // A locked story mission has no ring.
    if (story >= 0) {
        standAt(table[size_t(story)].start);
        InstanceList near;
        buildMissionMarkers(*game, near);
        Vec3 s = table[size_t(story)].start;
        for (const Instance& i : near) {
            // m[12] and m[14] hold the instance's x and z translation. Every instance must lie
            // outside a 3.3 m radius of the locked start, with 0.01 of slack.
            float dx = i.model.m[12] - s.x, dz = i.model.m[14] - s.z;
            EXPECT_GT(dx * dx + dz * dz, 3.3f * 3.3f + 0.01f) << "a ring at the locked start";
        }
    }
    // With the career off, buildMissionMarkers adds nothing.
    game->career.enabled = 0;
    InstanceList off;
    buildMissionMarkers(*game, off);
    EXPECT_TRUE(off.empty());
}

// The loop keeps overwriting regatta, so the last regatta row with checkpoints is the one used. It
// is made active at stage 0 with the player on its first checkpoint.
TEST_F(MissionMarkers, RegattaCheckpointOnTheSea) {
    const std::vector<MissionDef>& table = missionTable();
    int regatta = -1;
    for (size_t k = 0; k < table.size(); ++k)
        if (table[k].kind == MissionKind::Regatta && !table[k].checkpoints.empty()) regatta = int(k);
    ASSERT_GE(regatta, 0);
    Career& c = game->career;
    c.activeMission = regatta;
    c.stage = 0;
    standAt(table[size_t(regatta)].checkpoints[0]);
    InstanceList list;
    buildMissionMarkers(*game, list);
    ASSERT_FALSE(list.empty());
    // The ring's boxes sit 0.35 m above the sea level, whatever the floor.
    int onSea = 0;
    for (const Instance& i : list)
        if (std::fabs(i.model.m[13] - (waterLevel(WaterKind::Sea) + 0.35f)) < 1e-3f) onSea += 1;
    EXPECT_GE(onSea, 12);
}

}
}
