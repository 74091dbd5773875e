#pragma once
#include <string>

struct GLFWwindow;

namespace dv {

struct Options;

// The one window with its OpenGL 4.5 core context. It owns the window library
// for its whole life: the destructor destroys the window and terminates GLFW,
// also when an exception unwinds appMain.
struct AppWindow {
    GLFWwindow* window = nullptr;
    // Where and how large the window was before going fullscreen.
    int windowedX = 0;
    int windowedY = 0;
    int windowedWidth = 1280;
    int windowedHeight = 720;
    bool hasWindowedRect = false;
    bool glfwStarted = false;

    AppWindow() = default;
    AppWindow(const AppWindow&) = delete;
    AppWindow& operator=(const AppWindow&) = delete;
    ~AppWindow();
};

// Starts GLFW and opens the window with a current 4.5 core context and the GL
// table loaded. Throws std::runtime_error with the user's message on failure.
void createWindow(AppWindow& w, const Options& options);

// The window size that fits a work area (x, y, width, height) when windowed,
// and where it then goes: centred in any work area of positive size, shrunk
// only into one larger than 80 × 80 pixels.
struct WindowPlacement {
    int width = 0;
    int height = 0;
    bool centre = false;
    int x = 0;
    int y = 0;
};
WindowPlacement fitWindowToWorkArea(int width, int height, int workX, int workY, int workWidth,
                                    int workHeight);

bool isFullscreen(const AppWindow& w);

// Switches between windowed and fullscreen; true when the window is in the
// requested mode afterwards. Sets the swap interval again for the vsync flag.
bool toggleFullscreen(AppWindow& w, bool vsync);

// How long the status line shows a message, in seconds.
constexpr double statusSeconds = 4.0;

// The display-mode switch of toggleFullscreenChecked; a test puts a failing
// one in its place.
using FullscreenToggle = bool (*)(AppWindow& w, bool vsync);

// What a checked switch works on: the window and vsync setting, the status
// line it reports a failure in, and the cursor positions remembered by the
// mouse look and the menu.
struct DisplayModeSwitch {
    AppWindow& window;
    bool vsync = false;
    bool english = false;
    std::string& statusText;
    double& statusUntil;
    double& lookX;
    double& lookY;
    double& menuX;
    double& menuY;
    FullscreenToggle toggle = toggleFullscreen;
};

// Toggles the display mode; a failure shows "DISPLAY MODE ERROR" / "ERRO AO
// MUDAR TELA" from the timer value now for 4 s. Either way the cursor is read
// again into both remembered positions, so the switch never counts as a
// mouse movement.
void toggleFullscreenChecked(const DisplayModeSwitch& s, double now);

// The GLFW error callback: "GLFW <code>: <description>" on standard error.
void onGlfwError(int code, const char* description);

// The window's user pointer while the loop runs: the debug console's open flag
// and text, and the mouse wheel's accumulated steps (scrolling down adds).
struct ConsoleRecord {
    bool* consoleOpen = nullptr;
    std::string* consoleText = nullptr;
    double scroll = 0;
};

// Installs the console record as the window's user pointer and registers the
// scroll and character callbacks.
void attachConsole(AppWindow& w, ConsoleRecord& console);

void onScroll(GLFWwindow* window, double xOffset, double yOffset);
void onChar(GLFWwindow* window, unsigned int codePoint);
// The character rule of onChar, applied to a console record directly.
void appendConsoleChar(ConsoleRecord& console, unsigned int codePoint);

}
