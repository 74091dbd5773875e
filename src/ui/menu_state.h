#pragma once
// The full-screen menu's record: the shell keeps the open flag, the page, the
// selection, the title flow and the map cursor in it, and fills the values
// the pages show each frame before the menu is drawn.
#include <cstdint>
#include <string>

namespace dv {

struct Game;

enum MenuPage : int32_t {
    menuPause = 0,
    menuExplore = 1,
    menuSettings = 2,
    menuTitle = 3,
    menuMap = 4,
    menuStart = 5, // where to start
};

// Versions are coded X * 10000 + Y * 100 + Z; this build is 2.2.3.
constexpr int32_t buildVersionCode = 20203;
constexpr int32_t careerLineCapacity = 96;

struct MenuState {
    bool open = false;
    int32_t selected = 0;
    int32_t page = menuMap;
    bool recording = false;
    bool finishing = false; // a video is being finished
    bool captureWithoutHud = true;
    bool vsync = false;
    bool soundOn = true;
    bool rainOn = false;
    bool fullscreen = false;
    bool alwaysDay = false;
    int32_t sensitivity = 1; // 0..2
    const std::string* statusText = nullptr; // while the status line shows
    int32_t preset = 1;
    int32_t scale = 100; // render scale percent, 0 automatic
    std::string careerLine; // at most 95 characters, empty without a career
    int32_t latestVersion = 0; // a newer version found by the update check, else 0
    bool testMode = false;
    const Game* game = nullptr; // for the map and mission lists
    bool titleShown = false;    // the title flow: Escape cannot close the menu
    float mapCursorX = 0, mapCursorZ = 0;
    bool mapCursorActive = false;
};

}
