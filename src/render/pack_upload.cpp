// The model and material packs on the GPU: the pack's meshes join the one
// mesh vertex buffer, and the material layers become two compressed 2D array
// textures (colour on unit 7, normals on unit 8).
#include "render/packs.h"
#include "render/render_passes.h"

namespace dv {

namespace {

constexpr GLuint materialColorUnit = 7;
constexpr GLuint materialNormalUnit = 8;

// One immutable 2D array of pack.levels levels in `format` (BC3 or BC5),
// pack.size x pack.size and pack.layers layers, filled level by level from
// `chain` with one compressed upload per level covering all layers. The
// parser has already refused sizes the GL rejects, so a pack with layers > 0
// uploads without a GL error.
GLuint uploadCompressedArray(GLenum format, const MaterialPack& pack, const std::vector<MaterialLevel>& chain,
                             float anisotropy) {
    GLuint texture = 0;
    gl.CreateTextures(GL_TEXTURE_2D_ARRAY, 1, &texture);
    gl.TextureStorage3D(texture, pack.levels, format, pack.size, pack.size, pack.layers);
    for (int m = 0; m < int(chain.size()); ++m) {
        const MaterialLevel& level = chain[std::size_t(m)];
        std::span<const unsigned char> blocks = materialLevelBytes(pack, level);
        gl.CompressedTextureSubImage3D(texture, m, 0, 0, 0, level.edge, level.edge, pack.layers, format,
                                       GLsizei(blocks.size()), blocks.data());
    }
    gl.TextureParameteri(texture, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl.TextureParameteri(texture, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TextureParameteri(texture, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl.TextureParameteri(texture, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Anisotropic filtering is an extension on some 4.5 drivers; where it is
    // missing the setting fails harmlessly, and its error must not be left
    // for a later frame's check to trip on.
    gl.TextureParameterf(texture, GL_TEXTURE_MAX_ANISOTROPY, anisotropy);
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
    const char* renderer = reinterpret_cast<const char*>(gl.GetString(GL_RENDERER));
    float anisotropy = materialAnisotropy(renderer ? renderer : "");
    r.materialColorArray =
        uploadCompressedArray(GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, pack, pack.colorLevels, anisotropy);
    r.materialNormalArray = uploadCompressedArray(GL_COMPRESSED_RG_RGTC2, pack, pack.normalLevels, anisotropy);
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
