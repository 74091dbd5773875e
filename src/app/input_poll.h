#pragma once
#include <array>
#include <cstdint>

#include "core/math.h"

struct GLFWwindow;

namespace dv {

// The gamepad in use, in GLFW's standard layout.
struct PadState {
    int32_t id = -1;  // joystick slot 0..15, -1 for none
    // A, B, X, Y, LB, RB, Back, Start, Guide, L3, R3, D-pad up, right, down, left; 1 while pressed.
    uint8_t buttons[15] = {};
    // Left x, left y, right x, right y (-1..1, y down), left and right trigger (-1..1).
    float axes[6] = {};
    uint8_t pressed[15] = {};  // press edges of this frame
};

// One byte per GLFW key code: 1 when the key was down at its last query. One
// table serves every key, so a key asked twice in a frame reports a press once.
struct KeyEdges {
    std::array<uint8_t, 349> down{};
};

// True when the key is down now and was not at its last query.
bool keyPressedOnce(GLFWwindow* window, KeyEdges& edges, int key);
bool keyDown(GLFWwindow* window, int key);

// The cursor in window coordinates with the window and framebuffer sizes
// that convert it to framebuffer pixels.
struct CursorPoint {
    double x = 0, y = 0;
    int fbWidth = 0, fbHeight = 0, winWidth = 0, winHeight = 0;
};
CursorPoint readCursor(GLFWwindow* window);
// The cursor in framebuffer pixels; false while a size is not positive.
bool cursorInFramebuffer(const CursorPoint& c, double& x, double& y);

// Refreshes the pad record (enabled: the window has the input focus).
void pollGamepad(PadState& pad, bool enabled);

// The edge rule of pollGamepad for one frame's reading: slot -1 for no pad.
// A pad that was not in use last frame reports no edges in its first frame.
void updatePadState(PadState& pad, int32_t slot, const uint8_t (&buttons)[15], const float (&axes)[6]);

bool padButtonDown(const PadState& pad, int button);

// The stick after the radial dead zone of 0.18, or (0, 0) without a pad.
Vec2 applyStickDeadZone(const PadState& pad, int xAxis, int yAxis);

// The trigger pulled in 0..1 after its 0.06 dead zone, or 0 without a pad.
float triggerValue(const PadState& pad, int axis);

}
