/*
 * Checks the static mission table and the pure queries of missions.h without a running game. Each
 * row's kind, time limit, reward, stars, cargo, story step, checkpoint count and vehicle are
 * compared with expectedRows in order. Further tests cover the story-step lookup, polyline length,
 * stage start indices, the unlock rules, which marker wins, route building and how long dialogue
 * lines stay.
 */
#include <gtest/gtest.h>

#include "gameplay/missions.h"

namespace dv {
namespace {

// Holds one expected row: story -1 marks a row outside the story, and vehicle -1 belongs to the
// operation row.
struct RowFacts {
    MissionKind kind;
    float limit;
    int reward;
    int stars;
    float cargo;
    int story;
    size_t checkpoints;
    int vehicle;
};

// The limits of rows 0 to 8 and 11 follow from their routes by the race,
// regatta and delivery rules; row 3's from the Everglades road.
constexpr RowFacts expectedRows[] = {
    {MissionKind::Race, 125, 700, 0, 0, -1, 5, 0},
    {MissionKind::Race, 181, 1200, 0, 0, -1, 4, 9},
    {MissionKind::Race, 246, 1400, 0, 0, -1, 5, 0},
    {MissionKind::Race, 165, 1300, 0, 0, -1, 5, 5},
    {MissionKind::Race, 98, 1500, 0, 0, -1, 4, 9},
    {MissionKind::Regatta, 356, 1600, 0, 0, -1, 7, 12},
    {MissionKind::Delivery, 143, 700, 0, 600, -1, 1, 8},
    {MissionKind::Delivery, 245, 1100, 0, 450, -1, 1, 8},
    {MissionKind::Delivery, 235, 1000, 0, 1800, -1, 1, 2},
    {MissionKind::Getaway, 150, 1200, 2, 0, -1, 0, 0},
    {MissionKind::Getaway, 180, 2000, 3, 0, -1, 0, 9},
    {MissionKind::Race, 200, 1100, 0, 0, -1, 4, 5},
    {MissionKind::Regatta, 115, 1750, 0, 0, -1, 5, 12},
    {MissionKind::Operation, 420, 6800, 0, 0, -1, 0, -1},
    {MissionKind::Race, 190, 1500, 0, 0, 0, 6, 22},
    {MissionKind::Delivery, 215, 1800, 0, 300, 1, 2, 17},
    {MissionKind::Race, 115, 2400, 0, 0, 2, 6, 21},
    {MissionKind::Race, 175, 2600, 0, 0, 3, 6, 18},
    {MissionKind::Delivery, 330, 3400, 0, 3800, 4, 3, 19},
    {MissionKind::Getaway, 240, 5000, 3, 0, 5, 0, 22},
};

TEST(MissionTable, RowsHoldTheirLimitsAndRewards) {
    const auto& table = missionTable();
    ASSERT_EQ(table.size(), std::size(expectedRows));
    for (size_t i = 0; i < table.size(); ++i) {
        const MissionDef& m = table[i];
        const RowFacts& e = expectedRows[i];
        EXPECT_EQ(m.kind, e.kind) << i;
        EXPECT_EQ(m.timeLimit, e.limit) << i;
        EXPECT_EQ(m.reward, e.reward) << i;
        EXPECT_EQ(m.wantedStars, e.stars) << i;
        EXPECT_EQ(m.cargoMass, e.cargo) << i;
        EXPECT_EQ(m.storyStep, e.story) << i;
        EXPECT_EQ(m.checkpoints.size(), e.checkpoints) << i;
        EXPECT_EQ(m.vehicleType, e.vehicle) << i;
    }
    EXPECT_STREQ(table[0].titleEn, "DOWNTOWN LAP");
    EXPECT_STREQ(table[19].subtitlePt, "TRES ESTRELAS NO AMBAR: SUMA COM O VOLT X");
}

TEST(MissionTable, Queries) {
    // Story steps 0 to 5 map to rows 14 to 19; any other step gives -1.
    for (auto [step, row] : {std::pair{0, 14}, {5, 19}, {6, -1}, {-1, -1}}) EXPECT_EQ(missionForStoryStep(step), row);
    // Height plays no part: the regatta starts at sea level below 0.
    EXPECT_EQ(polylineLength({0, -1.1f, 0}, {{3, 5, 4}, {3, -9, 0}}), 9.0f);
    EXPECT_EQ(polylineLength({7, 0, 7}, {}), 0.0f);

    // Stage 0 and below start at point 0, and stage k starts at stageEnds[k-1]. Stage 3 is past
    // the three stage ends, so it gives the last point, index 4. An empty route gives 0.
    const MissionRoute route{{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, {1, 2, 4}};
    for (auto [stage, index] : {std::pair{-1, 0}, {0, 0}, {1, 1}, {3, 4}, {9, 4}})
        EXPECT_EQ(stageStartIndex(route, stage), size_t(index)) << stage;
    EXPECT_EQ(stageStartIndex(MissionRoute{}, 2), 0u);

    Career c;
    // Only row 13, the operation row, makes operationActive true.
    EXPECT_FALSE(operationActive(c));
    c.activeMission = 13;
    EXPECT_TRUE(operationActive(c));
    c.activeMission = 12;
    EXPECT_FALSE(operationActive(c));
}

TEST(MissionTable, StoryMissionsUnlockInTurn) {
    Career c;
    // Out-of-range indices are locked. Rows 0 to 14 are open from the start, and each later story
    // row waits for the one before it.
    for (int i : {-1, -20, 20, 1000}) EXPECT_FALSE(missionUnlocked(c, i)) << i;
    for (int i = 0; i <= 14; ++i) EXPECT_TRUE(missionUnlocked(c, i)) << i;
    EXPECT_FALSE(missionUnlocked(c, 15));
    c.missionsDone[14] = 1;
    EXPECT_TRUE(missionUnlocked(c, 15));
    EXPECT_FALSE(missionUnlocked(c, 16));
    // A career whose flags fall short of the table counts them as clear.
    c.missionsDone.resize(10);
    EXPECT_FALSE(missionUnlocked(c, 15));
}

TEST(MissionTable, OnlyTheFirstMarkerInTableOrderCounts) {
    MissionDef race;
    race.start = {0, 0, 0};
    MissionDef regatta;
    regatta.kind = MissionKind::Regatta;
    regatta.start = {6, 0, 0};
    const std::vector<MissionDef> rows{race, regatta};
    const Career c;
    // At x=3 both markers are in reach and the earlier row wins. The race reaches less than 4.5 m
    // and the regatta at x=6 less than 7 m, so 4.6 falls only to the regatta, -4.5 to neither,
    // 12.9 to the regatta and 13 to neither.
    EXPECT_EQ(missionAtMarker(c, rows, {3, 0, 0}), 0);
    EXPECT_EQ(missionAtMarker(c, rows, {4.6f, 0, 0}), 1);
    EXPECT_EQ(missionAtMarker(c, rows, {-4.5f, 0, 0}), -1);
    EXPECT_EQ(missionAtMarker(c, rows, {12.9f, 0, 0}), 1);
    EXPECT_EQ(missionAtMarker(c, rows, {13, 0, 0}), -1);
}

TEST(MissionTable, RoutesFollowTheRoadsForRacesOnly) {
    const auto& table = missionTable();
    const MissionRoute lap = buildMissionRoute(table[0]);
    ASSERT_EQ(lap.stageEnds.size(), 5u);
    // The downtown lap runs along the grid: its corners are the checkpoints.
    EXPECT_EQ(lap.points.front(), (Vec2{0, -144}));
    for (size_t k = 0; k < 5; ++k) {
        const Vec3 c = table[0].checkpoints[k];
        EXPECT_EQ(lap.points[lap.stageEnds[k]], (Vec2{c.x, c.z})) << k;
    }
    // A regatta goes straight from buoy to buoy.
    const MissionRoute regatta = buildMissionRoute(table[5]);
    // Eight points are the start plus the seven buoys, with one stage per buoy. Rows 6, 9 and 13
    // get no route at all.
    EXPECT_EQ(regatta.points.size(), 8u);
    EXPECT_EQ(regatta.stageEnds, (std::vector<size_t>{1, 2, 3, 4, 5, 6, 7}));
    for (int i : {6, 9, 13}) EXPECT_TRUE(buildMissionRoute(table[size_t(i)]).points.empty()) << i;
}

TEST(MissionTable, LinesStayLongerForLongerTexts) {
    const DialogueLine shortest{0, "OI", "HI"};
    const DialogueLine longest{0, "", "A LINE FAR LONGER THAN ANY SPEAKER WOULD EVER SAY IN ONE BREATH, ON AND ON WITHOUT STOPPING FOR AIR"};
    const DialogueLine mid{1, "DETALHES, DETALHES. ACELERA!", "DETAILS, DETAILS. HIT IT!"};
    // A line stays at least 2.6 s and at most 7 s. The mid line's 28-character Portuguese text,
    // the longer of its two, gives 28 × 0.058 + 1.4 ≈ 3.02 s.
    EXPECT_EQ(dialogueLineDuration(shortest), 2.6f);
    EXPECT_EQ(dialogueLineDuration(longest), 7.0f);
    EXPECT_FLOAT_EQ(dialogueLineDuration(mid), 28 * 0.058f + 1.4f);
}

}
}
