// The model pack: a header ("PLMD", version, model count) and model records of
// a 60-byte head (name, bounds, vertex count) followed by their vertices.
#include <bit>
#include <cstring>

#include "render/packs.h"

namespace dv {

namespace {

static_assert(std::endian::native == std::endian::little, "packs are little-endian and copied as is");

constexpr std::size_t headerBytes = 12;
constexpr std::size_t recordHeadBytes = 60;
constexpr std::size_t vertexCountOffset = 56;

std::uint32_t readU32(std::span<const unsigned char> bytes, std::size_t at) {
    std::uint32_t v;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

}

int parseModelPack(std::span<const unsigned char> bytes, std::vector<MeshVertex>& vertices,
                   std::span<MeshSlot, meshSlotCount> slots) {
    if (bytes.size() < headerBytes || std::memcmp(bytes.data(), "PLMD", 4) != 0)
        return 0;
    std::uint32_t count = readU32(bytes, 8);
    std::size_t cursor = headerBytes;
    int read = 0;
    for (std::uint32_t i = 0; i < count && i < std::uint32_t(modelPackMaxModels); ++i) {
        if (bytes.size() - cursor < recordHeadBytes)
            break;
        std::uint64_t n = readU32(bytes, cursor + vertexCountOffset);
        // In 64 bits: 36 n cannot wrap round and pass for a short record.
        std::uint64_t vertexBytes = n * sizeof(MeshVertex);
        std::size_t body = cursor + recordHeadBytes;
        if (vertexBytes > bytes.size() - body)
            break;
        // The renderer draws with 32-bit signed first-vertex and count values.
        if (vertices.size() + n > std::uint64_t(INT32_MAX))
            break;
        slots[modelPackFirstSlot + i] = {std::uint32_t(vertices.size()), std::uint32_t(n)};
        std::size_t first = vertices.size();
        vertices.resize(first + std::size_t(n));
        if (n > 0)
            std::memcpy(vertices.data() + first, bytes.data() + body, std::size_t(vertexBytes));
        cursor = body + std::size_t(vertexBytes);
        ++read;
    }
    return read;
}

int loadModelPack(const std::filesystem::path& shaderDirectory, std::vector<MeshVertex>& vertices,
                  std::span<MeshSlot, meshSlotCount> slots) {
    std::vector<unsigned char> bytes =
        readPackBytes(assetFileBesideShaders(shaderDirectory, "models", "models.bin"), "models.bin");
    return parseModelPack(bytes, vertices, slots);
}

}
