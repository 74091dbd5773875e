#pragma once
// What the keys, the mouse, the wheel and the pad do to the menu and the
// debug console. Works on a snapshot of the devices and on facts about the
// frame, so it runs without a window; the shell carries out what a frame
// asks for (MenuFrameResult).
#include <cstdint>
#include <string>
#include <string_view>

#include "app/input_mapping.h"
#include "ui/menu_state.h"

namespace dv {

struct MenuFrameFacts {
    bool benchmark = false;
    bool dialogOpen = false;           // a ticket dialog or a shop screen
    bool sequencePastBoarding = false; // a scripted sequence past its boarding state
    bool pinSet = false;               // the GPS pin
    float pinX = 0, pinZ = 0;
    float playerX = 0, playerZ = 0;
    int32_t gpsDestination = -1;
    float frameSeconds = 0; // since the previous frame
    float stickX = 0, stickY = 0; // the menu stick after its dead zone, y down
    CursorPoint cursor;
    bool mouseMoved = false;
    int32_t scrollSteps = 0; // whole wheel steps of this frame, down positive
};

struct MenuFrameResult {
    bool openChanged = false; // setMenuOpen ran: the shell frees or captures the cursor
    bool cancel = false;      // Back while a dialog is open
    int32_t activatePage = -1; // a row was chosen on this page ...
    int32_t activateRow = -1;  // ... this one
    bool waypoint = false;     // a map waypoint at (waypointX, waypointZ)
    float waypointX = 0, waypointZ = 0;
    bool controlsOverlay = false;
};

// Opens or closes the menu; an opened menu shows the map page.
void setMenuOpen(MenuState& menu, bool open, int32_t gpsDestination);
// The map page selects the current destination; the cursor goes inactive.
void setMenuPage(MenuState& menu, int32_t page, int32_t gpsDestination);

// Opening, closing and navigation of one frame. openAtStart is whether the
// menu was open when the frame began: navigation needs it.
MenuFrameResult updateMenu(MenuState& menu, const DeviceInput& d, const MenuFrameFacts& f, bool openAtStart);

// The render scale row: automatic, 100, 90, ... 50, automatic.
int32_t nextRenderScale(int32_t percent);

// The title page's career summary, cut at 95 characters.
std::string careerSummaryLine(int32_t money, int32_t missionsDone, int32_t missions, int32_t shellsFound,
                              int32_t shells, bool english);

// The debug console.
enum class ConsoleVerb { unknown, scene, reset, rain, slow, debug, cargo, clearWanted, wanted };
struct ConsoleCommand {
    ConsoleVerb verb = ConsoleVerb::unknown;
    int32_t value = 0; // the scene id or the wanted level
};
// The line lower-cased, read in the order the commands are tried.
ConsoleCommand parseConsoleLine(std::string_view line);
constexpr std::string_view consoleHint = "CITY / CRASH / PUSH / MAR / LAGO / PESO / LANCHA / BRIGA / ROUBO";

// The console's keys in an interactive frame of test mode: the grave accent
// or apostrophe toggles it (opening clears the text), Backspace drops the last
// character, Enter runs the line. Returns the command to run when Enter ran
// a known one, which also closes the console; an unknown line is replaced by
// the hint and the console stays open.
ConsoleCommand updateConsole(bool& open, std::string& text, const DeviceInput& d);

}
