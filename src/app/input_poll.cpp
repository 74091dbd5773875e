/*
 * Reads GLFW into plain records: key edges through a shared KeyEdges table, the cursor with both
 * sizes, and the gamepad. It also shapes sticks and triggers with dead zones for the mapping.
 * pollGamepad must run once per frame, because each frame's press edges compare against the
 * buttons of the previous call.
 */
#include "app/input_poll.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>

namespace dv {

namespace {

constexpr float stickDeadZone = 0.18f;
constexpr float triggerDeadZone = 0.06f;
constexpr int joystickSlots = 16;

}

bool keyPressedOnce(GLFWwindow* window, KeyEdges& edges, int key) {
    // Out-of-range keys return false without asking GLFW. The edge is relative to this key's last
    // query, so a release and re-press between two queries is missed.
    if (key < 0 || key >= int(edges.down.size())) return false;
    bool down = glfwGetKey(window, key) == GLFW_PRESS;
    bool wasDown = edges.down[size_t(key)] != 0;
    edges.down[size_t(key)] = down ? 1 : 0;
    return down && !wasDown;
}

bool keyDown(GLFWwindow* window, int key) {
    return glfwGetKey(window, key) == GLFW_PRESS;
}

CursorPoint readCursor(GLFWwindow* window) {
    CursorPoint c;
    glfwGetCursorPos(window, &c.x, &c.y);
    glfwGetFramebufferSize(window, &c.fbWidth, &c.fbHeight);
    glfwGetWindowSize(window, &c.winWidth, &c.winHeight);
    return c;
}

bool cursorInFramebuffer(const CursorPoint& c, double& x, double& y) {
    if (c.fbWidth <= 0 || c.fbHeight <= 0 || c.winWidth <= 0 || c.winHeight <= 0) return false;
    x = c.x * c.fbWidth / c.winWidth;
    y = c.y * c.fbHeight / c.winHeight;
    return true;
}

void pollGamepad(PadState& pad, bool enabled) {
    int32_t slot = -1;
    uint8_t buttons[15] = {};
    float axes[6] = {};
    // When disabled, slot stays -1, and updatePadState then clears the whole record.
    if (enabled) {
        GLFWgamepadstate state;
        // The pad in use keeps its place while it answers; otherwise the first one that does.
        if (pad.id >= 0 && glfwGetGamepadState(pad.id, &state)) {
            slot = pad.id;
        } else {
            for (int j = 0; j < joystickSlots; ++j) {
                if (glfwGetGamepadState(j, &state)) {
                    slot = j;
                    break;
                }
            }
        }
        if (slot >= 0) {
            for (int i = 0; i < 15; ++i) buttons[i] = state.buttons[i] == GLFW_PRESS ? 1 : 0;
            for (int i = 0; i < 6; ++i) axes[i] = state.axes[i];
        }
    }
    updatePadState(pad, slot, buttons, axes);
}

void updatePadState(PadState& pad, int32_t slot, const uint8_t (&buttons)[15], const float (&axes)[6]) {
    // Edges need the same slot as last frame, so a button already held when a pad is picked up or
    // switched is not counted as a press.
    bool samePad = slot >= 0 && slot == pad.id;
    for (int i = 0; i < 15; ++i) pad.pressed[i] = samePad && buttons[i] && !pad.buttons[i] ? 1 : 0;
    pad.id = slot;
    bool present = slot >= 0;
    for (int i = 0; i < 15; ++i) pad.buttons[i] = present ? buttons[i] : 0;
    for (int i = 0; i < 6; ++i) pad.axes[i] = present ? axes[i] : 0.0f;
}

bool padButtonDown(const PadState& pad, int button) {
    return pad.id >= 0 && button >= 0 && button < 15 && pad.buttons[button] != 0;
}

Vec2 applyStickDeadZone(const PadState& pad, int xAxis, int yAxis) {
    if (pad.id < 0 || xAxis < 0 || xAxis >= 6 || yAxis < 0 || yAxis >= 6) return {};
    float x = pad.axes[xAxis];
    float y = pad.axes[yAxis];
    float d = std::sqrt(x * x + y * y);
    // The negated test also rejects NaN. Magnitude 0.59 maps to (0.59 - 0.18) / 0.82 = 0.5 along
    // the same direction.
    if (!(d > stickDeadZone)) return {};
    float s = std::clamp((d - stickDeadZone) / (1.0f - stickDeadZone), 0.0f, 1.0f);
    return {x / d * s, y / d * s};
}

float triggerValue(const PadState& pad, int axis) {
    if (pad.id < 0 || axis < 0 || axis >= 6) return 0.0f;
    // The raw -1..1 becomes 0..1 first; a resting raw 0 gives 0.5, then (0.5 - 0.06) / 0.94 ≈
    // 0.47.
    float pulled = (pad.axes[axis] + 1.0f) * 0.5f;
    return std::clamp((pulled - triggerDeadZone) / (1.0f - triggerDeadZone), 0.0f, 1.0f);
}

}
