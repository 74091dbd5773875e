#pragma once
// Keyboard, mouse and gamepad into the tick's ControlInput: held controls go
// straight into the record, presses into the edge flags that reach exactly one
// tick. The mapping works on a snapshot of the devices and on facts about the
// player, so it runs without a window.
#include <array>
#include <cstdint>

#include "app/input_poll.h"
#include "core/control_input.h"

namespace dv {

constexpr int keyTableSize = 349;

// A step of the menu stick: x -1 left, +1 right; y -1 up, +1 down; 0 none.
struct StickStep {
    int32_t x = 0;
    int32_t y = 0;
};

// One frame of device input.
struct DeviceInput {
    std::array<uint8_t, keyTableSize> held{};    // Keys down now, by GLFW key code
    std::array<uint8_t, keyTableSize> pressed{}; // Keys pressed this frame
    bool mouseLeft = false;
    bool mouseRight = false;
    bool mouseLeftPressed = false;
    PadState pad;
    bool rightTriggerPressed = false; // Right trigger's press edge (above 0.42)
    StickStep stickStep;              // Menu stick

    bool key(int k) const { return k >= 0 && k < keyTableSize && held[size_t(k)]; }
    bool press(int k) const { return k >= 0 && k < keyTableSize && pressed[size_t(k)]; }
    bool padHeld(int b) const { return padButtonDown(pad, b); }
    bool padPress(int b) const { return pad.id >= 0 && b >= 0 && b < 15 && pad.pressed[b]; }
};

// What the mapping needs to know about the player and the game this frame.
struct PlayerFacts {
    bool inVehicle = false;
    bool piloting = false;        // Flies an aircraft
    bool drivingTank = false;     // In the vehicle of type 15
    bool dialogOpen = false;      // Ticket dialog or a shop screen
    bool shopScreenOpen = false;
    int32_t shopRows = 0;         // Rows of the open shop screen
    bool sequenceRunning = false;
    bool sequenceConfirm = false; // Waiting for the confirm press after landing
    bool careerMode = false;
    bool testMode = false;
    bool inventoryUsable = false;
    bool interactionAvailable = false;
    bool taxiNearby = false;
    bool climbAvailable = false;  // On a roof, climbing, or a climb can start
    bool superdimension = false;  // The flying power-up runs
    bool busy = false;
    int32_t airborneMode = 0;     // 0 grounded .. 3 power flight
    bool somethingToEnter = false; // A vehicle, the alley shop or an aircraft within 7 m
};

// Input state kept between frames.
struct InputState {
    float enterHold = 0;          // s the enter control has been held near a taxi
    bool taxiDialogOpen = false;
    int32_t taxiStage = 0;
    int32_t taxiSelection = 0;
    int32_t taxiDestination = 0;
    bool rightTriggerWasDown = false;
    bool rightTriggerEdge = false;  // This frame's press edge of the right trigger
    bool mouseLeftWasDown = false;
    StickStep stickStepThisFrame;
    int32_t stickDirection = 0;   // Held menu-stick direction: 1 up, 2 down, 3 left, 4 right
    double stickRepeatAt = 0;     // Timer value of the next repeat
    double mouseX = 0, mouseY = 0; // the cursor at the previous mouse-look frame
    double menuX = 0, menuY = 0;   // the cursor at the previous menu frame
    int32_t sensitivityIndex = 1;
};

constexpr float mouseSensitivities[3] = {0.65f, 1.0f, 1.5f};
// Above this (s) the enter hold near a taxi opens the taxi dialog.
constexpr float taxiHoldSeconds = 0.55f;

// The held controls of an interactive frame (movement, throttle, steering,
// lift, yaw, the buttons held). cameraYaw is the rig's yaw.
void mapHeldControls(const DeviceInput& d, const PlayerFacts& f, float cameraYaw, ControlInput& in);

// The one-shot presses of an interactive frame into the edge flags, except
// enter/exit (see updateEnterExit).
void mapEdgePresses(const DeviceInput& d, const PlayerFacts& f, EdgeFlags& e);

// A key asked twice in one frame reports its press only to the first
// question: the press is taken out of the frame's snapshot once used.
bool takePress(DeviceInput& d, int key);

// The fly control while the flying power-up runs; sets flyByPad when Y set it.
// A Space press it asks for is taken, so that it is not also a jump.
uint8_t mapFly(DeviceInput& d, const PlayerFacts& f, bool& flyByPad);

// Enter/exit with the taxi hold: near a taxi, a press released within 0.55 s
// enters or leaves; holding longer opens the taxi dialog once. Returns true
// when the dialog opened.
bool updateEnterExit(InputState& s, bool enterHeld, bool enterPressed, bool taxiNear, float dt, EdgeFlags& e);

// The menu stick's step for this frame from the left stick (y down), with
// the 0.32 s first delay and 0.12 s repeat; timer in seconds.
StickStep menuStickStep(InputState& s, float x, float y, double now);

// A left click on an open ticket dialog (its left button confirms, its right
// one cancels) or on a row of an open shop screen (menuPick).
void mapDialogClick(const CursorPoint& c, const PlayerFacts& f, EdgeFlags& e);

// The scene a test-mode key restarts this frame, -1 none.
int32_t testSceneKey(const DeviceInput& d, const PlayerFacts& f, bool aiming);

}
