// The back-alley shop and the taxi dialog take their presses before play
// input in the same frame: a press that closed or confirmed a screen must not
// also restart a scene, jump, take off or shove.
#include <gtest/gtest.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "app/input_frame.h"
#include "app/input_mapping.h"
#include "core/camera_state.h"
#include "support/shared_game.h"

namespace {

enum class Screen { alleyShop, taxiDestination, taxiTip };

struct Case {
    const char* what;
    Screen screen;
    int key;       // -1 none
    int padButton; // -1 none
    bool openAfter;
    int32_t taxiStageAfter;
};

class ScreenInputTest : public dvtest::SharedGameTest<ScreenInputTest> {
protected:
    // The frame's snapshot after the screens took their presses.
    dv::DeviceInput mapScreens(const Case& c, dv::InputState& s) {
        dv::DeviceInput d;
        d.pad.axes[4] = d.pad.axes[5] = -1.0f; // Triggers at rest
        if (c.key >= 0) d.held[size_t(c.key)] = d.pressed[size_t(c.key)] = 1;
        if (c.padButton >= 0) {
            d.pad.id = 0;
            d.pad.buttons[c.padButton] = d.pad.pressed[c.padButton] = 1;
        }
        game->alleyShopOpen = c.screen == Screen::alleyShop;
        s.taxiDialogOpen = c.screen != Screen::alleyShop;
        s.taxiStage = c.screen == Screen::taxiTip ? 1 : 0;
        s.taxiSelection = 1;
        dv::CameraState camera;
        dv::mapScreenInput(*game, s, camera, 0, d);
        return d;
    }

    // On foot in test mode with the flying power-up: every binding the
    // screens' keys have in play is live.
    static dv::PlayerFacts playFacts() {
        dv::PlayerFacts f;
        f.testMode = true;
        f.superdimension = true;
        return f;
    }
};

TEST_F(ScreenInputTest, APressAScreenUsedIsNotSeenAgainByPlay) {
    const Case cases[] = {
        {"Backspace closes the alley shop", Screen::alleyShop, GLFW_KEY_BACKSPACE, -1, false, 0},
        {"pad B closes the alley shop", Screen::alleyShop, -1, GLFW_GAMEPAD_BUTTON_B, false, 0},
        {"Space confirms the ride", Screen::taxiTip, GLFW_KEY_SPACE, -1, false, 1},
        {"pad A confirms the ride", Screen::taxiTip, -1, GLFW_GAMEPAD_BUTTON_A, false, 1},
        {"Space chooses the destination", Screen::taxiDestination, GLFW_KEY_SPACE, -1, true, 1},
        {"Backspace closes the taxi dialog", Screen::taxiDestination, GLFW_KEY_BACKSPACE, -1, false, 0},
        {"pad B closes the taxi dialog", Screen::taxiTip, -1, GLFW_GAMEPAD_BUTTON_B, false, 1},
    };
    const dv::PlayerFacts f = playFacts();
    for (const Case& c : cases) {
        dv::InputState s;
        dv::DeviceInput d = mapScreens(c, s);
        bool open = c.screen == Screen::alleyShop ? game->alleyShopOpen : s.taxiDialogOpen;
        EXPECT_EQ(open, c.openAfter) << c.what;
        if (c.screen != Screen::alleyShop) {
            EXPECT_EQ(s.taxiStage, c.taxiStageAfter) << c.what;
        }

        EXPECT_EQ(dv::testSceneKey(d, f, false), -1) << c.what;
        dv::EdgeFlags e;
        dv::mapEdgePresses(d, f, e);
        EXPECT_EQ(e.jump + e.sprintTap + e.shove + e.climb, 0) << c.what;
        bool flyByPad = false;
        EXPECT_EQ(dv::mapFly(d, f, flyByPad), 0) << c.what;
    }
}

TEST_F(ScreenInputTest, PressesTheScreenDidNotUseStillReachPlay) {
    // Backspace closes the dialog; F in the same frame still shoves.
    dv::InputState s;
    dv::DeviceInput d = mapScreens({"", Screen::taxiDestination, GLFW_KEY_BACKSPACE, -1, false, 0}, s);
    d.held[GLFW_KEY_F] = d.pressed[GLFW_KEY_F] = 1;
    ASSERT_FALSE(s.taxiDialogOpen);
    dv::EdgeFlags e;
    dv::mapEdgePresses(d, playFacts(), e);
    EXPECT_EQ(e.shove, 1);
}

}
