#pragma once
// The shell's side of the menu and the debug console: the frame's menu
// control with the window's cursor, and what every chosen row does.
namespace dv {

struct AppRun;

// Opening, closing and navigation of this frame, then the chosen row's
// action. Runs every frame before the ticks.
void menuFrame(AppRun& run, double now);
// The console's keys and commands in an interactive frame of test mode.
void consoleFrame(AppRun& run);
// Alt+Enter and the display-mode row: toggleFullscreenChecked with the run's
// window, status line and remembered cursor positions.
void switchDisplayMode(AppRun& run, double now);
// The values the menu pages show, filled while the menu is open.
void fillMenuState(AppRun& run, double now);
// Shows or hides the menu with the cursor and the pending presses that go
// with it.
void openMenu(AppRun& run, bool open);

}
