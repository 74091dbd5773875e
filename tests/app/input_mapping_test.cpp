#include <gtest/gtest.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "app/input_mapping.h"

namespace {

dv::DeviceInput withPad(float leftY, float rightTrigger) {
    dv::DeviceInput d;
    const uint8_t buttons[15] = {};
    const float axes[6] = {0, leftY, 0, 0, -1, rightTrigger};
    dv::updatePadState(d.pad, 0, buttons, axes);
    return d;
}

void hold(dv::DeviceInput& d, int key) { d.held[size_t(key)] = 1; }
void press(dv::DeviceInput& d, int key) {
    d.held[size_t(key)] = 1;
    d.pressed[size_t(key)] = 1;
}

}

TEST(InputMapping, KeysBeforeStickAndTriggers) {
    dv::PlayerFacts f;
    dv::ControlInput in;
    // W and S cancel, so the stick decides movement and the triggers the throttle.
    dv::DeviceInput d = withPad(-1.0f, 1.0f);
    hold(d, GLFW_KEY_W);
    hold(d, GLFW_KEY_S);
    dv::mapHeldControls(d, f, 0.3f, in);
    EXPECT_FLOAT_EQ(in.moveForward, 1.0f);
    EXPECT_FLOAT_EQ(in.throttle, 1.0f);
    EXPECT_FLOAT_EQ(in.cameraYaw, 0.3f);
    // W alone ignores the stick and the triggers.
    d = withPad(1.0f, -1.0f);
    hold(d, GLFW_KEY_W);
    in = {};
    dv::mapHeldControls(d, f, 0.0f, in);
    EXPECT_FLOAT_EQ(in.moveForward, 1.0f);
    EXPECT_FLOAT_EQ(in.throttle, 1.0f);
    hold(d, GLFW_KEY_A);
    dv::mapHeldControls(d, f, 0.0f, in);
    EXPECT_FLOAT_EQ(in.steer, -1.0f);
}

TEST(InputMapping, YawInputClampedWhilePiloting) {
    dv::DeviceInput d;
    const uint8_t buttons[15] = {0, 0, 0, 0, 0, 1};
    const float axes[6] = {0, 0, 0, 0, -1, -1};
    dv::updatePadState(d.pad, 0, buttons, axes);
    hold(d, GLFW_KEY_L);
    dv::PlayerFacts f;
    f.piloting = true;
    dv::ControlInput in;
    dv::mapHeldControls(d, f, 0.0f, in);
    EXPECT_FLOAT_EQ(in.yawInput, 1.0f);
    // Space brakes only in a vehicle or an aircraft.
    hold(d, GLFW_KEY_SPACE);
    dv::mapHeldControls(d, f, 0.0f, in);
    EXPECT_EQ(in.brake, 1);
    f.piloting = false;
    in = {};
    dv::mapHeldControls(d, f, 0.0f, in);
    EXPECT_EQ(in.brake, 0);
}

TEST(InputMapping, TaxiHold) {
    dv::InputState s;
    dv::EdgeFlags e;
    // Held 0.5 s and released: an ordinary enter/exit.
    for (int i = 0; i < 5; ++i) dv::updateEnterExit(s, true, i == 0, true, 0.1f, e);
    EXPECT_EQ(e.enterExit, 0);
    dv::updateEnterExit(s, false, false, true, 0.1f, e);
    EXPECT_EQ(e.enterExit, 1);
    EXPECT_FALSE(s.taxiDialogOpen);
    // Held 0.6 s: the dialog opens once, and the release does nothing.
    e = {};
    int opened = 0;
    for (int i = 0; i < 10; ++i) opened += dv::updateEnterExit(s, true, i == 0, true, 0.1f, e);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(s.taxiDialogOpen);
    dv::updateEnterExit(s, false, false, true, 0.1f, e);
    EXPECT_EQ(e.enterExit, 0);
    EXPECT_EQ(s.enterHold, 0.0f);
    // Without a taxi the press itself counts.
    dv::updateEnterExit(s, true, true, false, 0.1f, e);
    EXPECT_EQ(e.enterExit, 1);
}

TEST(InputMapping, EdgePresses) {
    dv::PlayerFacts onFoot;
    dv::DeviceInput d;
    press(d, GLFW_KEY_SPACE);
    press(d, GLFW_KEY_Q);
    press(d, GLFW_KEY_TAB);
    dv::EdgeFlags e;
    dv::mapEdgePresses(d, onFoot, e);
    EXPECT_EQ(e.jump, 1);
    EXPECT_EQ(e.punch, 1);
    EXPECT_EQ(e.weaponStep, 1);
    // In a vehicle there is no jump or punch; in career mode Tab is not the weapon.
    dv::PlayerFacts driving;
    driving.inVehicle = true;
    driving.careerMode = true;
    e = {};
    dv::mapEdgePresses(d, driving, e);
    EXPECT_EQ(e.jump, 0);
    EXPECT_EQ(e.punch, 0);
    EXPECT_EQ(e.weaponStep, 0);
}

TEST(InputMapping, MenuStickRepeat) {
    dv::InputState s;
    EXPECT_EQ(dv::menuStickStep(s, 0.0f, 0.5f, 0.0), 0);   // Below the engage deflection
    EXPECT_EQ(dv::menuStickStep(s, 0.0f, 0.7f, 0.0), 1);   // Down steps at once
    EXPECT_EQ(dv::menuStickStep(s, 0.0f, 0.4f, 0.2), 0);   // Held, not yet repeating
    EXPECT_EQ(dv::menuStickStep(s, 0.0f, 0.4f, 0.33), 1);  // First repeat after 0.32 s
    EXPECT_EQ(dv::menuStickStep(s, 0.0f, 0.4f, 0.40), 0);
    EXPECT_EQ(dv::menuStickStep(s, 0.0f, 0.4f, 0.46), 1);  // Then every 0.12 s
    EXPECT_EQ(dv::menuStickStep(s, 0.0f, -0.7f, 0.47), -1); // A new direction steps at once
}

TEST(InputMapping, TestSceneKeys) {
    dv::PlayerFacts f;
    struct Case {
        int key;
        bool shift;
        int scene;
    };
    const Case cases[] = {{GLFW_KEY_F6, false, 1}, {GLFW_KEY_0, false, 10}, {GLFW_KEY_BACKSPACE, false, 0},
                          {GLFW_KEY_V, true, 27}, {GLFW_KEY_V, false, -1}, {GLFW_KEY_N, false, 28},
                          {GLFW_KEY_U, false, -1}};
    for (const Case& c : cases) {
        dv::DeviceInput d;
        press(d, c.key);
        if (c.shift) hold(d, GLFW_KEY_LEFT_SHIFT);
        EXPECT_EQ(dv::testSceneKey(d, f, false), c.scene) << c.key;
    }
    dv::DeviceInput d;
    press(d, GLFW_KEY_N);
    EXPECT_EQ(dv::testSceneKey(d, f, true), -1);
}
