#include "platform/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <system_error>

#include "platform/files.h"

namespace dv {

namespace fs = std::filesystem;

namespace {

// The desktop's folder list is a few short lines.
constexpr size_t maxUserDirsBytes = 64 * 1024;

fs::path homeDir() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    // A service started without HOME still has a password-file entry.
    const passwd* pw = getpwuid(getuid());
    if (pw && pw->pw_dir && pw->pw_dir[0] == '/') return pw->pw_dir;
    return {};
}

// An XDG base-directory variable counts only when it holds an absolute path.
fs::path xdgDir(const char* variable, const char* homeRelativeDefault) {
    const char* value = std::getenv(variable);
    if (value && value[0] == '/') return value;
    fs::path home = homeDir();
    if (home.empty()) return {};
    return home / homeRelativeDefault;
}

// One line of user-dirs.dirs: XDG_DOCUMENTS_DIR="$HOME/Documentos". Only the
// "$HOME/" prefix and absolute paths are meaningful there.
fs::path parseUserDirLine(const std::string& line, const fs::path& home) {
    const std::string key = "XDG_DOCUMENTS_DIR=";
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, key.size(), key) != 0) return {};
    std::string value = line.substr(start + key.size());
    if (value.size() < 2 || value.front() != '"') return {};
    size_t end = value.find('"', 1);
    if (end == std::string::npos) return {};
    value = value.substr(1, end - 1);
    if (value.rfind("$HOME/", 0) == 0) return home / value.substr(6);
    if (value == "$HOME") return home;
    if (!value.empty() && value[0] == '/') return value;
    return {};
}

}

fs::path programPath() {
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return p;
}

fs::path localAppDataDir() {
    fs::path data = xdgDir("XDG_DATA_HOME", ".local/share");
    if (data.empty()) return {};
    return data / "Dorvik Games" / "Pelimar";
}

fs::path documentsDir() {
    fs::path home = homeDir();
    if (home.empty()) return {};
    fs::path config = xdgDir("XDG_CONFIG_HOME", ".config");
    FileText read = readFileText(config / "user-dirs.dirs", maxUserDirsBytes);
    std::istringstream in(read.text);
    fs::path found;
    std::string line;
    // The last assignment in the file wins, as when the shell sources it.
    while (std::getline(in, line)) {
        fs::path p = parseUserDirLine(line, home);
        if (!p.empty()) found = p;
    }
    if (!found.empty()) return found;
    return home / "Documents";
}

fs::path capturesDir() {
    fs::path docs = documentsDir();
    if (docs.empty()) return {};
    return docs / "Pelimar" / "Capturas";
}

}
