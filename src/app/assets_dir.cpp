#include "app/assets_dir.h"

#include <stdexcept>
#include <system_error>

namespace dv {

namespace fs = std::filesystem;

namespace {

// True when dir/shaders/scene.vert is a regular file. Not finding it is an
// answer; any other failure to look is an error.
bool holdsAssets(const fs::path& dir) {
    fs::path marker = dir / "shaders" / "scene.vert";
    std::error_code ec;
    fs::file_status st = fs::status(marker, ec);
    if (st.type() == fs::file_type::not_found) return false;
    if (ec) throw fs::filesystem_error("status", marker, ec);
    return st.type() == fs::file_type::regular;
}

// An absolute path without "." or ".." parts and without a trailing separator.
fs::path absoluteClean(const fs::path& p) {
    fs::path a = fs::absolute(p).lexically_normal();
    if (!a.has_filename() && a.has_relative_path()) a = a.parent_path();
    return a;
}

}

fs::path resolveAssetsDir(const fs::path& programPath, const fs::path& assetsOption) {
    if (!assetsOption.empty()) {
        fs::path dir = absoluteClean(assetsOption);
        if (!holdsAssets(dir))
            throw std::runtime_error("assets/shaders/scene.vert missing in --assets directory: " + dir.string());
        return dir;
    }
    fs::path programDir = absoluteClean(programPath).parent_path();
    const fs::path candidates[] = {
        programDir / "assets",
        programDir.parent_path() / "assets",
        fs::current_path() / "assets",
    };
    for (const fs::path& c : candidates)
        if (holdsAssets(c)) return c;
    return candidates[0];
}

}
