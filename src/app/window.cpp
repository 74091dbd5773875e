/*
 * Creates the game's GLFW window with an OpenGL 4.5 core context and manages its display mode.
 * createWindow starts GLFW, sizes and centres the window in the primary monitor's work area, and
 * loads GL. toggleFullscreen remembers the windowed rectangle so it can return to it. AppWindow
 * owns both the window and GLFW's started state; failAndTerminate and the destructor release them.
 * attachConsole stores a ConsoleRecord as the window's user pointer, and the scroll and character
 * callbacks write into it.
 */
#include "app/window.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "app/options.h"
#include "platform/resources.h"
#include "render/gl.h"

namespace dv {

namespace {

constexpr const char* windowTitle = "Pelimar - Dorvik Engine 2.1.0";

struct WorkArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Without a monitor, or on failure, the area stays all zeros, which the callers treat as no usable
// area.
WorkArea workAreaOf(GLFWmonitor* monitor) {
    WorkArea a;
    if (monitor) glfwGetMonitorWorkarea(monitor, &a.x, &a.y, &a.width, &a.height);
    return a;
}

// The built-in icon holds several square sizes, each as a little-endian 32-bit
// width and height followed by width × height RGBA pixels.
std::vector<GLFWimage> iconImages(std::span<const unsigned char> data) {
    std::vector<GLFWimage> images;
    size_t at = 0;
    // at never passes data.size(), so this subtraction cannot wrap.
    while (data.size() - at >= 8) {
        uint32_t size[2];
        std::memcpy(size, data.data() + at, 8);
        at += 8;
        size_t bytes = size_t(size[0]) * size[1] * 4;
        // A zero, oversized or truncated entry ends the scan; the sizes read before it are still
        // used.
        if (size[0] == 0 || size[1] == 0 || size[0] > 1024 || size[1] > 1024 || data.size() - at < bytes)
            break;
        GLFWimage image;
        image.width = int(size[0]);
        image.height = int(size[1]);
        // GLFW copies the pixels and never writes through this pointer.
        image.pixels = const_cast<unsigned char*>(data.data() + at);
        images.push_back(image);
        at += bytes;
    }
    return images;
}

void setWindowIcon(GLFWwindow* window) {
    std::vector<GLFWimage> images = iconImages(builtinResource("icon.rgba"));
    if (!images.empty()) glfwSetWindowIcon(window, int(images.size()), images.data());
}

// Clears both fields before throwing, so the destructor does not destroy or terminate a second
// time.
void failAndTerminate(AppWindow& w, const char* message) {
    if (w.window) glfwDestroyWindow(w.window);
    w.window = nullptr;
    glfwTerminate();
    w.glfwStarted = false;
    throw std::runtime_error(message);
}

// Example: a work area 0..1920 wide and a window at x 1800, 400 wide overlap by min(1920, 2200) -
// max(0, 1800) = 120 columns.
int overlapArea(const WorkArea& a, int x, int y, int width, int height) {
    int w = std::max(0, std::min(a.x + a.width, x + width) - std::max(a.x, x));
    int h = std::max(0, std::min(a.y + a.height, y + height) - std::max(a.y, y));
    return w * h;
}

}

AppWindow::~AppWindow() {
    if (window) glfwDestroyWindow(window);
    if (glfwStarted) glfwTerminate();
}

WindowPlacement fitWindowToWorkArea(int width, int height, int workX, int workY, int workWidth,
                                    int workHeight) {
    WindowPlacement p{width, height, false, 0, 0};
    if (workWidth <= 0 || workHeight <= 0) return p;
    // Room for the window frame and the task bar, on any work area of sensible size.
    if (workWidth > 80 && workHeight > 80) {
        // One factor for both sides keeps the aspect ratio. Example: 1920x1080 on a 1366x728 area
        // gives min(1, 0.693, 0.622) = 0.622, so the window becomes 1194x672, placed 86 pixels
        // from the area's left edge.
        double scale = std::min({1.0, (workWidth - 36.0) / width, (workHeight - 56.0) / height});
        p.width = std::max(1, int(std::floor(scale * width)));
        p.height = std::max(1, int(std::floor(scale * height)));
    }
    // A tiny but positive area still centres the window, at its unscaled size.
    p.centre = true;
    p.x = (workWidth - p.width) / 2 + workX;
    p.y = (workHeight - p.height) / 2 + workY;
    return p;
}

void createWindow(AppWindow& w, const Options& options) {
    glfwSetErrorCallback(onGlfwError);
    if (!glfwInit()) throw std::runtime_error("glfwInit failed");
    w.glfwStarted = true;

    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 4);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 5);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    glfwWindowHint(GLFW_SAMPLES, 0);
    glfwWindowHint(GLFW_VISIBLE, options.hidden ? GLFW_FALSE : GLFW_TRUE);

    // A display server may report no monitor at all (a bare virtual X server
    // can); the game then runs windowed at the requested size.
    GLFWmonitor* primary = glfwGetPrimaryMonitor();
    // A hidden window is always windowed, even when --fullscreen was given.
    bool windowed = options.windowed || options.hidden || !primary;
    GLFWmonitor* monitor = windowed ? nullptr : primary;

    WindowPlacement place{options.width, options.height, false, 0, 0};
    bool benchmark = options.benchmarkFrames > 0;
    // Benchmark and hidden runs keep the exact requested size, so their frames have the size that
    // was asked for.
    if (windowed && !options.hidden && !benchmark && primary) {
        WorkArea a = workAreaOf(primary);
        place = fitWindowToWorkArea(options.width, options.height, a.x, a.y, a.width, a.height);
    }

    w.window = glfwCreateWindow(place.width, place.height, windowTitle, monitor, nullptr);
    if (!w.window) failAndTerminate(w, "OpenGL 4.5 core context unavailable");
    setWindowIcon(w.window);
    if (place.centre) glfwSetWindowPos(w.window, place.x, place.y);

    glfwMakeContextCurrent(w.window);
    GlVersion version;
    // The version is only read after a successful load; the check below then rejects anything
    // older than 4.5.
    if (loadGl(glfwGetProcAddress) == 0) version = currentGlVersion();
    if (version.major < 4 || (version.major == 4 && version.minor < 5))
        failAndTerminate(w, "OpenGL 4.5 is required");

    // Needs the context made current just above.
    glfwSwapInterval(options.vsync ? 1 : 0);
    // The mouse turns the camera, so the pointer is captured and hidden.
    if (!benchmark && !options.hidden) glfwSetInputMode(w.window, GLFW_CURSOR, GLFW_CURSOR_DISABLED);
}

bool isFullscreen(const AppWindow& w) {
    return w.window && glfwGetWindowMonitor(w.window) != nullptr;
}

bool toggleFullscreen(AppWindow& w, bool vsync) {
    if (!w.window) return false;
    if (GLFWmonitor* current = glfwGetWindowMonitor(w.window)) {
        // hasWindowedRect is only set when the window leaves windowed mode, so a run that started
        // fullscreen reaches this branch first.
        if (!w.hasWindowedRect) {
            // Started fullscreen: no windowed place is known yet, so fit the
            // default size into the monitor's work area.
            WorkArea a = workAreaOf(current);
            if (a.width > 100 && a.height > 100) {
                w.windowedWidth = std::min(w.windowedWidth, a.width - 36);
                w.windowedHeight = std::min(w.windowedHeight, a.height - 56);
                w.windowedX = a.x + (a.width - w.windowedWidth) / 2;
                w.windowedY = a.y + (a.height - w.windowedHeight) / 2;
            }
        }
        glfwSetWindowMonitor(w.window, nullptr, w.windowedX, w.windowedY, w.windowedWidth,
                             w.windowedHeight, GLFW_DONT_CARE);
        glfwSwapInterval(vsync ? 1 : 0);
        // Reports whether the mode really changed, not just that it was requested.
        return !isFullscreen(w);
    }

    // Saved before going fullscreen so that the next toggle can restore this exact place and size.
    glfwGetWindowPos(w.window, &w.windowedX, &w.windowedY);
    glfwGetWindowSize(w.window, &w.windowedWidth, &w.windowedHeight);
    w.hasWindowedRect = true;
    // The monitor that shows most of the window, the primary one on ties.
    GLFWmonitor* best = glfwGetPrimaryMonitor();
    // -1 without a primary monitor, so that any monitor, even one with no overlap, is chosen.
    int bestArea = best ? overlapArea(workAreaOf(best), w.windowedX, w.windowedY, w.windowedWidth,
                                      w.windowedHeight)
                        : -1;
    int count = 0;
    GLFWmonitor** monitors = glfwGetMonitors(&count);
    for (int i = 0; i < count; ++i) {
        int area = overlapArea(workAreaOf(monitors[i]), w.windowedX, w.windowedY, w.windowedWidth,
                               w.windowedHeight);
        if (area > bestArea) {
            best = monitors[i];
            bestArea = area;
        }
    }
    if (!best) return false;
    const GLFWvidmode* mode = glfwGetVideoMode(best);
    if (!mode) return false;
    // The monitor's current video mode is used, so the resolution does not change.
    glfwSetWindowMonitor(w.window, best, 0, 0, mode->width, mode->height, mode->refreshRate);
    glfwSwapInterval(vsync ? 1 : 0);
    return isFullscreen(w);
}

// The cursor is read again after the switch, so look and menu movement start from where the
// pointer now is and do not jump.
void toggleFullscreenChecked(const DisplayModeSwitch& s, double now) {
    if (!s.toggle(s.window, s.vsync)) {
        s.statusText = s.english ? "DISPLAY MODE ERROR" : "ERRO AO MUDAR TELA";
        s.statusUntil = now + statusSeconds;
    }
    double x = 0, y = 0;
    glfwGetCursorPos(s.window.window, &x, &y);
    s.lookX = s.menuX = x;
    s.lookY = s.menuY = y;
}

void onGlfwError(int code, const char* description) {
    std::fprintf(stderr, "GLFW %d: %s\n", code, description ? description : "");
}

void attachConsole(AppWindow& w, ConsoleRecord& console) {
    // The console must outlive the window's callbacks, since they reach it through this pointer.
    glfwSetWindowUserPointer(w.window, &console);
    glfwSetScrollCallback(w.window, onScroll);
    glfwSetCharCallback(w.window, onChar);
}

void onScroll(GLFWwindow* window, double xOffset, double yOffset) {
    auto* console = static_cast<ConsoleRecord*>(glfwGetWindowUserPointer(window));
    // Scrolling down moves forward through lists.
    if (console) console->scroll -= yOffset;
}

void onChar(GLFWwindow* window, unsigned int codePoint) {
    auto* console = static_cast<ConsoleRecord*>(glfwGetWindowUserPointer(window));
    if (console) appendConsoleChar(*console, codePoint);
}

void appendConsoleChar(ConsoleRecord& console, unsigned int codePoint) {
    // Characters are dropped unless the console is open and both of its pointers are set.
    if (!console.consoleOpen || !*console.consoleOpen || !console.consoleText) return;
    constexpr size_t maxConsoleText = 45;
    // Console commands are plain words and numbers: printable ASCII without
    // blanks or quote marks.
    if (codePoint < '!' || codePoint > '~' || codePoint == '\'' || codePoint == '`') return;
    // The console line holds at most 45 characters; anything typed after that is dropped.
    if (console.consoleText->size() >= maxConsoleText) return;
    console.consoleText->push_back(char(codePoint));
}

}
