#pragma once
#include <filesystem>

namespace dv {

// The folder that holds the shader sources and packs: the --assets folder when
// given (it must hold shaders/scene.vert), else "assets" beside the program,
// beside its parent folder, or in the current folder, the first that holds
// shaders/scene.vert; with none, the first of these (the renderer then uses
// its built-in copies). Throws std::runtime_error for an --assets folder
// without the marker file and std::filesystem::filesystem_error when the file
// system cannot be asked.
std::filesystem::path resolveAssetsDir(const std::filesystem::path& programPath,
                                       const std::filesystem::path& assetsOption);

}
