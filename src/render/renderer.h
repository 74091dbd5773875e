#pragma once
// The renderer: the one owner of every OpenGL object of the game, and the
// frame entry points. Created once after the window and its context exist,
// destroyed before the window; every call happens on the main thread.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/math.h"
#include "core/world_grid.h"
#include "render/camera_view.h"
#include "render/frame_info.h"
#include "render/gl.h"
#include "render/graphics_profile.h"
#include "render/mesh_vertex.h"
#include "render/occlusion.h"
#include "render/shader_library.h"
#include "render/terrain_chunks.h"
#include "render/water_meshes.h"
#include "ui/ui_batch.h"

namespace dv {

struct Game;
struct MenuState;

constexpr int proceduralMeshCount = 10;

// Vertex of every line and particle drawn with the fx program.
struct FxVertex {
    Vec3 position;
    Vec4 rgba;
};
static_assert(sizeof(FxVertex) == 28, "uploaded as is");

struct ImpactParticle {
    Vec3 position;
    Vec3 velocity;
    float life = 0.0f;        // Seconds left; 0 = dead
    float initialLife = 1.0f;
    uint8_t cool = 0;         // Blue-white instead of orange
};

constexpr int shadowCascadeCount = 3;

// A shadow layer as last drawn: its light matrix, the middle of its slice
// and the world it was drawn from.
struct KeptCascade {
    int age = -1; // Frames since the layer was drawn; -1: nothing to keep
    Mat4 matrix{1.0f};
    Vec3 centre{};
    const StaticWorld* world = nullptr;
};

// One instanced draw of a pass: a mesh slot's run of the pass list, and the
// program it is drawn with (none: the program in use).
struct InstanceDraw {
    int slot = 0;
    const ShaderProgram* program = nullptr;
    SceneKind kind = SceneKind::general; // With the scene programs, the kind the program is for
    int first = 0, count = 0;
    int depthCount = 0; // How many of the first instances the depth pre-pass draws
};

class Renderer {
public:
    // Builds the eight programs first (a shader error escapes), then every
    // other object. The render targets follow on the first frame.
    Renderer(std::filesystem::path shaderDirectory, int shadowSize);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Decided once from the renderer string (softwareRasteriser): whether
    // this run takes the savings that change pixels, latency or a benchmark
    // figure. A graphics card draws the whole picture and builds every
    // program before the frames that use it.
    bool software = false;
    std::filesystem::path shaderDirectory;
    std::array<ShaderProgram, programCount> programs;
    // The programs the frame draws with, specialised from the eight
    // (programVariants). On a graphics card all of them are built at start-up
    // and by every reload, so that no frame waits on a link. On a software
    // rasteriser each is built the first time a frame needs it, so a run
    // compiles only the variants of its own settings. One that fails to build
    // is not retried until the next reload, and its program stands in.
    std::array<ShaderProgram, variantCount> variants;
    std::array<bool, variantCount> variantFailed{};
    // The scene variants again without the lamps (LAMPS 0), for frames in
    // daylight that see nothing under the hangar roof.
    std::array<ShaderProgram, variantCount> lamplessVariants;
    std::array<bool, variantCount> lamplessFailed{};
    std::vector<int64_t> shaderFileTimes;
    std::string statusText;
    // Variants linked while a frame was being drawn, since construction.
    int programsLinkedInFrames = 0;
    int shadowSize = 0;

    GLuint meshVertexArray = 0, meshVertexBuffer = 0, instanceBuffer = 0;
    GLuint emptyVertexArray = 0;
    GLuint uiVertexArray = 0, uiVertexBuffer = 0;
    GLuint shadowTexture = 0, shadowFramebuffer = 0;
    GLuint fxVertexArray = 0, fxVertexBuffer = 0;
    GLuint hdrFramebuffer = 0, hdrColor = 0, hdrDepth = 0;
    std::array<GLuint, 2> bloomFramebuffers{}, bloomTextures{};
    GLuint sceneColorCopy = 0, sceneDepthCopy = 0;
    GLuint ldrFramebuffer = 0, ldrColor = 0;
    GLuint materialColorArray = 0, materialNormalArray = 0;
    std::array<Vec3, 8> materialMean{};
    int materialLayers = 0;

    GraphicsProfile profile;
    // The main pass draws its depth ahead of its lighting when the profile
    // has shadows: on a software rasteriser, where every pixel lit and then
    // covered costs its whole program. Without shadow lookups the lighting is
    // cheap enough that drawing the geometry twice costs more than it saves.
    bool depthFirst = false;
    // A software rasteriser starts on a part of a pass only once it is
    // flushed, and until then its threads wait while this one submits the
    // rest. Flushing the main pass's draws in parts lets the two overlap.
    bool flushInParts = false;
    // On a software rasteriser the two far cascades are not drawn every
    // frame: the middle one (from 27 m) on every other frame, the far one
    // (from 84 m) on every fourth; in between the lighting reads a layer with
    // the matrix it was drawn with. Static casters stay as they are, moving
    // ones lag one frame in the middle layer and up to three in the far one.
    // A layer may be kept only while it is that young (not after a new shadow
    // map or frames without one) and the camera moved its slice by little: a
    // cut or a turn has it drawn at once.
    bool alternateCascades = false;
    // On a software rasteriser the water strips far from the eye are drawn
    // with their coarse grids, and the bloom's vertical blur runs at its half
    // size ahead of the composite (water_meshes.h, post_process.cpp).
    bool coarseFarWater = false;
    bool halfSizeBloomBlur = false;
    std::uint32_t shadowFrame = 0;
    std::array<KeptCascade, shadowCascadeCount> keptCascades{};
    float farPlane = 900.0f; // Metres
    GLuint waterVertexArray = 0, waterVertexBuffer = 0, waterIndexBuffer = 0;
    int targetWidth = 0, targetHeight = 0; // A width of 0 forces re-creation

    InstanceList passInstances;
    std::vector<InstanceDraw> passDraws;
    OcclusionGrid occlusion; // The main pass's, rebuilt every frame
    std::vector<std::pair<float, const WorldCell*>> visibleCells;
    std::array<MeshSlot, meshSlotCount> meshSlots{};
    // A sphere around each slot's mesh (centre, radius), for culling single
    // instances against a pass's frustum.
    std::array<Vec4, meshSlotCount> meshBounds{};
    std::array<InstanceList, meshSlotCount> dynamicBatches;
    std::array<InstanceList, meshSlotCount> staticBatches;
    // Per slot, how many static instances (those of the nearer cells, which
    // come first) the depth pre-pass draws; the rest are lit without it.
    std::array<int, meshSlotCount> depthMarks{};
    GLuint noiseTexture = 0, surfaceArray = 0;
    std::vector<FxVertex> fxVertices;

    std::array<ImpactParticle, 96> impactParticles{};
    uint64_t particleCounter = 0;
    int lastImpactSerial = 0;
    float sceneTime = 0.0f;      // Seconds of animation time
    float impactFlash = 0.0f;    // 0..1
    float shockwaveTimer = 0.0f; // Seconds
    float lastWorldClock = 0.0f;

    UiBatch ui;
    UiBatch* uiTarget = &ui;
    Mat4 lastViewProjection{1.0f};

    GLuint chunkVertexArray = 0, chunkVertexBuffer = 0, chunkIndexBuffer = 0, chunkInstanceBuffer = 0;
    bool chunksBuilt = false;
    int chunksDrawn = 0;
    std::vector<WorldChunk> worldChunks;
    std::vector<ChunkPiece> chunkPieces;
    std::vector<WaterStrip> waterStrips;
    // Per strip, the corners (lo, hi) of a box holding all it draws, waves included.
    std::vector<std::array<Vec3, 2>> waterDrawnBoxes;
    std::array<Vec4, maxBoatWakes> wakes{}; // This frame's speedboat wakes for the water program
    int wakeCount = 0;
};

// Shadow map: deletes the old one, stores the size, creates the three-layer
// depth array and attaches layer 0. Throws "shadow framebuffer incomplete".
void createShadowMap(Renderer& r, int size);
// Re-creates the size-dependent targets when the size changed. Throws
// "HDR framebuffer incomplete" or "bloom framebuffer incomplete".
void resizeRenderTargets(Renderer& r, int width, int height);
GLuint createRenderTexture(GLenum internalFormat, int width, int height, GLenum filter);
void releaseRenderTargets(Renderer& r);

// Rebuilds all eight programs when a shader file changed (or always with
// force), and their variants: on a graphics card every one a frame can use,
// at once; on a software rasteriser each when a frame first needs it. During
// play a failure of the eight keeps the old programs and sets the status
// line; at start-up it escapes.
void reloadShaders(Renderer& r, bool force, bool startUp);
// The application's poll (about every 0.4 s, and forced by F5).
void pollShaderReload(Renderer& r, bool force);
// A variant for drawing, built now (and counted as linked inside a frame)
// when it was not built before. When it does not build, the error goes to
// standard error and the program it was made from stands in: that program
// computes the same for every case, only more slowly, so the status line
// keeps what the reload of the eight programs set.
const ShaderProgram& variantProgram(Renderer& r, VariantIndex variant, bool lamps = true);
// Whether a variant has its own program (built now when it was not yet).
bool variantBuilt(Renderer& r, VariantIndex variant);

// Profile hand-over: re-creates the shadow map when its size changes and the
// render targets on the next frame.
void applyGraphicsSettings(Renderer& r, const GraphicsProfile& profile);
GraphicsProfile currentGraphicsProfile(const Renderer& r);

// Procedural meshes (slots 0..9) and textures.
void buildProceduralMeshes(std::vector<MeshVertex>& vertices, std::array<MeshSlot, meshSlotCount>& slots);
// The texels of the two procedural textures (level 0), RGBA 8-bit.
std::vector<uint8_t> noiseTexels();        // 128 x 128
std::vector<uint8_t> surfaceLayerTexels(int layer); // 256 x 256, layers 0 grass .. 4 sand
GLuint makeNoiseTexture();
GLuint makeSurfaceArray();

}

namespace dv {

// Statistics of one frame, for the benchmark report.
struct RenderStats {
    int visibleCells = 0;     // Cells that passed the main-pass frustum test
    int mainInstances = 0;    // Instances drawn in the main pass
    int shadowInstances = 0;  // Instances drawn in the shadow passes, all cascades
    double sceneBuildMs = 0;  // Building and bucketing the moving instances
};

// The whole 3D frame into the window (and the HUD when the frame asks for it
// in the scene); statistics for the benchmark report.
RenderStats renderScene(Renderer& r, Game& game, const CameraView& camera, const FrameInfo& frame);
// The HUD over the finished frame (also drawn by the frame itself when the
// frame asks for the HUD in the scene), and the menu page.
void drawHudOverlay(Renderer& r, const Game& game, const FrameInfo& frame);
void renderHud(Renderer& r, const Game& game, const FrameInfo& frame);
void renderMenu(Renderer& r, const FrameInfo& frame, const MenuState& menu);

}
