#pragma once
// The model pack ("PLMD") and the material pack ("PLMT"): reading and
// validating them into plain records on the CPU. The renderer uploads what
// these give it; nothing here touches the GL.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "core/math.h"
#include "render/mesh_vertex.h"

namespace dv {

// Largest pack file read. A larger file is treated as damaged: it is not
// read into memory and it is not replaced by the built-in copy.
constexpr std::uint64_t packFileByteCap = 256ull << 20;

// The bytes of a pack file, or of the built-in copy of that name when the file
// is missing, cannot be opened or is empty. A file over the cap gives none.
std::vector<unsigned char> readPackBytes(const std::filesystem::path& file, std::string_view builtinName,
                                         std::uint64_t cap = packFileByteCap);

// The path of an asset file beside the shader directory: its parent / folder / name.
std::filesystem::path assetFileBesideShaders(const std::filesystem::path& shaderDirectory, std::string_view folder,
                                             std::string_view name);

// Model pack. Appends the vertices of up to 232 models to `vertices` and sets
// slot 10 + i to model i's range. A wrong magic, a short header or a cut
// record ends the reading silently; models read before stay. Returns the
// number of models read.
int parseModelPack(std::span<const unsigned char> bytes, std::vector<MeshVertex>& vertices,
                   std::span<MeshSlot, meshSlotCount> slots);

// Reads "models/models.bin" beside the shader directory (the built-in
// "models.bin" when that file is missing or empty) and parses it.
int loadModelPack(const std::filesystem::path& shaderDirectory, std::vector<MeshVertex>& vertices,
                  std::span<MeshSlot, meshSlotCount> slots);

// Material pack.
constexpr int materialMaxLayers = 8;
// The largest texture edge every OpenGL 4.5 driver accepts.
constexpr int materialMaxSize = 16384;

// One mip level of a chain: its edge in texels and where its blocks (all
// layers of the level, one after the other) lie in the pack's bytes.
struct MaterialLevel {
    int edge = 0;
    std::size_t offset = 0;
    std::size_t byteCount = 0;
};

// A validated material pack. `layers` is 0 when there is no usable pack; the
// renderer then draws without photo materials.
struct MaterialPack {
    int layers = 0;
    int size = 0;
    int levels = 0;
    std::array<Vec3, materialMaxLayers> mean{};
    std::vector<MaterialLevel> colorLevels;   // BC3, alpha = roughness
    std::vector<MaterialLevel> normalLevels;  // BC5, red and green = normal x and y
    std::vector<unsigned char> bytes;
};

// Edge of level m of a chain: S >> m, never below 4.
int materialLevelEdge(int size, int level);
// Bytes of one layer at an edge: (edge / 4)^2 blocks of 16 bytes.
std::uint64_t materialLayerBytes(int edge);

// Validates the header (magic, version 1, 1..8 layers, size > 3, levels > 0,
// header and means present, size within the edge every driver takes); a pack
// failing it gives `layers` 0 silently. A level running past the end of the
// bytes throws std::runtime_error "material pack truncated". Level edges that
// are not whole blocks are read as stored: (edge / 4)^2 blocks a layer.
MaterialPack parseMaterialPack(std::vector<unsigned char> bytes);

// Reads "materials/materials.bin" beside the shader directory (the built-in
// "materials.bin" when that file is missing or empty) and parses it.
MaterialPack loadMaterialPack(const std::filesystem::path& shaderDirectory);

// The blocks of one level of a chain.
std::span<const unsigned char> materialLevelBytes(const MaterialPack& pack, const MaterialLevel& level);

// The texels of one level of a chain: RGBA, 4 bytes a texel, from BC3 blocks;
// RG, 2 bytes a texel, from BC5 blocks. Layers one after the other, each
// edge x edge texels with its rows from the top. `blocks` holds the level's
// blocks for all layers.
std::vector<unsigned char> decodeBc3Level(std::span<const unsigned char> blocks, int edge, int layers);
std::vector<unsigned char> decodeBc5Level(std::span<const unsigned char> blocks, int edge, int layers);

}
