// Reading pack files with a size cap, and the built-in copies they fall back to.
#include "platform/files.h"
#include "platform/resources.h"
#include "render/packs.h"

namespace dv {

std::vector<unsigned char> readPackBytes(const std::filesystem::path& file, std::string_view builtinName,
                                         std::uint64_t cap) {
    FileText read = readFileText(file, cap);
    if (read.failure == ReadFailure::tooLarge) return {};
    if (read.ok() && !read.text.empty()) return std::vector<unsigned char>(read.text.begin(), read.text.end());
    std::span<const unsigned char> builtin = builtinResource(builtinName);
    return std::vector<unsigned char>(builtin.begin(), builtin.end());
}

std::filesystem::path assetFileBesideShaders(const std::filesystem::path& shaderDirectory, std::string_view folder,
                                             std::string_view name) {
    std::filesystem::path dir = shaderDirectory;
    // "assets/shaders/" names the same directory as "assets/shaders".
    if (!dir.has_filename())
        dir = dir.parent_path();
    return dir.parent_path() / folder / name;
}

}
