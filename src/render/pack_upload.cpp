// The model and material packs on the GPU: the pack's meshes join the one
// mesh vertex buffer, and the material layers become two 2D array textures
// (colour on unit 7, normals on unit 8), compressed as the pack holds them or,
// on a software rasteriser, decoded.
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
    std::vector<unsigned char> (*decode)(std::span<const unsigned char>, int, int);
};
constexpr MaterialChain colorChain{GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, GL_RGBA8, GL_RGBA, decodeBc3Level};
constexpr MaterialChain normalChain{GL_COMPRESSED_RG_RGTC2, GL_RG8, GL_RG, decodeBc5Level};

// One immutable 2D array of pack.levels levels, pack.size x pack.size and
// pack.layers layers, filled level by level from `levels` with one upload per
// level covering all layers: the compressed blocks, or on a software
// rasteriser the texels decoded from them. The parser has already refused
// sizes the GL rejects, so a pack with layers > 0 uploads without a GL error.
GLuint uploadMaterialArray(const MaterialChain& chain, const MaterialPack& pack,
                           const std::vector<MaterialLevel>& levels, bool software) {
    GLuint texture = 0;
    gl.CreateTextures(GL_TEXTURE_2D_ARRAY, 1, &texture);
    gl.TextureStorage3D(texture, pack.levels, software ? chain.plainFormat : chain.compressedFormat, pack.size,
                        pack.size, pack.layers);
    for (int m = 0; m < int(levels.size()); ++m) {
        const MaterialLevel& level = levels[std::size_t(m)];
        std::span<const unsigned char> blocks = materialLevelBytes(pack, level);
        if (software) {
            std::vector<unsigned char> texels = chain.decode(blocks, level.edge, pack.layers);
            gl.TextureSubImage3D(texture, m, 0, 0, 0, level.edge, level.edge, pack.layers, chain.plainLayout,
                                 GL_UNSIGNED_BYTE, texels.data());
        } else {
            gl.CompressedTextureSubImage3D(texture, m, 0, 0, 0, level.edge, level.edge, pack.layers,
                                           chain.compressedFormat, GLsizei(blocks.size()), blocks.data());
        }
    }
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
