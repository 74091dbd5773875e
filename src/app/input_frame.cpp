/*
 * Turns each frame's device state into game controls. pollFrameDevices must run first: it polls
 * the pad, derives trigger and stick edges, and snapshots keys and mouse into run.devices.
 * mapFrameInput then clears the held controls, lets an open alley shop or taxi dialog take presses
 * out of that snapshot, and either takes the benchmark's scripted input or maps interactive input.
 * Held controls go into run.input, and presses become edge flags that the fixed step hands to a
 * single tick. The cursor helpers keep the stored cursor positions in step with GLFW's cursor
 * modes.
 */
#include "app/input_frame.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <cmath>

#include "app/app_run.h"
#include "app/menu_shell.h"
#include "gameplay/gameplay.h"
#include "core/dev_aids.h"
#include "core/game.h"
#include "gameplay/player_services.h"
#include "render/renderer.h"
#include "vehicles/boarding_queries.h"
#include "vehicles/vehicles.h"
#include "vehicles/vehicle.h"

namespace dv {

namespace {

// Mouse movement below this (pixels, after sensitivity) is sensor noise.
constexpr double mouseLookThreshold = 0.08;
constexpr float mouseYawPerPixel = 0.0027f;   // rad
constexpr float mousePitchPerPixel = 0.0022f; // rad
constexpr float stickYawRate = 2.7f;          // rad/s at full deflection
constexpr float stickPitchRate = 2.0f;        // rad/s
constexpr double cameraLabelSeconds = 1.65;
constexpr double shaderPollSeconds = 0.4;
constexpr float rightTriggerPressed = 0.42f;
constexpr float aircraftReach = 7.0f;         // m
constexpr float freeCameraSpeed = 9.0f;       // m/s
constexpr float freeCameraSprintSpeed = 30.0f;
constexpr int32_t tankType = 15;
constexpr int32_t boatType = 12;
// F4 in test mode swaps the car through these types.
constexpr int32_t carCycle[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14};

// A benchmark snapshot holds only the pad, trigger and stick state, with no keys or mouse. Key
// presses come from keyPressedOnce for each key code from Space up to the table size. A
// left-button press is a down state after an up state in the previous snapshot.
DeviceInput snapshotDevices(AppRun& run) {
    DeviceInput d;
    d.pad = run.pad;
    d.rightTriggerPressed = run.inputState.rightTriggerEdge;
    d.stickStep = run.inputState.stickStepThisFrame;
    if (run.benchmark) return d;
    GLFWwindow* w = run.window.window;
    for (int k = GLFW_KEY_SPACE; k < keyTableSize; ++k) {
        d.pressed[size_t(k)] = keyPressedOnce(w, run.keys, k);
        d.held[size_t(k)] = run.keys.down[size_t(k)];
    }
    d.mouseLeft = glfwGetMouseButton(w, GLFW_MOUSE_BUTTON_LEFT) == GLFW_PRESS;
    d.mouseRight = glfwGetMouseButton(w, GLFW_MOUSE_BUTTON_RIGHT) == GLFW_PRESS;
    d.mouseLeftPressed = d.mouseLeft && !run.inputState.mouseLeftWasDown;
    run.inputState.mouseLeftWasDown = d.mouseLeft;
    return d;
}

PlayerFacts playerFacts(const AppRun& run) {
    const Game& g = run.game;
    PlayerFacts f;
    f.inVehicle = g.isPlayerInVehicle();
    f.piloting = g.pilotedAircraft >= 0;
    const Vehicle* car = g.entities.vehicle(g.entities.playerVehicleId);
    f.drivingTank = f.inVehicle && car && car->type == tankType;
    f.shopScreenOpen = g.shop.open != 0;
    // Shop 1 has 5 rows, shop 2 has 12, and anything else has none.
    f.shopRows = g.shop.open == 1 ? 5 : g.shop.open == 2 ? 12 : 0;
    f.dialogOpen = g.sequence.state == SequenceState::TicketDesk || f.shopScreenOpen;
    f.sequenceRunning = g.sequence.state != SequenceState::None;
    f.sequenceConfirm = g.sequence.state == SequenceState::WaitToLeave;
    f.careerMode = g.career.enabled != 0;
    f.testMode = run.settings.test_mode;
    f.inventoryUsable = canUseInventory(g);
    f.interactionAvailable = f.dialogOpen || f.sequenceRunning || promptAtPlayer(g) != 0 ||
                             shopAtPlayer(g) != 0 || garageAtPlayer(g) >= 0 || g.career.isDialogueActive();
    f.taxiNearby = taxiNearby(g);
    f.climbAvailable = g.roofRide.ridingRoof != 0 || g.climb.climbing != 0 || canClimbVehicle(g);
    f.superdimension = g.powerUps.superdimension > 0;
    f.busy = g.isPlayerBusy();
    f.airborneMode = int32_t(g.airborneMode);
    const Transform* player = g.entities.transform(g.entities.playerCharacterId);
    // Entering covers a vehicle target, the back-alley shop, or an aircraft within 7 m of the
    // player.
    f.somethingToEnter = findEnterTarget(run.game, nullptr, false) >= 0 || atBackAlleyShop(g) ||
                         (player && findEnterableAircraft(g, player->position, aircraftReach, false) >= 0);
    return f;
}

void showCameraLabel(AppRun& run, double now) {
    static constexpr const char* english[] = {"NEAR CAMERA", "FAR CAMERA", "FIRST PERSON"};
    static constexpr const char* portuguese[] = {"CAMERA PROXIMA", "CAMERA DISTANTE", "PRIMEIRA PESSOA"};
    // The mode is clamped to 0..2 so it always indexes the three labels.
    int32_t mode = std::clamp(run.camera.mode, 0, 2);
    run.cameraLabel = run.settings.english ? english[mode] : portuguese[mode];
    run.cameraLabelUntil = now + cameraLabelSeconds;
}

void mouseLook(AppRun& run, bool aircraftLook) {
    double x = 0, y = 0;
    glfwGetCursorPos(run.window.window, &x, &y);
    InputState& s = run.inputState;
    // The position is stored even without focus, so regaining focus does not turn the cursor's
    // travel into a look jump.
    if (glfwGetWindowAttrib(run.window.window, GLFW_FOCUSED)) {
        double sensitivity = mouseSensitivities[std::clamp(s.sensitivityIndex, 0, 2)];
        double dx = (x - s.mouseX) * sensitivity;
        double dy = (y - s.mouseY) * sensitivity;
        if (std::fabs(dx) + std::fabs(dy) > mouseLookThreshold)
            applyLookInput(run.camera, float(dx) * mouseYawPerPixel, float(dy) * mousePitchPerPixel, aircraftLook);
    }
    s.mouseX = x;
    s.mouseY = y;
}

void functionKeys(AppRun& run, const DeviceInput& d, double now) {
    bool ctrl = d.key(GLFW_KEY_LEFT_CONTROL) || d.key(GLFW_KEY_RIGHT_CONTROL);
    if (d.press(GLFW_KEY_F1)) run.helpShown = !run.helpShown;
    // Ctrl+F5 asks for a screenshot; F5 alone forces a shader reload. Every key below needs test
    // mode.
    if (d.press(GLFW_KEY_F5)) {
        if (ctrl) run.screenshotRequested = true;
        else pollShaderReload(run.renderer, true);
    }
    if (!run.settings.test_mode) return;
    if (d.press(GLFW_KEY_F2)) run.telemetry = !run.telemetry;
    if (d.press(GLFW_KEY_F3)) run.slowMotion = !run.slowMotion;
    if (d.press(GLFW_KEY_F4)) cycleCarType(run.game);
    if (d.press(GLFW_KEY_C)) applyCargoCommand(run.game);
    if (d.press(GLFW_KEY_R)) run.rainOn = !run.rainOn;
    // T jumps a tenth of a day and wraps: 0.95 becomes 0.05.
    if (d.press(GLFW_KEY_T) && !run.alwaysDay) run.timeOfDay = std::fmod(run.timeOfDay + 0.1f, 1.0f);
    if (d.press(GLFW_KEY_F9)) {
        if (ctrl) {
            run.videoToggleRequested = true;
        } else {
            run.freeCamera = !run.freeCamera;
            // The free camera starts 5 m behind the camera focus and 2 m above it, facing along
            // the yaw.
            if (run.freeCamera) {
                Vec3 dir = yawDirection(run.camera.yaw);
                run.freeCameraPos = run.camera.focus - dir * 5.0f + Vec3{0.0f, 2.0f, 0.0f};
            }
        }
    }
    (void)now;
}

void moveFreeCamera(AppRun& run, const DeviceInput& d, float dt) {
    Vec3 dir = yawDirection(run.camera.yaw);
    // right is the forward direction turned a quarter turn in the horizontal plane; Page Up and
    // Page Down move vertically.
    Vec3 right{-dir.z, 0.0f, dir.x};
    float up = float(d.key(GLFW_KEY_PAGE_UP)) - float(d.key(GLFW_KEY_PAGE_DOWN));
    float speed = run.input.sprint ? freeCameraSprintSpeed : freeCameraSpeed;
    // The move is dt × speed per frame: full forward at 1/60 s and 9 m/s covers 0.15 m.
    run.freeCameraPos = run.freeCameraPos +
                        (dir * run.input.moveForward + right * run.input.moveSide + Vec3{0.0f, up, 0.0f}) * (dt * speed);
    // The player stands still while the camera flies.
    run.input = ControlInput{};
    EdgeFlags& e = run.edges;
    e.enterExit = e.jump = e.sprintTap = e.shove = e.punch = e.climb = e.useItem = 0;
    e.itemStep = 0;
}

void interactiveInput(AppRun& run, DeviceInput& d, const PlayerFacts& f, float dt, double now) {
    // Look input runs before the console check, so the mouse still turns the camera while the
    // console is open.
    mouseLook(run, f.piloting && !run.freeCamera);
    // While the console is open the keys type into it, not into the game,
    // also in the frame whose Enter runs its line.
    bool consoleHadKeys = run.consoleOpen;
    consoleFrame(run);
    if (consoleHadKeys || run.consoleOpen) return;
    // V changes the camera mode, except in test mode while Shift is held.
    bool ctrlV = d.press(GLFW_KEY_V) && !(run.settings.test_mode && (d.key(GLFW_KEY_LEFT_SHIFT) ||
                                                                       d.key(GLFW_KEY_RIGHT_SHIFT)));
    bool modeKey = ctrlV || d.padPress(GLFW_GAMEPAD_BUTTON_BACK) ||
                   (d.padPress(GLFW_GAMEPAD_BUTTON_RIGHT_THUMB) && !f.piloting);
    bool sequencePastBoarding = int32_t(run.game.sequence.state) > 1;
    // The mode does not change while a dialog is open, past the boarding state of a sequence, or
    // with the free camera.
    if (modeKey && !f.dialogOpen && !sequencePastBoarding && !run.freeCamera) {
        cycleCameraMode(run.camera);
        run.cameraMode = run.camera.mode;
        showCameraLabel(run, now);
    }
    Vec2 look = applyStickDeadZone(d.pad, GLFW_GAMEPAD_AXIS_RIGHT_X, GLFW_GAMEPAD_AXIS_RIGHT_Y);
    if (look.x != 0 || look.y != 0)
        applyLookInput(run.camera, look.x * stickYawRate * dt, look.y * stickPitchRate * dt,
                       f.piloting && !run.freeCamera);

    mapHeldControls(d, f, run.camera.yaw, run.input);
    run.input.cameraEye = run.shake.eye;
    run.input.cameraForward = run.shake.forward;
    // The fly control asks for Space before the jump does.
    bool flyByPad = false;
    run.input.fly = mapFly(d, f, flyByPad);
    mapEdgePresses(d, f, run.edges);
    if (d.mouseLeftPressed && f.dialogOpen) mapDialogClick(readCursor(run.window.window), f, run.edges);
    // A Y press already taken by the fly control does not also count as enter or exit.
    bool padEnterHeld = d.padHeld(GLFW_GAMEPAD_BUTTON_Y) && !flyByPad;
    bool padEnterPress = d.padPress(GLFW_GAMEPAD_BUTTON_Y) && !flyByPad;
    updateEnterExit(run.inputState, d.key(GLFW_KEY_E) || padEnterHeld, d.press(GLFW_KEY_E) || padEnterPress,
                    f.taxiNearby, dt, run.edges);

    functionKeys(run, d, now);
    if (run.settings.test_mode) {
        int32_t scene = testSceneKey(d, f, run.input.aim != 0);
        // A test scene key restarts that scene fresh within the same frame.
        if (scene >= 0) restartRunSceneFresh(run, scene);
    }
    // Runs last, so it discards the controls and edge flags mapped above.
    if (run.freeCamera) moveFreeCamera(run, d, dt);
}

// A pad press that a screen used is taken out of the frame's snapshot, as a
// key's press is (takePress).
bool takePadPress(DeviceInput& d, int button) {
    if (!d.padPress(button)) return false;
    // Clearing the press keeps later screens and the game from seeing it this frame.
    d.pad.pressed[button] = 0;
    return true;
}

// The back-alley potion shop takes the arrows, the D-pad and the stick.
void alleyShopInput(Game& game, DeviceInput& d) {
    // Six rows that wrap: adding 5 mod 6 steps up, so row 0 goes to 5. Closing takes precedence,
    // so a frame with both presses only closes the shop.
    int32_t& row = game.shopMessages.alleySelection;
    if (takePress(d, GLFW_KEY_UP) || takePadPress(d, GLFW_GAMEPAD_BUTTON_DPAD_UP) || d.stickStep.y < 0)
        row = (row + 5) % 6;
    if (takePress(d, GLFW_KEY_DOWN) || takePadPress(d, GLFW_GAMEPAD_BUTTON_DPAD_DOWN) || d.stickStep.y > 0)
        row = (row + 1) % 6;
    if (takePress(d, GLFW_KEY_BACKSPACE) || takePadPress(d, GLFW_GAMEPAD_BUTTON_B)) game.alleyShopOpen = false;
    else if (takePress(d, GLFW_KEY_ENTER) || takePadPress(d, GLFW_GAMEPAD_BUTTON_A)) buyPotion(game, row);
}

void taxiDialogInput(Game& game, InputState& s, CameraState& camera, int32_t cameraMode, DeviceInput& d) {
    // Stage 0 picks from taxiDestinationCount destinations, stage 1 from three tips. The tip
    // choice starts at 1, that is 10, and is clamped to 0..2 before it is used.
    int32_t n = s.taxiStage == 1 ? 3 : taxiDestinationCount;
    if (takePress(d, GLFW_KEY_UP) || takePress(d, GLFW_KEY_W) || takePadPress(d, GLFW_GAMEPAD_BUTTON_DPAD_UP) ||
        d.stickStep.y < 0)
        s.taxiSelection = (s.taxiSelection + n - 1) % n;
    if (takePress(d, GLFW_KEY_DOWN) || takePress(d, GLFW_KEY_S) || takePadPress(d, GLFW_GAMEPAD_BUTTON_DPAD_DOWN) ||
        d.stickStep.y > 0)
        s.taxiSelection = (s.taxiSelection + 1) % n;
    if (takePress(d, GLFW_KEY_BACKSPACE) || takePadPress(d, GLFW_GAMEPAD_BUTTON_B)) {
        s.taxiDialogOpen = false;
    } else if (takePress(d, GLFW_KEY_ENTER) || takePress(d, GLFW_KEY_SPACE) ||
               takePadPress(d, GLFW_GAMEPAD_BUTTON_A)) {
        if (s.taxiStage == 0) {
            s.taxiDestination = s.taxiSelection;
            s.taxiStage = 1;
            s.taxiSelection = 1;
        } else {
            static constexpr int32_t tips[] = {0, 10, 20};
            rideTaxi(game, s.taxiDestination, tips[std::clamp(s.taxiSelection, 0, 2)]);
            s.taxiDialogOpen = false;
            // After the ride the camera is reset and returns to the player's chosen mode.
            initCameraState(camera);
            camera.mode = cameraMode;
        }
    }
}

}

void setCursorFree(GLFWwindow* window, bool free, InputState& s) {
    glfwSetInputMode(window, GLFW_CURSOR, free ? GLFW_CURSOR_NORMAL : GLFW_CURSOR_DISABLED);
    // Re-reading the cursor into both the look and menu positions keeps the mode switch from
    // showing up as a look jump or a menu move; syncing the left button keeps a held button from
    // counting as a new press.
    glfwGetCursorPos(window, &s.mouseX, &s.mouseY);
    s.menuX = s.mouseX;
    s.menuY = s.mouseY;
    s.mouseLeftWasDown = glfwGetMouseButton(window, GLFW_MOUSE_BUTTON_LEFT) == GLFW_PRESS;
}

CursorPoint readMenuCursor(GLFWwindow* window, InputState& s, bool& moved) {
    CursorPoint c = readCursor(window);
    // moved is true only when the cursor differs from the last menu reading.
    moved = c.x != s.menuX || c.y != s.menuY;
    s.menuX = c.x;
    s.menuY = c.y;
    return c;
}

void cycleCarType(Game& game) {
    Vehicle* car = game.entities.vehicle(game.entities.playerVehicleId);
    // The car is left as it is when missing, overturned, moving at 2 m/s or more, a boat, or
    // climbing onto a roof.
    if (!car || isOverturned(*car) || std::fabs(car->speed) >= 2.0f || car->type == boatType ||
        game.isClimbingOntoRoof())
        return;
    int32_t next = carCycle[0];
    // A type above 14 maps to type mod 14, so 15 becomes 1. Otherwise the next type in the list
    // follows; the last entry, or a type not in the list, goes back to 0. The paint follows the
    // new type, and the cargo is emptied.
    if (car->type > 14)
        next = car->type % 14;
    else
        for (size_t i = 0; i + 1 < std::size(carCycle); ++i)
            if (carCycle[i] == car->type) next = carCycle[i + 1];
    car->type = next;
    car->paint = vehicleType(next).paint;
    car->cargoKg = 0;
}

void pollFrameDevices(AppRun& run, bool focused, double now) {
    if (!run.benchmark) pollGamepad(run.pad, focused);
    InputState& s = run.inputState;
    // The trigger counts as pressed above 0.42, and the edge is true only in the first frame above
    // that.
    bool triggerDown = triggerValue(run.pad, GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER) > rightTriggerPressed;
    s.rightTriggerEdge = triggerDown && !s.rightTriggerWasDown;
    s.rightTriggerWasDown = triggerDown;
    Vec2 stick = applyStickDeadZone(run.pad, GLFW_GAMEPAD_AXIS_LEFT_X, GLFW_GAMEPAD_AXIS_LEFT_Y);
    s.stickStepThisFrame = menuStickStep(s, stick.x, stick.y, now);
    // The snapshot comes last, so it holds this frame's trigger edge and stick step.
    run.devices = snapshotDevices(run);
}

void mapScreenInput(Game& game, InputState& s, CameraState& camera, int32_t cameraMode, DeviceInput& d) {
    if (game.alleyShopOpen) alleyShopInput(game, d);
    // Both screens are checked in turn, so both can act on the same snapshot in one frame.
    if (s.taxiDialogOpen) taxiDialogInput(game, s, camera, cameraMode, d);
}

void mapFrameInput(AppRun& run, float dt, double now) {
    // Controls are cleared each frame, so a frame that maps nothing leaves the player idle.
    run.input = ControlInput{};
    bool menuNow = run.menu.open || run.menuOpenAtStart;
    if (!menuNow) mapScreenInput(run.game, run.inputState, run.camera, run.cameraMode, run.devices);
    if (run.benchmark) {
        run.input = benchmarkInput(run.game, run.options.scene, run.driver, dt);
        // The fixed step takes presses from the edge flags only.
        holdPresses(run.input, run.edges);
        return;
    }
    // While the menu, a screen or the start sweep is active, no interactive input is mapped, so
    // the controls stay cleared.
    if (menuNow || run.inputState.taxiDialogOpen || run.game.alleyShopOpen || run.startCameraTimer > 0) return;
    interactiveInput(run, run.devices, playerFacts(run), dt, now);
    // Shaders are checked for changes without forcing, at most every 0.4 s.
    if (now - run.lastShaderPoll > shaderPollSeconds) {
        run.lastShaderPoll = now;
        pollShaderReload(run.renderer, false);
    }
}

}
