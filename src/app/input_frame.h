#pragma once
// The input steps of a frame that need the window and the run's records.
#include <cstdint>

#include "app/input_poll.h"

namespace dv {

struct AppRun;
struct CameraState;
struct DeviceInput;
struct Game;
struct InputState;

// Frees the cursor (a menu or a dialog) or captures it for play. The switch
// puts the pointer back where it was or in the middle of the window without
// the mouse moving: the mouse look and the menu take the new position as the
// previous one, and the left button as it is now, so that nothing counts it
// as a movement or a click.
void setCursorFree(GLFWwindow* window, bool free, InputState& s);

// The cursor of this menu frame; moved tells whether it left the position
// of the previous menu frame (or of the last switch of the cursor mode).
CursorPoint readMenuCursor(GLFWwindow* window, InputState& s, bool& moved);

// F4 in test mode: the player's car, upright, slower than 2 m/s, not the boat
// and not under a roof climb, becomes the next type of the cycle 0..11, 13,
// 14, with that type's paint and no cargo. A type past the cycle's last goes
// back into it at its remainder by 14 rather than stepping on from there.
void cycleCarType(Game& game);

// Frame start: the pad, the right trigger's edge and the menu stick.
void pollFrameDevices(AppRun& run, bool focused, double now);

// The back-alley shop and the taxi dialog, while open, take this frame's
// presses before play input; a press one of them used is taken out of the
// snapshot, so play input in the same frame does not see it again.
void mapScreenInput(Game& game, InputState& s, CameraState& camera, int32_t cameraMode, DeviceInput& d);

// Clears the ControlInput and fills it and the edge flags from this frame's
// input: the alley shop and taxi dialog, then the benchmark's script or, in
// an interactive frame, the devices.
void mapFrameInput(AppRun& run, float dt, double now);

}
