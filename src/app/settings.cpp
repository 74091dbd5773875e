/*
 * Reads and writes the user's settings as key=value lines. parseSettings starts from the default
 * Settings, splits each line at its first '=' and lets applyLine update the matching field.
 * readSettings and writeSettings wrap this with file access, and serializeSettings writes the same
 * five keys that applyLine reads.
 */
#include "app/settings.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sstream>
#include <system_error>

#include "platform/files.h"
#include "platform/paths.h"

namespace dv {

namespace {

// A base-10 integer at the start of the value (leading blanks and a sign
// allowed, the rest ignored); false when none is there or it does not fit.
bool leadingInt(const std::string& value, int32_t& out) {
    const char* begin = value.c_str();
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(begin, &end, 10);
    // Trailing text is not checked, so "2x" reads as 2.
    if (end == begin || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
    out = int32_t(v);
    return true;
}

void applyLine(Settings& s, const std::string& key, const std::string& value) {
    int32_t n = 0;
    if (key == "always_day") {
        // Only the exact value "1" turns a flag on; "true", "yes" or " 1" turn it off.
        s.always_day = value == "1";
    } else if (key == "english") {
        s.english = value == "1";
    } else if (key == "test_mode") {
        s.test_mode = value == "1";
    } else if (key == "graphics") {
        // Out-of-range values are clamped, not rejected: 7 becomes 3 and -1 becomes 0.
        if (leadingInt(value, n)) s.graphics = n < 0 ? 0 : (n > 3 ? 3 : n);
    } else if (key == "scale") {
        // 0 is kept as automatic; other values are clamped, so 30 becomes 50 and 150 becomes 100.
        if (leadingInt(value, n)) s.scale = n == 0 ? 0 : (n < 50 ? 50 : (n > 100 ? 100 : n));
    }
}

}

std::filesystem::path settingsPath() {
    std::filesystem::path dir = localAppDataDir();
    if (dir.empty()) return {};
    return dir / "settings.txt";
}

Settings parseSettings(const std::string& text) {
    Settings s;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // A file edited on another system may end its lines with CR LF.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t eq = line.find('=');
        // Keys and values are not trimmed, so "scale = 80" has the key "scale " and sets nothing.
        if (eq == std::string::npos) continue;
        applyLine(s, line.substr(0, eq), line.substr(eq + 1));
    }
    return s;
}

Settings readSettings(const std::filesystem::path& path) {
    if (path.empty()) return {};
    FileText read = readFileText(path, maxSettingsBytes);
    if (!read.ok()) return {};
    return parseSettings(read.text);
}

std::string serializeSettings(const Settings& s) {
    std::string text;
    text += "always_day=" + std::string(s.always_day ? "1" : "0") + "\n";
    text += "graphics=" + std::to_string(s.graphics) + "\n";
    text += "scale=" + std::to_string(s.scale) + "\n";
    text += "english=" + std::string(s.english ? "1" : "0") + "\n";
    text += "test_mode=" + std::string(s.test_mode ? "1" : "0") + "\n";
    return text;
}

bool writeSettings(const std::filesystem::path& path, const Settings& settings) {
    if (path.empty()) return false;
    std::error_code ec;
    // An existing folder gives no error here; only a real failure stops the write.
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) return false;
    return replaceFileAtomically(path, serializeSettings(settings));
}

}
