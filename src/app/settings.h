#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

namespace dv {

// The user's choices that survive between runs, kept in settings.txt.
struct Settings {
    bool always_day = false;  // the time of day stands still at midday
    int32_t graphics = 1;     // preset 0 low, 1 medium, 2 high, 3 ultra
    int32_t scale = 100;      // render scale in percent, 50..100; 0 automatic
    bool english = false;     // English texts instead of Portuguese
    bool test_mode = false;   // debug console, F2-F4, F9 and the scene keys
};

// A settings file is a handful of short lines; anything larger is not ours.
constexpr size_t maxSettingsBytes = 64 * 1024;

// settings.txt in the local application-data folder; empty when there is none.
std::filesystem::path settingsPath();

// Never fails: the defaults for an empty path, a missing, unreadable or
// oversized file; each malformed value keeps its default and unknown keys are
// ignored.
Settings readSettings(const std::filesystem::path& path);

// The settings read from the file's text (what readSettings applies).
Settings parseSettings(const std::string& text);

// The five lines of the file.
std::string serializeSettings(const Settings& settings);

// Replaces the file as a whole (creating its folder), so a failure or a crash
// leaves the previous file intact. True when the file was replaced.
bool writeSettings(const std::filesystem::path& path, const Settings& settings);

}
