// Reading pack files with a size cap, and the built-in copies they fall back to.
#include <fstream>

#include "platform/resources.h"
#include "render/packs.h"

namespace dv {

namespace {

enum class FileRead { NoBytes, Read, TooLarge };

// Reads at most cap bytes; one more byte available means the file is too large.
FileRead readCapped(const std::filesystem::path& path, std::uint64_t cap, std::vector<unsigned char>& out) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return FileRead::NoBytes;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return FileRead::NoBytes;
    constexpr std::size_t chunk = 1 << 20;
    while (in) {
        std::size_t have = out.size();
        out.resize(have + chunk);
        in.read(reinterpret_cast<char*>(out.data() + have), std::streamsize(chunk));
        out.resize(have + std::size_t(in.gcount()));
        if (out.size() > cap) {
            out.clear();
            return FileRead::TooLarge;
        }
    }
    return out.empty() ? FileRead::NoBytes : FileRead::Read;
}

}

std::vector<unsigned char> readPackBytes(const std::filesystem::path& file, std::string_view builtinName,
                                         std::uint64_t cap) {
    std::vector<unsigned char> bytes;
    if (readCapped(file, cap, bytes) == FileRead::NoBytes) {
        std::span<const unsigned char> builtin = builtinResource(builtinName);
        bytes.assign(builtin.begin(), builtin.end());
    }
    return bytes;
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
