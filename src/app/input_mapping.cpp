/*
 * Turns one frame's device snapshot and the player's facts into the tick's held controls and
 * one-shot edge flags. mapHeldControls fills continuous values, and mapEdgePresses sets the
 * presses. takePress and mapFly remove a press from the snapshot once they use it, so mapFly must
 * run before mapEdgePresses, or a Space that starts flight would also jump. updateEnterExit and
 * menuStickStep keep timers in InputState from frame to frame. mapDialogClick hit-tests the cursor
 * against the panel layout below, and testSceneKey maps keys to scene numbers.
 */
#include "app/input_mapping.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>

#include "ui/ui_batch.h"

namespace dv {

namespace {

constexpr int padA = GLFW_GAMEPAD_BUTTON_A;
constexpr int padB = GLFW_GAMEPAD_BUTTON_B;
constexpr int padX = GLFW_GAMEPAD_BUTTON_X;
constexpr int padY = GLFW_GAMEPAD_BUTTON_Y;
constexpr int padLB = GLFW_GAMEPAD_BUTTON_LEFT_BUMPER;
constexpr int padRB = GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER;
constexpr int padL3 = GLFW_GAMEPAD_BUTTON_LEFT_THUMB;
constexpr int padR3 = GLFW_GAMEPAD_BUTTON_RIGHT_THUMB;
constexpr int padUp = GLFW_GAMEPAD_BUTTON_DPAD_UP;
constexpr int padRight = GLFW_GAMEPAD_BUTTON_DPAD_RIGHT;
constexpr int padDown = GLFW_GAMEPAD_BUTTON_DPAD_DOWN;
constexpr int padLeft = GLFW_GAMEPAD_BUTTON_DPAD_LEFT;

// Triggers past this count as pulled for aiming and firing.
constexpr float triggerPull = 0.4f;
// Menu stick: a direction counts from this deflection, and keeps counting
// down to the lower one while held.
constexpr float stickEngage = 0.58f;
constexpr float stickHold = 0.37f;
constexpr double stickFirstRepeat = 0.32; // s
constexpr double stickRepeat = 0.12;      // s

// The ticket dialog and the shop screens in UI units: panel widths, tops as
// a share of the canvas height, the dialog's two buttons and the shop rows,
// measured from the panel's top-left corner.
constexpr double ticketPanelWidth = 640;
constexpr double ticketPanelTop = 0.38;
constexpr double ticketButtonTop = 143;
constexpr double ticketButtonHeight = 48;
constexpr double ticketButtonWidth = 284;
constexpr double ticketConfirmLeft = 24;
constexpr double ticketCancelLeft = 332;
constexpr double shopPanelWidth = 710;
constexpr double shopPanelTop = 0.2;
constexpr double shopRowLeft = 20;
constexpr double shopRowRight = 690;
constexpr double shopFirstRow = 96;
constexpr double shopRowPitch = 43;
constexpr double shopRowHeight = 38;

// Yields +1, -1, or 0 when both or neither are held, so W and S together cancel.
float axisOf(bool positive, bool negative) { return float(positive) - float(negative); }

bool onFoot(const PlayerFacts& f) { return !f.inVehicle && !f.piloting; }

}

void mapHeldControls(const DeviceInput& d, const PlayerFacts& f, float cameraYaw, ControlInput& in) {
    Vec2 left = applyStickDeadZone(d.pad, GLFW_GAMEPAD_AXIS_LEFT_X, GLFW_GAMEPAD_AXIS_LEFT_Y);
    float leftTrigger = triggerValue(d.pad, GLFW_GAMEPAD_AXIS_LEFT_TRIGGER);
    float rightTrigger = triggerValue(d.pad, GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER);
    float keysForward = axisOf(d.key(GLFW_KEY_W), d.key(GLFW_KEY_S));
    float keysSide = axisOf(d.key(GLFW_KEY_D), d.key(GLFW_KEY_A));
    // Keys win whenever they give a non-zero axis; otherwise the stick is used, with y negated
    // because the pad's y axis points down.
    in.moveForward = keysForward != 0 ? keysForward : -left.y;
    in.moveSide = keysSide != 0 ? keysSide : left.x;
    // Without W/S, throttle is right trigger minus left trigger, e.g. 0.8 - 0.3 = 0.5.
    in.throttle = keysForward != 0 ? keysForward : rightTrigger - leftTrigger;
    in.steer = in.moveSide;
    in.cameraYaw = cameraYaw;

    bool shift = d.key(GLFW_KEY_LEFT_SHIFT);
    bool ctrl = d.key(GLFW_KEY_LEFT_CONTROL);
    bool space = d.key(GLFW_KEY_SPACE);
    // Not clamped: Shift with a full right trigger gives 2.
    in.lift = axisOf(shift, ctrl) + rightTrigger - leftTrigger;
    float yaw = axisOf(d.padHeld(padRB), d.padHeld(padLB));
    if (f.piloting) yaw += axisOf(d.key(GLFW_KEY_L), d.key(GLFW_KEY_J));
    // Bumpers, and J/L while piloting, add up; the clamp keeps RB plus L at 1.
    in.yawInput = std::clamp(yaw, -1.0f, 1.0f);
    in.rollModifier = d.key(GLFW_KEY_LEFT_ALT) || d.padHeld(padR3);
    in.fireHeld = d.key(GLFW_KEY_F) || d.padHeld(padX);

    // On foot, brake is not written here and keeps the value the caller cleared it to.
    if (f.piloting) in.brake = space || d.padHeld(padA);
    else if (f.inVehicle) in.brake = space;
    in.sprint = shift || d.padHeld(padA);
    in.crouch = ctrl || d.padHeld(padL3);

    // Aiming only exists on foot, and firing needs aiming.
    bool aiming = onFoot(f) && (d.mouseRight || leftTrigger > triggerPull);
    in.aim = aiming;
    in.fire = aiming && (d.mouseLeft || rightTrigger > triggerPull);

    in.handbrake = shift || d.padHeld(padA) || d.padHeld(padRB);
    in.rightCar = d.key(GLFW_KEY_G) || (f.inVehicle && d.padHeld(padB));
    in.rise = space || d.padHeld(padX);
}

// Clears the byte so any later press() of this key in the same frame is false; an out-of-range key
// returns false without writing.
bool takePress(DeviceInput& d, int key) {
    if (!d.press(key)) return false;
    d.pressed[size_t(key)] = 0;
    return true;
}

uint8_t mapFly(DeviceInput& d, const PlayerFacts& f, bool& flyByPad) {
    flyByPad = false;
    bool allowed = f.superdimension && onFoot(f) && !f.busy && !f.dialogOpen &&
                   (f.airborneMode == 0 || f.airborneMode == 3);
    if (!allowed) return 0;
    // Y is read as held, so it keeps flight on every frame it stays down. Outside power flight it
    // flies only when nothing enterable or no taxi is near, leaving Y free for entering otherwise.
    if (d.padHeld(padY) && (f.airborneMode == 3 || (!f.somethingToEnter && !f.taxiNearby))) {
        flyByPad = true;
        return 1;
    }
    return takePress(d, GLFW_KEY_SPACE);
}

void mapEdgePresses(const DeviceInput& d, const PlayerFacts& f, EdgeFlags& e) {
    bool foot = onFoot(f);
    bool shift = d.key(GLFW_KEY_LEFT_SHIFT) || d.key(GLFW_KEY_RIGHT_SHIFT);
    float leftTrigger = triggerValue(d.pad, GLFW_GAMEPAD_AXIS_LEFT_TRIGGER);
    bool aiming = foot && (d.mouseRight || leftTrigger > triggerPull);

    // One M or D-pad-up press sets the weapon mode only in an aircraft or the type-15 vehicle.
    if ((f.piloting || f.drivingTank) && (d.press(GLFW_KEY_M) || d.padPress(padUp))) e.weaponMode = 1;

    if (foot) {
        bool bPress = d.padPress(padB);
        // One B press either climbs, when a climb is available, or shoves, never both.
        bool bClimbs = bPress && f.climbAvailable;
        if (d.press(GLFW_KEY_G) || bClimbs) e.climb = 1;
        if (d.press(GLFW_KEY_F) || (bPress && !bClimbs)) e.shove = 1;
    }

    if (f.interactionAvailable && (d.press(GLFW_KEY_X) || d.padPress(padX))) e.confirm = 1;

    // Enter counts only while neither Alt key is held.
    bool enterKey = d.press(GLFW_KEY_ENTER) && !d.key(GLFW_KEY_LEFT_ALT) && !d.key(GLFW_KEY_RIGHT_ALT);
    if ((f.dialogOpen || f.sequenceConfirm) && (enterKey || d.padPress(padA))) e.confirm2 = 1;
    if (f.shopScreenOpen) {
        // A key and the stick in the same frame still move one row; up and down together cancel.
        if (d.press(GLFW_KEY_UP) || d.padPress(padUp) || d.stickStep.y < 0) e.menuStep -= 1;
        if (d.press(GLFW_KEY_DOWN) || d.padPress(padDown) || d.stickStep.y > 0) e.menuStep += 1;
    }

    if (aiming && (d.press(GLFW_KEY_N) || d.padPress(padDown))) e.toggleSuppressor = 1;

    if (f.inventoryUsable && !f.dialogOpen) {
        // Shift+Tab steps back; the bumpers count only in a frame without a Tab press, and RB with
        // LB cancel.
        if (d.press(GLFW_KEY_TAB)) e.itemStep += shift ? -1 : 1;
        else e.itemStep += int32_t(d.padPress(padRB)) - int32_t(d.padPress(padLB));
        if (d.press(GLFW_KEY_H) || d.rightTriggerPressed) e.useItem = 1;
    }

    // The same Tab press can step both the item and, outside career mode, the weapon.
    if (d.press(GLFW_KEY_TAB) && !f.careerMode) e.weaponStep = shift ? -1 : 1;
    else if (!f.testMode && d.padPress(padRight)) e.weaponStep = 1;
    else if (!f.testMode && d.padPress(padLeft)) e.weaponStep = -1;

    if (foot && !aiming && (d.mouseLeftPressed || d.press(GLFW_KEY_Q) || (!f.careerMode && d.padPress(padRB))))
        e.punch = 1;

    // D-pad down refuels unless aiming, where it toggles the suppressor, or in test mode, where
    // testSceneKey reads it.
    if (d.press(GLFW_KEY_U) || (!aiming && !f.testMode && d.padPress(padDown))) e.refuel = 1;
    // Pad X jumps only when no interaction is offered, since X then confirms.
    if (foot && (d.press(GLFW_KEY_SPACE) || (!f.interactionAvailable && d.padPress(padX)))) e.jump = 1;
    if (foot && d.padPress(padA)) e.sprintTap = 1;
}

// Away from a taxi, a press edge enters or exits at once. Near one, enterPressed is ignored and
// entering happens on release. For example, 20 frames of 0.016 s give 0.32 s, which on release is
// within 0.55 s and sets enterExit.
bool updateEnterExit(InputState& s, bool enterHeld, bool enterPressed, bool taxiNear, float dt, EdgeFlags& e) {
    if (!taxiNear) {
        if (!enterHeld) s.enterHold = 0;
        if (enterPressed) e.enterExit = 1;
        return false;
    }
    if (enterHeld) {
        s.enterHold += dt;
        if (s.enterHold > taxiHoldSeconds) {
            // Holding on neither reopens the dialog nor boards.
            s.enterHold = -10.0f;
            s.taxiDialogOpen = true;
            s.taxiStage = 0;
            s.taxiSelection = 0;
            return true;
        }
        return false;
    }
    if (s.enterHold > 0 && s.enterHold <= taxiHoldSeconds) e.enterExit = 1;
    s.enterHold = 0;
    return false;
}

// Engaging needs 0.58, and a held direction lasts down to 0.37. For example, y = -0.6 at t = 0
// steps up at once, then at 0.32, 0.44, 0.56 s while held. Switching straight to another direction
// restarts the 0.32 s delay.
StickStep menuStickStep(InputState& s, float x, float y, double now) {
    float limit = s.stickDirection != 0 ? stickHold : stickEngage;
    float ax = std::fabs(x), ay = std::fabs(y);
    int32_t direction = 0;
    if (std::max(ax, ay) >= limit) {
        // 1 up, 2 down, 3 left, 4 right; the vertical axis wins a tie.
        if (ay >= ax) direction = y < 0 ? 1 : 2;
        else direction = x < 0 ? 3 : 4;
    }
    bool step = false;
    if (direction == 0) {
        // Dropping below the limit forgets the direction, so the next push steps at once.
        s.stickDirection = 0;
    } else if (direction != s.stickDirection) {
        s.stickDirection = direction;
        s.stickRepeatAt = now + stickFirstRepeat;
        step = true;
    } else if (now >= s.stickRepeatAt) {
        s.stickRepeatAt = now + stickRepeat;
        step = true;
    }
    if (!step) return {};
    return {direction == 3 ? -1 : direction == 4 ? 1 : 0, direction == 1 ? -1 : direction == 2 ? 1 : 0};
}

// The cursor goes to framebuffer pixels, then to UI units by dividing by the scale. With scale 1
// and a 1920 px wide framebuffer, the ticket panel starts at (1920 - 640) / 2 = 640, so x = 700 is
// 60, inside the confirm button's 24..308.
void mapDialogClick(const CursorPoint& c, const PlayerFacts& f, EdgeFlags& e) {
    double mx = 0, my = 0;
    if (!f.dialogOpen || !cursorInFramebuffer(c, mx, my)) return;
    // The screens are laid out in UI units, centred across the width.
    const double s = uiScaleFor(c.fbWidth, c.fbHeight);
    const double width = f.shopScreenOpen ? shopPanelWidth : ticketPanelWidth;
    const double x = mx / s - (c.fbWidth / s - width) / 2;
    if (!f.shopScreenOpen) {
        const double y = my / s - ticketPanelTop * c.fbHeight / s;
        // Both buttons share one band, from 143 to 191 units below the panel top.
        if (y < ticketButtonTop || y >= ticketButtonTop + ticketButtonHeight) return;
        if (x >= ticketConfirmLeft && x < ticketConfirmLeft + ticketButtonWidth) e.confirm2 = 1;
        else if (x >= ticketCancelLeft && x < ticketCancelLeft + ticketButtonWidth) e.cancel = 1;
        return;
    }
    if (x < shopRowLeft || x >= shopRowRight) return;
    const double y = my / s - shopPanelTop * c.fbHeight / s - shopFirstRow;
    if (y < 0) return;
    const double row = std::floor(y / shopRowPitch);
    // Each 43-unit pitch has a 38-unit row and a 5-unit gap that picks nothing. For example, y =
    // 90 is row 2 (remainder 4), and y = 81 falls in the gap after row 1. With shopRows 0, no row
    // is picked.
    if (row < f.shopRows && std::fmod(y, shopRowPitch) < shopRowHeight) e.menuPick = int32_t(row);
}

int32_t testSceneKey(const DeviceInput& d, const PlayerFacts& f, bool aiming) {
    struct KeyScene {
        int key;
        int32_t scene;
    };
    static constexpr KeyScene plainKeys[] = {
        {GLFW_KEY_F6, 1},  {GLFW_KEY_F7, 2},  {GLFW_KEY_F8, 3},  {GLFW_KEY_F10, 4}, {GLFW_KEY_F11, 5},
        {GLFW_KEY_F12, 6}, {GLFW_KEY_7, 7},   {GLFW_KEY_8, 8},   {GLFW_KEY_9, 9},   {GLFW_KEY_0, 10},
        {GLFW_KEY_5, 11},  {GLFW_KEY_6, 12},  {GLFW_KEY_1, 13},  {GLFW_KEY_2, 14},  {GLFW_KEY_3, 15},
        {GLFW_KEY_4, 16},  {GLFW_KEY_BACKSPACE, 0}, {GLFW_KEY_Y, 17}, {GLFW_KEY_I, 19}, {GLFW_KEY_O, 20},
        {GLFW_KEY_P, 21},  {GLFW_KEY_K, 24},  {GLFW_KEY_Z, 26},
    };
    // Table keys are checked first, in order, and the first press wins.
    for (const KeyScene& k : plainKeys)
        if (d.press(k.key)) return k.scene;
    if (d.padPress(padLeft)) return 1;
    if (d.padPress(padRight)) return 2;
    if (d.padPress(padUp)) return 3;
    if (d.padPress(padDown) && !aiming) return 4;
    // The conditional keys yield when they have a play meaning: LB steps items or yaws, H uses
    // items, J/L yaw an aircraft, and N toggles the suppressor while aiming.
    if (d.padPress(padLB) && !f.inventoryUsable && !f.piloting) return 0;
    if (d.press(GLFW_KEY_H) && !f.inventoryUsable) return 22;
    if (d.press(GLFW_KEY_J) && !f.piloting) return 23;
    if (d.press(GLFW_KEY_L) && !f.piloting) return 25;
    bool shift = d.key(GLFW_KEY_LEFT_SHIFT) || d.key(GLFW_KEY_RIGHT_SHIFT);
    if (d.press(GLFW_KEY_V) && shift) return 27;
    if (d.press(GLFW_KEY_N) && !aiming) return 28;
    return -1;
}

}
