// The material pack: a header ("PLMT", version, layers L, size S, levels M),
// L mean colours, then the BC3 chain and the BC5 chain, each level by level
// with the L layers of a level one after the other.
#include <bit>
#include <cstring>
#include <stdexcept>

#include "render/packs.h"

namespace dv {

namespace {

constexpr std::size_t headerBytes = 20;

std::int32_t readI32(const std::vector<unsigned char>& bytes, std::size_t at) {
    std::int32_t v;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

float readF32(const std::vector<unsigned char>& bytes, std::size_t at) {
    float v;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

// Lays out one chain from `offset`; throws when a level runs past the end.
std::vector<MaterialLevel> layOutChain(const MaterialPack& pack, std::size_t& offset) {
    std::vector<MaterialLevel> chain;
    for (int m = 0; m < pack.levels; ++m) {
        int edge = materialLevelEdge(pack.size, m);
        std::uint64_t perLayer = materialLayerBytes(edge);
        // Compared per layer so that no product can wrap round.
        if (perLayer > (pack.bytes.size() - offset) / std::uint64_t(pack.layers))
            throw std::runtime_error("material pack truncated");
        std::uint64_t need = perLayer * std::uint64_t(pack.layers);
        chain.push_back({edge, offset, std::size_t(need)});
        offset += std::size_t(need);
    }
    return chain;
}

}

int materialLevelEdge(int size, int level) {
    int edge = level < 31 ? size >> level : 0;
    return edge > 4 ? edge : 4;
}

std::uint64_t materialLayerBytes(int edge) {
    std::uint64_t blocks = std::uint64_t(edge / 4);
    return blocks * blocks * 16;
}

MaterialPack parseMaterialPack(std::vector<unsigned char> bytes) {
    MaterialPack none;
    if (bytes.size() < headerBytes || std::memcmp(bytes.data(), "PLMT", 4) != 0)
        return none;
    std::int32_t version = readI32(bytes, 4);
    std::int32_t layers = readI32(bytes, 8);
    std::int32_t size = readI32(bytes, 12);
    std::int32_t levels = readI32(bytes, 16);
    if (version != 1 || layers < 1 || layers > materialMaxLayers || size <= 3 || levels <= 0)
        return none;
    std::size_t chainStart = headerBytes + 12 * std::size_t(layers);
    if (bytes.size() < chainStart)
        return none;
    // Larger edges are not given to every driver.
    if (size > materialMaxSize)
        return none;

    MaterialPack pack;
    pack.size = size;
    pack.levels = levels;
    pack.layers = layers;
    pack.bytes = std::move(bytes);
    for (int l = 0; l < layers; ++l) {
        std::size_t at = headerBytes + 12 * std::size_t(l);
        pack.mean[l] = {readF32(pack.bytes, at), readF32(pack.bytes, at + 4), readF32(pack.bytes, at + 8)};
    }
    std::size_t offset = chainStart;
    pack.colorLevels = layOutChain(pack, offset);
    pack.normalLevels = layOutChain(pack, offset);
    return pack;
}

MaterialPack loadMaterialPack(const std::filesystem::path& shaderDirectory) {
    return parseMaterialPack(
        readPackBytes(assetFileBesideShaders(shaderDirectory, "materials", "materials.bin"), "materials.bin"));
}

std::span<const unsigned char> materialLevelBytes(const MaterialPack& pack, const MaterialLevel& level) {
    return std::span<const unsigned char>(pack.bytes).subspan(level.offset, level.byteCount);
}

}
