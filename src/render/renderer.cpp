/*
 * Creates, resizes and deletes the renderer's OpenGL objects through direct-state-access calls.
 * The constructor works in a fixed order: the shaders first, then the mesh stream built from the
 * procedural meshes plus the model pack and uploaded once, then the UI and fx streams, the bare
 * framebuffers, the shadow map, the textures, the material pack and last the software-only
 * switches. The size-dependent render targets do not exist until resizeRenderTargets runs.
 * applyGraphicsSettings zeroes targetWidth to force that on the next frame. The destructor deletes
 * every name, including those that are still 0.
 */
#include "render/renderer.h"

#include <cstddef>
#include <stdexcept>
#include <string_view>

#include "render/packs.h"
#include "render/rasteriser.h"
#include "render/render_passes.h"

namespace dv {

namespace {

// Both attributes read one interleaved stream at binding 0: attribute 0 takes size0 floats from
// offset 0 and attribute 1 takes four floats from offset1. For FxVertex that is three position
// floats and then rgba at byte 12, within its 28-byte stride.
void setupStreamArray(GLuint vao, GLuint buffer, GLsizei stride, GLint size0, GLuint offset1) {
    gl.VertexArrayVertexBuffer(vao, 0, buffer, 0, stride);
    gl.EnableVertexArrayAttrib(vao, 0);
    gl.VertexArrayAttribFormat(vao, 0, size0, GL_FLOAT, GL_FALSE, 0);
    gl.VertexArrayAttribBinding(vao, 0, 0);
    gl.EnableVertexArrayAttrib(vao, 1);
    gl.VertexArrayAttribFormat(vao, 1, 4, GL_FLOAT, GL_FALSE, offset1);
    gl.VertexArrayAttribBinding(vao, 1, 0);
}

GLuint newVertexArray() {
    GLuint name = 0;
    gl.CreateVertexArrays(1, &name);
    return name;
}
GLuint newBuffer() {
    GLuint name = 0;
    gl.CreateBuffers(1, &name);
    return name;
}

// A null GL_RENDERER string becomes an empty view. That matches none of the software names, so the
// graphics-card path is taken unless DV_RASTERISER forces software.
std::string_view rendererString() {
    const char* name = reinterpret_cast<const char*>(gl.GetString(GL_RENDERER));
    return name ? name : "";
}

GLuint newFramebuffer() {
    GLuint name = 0;
    gl.CreateFramebuffers(1, &name);
    return name;
}

}

void setupMeshVertexArray(GLuint vao, GLuint vertexBuffer, GLuint instanceBuffer) {
    gl.VertexArrayVertexBuffer(vao, 0, vertexBuffer, 0, sizeof(MeshVertex));
    gl.VertexArrayVertexBuffer(vao, 1, instanceBuffer, 0, sizeof(Instance));
    // A divisor of 1 makes binding 1 advance once per instance, so attributes 2 to 6 are read per
    // instance while 0, 1 and 7 are read per vertex.
    gl.VertexArrayBindingDivisor(vao, 1, 1);
    struct Attribute {
        GLuint location, binding;
        GLint size;
        GLuint offset;
    };
    // Locations 2 to 5 read four vec4s at offsets 0, 16, 32 and 48 of each Instance, location 6
    // reads its tint, and location 7 reads the vertex colour.
    constexpr Attribute attributes[] = {
        {0, 0, 3, offsetof(MeshVertex, position)}, {1, 0, 3, offsetof(MeshVertex, normal)},
        {7, 0, 3, offsetof(MeshVertex, color)},    {2, 1, 4, 0},
        {3, 1, 4, 16},                             {4, 1, 4, 32},
        {5, 1, 4, 48},                             {6, 1, 4, offsetof(Instance, tint)},
    };
    for (const Attribute& a : attributes) {
        gl.EnableVertexArrayAttrib(vao, a.location);
        gl.VertexArrayAttribFormat(vao, a.location, a.size, GL_FLOAT, GL_FALSE, a.offset);
        gl.VertexArrayAttribBinding(vao, a.location, a.binding);
    }
}

Renderer::Renderer(std::filesystem::path directory, int shadowMapSize)
    : software(softwareRasteriser(rendererString())), shaderDirectory(std::move(directory)) {
    // This runs before any GL object is created, so a shader error escaping here leaves nothing
    // behind to delete.
    reloadShaders(*this, true, true);
    shadowSize = shadowMapSize;
    profile = qualitySettings(1, 1.0f);

    meshVertexArray = newVertexArray();
    meshVertexBuffer = newBuffer();
    instanceBuffer = newBuffer();
    {
        // The vertex list lives only in this block. The procedural meshes fill slots 0 to 9, the
        // model pack appends from slot 10, the spheres are computed over the combined list, and
        // the list is then uploaded with flags 0, which gives immutable storage the CPU cannot
        // update.
        std::vector<MeshVertex> vertices;
        buildProceduralMeshes(vertices, meshSlots);
        loadModelPack(*this, vertices, shaderDirectory);
        meshBounds = meshSpheres(vertices, meshSlots);
        gl.NamedBufferStorage(meshVertexBuffer, GLsizeiptr(vertices.size() * sizeof(MeshVertex)),
                              vertices.empty() ? nullptr : vertices.data(), 0);
    }
    setupMeshVertexArray(meshVertexArray, meshVertexBuffer, instanceBuffer);

    emptyVertexArray = newVertexArray();
    uiVertexArray = newVertexArray();
    uiVertexBuffer = newBuffer();
    setupStreamArray(uiVertexArray, uiVertexBuffer, sizeof(UiVertex), 2, offsetof(UiVertex, r));
    fxVertexArray = newVertexArray();
    fxVertexBuffer = newBuffer();
    setupStreamArray(fxVertexArray, fxVertexBuffer, sizeof(FxVertex), 3, offsetof(FxVertex, rgba));

    // These are only names so far; resizeRenderTargets attaches their textures on the first frame.
    hdrFramebuffer = newFramebuffer();
    bloomFramebuffers[0] = newFramebuffer();
    bloomFramebuffers[1] = newFramebuffer();
    ldrFramebuffer = newFramebuffer();

    // Keeping profile.shadowMapSize equal to shadowSize means a later applyGraphicsSettings
    // re-creates the map only when a new profile changes the size.
    profile.shadowMapSize = shadowMapSize;
    createShadowMap(*this, shadowSize);
    noiseTexture = makeNoiseTexture();
    surfaceArray = makeSurfaceArray();
    loadMaterialPack(*this, shaderDirectory);

    // All five savings follow the software flag, so on a graphics card none of them is switched on
    // here.
    depthFirst = software;
    flushInParts = software;
    alternateCascades = software;
    coarseFarWater = software;
    halfSizeBloomBlur = software;

    // Reserving up front keeps the early frames from growing these vectors; slot 0's dynamic batch
    // gets the largest share.
    passInstances.reserve(16000);
    ui.vertices.reserve(36000);
    fxVertices.reserve(2048);
    dynamicBatches[0].reserve(1120);
    for (int i = 1; i < meshSlotCount; ++i) dynamicBatches[i].reserve(128);
}

Renderer::~Renderer() {
    // Deleting the name 0 is harmless, so objects never created need no test.
    gl.DeleteFramebuffers(1, &shadowFramebuffer);
    gl.DeleteTextures(1, &shadowTexture);
    gl.DeleteTextures(1, &noiseTexture);
    gl.DeleteTextures(1, &surfaceArray);
    gl.DeleteTextures(1, &materialColorArray);
    gl.DeleteTextures(1, &materialNormalArray);
    gl.DeleteFramebuffers(1, &hdrFramebuffer);
    gl.DeleteFramebuffers(2, bloomFramebuffers.data());
    gl.DeleteFramebuffers(1, &ldrFramebuffer);
    // This deletes the size-dependent textures whose framebuffers were deleted just above.
    releaseRenderTargets(*this);
    GLuint arrays[] = {meshVertexArray, emptyVertexArray, uiVertexArray, fxVertexArray};
    gl.DeleteVertexArrays(4, arrays);
    GLuint buffers[] = {meshVertexBuffer, instanceBuffer, uiVertexBuffer, fxVertexBuffer};
    gl.DeleteBuffers(4, buffers);
    // The water and chunk objects are not created by the constructor, so their names may still be
    // 0 here, which the delete calls accept.
    gl.DeleteVertexArrays(1, &waterVertexArray);
    GLuint waterBuffers[] = {waterVertexBuffer, waterIndexBuffer};
    gl.DeleteBuffers(2, waterBuffers);
    gl.DeleteVertexArrays(1, &chunkVertexArray);
    GLuint chunkBuffers[] = {chunkVertexBuffer, chunkIndexBuffer, chunkInstanceBuffer};
    gl.DeleteBuffers(3, chunkBuffers);
}

void createShadowMap(Renderer& r, int size) {
    // The old texture is deleted and its name zeroed, so this serves both construction and a later
    // size change. The framebuffer is created once and then reused.
    gl.DeleteTextures(1, &r.shadowTexture);
    r.shadowTexture = 0;
    if (r.shadowFramebuffer == 0) r.shadowFramebuffer = newFramebuffer();
    r.shadowSize = size;
    // Resetting every kept cascade to age -1 stops any layer drawn into the old texture from being
    // reused.
    r.keptCascades = {};
    gl.CreateTextures(GL_TEXTURE_2D_ARRAY, 1, &r.shadowTexture);
    // The array has one mip level of 24-bit depth with one layer per cascade. Only layer 0 is
    // attached below, so drawing into another layer needs that layer attached first.
    gl.TextureStorage3D(r.shadowTexture, 1, GL_DEPTH_COMPONENT24, size, size, shadowCascadeCount);
    gl.TextureParameteri(r.shadowTexture, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TextureParameteri(r.shadowTexture, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TextureParameteri(r.shadowTexture, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TextureParameteri(r.shadowTexture, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Compare mode with LEQUAL makes a sample return the depth-test result, filtered linearly
    // between neighbouring texels, instead of the stored depth.
    gl.TextureParameteri(r.shadowTexture, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl.TextureParameteri(r.shadowTexture, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    // A framebuffer with depth only needs its draw and read buffers set to none to be complete.
    gl.NamedFramebufferDrawBuffer(r.shadowFramebuffer, GL_NONE);
    gl.NamedFramebufferReadBuffer(r.shadowFramebuffer, GL_NONE);
    gl.NamedFramebufferTextureLayer(r.shadowFramebuffer, GL_DEPTH_ATTACHMENT, r.shadowTexture, 0, 0);
    if (gl.CheckNamedFramebufferStatus(r.shadowFramebuffer, GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error("shadow framebuffer incomplete");
}

// Only level 0 is allocated, so filter has to be a non-mipmap filter such as GL_LINEAR or
// GL_NEAREST, or the texture is incomplete.
GLuint createRenderTexture(GLenum internalFormat, int width, int height, GLenum filter) {
    GLuint texture = 0;
    gl.CreateTextures(GL_TEXTURE_2D, 1, &texture);
    gl.TextureStorage2D(texture, 1, internalFormat, width, height);
    gl.TextureParameteri(texture, GL_TEXTURE_MIN_FILTER, GLint(filter));
    gl.TextureParameteri(texture, GL_TEXTURE_MAG_FILTER, GLint(filter));
    gl.TextureParameteri(texture, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TextureParameteri(texture, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

// Each name is zeroed after it is deleted, so a later release or the destructor does not delete it
// a second time.
void releaseRenderTargets(Renderer& r) {
    GLuint* targets[] = {&r.hdrColor,        &r.hdrDepth,       &r.bloomTextures[0], &r.bloomTextures[1],
                         &r.sceneColorCopy, &r.sceneDepthCopy, &r.ldrColor};
    for (GLuint* t : targets) {
        gl.DeleteTextures(1, t);
        *t = 0;
    }
}

void resizeRenderTargets(Renderer& r, int w, int h) {
    // A call with an unchanged size returns at once. A targetWidth of 0 never equals a real width,
    // so every target is then rebuilt.
    if (w == r.targetWidth && h == r.targetHeight) return;
    r.targetWidth = w;
    r.targetHeight = h;
    releaseRenderTargets(r);
    r.hdrColor = createRenderTexture(GL_RGBA16F, w, h, GL_LINEAR);
    r.hdrDepth = createRenderTexture(GL_DEPTH_COMPONENT24, w, h, GL_NEAREST);
    // The scene copies use the same formats as the HDR colour and depth targets.
    r.sceneColorCopy = createRenderTexture(GL_RGBA16F, w, h, GL_LINEAR);
    r.sceneDepthCopy = createRenderTexture(GL_DEPTH_COMPONENT24, w, h, GL_NEAREST);
    r.ldrColor = createRenderTexture(GL_RGBA8, w, h, GL_LINEAR);
    gl.NamedFramebufferTexture(r.ldrFramebuffer, GL_COLOR_ATTACHMENT0, r.ldrColor, 0);
    gl.NamedFramebufferTexture(r.hdrFramebuffer, GL_COLOR_ATTACHMENT0, r.hdrColor, 0);
    gl.NamedFramebufferTexture(r.hdrFramebuffer, GL_DEPTH_ATTACHMENT, r.hdrDepth, 0);
    if (gl.CheckNamedFramebufferStatus(r.hdrFramebuffer, GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error("HDR framebuffer incomplete");
    for (int i = 0; i < 2; ++i) {
        // The bloom targets are half size, rounded down and at least 1: a 1920x1080 target gives
        // 960x540, and a 1x1 target gives 1x1.
        r.bloomTextures[i] = createRenderTexture(GL_RGBA16F, std::max(1, w / 2), std::max(1, h / 2), GL_LINEAR);
        gl.NamedFramebufferTexture(r.bloomFramebuffers[i], GL_COLOR_ATTACHMENT0, r.bloomTextures[i], 0);
        if (gl.CheckNamedFramebufferStatus(r.bloomFramebuffers[i], GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            throw std::runtime_error("bloom framebuffer incomplete");
    }
}

void applyGraphicsSettings(Renderer& r, const GraphicsProfile& profile) {
    // The old size is read before profile is overwritten; the shadow map is rebuilt only when the
    // size differs. Zeroing targetWidth makes the next resizeRenderTargets rebuild every target
    // even at the same window size.
    int previousShadowSize = r.profile.shadowMapSize;
    r.profile = profile;
    if (profile.shadowMapSize != previousShadowSize) createShadowMap(r, profile.shadowMapSize);
    r.targetWidth = 0;
}

GraphicsProfile currentGraphicsProfile(const Renderer& r) { return r.profile; }

}
