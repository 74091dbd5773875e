// The career's HUD: the mission clock, the operation's stage line, the start
// card, the dialogue's wrapping and the result banner.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "gameplay/career.h"
#include "gameplay/collectables.h"
#include "gameplay/missions.h"
#include "hud_draw.h"
#include "ui/mission_panel.h"

namespace {

using namespace dv;

// These are the clock's two colours; below ten seconds it switches between them.
constexpr Vec4 red{1.0f, 0.35f, 0.3f, 1.0f};
constexpr Vec4 amber{1.0f, 0.78f, 0.3f, 1.0f};

TEST(MissionPanel, ClockAndWrapping) {
    struct Clock {
        float left;
        const char* text;
    };
    // The clock rounds up to whole seconds and stops at zero, so 9.2 shows 0:10 and 75.5 becomes
    // 76 s, shown as 1:16.
    for (Clock c :
         {Clock{9.7f, "0:10"}, Clock{9.2f, "0:10"}, Clock{-3, "0:00"}, Clock{75.5f, "1:16"}, Clock{0, "0:00"}})
        EXPECT_EQ(missionClockText(c.left), c.text) << c.left;

    // The wrap width caps at 86 characters, and a width of 1050 gives 85. At 1050 the box is 990
    // wide.
    EXPECT_EQ(dialogueWrapWidth(1060), 86);
    EXPECT_EQ(dialogueWrapWidth(1920), 86);
    EXPECT_EQ(dialogueWrapWidth(1050), 85);
    EXPECT_FLOAT_EQ(dialogueBoxWidth(1050), 990);
    EXPECT_TRUE(wrapWords("", 12).empty());
    // A word longer than the width stays whole on its own line, and the words around it go to
    // their own lines.
    EXPECT_EQ(wrapWords(std::string(30, 'A'), 12), std::vector<std::string>{std::string(30, 'A')});
    EXPECT_EQ(wrapWords("AAAA BBBB CCCC DD", 9), (std::vector<std::string>{"AAAA BBBB", "CCCC DD"}));
    EXPECT_EQ(wrapWords("AB " + std::string(20, 'X') + " CD", 12),
              (std::vector<std::string>{"AB", std::string(20, 'X'), "CD"}));
}

class MissionPanelTest : public dvtest::SharedGameTest<MissionPanelTest> {
protected:
    // Resets the HUD and career, turns the career on and clears dirty.
    void SetUp() override {
        hudtest::resetForHud(*game);
        resetCareer(game->career);
        game->career.enabled = 1;
        game->career.dirty = 0;
    }
    // Returns the index of the mission whose English title matches, or -1.
    int row(const char* titleEn) const {
        const std::vector<MissionDef>& t = missionTable();
        for (size_t k = 0; k < t.size(); ++k)
            if (std::strcmp(t[k].titleEn, titleEn) == 0) return int(k);
        return -1;
    }
    hudtest::DrawnHud draw(bool english = false) {
        FrameInfo f = hudtest::hudFrame();
        f.english = english;
        return hudtest::drawHudFrame(*game, f);
    }
};

TEST_F(MissionPanelTest, ClockBlinksRedUnderTenSeconds) {
    Career& c = game->career;
    c.activeMission = row("DOWNTOWN LAP");
    ASSERT_GE(c.activeMission, 0);
    c.stage = 1;
    // Both times print 0:10, and the fraction of a second picks red at 9.7 and amber at 9.2. Stage
    // 1 shows as checkpoint 2 of 5.
    for (auto [left, colour] : {std::pair{9.7f, red}, std::pair{9.2f, amber}}) {
        c.timeLeft = left;
        hudtest::DrawnHud hud = draw();
        const DrawnText* clock = hud.text("0:10");
        ASSERT_NE(clock, nullptr) << left;
        EXPECT_TRUE(hudtest::sameColour(clock->colour, colour)) << left;
        EXPECT_TRUE(hud.has("CHECKPOINT 2/5"));
    }
}

TEST_F(MissionPanelTest, OperationStagePastTheEnd) {
    Career& c = game->career;
    const std::vector<MissionDef>& t = missionTable();
    for (size_t k = 0; k < t.size(); ++k)
        if (t[k].kind == MissionKind::Operation) c.activeMission = int32_t(k);
    ASSERT_GE(c.activeMission, 0);
    // Stage 6 is past the five stages, and with the escape route set it reads 7/5.
    c.stage = 6;
    c.escapeRoute = 1;
    EXPECT_TRUE(draw(true).has("7/5  LEAVE THE ISLAND AND LOSE THE JETS"));
}

TEST_F(MissionPanelTest, StartCardOfAReplay) {
    const std::vector<MissionDef>& t = missionTable();
    int lap = row("DOWNTOWN LAP");
    Transform& p = *game->playerTransform();
    p.position = t[size_t(lap)].start;
    p.previousPosition = p.position;
    // A mission already done shows a replay card for a quarter of its reward.
    game->career.missionsDone[size_t(lap)] = 1;
    hudtest::DrawnHud hud = draw(true);
    std::string expected = "STOP ON THE MARKER  $" + std::to_string(t[size_t(lap)].reward / 4) + "  (REPLAY)";
    EXPECT_TRUE(hud.has(expected)) << expected;
    EXPECT_TRUE(hud.has("RACE: DOWNTOWN LAP"));
}

TEST_F(MissionPanelTest, BannerFadesAndReadsOnlyInsideItsTables) {
    Career& c = game->career;
    const float H = 1080;
    c.resultCode = ResultDied;
    c.resultAmount = 150;
    // A quarter second into the banner its alpha is 0.5, and the line sits at 0.62 of the height.
    c.resultTime = 0.25f;
    hudtest::DrawnHud hud = draw(true);
    const DrawnText* bill = hud.text("HOSPITAL BILL -$150");
    ASSERT_NE(bill, nullptr);
    EXPECT_NEAR(bill->y, 0.62f * H, 1e-3f);
    EXPECT_NEAR(bill->colour.w, 0.5f, 1e-5f);

    // A sight index past the table names no sight.
    c.resultCode = ResultSight;
    // An index three past the sights table falls back to the generic sight line.
    c.resultIndex = int32_t(sightsTable().size()) + 3;
    c.resultAmount = 40;
    c.resultTime = 2;
    hud = draw(true);
    EXPECT_TRUE(hud.has("SIGHT VISITED"));
    EXPECT_TRUE(hud.has("  +$40"));
    c.resultCode = ResultFailed;
    // An index of 999 still gives the plain failure banner.
    c.resultIndex = 999;
    hud = draw(true);
    EXPECT_TRUE(hud.has("MISSION FAILED"));
}

}
