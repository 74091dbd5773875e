// The window and its context, under the virtual X server the tests run in.
#include <gtest/gtest.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>

#include "app/input_frame.h"
#include "app/input_mapping.h"
#include "app/menu_control.h"
#include "app/options.h"
#include "app/window.h"
#include "platform/resources.h"
#include "render/gl.h"
#include "ui/menu_layout.h"
#include "support/process.h"

namespace {

bool haveDisplay() {
    const char* d = std::getenv("DISPLAY");
    return d && d[0];
}

dv::Options smallWindow(bool hidden) {
    dv::Options o;
    o.width = 640;
    o.height = 360;
    o.hidden = hidden;
    o.vsync = false;
    return o;
}

}

TEST(Window, CoreContextClearsAndReadsBackAPixel) {
    if (!haveDisplay()) GTEST_SKIP() << "needs an X display";
    dv::AppWindow w;
    dv::createWindow(w, smallWindow(true));
    ASSERT_NE(w.window, nullptr);

    dv::GlVersion v = dv::currentGlVersion();
    EXPECT_TRUE(v.major > 4 || (v.major == 4 && v.minor >= 5)) << v.major << "." << v.minor;
    GLint profile = 0;
    dv::gl.GetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    EXPECT_TRUE(profile & GL_CONTEXT_CORE_PROFILE_BIT);
    // A 4.5 entry point that only direct state access has.
    EXPECT_NE(dv::gl.CreateFramebuffers, nullptr);

    int fbWidth = 0, fbHeight = 0;
    glfwGetFramebufferSize(w.window, &fbWidth, &fbHeight);
    EXPECT_EQ(fbWidth, 640);
    EXPECT_EQ(fbHeight, 360);

    dv::gl.ClearColor(0.2f, 0.4f, 0.8f, 1.0f);
    dv::gl.Clear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[4] = {};
    dv::gl.ReadPixels(320, 180, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_NEAR(pixel[0], 51, 2);
    EXPECT_NEAR(pixel[1], 102, 2);
    EXPECT_NEAR(pixel[2], 204, 2);
    EXPECT_EQ(dv::gl.GetError(), GLenum(GL_NO_ERROR));
}

TEST(Window, FullscreenSwitchAndBack) {
    if (!haveDisplay()) GTEST_SKIP() << "needs an X display";
    dv::AppWindow w;
    dv::Options o = smallWindow(false);
    o.benchmarkFrames = 1;  // keeps the exact size and leaves the cursor alone
    dv::createWindow(w, o);
    EXPECT_FALSE(dv::isFullscreen(w));
    int x = 0, y = 0;
    glfwGetWindowPos(w.window, &x, &y);

    ASSERT_TRUE(dv::toggleFullscreen(w, false));
    EXPECT_TRUE(dv::isFullscreen(w));
    EXPECT_TRUE(w.hasWindowedRect);
    EXPECT_EQ(w.windowedWidth, 640);
    EXPECT_EQ(w.windowedHeight, 360);

    ASSERT_TRUE(dv::toggleFullscreen(w, false));
    EXPECT_FALSE(dv::isFullscreen(w));
    int width = 0, height = 0;
    glfwGetWindowSize(w.window, &width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 360);
}

// The checked switch over a display server that refuses the mode: the
// status line tells, in the player's language, for 4 s; the cursor is read
// again into both remembered positions whether the switch worked or not.
TEST(Window, CheckedSwitchReportsAFailureAndRereadsTheCursor) {
    if (!haveDisplay()) GTEST_SKIP() << "needs an X display";
    dv::AppWindow w;
    dv::createWindow(w, smallWindow(true));
    struct Case {
        bool works;
        bool english;
        const char* status;
    };
    const Case cases[] = {{false, true, "DISPLAY MODE ERROR"}, {false, false, "ERRO AO MUDAR TELA"},
                          {true, true, ""}, {true, false, ""}};
    for (const Case& c : cases) {
        std::string status;
        double until = 0;
        // Far from any place the cursor can be.
        double lookX = -1e9, lookY = -1e9, menuX = -1e9, menuY = -1e9;
        dv::DisplayModeSwitch s{w, false, c.english, status, until, lookX, lookY, menuX, menuY};
        s.toggle = c.works ? +[](dv::AppWindow&, bool) { return true; } : +[](dv::AppWindow&, bool) { return false; };
        dv::toggleFullscreenChecked(s, 100.0);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(until, c.works ? 0.0 : 104.0);
        double x = 0, y = 0;
        glfwGetCursorPos(w.window, &x, &y);
        EXPECT_EQ(lookX, x);
        EXPECT_EQ(lookY, y);
        EXPECT_EQ(menuX, x);
        EXPECT_EQ(menuY, y);
    }
}

// The pointer of an X server is one for all of its clients, and the tests'
// shards run side by side: this check moves it, which could put it over
// another program's menu, and another's could move it under this one. So
// it runs again in a child of its own, on an X server of its own.
TEST(Window, OpeningTheMenuKeepsTheRowUnderARestingPointer) {
    if (!std::getenv("DV_OWN_X_SERVER")) {
        std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        dvtest::ProcessResult r = dvtest::runProcess(
            "/usr/bin/xvfb-run",
            {"-a", "-s", "-screen 0 1280x720x24 -nolisten tcp", self,
             "--gtest_filter=Window.OpeningTheMenuKeepsTheRowUnderARestingPointer"},
            {"DV_OWN_X_SERVER=1", "GTEST_TOTAL_SHARDS=1", "GTEST_SHARD_INDEX=0"});
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("[  PASSED  ] 1 test."), std::string::npos) << r.out << r.err;
        return;
    }
    // The menu opens while the pointer rests over a row of the map page: the
    // pointer comes back there from the captured cursor's position, which is
    // no movement of the mouse, so the row of the GPS destination stays
    // selected. A real movement then selects the row under the pointer.
    dv::AppWindow w;
    dv::createWindow(w, smallWindow(false));
    GLFWwindow* v = w.window;
    dv::MenuLayout l = dv::layoutMenu(640, 360, dv::menuMap, 3);
    double rowX = std::floor((l.x0 + 680.0f) * l.scale);
    double rowY = std::floor((l.panelHeight / 2 + l.y0 - 363 + 86 + 48 * (5 - l.firstRow) + 21) * l.scale);
    ASSERT_EQ(dv::menuRowAt(l, rowX, rowY), 5);
    glfwSetInputMode(v, GLFW_CURSOR, GLFW_CURSOR_NORMAL);
    glfwSetCursorPos(v, rowX, rowY);
    glfwSetInputMode(v, GLFW_CURSOR, GLFW_CURSOR_DISABLED);
    dv::InputState input;
    bool moved = false;
    // Play turns the camera: the captured cursor's position runs on.
    glfwSetCursorPos(v, rowX + 900, rowY - 250);
    dv::readMenuCursor(v, input, moved);
    dv::MenuState menu;
    dv::setMenuOpen(menu, true, 3);
    dv::setCursorFree(v, true, input);
    dv::MenuFrameFacts facts;
    facts.gpsDestination = 3;
    facts.cursor = dv::readMenuCursor(v, input, facts.mouseMoved);
    EXPECT_EQ(facts.cursor.x, rowX);
    EXPECT_EQ(facts.cursor.y, rowY);
    dv::updateMenu(menu, dv::DeviceInput{}, facts, true);
    EXPECT_EQ(menu.selected, 3);
    glfwSetCursorPos(v, rowX + 3, rowY);
    facts.cursor = dv::readMenuCursor(v, input, facts.mouseMoved);
    dv::updateMenu(menu, dv::DeviceInput{}, facts, true);
    EXPECT_EQ(menu.selected, 5);
}

TEST(Window, ProgramPrintsTheContextFacts) {
    if (!haveDisplay()) GTEST_SKIP() << "needs an X display";
    // An ordinary run plays until its window closes; one benchmark frame ends by itself.
    dvtest::ProcessResult r = dvtest::runEngine({"--hidden", "--benchmark", "1", "--width", "640", "--height", "360"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.rfind("GPU: ", 0), 0u) << r.out;
    EXPECT_NE(r.out.find(" / "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nOpenGL: 4."), std::string::npos) << r.out;
}

TEST(Window, WithoutADisplayTheStartFailsCleanly) {
    dvtest::ProcessResult r = dvtest::runEngine({"--hidden"}, {"DISPLAY=", "WAYLAND_DISPLAY="});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("Dorvik Engine: glfwInit failed\n"), std::string::npos) << r.err;
}

TEST(Window, FitsTheWorkArea) {
    // 1920 × 1080 on a 1920 × 1040 work area: scale 984 / 1080.
    dv::WindowPlacement p = dv::fitWindowToWorkArea(1920, 1080, 0, 40, 1920, 1040);
    EXPECT_EQ(p.width, 1749);
    EXPECT_EQ(p.height, 984);
    EXPECT_TRUE(p.centre);
    EXPECT_EQ(p.x, (1920 - 1749) / 2);
    EXPECT_EQ(p.y, (1040 - 984) / 2 + 40);

    // A window that fits keeps its size; a tiny or absent work area changes nothing.
    p = dv::fitWindowToWorkArea(1280, 720, 0, 0, 1920, 1080);
    EXPECT_EQ(p.width, 1280);
    EXPECT_EQ(p.height, 720);
    p = dv::fitWindowToWorkArea(1920, 1080, 0, 0, 80, 80);
    EXPECT_EQ(p.width, 1920);
    EXPECT_TRUE(p.centre);
    p = dv::fitWindowToWorkArea(1920, 1080, 0, 0, 0, 0);
    EXPECT_EQ(p.width, 1920);
    EXPECT_FALSE(p.centre);
}

TEST(Window, IconImagesAreBuiltIn) {
    std::span<const unsigned char> icon = dv::builtinResource("icon.rgba");
    size_t at = 0;
    int images = 0;
    while (at + 8 <= icon.size()) {
        uint32_t size[2];
        std::memcpy(size, icon.data() + at, 8);
        EXPECT_EQ(size[0], size[1]);
        at += 8 + size_t(size[0]) * size[1] * 4;
        ++images;
    }
    EXPECT_EQ(at, icon.size());
    EXPECT_GE(images, 2);
    // Opaque in the middle, see-through in the rounded corner.
    uint32_t side = 0;
    std::memcpy(&side, icon.data(), 4);
    const unsigned char* pixels = icon.data() + 8;
    EXPECT_EQ(pixels[((side / 2) * side + side / 2) * 4 + 3], 255);
    EXPECT_EQ(pixels[3], 0);
}
