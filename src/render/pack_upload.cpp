// The model and material packs on the GPU: the pack's meshes join the one
// mesh vertex buffer, and the material layers become two 2D array textures
// (colour on unit 7, normals on unit 8), compressed as the pack holds them or,
// on a software rasteriser and where the GL would refuse the blocks, decoded.
#include <algorithm>

#include "render/packs.h"
#include "render/render_passes.h"

namespace dv {

namespace {

constexpr GLuint materialColorUnit = 7;
constexpr GLuint materialNormalUnit = 8;
constexpr float materialAnisotropy = 8.0f; // 1 on a software rasteriser

// How one chain of the pack goes to the GL: as its blocks, or decoded.
struct MaterialChain {
    GLenum compressedFormat;
    GLenum plainFormat, plainLayout; // Internal format and pixel layout of the decoded texels
    int channels;                    // Bytes of a decoded texel
    std::vector<unsigned char> (*decode)(std::span<const unsigned char>, int, int);
};
constexpr MaterialChain colorChain{GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, GL_RGBA8, GL_RGBA, 4, decodeBc3Level};
constexpr MaterialChain normalChain{GL_COMPRESSED_RG_RGTC2, GL_RG8, GL_RG, 2, decodeBc5Level};

// How many levels the texture has: the pack's, but no more than a whole
// chain from its edge down to one texel.
int textureLevels(const MaterialPack& pack) {
    int whole = 1;
    while ((pack.size >> whole) > 0) ++whole;
    return std::min(pack.levels, whole);
}

// The blocks go to the GL as they are only when every level of the texture
// is a whole number of blocks, as large as the pack stores it. A pack whose
// edges are not (6, then 4 and 4 for a texture of 6, 3 and 1) is decoded.
bool blocksFitTexture(const MaterialPack& pack, int levels) {
    for (int m = 0; m < levels; ++m) {
        int edge = pack.size >> m;
        if (edge < 4 || edge % 4 != 0) return false;
    }
    return true;
}

// Texels decoded at the pack's edge of a level, fitted to the texture's edge
// of that level: the blocks cover the top-left (edge / 4) x 4 texels of each
// layer, and texels past them repeat the last row and column they cover.
std::vector<unsigned char> fitLevel(const std::vector<unsigned char>& decoded, int packEdge, int edge, int layers,
                                    int channels) {
    const int covered = packEdge / 4 * 4;
    if (edge == packEdge && covered == packEdge) return decoded;
    std::vector<unsigned char> texels(std::size_t(edge) * std::size_t(edge) * std::size_t(layers) *
                                      std::size_t(channels));
    unsigned char* out = texels.data();
    for (int layer = 0; layer < layers; ++layer)
        for (int y = 0; y < edge; ++y)
            for (int x = 0; x < edge; ++x) {
                std::size_t from = (std::size_t(layer) * std::size_t(packEdge) + std::size_t(std::min(y, covered - 1))) *
                                       std::size_t(packEdge) +
                                   std::size_t(std::min(x, covered - 1));
                for (int c = 0; c < channels; ++c) *out++ = decoded[from * std::size_t(channels) + std::size_t(c)];
            }
    return texels;
}

// One immutable 2D array, pack.size x pack.size and pack.layers layers,
// filled level by level from `levels` with one upload per level covering all
// layers: the compressed blocks, or on a software rasteriser (and for a pack
// whose levels are not whole blocks of the texture's) the texels decoded
// from them.
GLuint uploadMaterialArray(const MaterialChain& chain, const MaterialPack& pack,
                           const std::vector<MaterialLevel>& levels, bool software) {
    const int count = textureLevels(pack);
    const bool decoded = software || !blocksFitTexture(pack, count);
    GLuint texture = 0;
    gl.CreateTextures(GL_TEXTURE_2D_ARRAY, 1, &texture);
    gl.TextureStorage3D(texture, count, decoded ? chain.plainFormat : chain.compressedFormat, pack.size, pack.size,
                        pack.layers);
    // Rows of two-byte texels at an odd edge are not 4-byte aligned.
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int m = 0; m < count; ++m) {
        const MaterialLevel& level = levels[std::size_t(m)];
        std::span<const unsigned char> blocks = materialLevelBytes(pack, level);
        if (decoded) {
            const int edge = std::max(pack.size >> m, 1);
            std::vector<unsigned char> texels =
                fitLevel(chain.decode(blocks, level.edge, pack.layers), level.edge, edge, pack.layers, chain.channels);
            gl.TextureSubImage3D(texture, m, 0, 0, 0, edge, edge, pack.layers, chain.plainLayout, GL_UNSIGNED_BYTE,
                                 texels.data());
        } else {
            gl.CompressedTextureSubImage3D(texture, m, 0, 0, 0, level.edge, level.edge, pack.layers,
                                           chain.compressedFormat, GLsizei(blocks.size()), blocks.data());
        }
    }
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl.TextureParameteri(texture, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl.TextureParameteri(texture, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TextureParameteri(texture, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl.TextureParameteri(texture, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Anisotropic filtering is an extension on some 4.5 drivers; where it is
    // missing the setting fails harmlessly, and its error must not be left
    // for a later frame's check to trip on.
    gl.TextureParameterf(texture, GL_TEXTURE_MAX_ANISOTROPY, software ? 1.0f : materialAnisotropy);
    gl.GetError();
    return texture;
}

}

void loadModelPack(Renderer& r, std::vector<MeshVertex>& vertices, const std::filesystem::path& shaderDirectory) {
    loadModelPack(shaderDirectory, vertices, r.meshSlots);
}

void loadMaterialPack(Renderer& r, const std::filesystem::path& shaderDirectory) {
    // Starts from no materials, so a pack that fails leaves the procedural
    // look and a second load never keeps textures of the first.
    gl.DeleteTextures(1, &r.materialColorArray);
    gl.DeleteTextures(1, &r.materialNormalArray);
    r.materialColorArray = 0;
    r.materialNormalArray = 0;
    r.materialMean = {};
    r.materialLayers = 0;

    // Reading and validating comes first: a truncated pack throws before any
    // texture exists.
    MaterialPack pack = loadMaterialPack(shaderDirectory);
    if (pack.layers == 0) return;
    for (int l = 0; l < pack.layers; ++l) r.materialMean[std::size_t(l)] = pack.mean[std::size_t(l)];
    r.materialColorArray = uploadMaterialArray(colorChain, pack, pack.colorLevels, r.software);
    r.materialNormalArray = uploadMaterialArray(normalChain, pack, pack.normalLevels, r.software);
    r.materialLayers = pack.layers;
}

void bindMaterialArrays(Renderer& r, const ShaderProgram& program) {
    gl.ProgramUniform1i(GLuint(program.program), program.materials, r.materialLayers > 0 ? 1 : 0);
    if (r.materialLayers == 0) return;
    gl.ProgramUniform3fv(GLuint(program.program), program.materialMean, GLsizei(r.materialMean.size()),
                         &r.materialMean[0].x);
    gl.BindTextureUnit(materialColorUnit, r.materialColorArray);
    gl.BindTextureUnit(materialNormalUnit, r.materialNormalArray);
}

}
