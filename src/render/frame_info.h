#pragma once
// What the application hands to the renderer, HUD and menus each frame. Plain
// data: every pointer refers to storage the application owns, or is null.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/debug_line.h"

namespace dv {

struct FrameInfo {
    int32_t width = 0;  // Framebuffer size in pixels
    int32_t height = 0;
    float alpha = 0.0f; // Interpolation between the last two ticks, 0..1
    float timeOfDay = 0.0f;
    float fps = 0.0f;
    bool showHelp = false;
    float dt = 0.0f;    // Seconds; 0 while a menu is open
    float rain = 0.0f;  // 0..1
    bool telemetry = false;
    bool slowMotion = false;
    const std::vector<DebugLine>* debugLines = nullptr;
    const std::string* consoleText = nullptr;
    bool padConnected = false;
    bool hudInScene = false;
    uint32_t outputFramebuffer = 0; // Where the final composite goes; 0 = the window
    const std::string* statusText = nullptr;
    bool interactive = true;
    bool english = false;
    bool testMode = false;
    bool padIsPlayStation = false;
    bool taxiDialogOpen = false;
    int32_t taxiStage = 0;
    int32_t taxiSelection = 0;
    int32_t taxiDestination = 0;
    float taxiHold = 0.0f;
    float heading = 0.0f; // Radians, compass heading of the view
    float startFade = 0.0f;
    const std::string* startPlaceName = nullptr;
    const std::string* cameraLabel = nullptr;
    // Called once this frame's shadow maps are queued, before anything is
    // drawn into the window: on a software rasteriser the application
    // presents the previous interactive frame there, so that the drawing
    // thread prepares this frame while the rasteriser still finishes the last
    // one. Empty: nothing to do.
    std::function<void()> shadowsQueued;
};

}
