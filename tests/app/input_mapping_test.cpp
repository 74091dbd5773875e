#include <gtest/gtest.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "app/input_mapping.h"
#include "ui/ui_batch.h"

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

// Play asks for Space first for the flight, then for the jump: with the
// flying power-up one press takes off and does not also jump.
TEST(InputMapping, OneSpacePressFliesOrJumps) {
    for (bool power : {true, false}) {
        dv::PlayerFacts f;
        f.superdimension = power;
        dv::DeviceInput d;
        press(d, GLFW_KEY_SPACE);
        bool flyByPad = true;
        uint8_t fly = dv::mapFly(d, f, flyByPad);
        dv::EdgeFlags e;
        dv::mapEdgePresses(d, f, e);
        EXPECT_EQ(fly, power ? 1 : 0) << power;
        EXPECT_EQ(e.jump, power ? 0 : 1) << power;
        EXPECT_FALSE(flyByPad);
    }
}

TEST(InputMapping, MenuStickRepeat) {
    dv::InputState s;
    auto step = [&](float x, float y, double now) { return dv::menuStickStep(s, x, y, now).y; };
    EXPECT_EQ(step(0.0f, 0.5f, 0.0), 0);   // Below the engage deflection
    EXPECT_EQ(step(0.0f, 0.7f, 0.0), 1);   // Down steps at once
    EXPECT_EQ(step(0.0f, 0.4f, 0.2), 0);   // Held, not yet repeating
    EXPECT_EQ(step(0.0f, 0.4f, 0.33), 1);  // First repeat after 0.32 s
    EXPECT_EQ(step(0.0f, 0.4f, 0.40), 0);
    EXPECT_EQ(step(0.0f, 0.4f, 0.46), 1);  // Then every 0.12 s
    EXPECT_EQ(step(0.0f, -0.7f, 0.47), -1); // A new direction steps at once
}

// Left and right step like up and down; the larger axis wins, the vertical
// one on a tie.
TEST(InputMapping, MenuStickSides) {
    struct Case {
        float x, y;
        int32_t stepX, stepY;
    };
    const Case cases[] = {{0.7f, 0.0f, 1, 0}, {-0.7f, 0.2f, -1, 0}, {0.6f, 0.6f, 0, 1}, {-0.5f, -0.6f, 0, -1},
                          {0.57f, 0.0f, 0, 0}};
    for (const Case& c : cases) {
        dv::InputState s;
        dv::StickStep step = dv::menuStickStep(s, c.x, c.y, 0.0);
        EXPECT_EQ(step.x, c.stepX) << c.x << ", " << c.y;
        EXPECT_EQ(step.y, c.stepY) << c.x << ", " << c.y;
    }
    // Held to the right it repeats like a vertical direction.
    dv::InputState s;
    dv::menuStickStep(s, 0.7f, 0.0f, 0.0);
    EXPECT_EQ(dv::menuStickStep(s, 0.4f, 0.0f, 0.2).x, 0);
    EXPECT_EQ(dv::menuStickStep(s, 0.4f, 0.0f, 0.33).x, 1);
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

namespace {

// A framebuffer, the window over it, and a point of a centred screen panel in
// UI units (from the panel's left edge, and from the canvas top less the
// panel's top share) turned back into the window pixel that hits it.
struct Screen {
    int fbWidth, fbHeight;
    int ratio; // framebuffer pixels per window pixel
};

dv::CursorPoint cursorAt(const Screen& sc, double panelWidth, double topShare, double x, double y) {
    const double s = dv::uiScaleFor(sc.fbWidth, sc.fbHeight);
    dv::CursorPoint c;
    c.fbWidth = sc.fbWidth;
    c.fbHeight = sc.fbHeight;
    c.winWidth = sc.fbWidth / sc.ratio;
    c.winHeight = sc.fbHeight / sc.ratio;
    c.x = (x + (sc.fbWidth / s - panelWidth) / 2) * s / sc.ratio;
    c.y = (y + topShare * sc.fbHeight / s) * s / sc.ratio;
    return c;
}

// A UI scale of 2 in a window of half the framebuffer's size, and one of 1.5
// in a window of the same size.
constexpr Screen screens[] = {{2100, 2160, 2}, {1575, 1620, 1}};
// Exact edges are probed a hair to the side they belong to: the round trip
// through window pixels is not exact in binary.
constexpr double hair = 1e-4;

}

TEST(InputMapping, TicketDialogButtonClicks) {
    enum Hit { none, confirm, cancel };
    struct Case {
        double x, y;
        Hit hit;
    };
    const Case cases[] = {
        {23.9, 160, none},        {24 + hair, 160, confirm}, {307.9, 160, confirm},   {308 + hair, 160, none},
        {331.9, 160, none},       {332 + hair, 160, cancel}, {615.9, 160, cancel},    {616 + hair, 160, none},
        {100, 142.9, none},       {100, 143 + hair, confirm}, {100, 190.9, confirm},  {100, 191 + hair, none},
        {400, 143 + hair, cancel}, {400, 190.9, cancel},
    };
    dv::PlayerFacts dialog;
    dialog.dialogOpen = true;
    for (const Screen& sc : screens) {
        for (const Case& c : cases) {
            dv::EdgeFlags e;
            dv::mapDialogClick(cursorAt(sc, 640, 0.38, c.x, c.y), dialog, e);
            EXPECT_EQ(e.confirm2, c.hit == confirm) << sc.fbWidth << ": " << c.x << ", " << c.y;
            EXPECT_EQ(e.cancel, c.hit == cancel) << sc.fbWidth << ": " << c.x << ", " << c.y;
            EXPECT_EQ(e.menuPick, -1);
        }
    }
    // No dialog, no click; a window of no size hits nothing.
    dv::EdgeFlags e;
    dv::mapDialogClick(cursorAt(screens[0], 640, 0.38, 100, 160), dv::PlayerFacts{}, e);
    dv::CursorPoint zero = cursorAt(screens[0], 640, 0.38, 100, 160);
    zero.winWidth = 0;
    dv::mapDialogClick(zero, dialog, e);
    EXPECT_EQ(e.confirm2, 0);
}

TEST(InputMapping, ShopRowClicks) {
    struct Case {
        int32_t rows;
        double x, y; // y from the first row's top
        int32_t pick;
    };
    const Case cases[] = {
        {5, 100, 0 + hair, 0},     {5, 100, -0.1, -1},      {5, 100, 37.99, 0},     {5, 100, 38 + hair, -1},
        {5, 100, 38.01, -1},       {5, 100, 42.9, -1},      {5, 100, 43 + hair, 1}, {5, 100, 40, -1},
        {5, 19.9, 10, -1},         {5, 20 + hair, 10, 0},   {5, 689.9, 10, 0},      {5, 690 + hair, 10, -1},
        {5, 100, 4 * 43 + 10, 4},  {5, 100, 5 * 43 + 10, -1},
        {12, 100, 11 * 43 + 37.99, 11}, {12, 100, 12 * 43 + 10, -1},
    };
    for (const Screen& sc : screens) {
        for (const Case& c : cases) {
            dv::PlayerFacts shop;
            shop.dialogOpen = shop.shopScreenOpen = true;
            shop.shopRows = c.rows;
            dv::EdgeFlags e;
            dv::mapDialogClick(cursorAt(sc, 710, 0.2, c.x, 96 + c.y), shop, e);
            EXPECT_EQ(e.menuPick, c.pick) << sc.fbWidth << ", " << c.rows << ": " << c.x << ", " << c.y;
            EXPECT_EQ(e.confirm2 + e.cancel, 0);
        }
    }
}
