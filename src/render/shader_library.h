#pragma once
// The eight GLSL programs: sources from the shaders folder of the assets
// directory, else the copies built into the executable; `#include "name"`
// expansion; compiling, linking and the table of uniform locations.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "render/gl.h"

namespace dv {

constexpr int programCount = 8;
enum ProgramIndex { programScene, programDepth, programSky, programUi, programFx, programPost, programWater,
                    programFxaa };
constexpr std::array<std::string_view, programCount> programNames = {"scene", "depth", "sky", "ui",
                                                                      "fx",    "post",  "water", "fxaa"};
constexpr std::array<std::string_view, 3> shaderIncludeNames = {"atmosphere.glsl", "surface_detail.glsl",
                                                                "vegetation.glsl"};
constexpr int shaderFileCount = 2 * programCount + 3;

// Kinds of surface the scene program is specialised for, chosen by the
// instance's material code: a variant for one kind leaves out the code of
// the others. `general` handles every code; only the glass chip (12), the one
// code that discards fragments, is drawn with it.
enum class SceneKind : uint8_t { ground, wall, terrain, vegetation, plain, general };
constexpr int sceneKindCount = 6;
// ground: paving and asphalt (0, 1, 11); wall: building walls (2); terrain:
// grass and wild terrain (10, 16); vegetation: leaves, bark, objects and stone
// (13, 14, 15, 17); plain: every other code.
SceneKind sceneKindOf(float materialCode);

// A program built again from its two files with `#define` lines after the
// `#version` line. On a software rasteriser every branch runs for every pixel,
// so the renderer draws with programs specialised at build time: the scene
// per kind of surface and with or without shadow lookups, the water bed and
// surface apart, and each post-processing step on its own. Each variant
// computes what its program computes for the cases it is drawn for. The
// depth variants write only the depth the lit ones will, with or without the
// leaves' wind, for the main pass to draw its depth ahead of its colour.
struct ProgramVariant {
    ProgramIndex program;
    std::string_view label;   // Names the variant in error messages
    std::string_view defines; // Lines inserted after `#version`
};

enum VariantIndex {
    variantSceneGroundShadowed, variantSceneWallShadowed, variantSceneTerrainShadowed,
    variantSceneVegetationShadowed, variantScenePlainShadowed,
    variantSceneGround, variantSceneWall, variantSceneTerrain, variantSceneVegetation, variantScenePlain,
    variantWaterBed, variantWaterSurface,
    variantPostBright, variantPostBrightOcclusion, variantPostBlur, variantPostComposite, variantPostVerticalBlur,
    variantSceneDepth, variantSceneDepthVegetation, variantFxaaSameSize, variantShadowStill,
    variantSceneGroundPhotoShadowed, variantSceneGroundPhoto, variantSceneGroundPhotoDryShadowed,
    variantSceneGroundPhotoDry, variantWaterBedMiddle, variantWaterBedFar, variantWaterSurfaceFar,
    variantWaterSurfaceCalm, variantWaterSurfaceFarCalm, variantFxaaEdges, variantFxaaSameSizeEdges,
    variantWaterSurfaceUnreflected, variantWaterSurfaceFarUnreflected, variantWaterSurfaceCalmUnreflected,
    variantWaterSurfaceFarCalmUnreflected, variantPostCompositeBlurred,
    variantFxaaOnEdges,
    variantCount
};

constexpr std::array<ProgramVariant, variantCount> programVariants = {{
    {programScene, "ground, shadowed", "#define SCENE_KIND 1\n#define SHADOWS 1\n"},
    {programScene, "wall, shadowed", "#define SCENE_KIND 2\n#define SHADOWS 1\n"},
    {programScene, "terrain, shadowed", "#define SCENE_KIND 3\n#define SHADOWS 1\n"},
    {programScene, "vegetation, shadowed", "#define SCENE_KIND 4\n#define SHADOWS 1\n"},
    {programScene, "plain, shadowed", "#define SCENE_KIND 5\n#define SHADOWS 1\n"},
    {programScene, "ground", "#define SCENE_KIND 1\n#define SHADOWS 0\n"},
    {programScene, "wall", "#define SCENE_KIND 2\n#define SHADOWS 0\n"},
    {programScene, "terrain", "#define SCENE_KIND 3\n#define SHADOWS 0\n"},
    {programScene, "vegetation", "#define SCENE_KIND 4\n#define SHADOWS 0\n"},
    {programScene, "plain", "#define SCENE_KIND 5\n#define SHADOWS 0\n"},
    {programWater, "bed", "#define WATER_LAYER 0\n"},
    {programWater, "surface", "#define WATER_LAYER 1\n"},
    {programPost, "bright", "#define POST_MODE 0\n#define POST_OCCLUSION 0\n"},
    {programPost, "bright and occlusion", "#define POST_MODE 0\n#define POST_OCCLUSION 1\n"},
    {programPost, "blur", "#define POST_MODE 1\n"},
    {programPost, "composite", "#define POST_MODE 2\n"},
    {programPost, "vertical blur", "#define POST_MODE 3\n"},
    {programScene, "depth", "#define SCENE_KIND 5\n#define SHADOWS 0\n#define DEPTH_ONLY 1\n"},
    {programScene, "vegetation depth", "#define SCENE_KIND 4\n#define SHADOWS 0\n#define DEPTH_ONLY 1\n"},
    {programFxaa, "same size", "#define SAME_SIZE 1\n#define EDGES_ONLY 1\n"},
    {programDepth, "shadow without wind", "#define WIND 0\n"},
    {programScene, "ground, photo, shadowed", "#define SCENE_KIND 1\n#define SHADOWS 1\n#define GROUND_PHOTO 1\n"},
    {programScene, "ground, photo", "#define SCENE_KIND 1\n#define SHADOWS 0\n#define GROUND_PHOTO 1\n"},
    {programScene, "ground, photo, dry, shadowed",
     "#define SCENE_KIND 1\n#define SHADOWS 1\n#define GROUND_PHOTO 1\n#define WET 0\n"},
    {programScene, "ground, photo, dry", "#define SCENE_KIND 1\n#define SHADOWS 0\n#define GROUND_PHOTO 1\n#define WET 0\n"},
    {programWater, "middle bed", "#define WATER_LAYER 0\n#define WATER_FAR 1\n"},
    {programWater, "far bed", "#define WATER_LAYER 0\n#define WATER_FAR 2\n"},
    {programWater, "far surface", "#define WATER_LAYER 1\n#define WATER_FAR 1\n"},
    {programWater, "surface without wakes", "#define WATER_LAYER 1\n#define WAKES 0\n"},
    {programWater, "far surface without wakes", "#define WATER_LAYER 1\n#define WATER_FAR 1\n#define WAKES 0\n"},
    {programFxaa, "edges", "#define EDGE_MASK 1\n"},
    {programFxaa, "same size edges", "#define SAME_SIZE 1\n#define EDGE_MASK 1\n"},
    {programWater, "surface without reflections", "#define WATER_LAYER 1\n#define REFLECT 0\n"},
    {programWater, "far surface without reflections", "#define WATER_LAYER 1\n#define WATER_FAR 1\n#define REFLECT 0\n"},
    {programWater, "surface without wakes or reflections", "#define WATER_LAYER 1\n#define WAKES 0\n#define REFLECT 0\n"},
    {programWater, "far surface without wakes or reflections",
     "#define WATER_LAYER 1\n#define WATER_FAR 1\n#define WAKES 0\n#define REFLECT 0\n"},
    {programPost, "composite of the blurred bloom", "#define POST_MODE 4\n"},
    {programFxaa, "on edges", "#define EDGES_ONLY 1\n"},
}};

// The scene variant for a kind (not `general`), with or without shadow
// lookups. Paving and asphalt have their own when the photo materials are
// loaded, and again for frames without rain.
constexpr VariantIndex sceneVariant(SceneKind kind, bool shadowed, bool photo = false, bool dry = false) {
    if (kind == SceneKind::ground && photo) {
        if (dry) return shadowed ? variantSceneGroundPhotoDryShadowed : variantSceneGroundPhotoDry;
        return shadowed ? variantSceneGroundPhotoShadowed : variantSceneGroundPhoto;
    }
    return VariantIndex(int(kind) + (shadowed ? variantSceneGroundShadowed : variantSceneGround));
}

// A source with `defines` inserted after its `#version` line (before
// everything when it has none).
std::string withDefines(std::string_view source, std::string_view defines);
// The stage file is read at depth 0, so four nested levels are accepted.
constexpr int maxIncludeDepth = 4;
// Largest shader file read from disk; the sources are a few KiB each.
constexpr size_t maxShaderFileBytes = 1 << 20;

// One linked program and the locations of every uniform the renderer sets.
// A location is -1 when the program lacks that uniform, and setting -1 is a
// no-op, so every program carries the same table.
struct ShaderProgram {
    int32_t hangar = -1;
    int32_t program = 0; // GL name; 0 = none
    int32_t vp = -1;
    int32_t view = -1;
    int32_t light = -1;
    int32_t eye = -1;
    int32_t sun = -1;
    int32_t invVP = -1;
    int32_t splits = -1;
    int32_t shadowTexel = -1;
    int32_t viewport = -1;
    int32_t carLamp = -1;
    int32_t carDir = -1;
    int32_t rainAmount = -1;
    int32_t sceneTime = -1;
    int32_t postMode = -1;
    int32_t impactFlash = -1;
    int32_t slowMotion = -1;
    int32_t level = -1;
    int32_t waveSet = -1;
    int32_t basin = -1;
    int32_t farPlane = -1;
    int32_t reflectSteps = -1;
    int32_t wakes = -1;
    int32_t wakeCount = -1;
    int32_t aoStrength = -1;
    int32_t materialMean = -1;
    int32_t materials = -1;

    ShaderProgram() = default;
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;
    // Moving swaps the GL names, so the replaced program dies with the
    // moved-from object.
    ShaderProgram(ShaderProgram&& other) noexcept;
    ShaderProgram& operator=(ShaderProgram&& other) noexcept;
    ~ShaderProgram();
};

// The expanded text of a shader file. Include names resolve inside the
// shader directory only; absolute names and names that climb out of it are
// refused. Throws "include nesting: NAME", "missing shader: PATH" and
// "include outside the shader directory: NAME".
std::string loadShaderSource(const std::filesystem::path& directory, std::string_view name, int depth);

// The built-in copy of a shader file, looked up by exact file name.
std::optional<std::string_view> findEmbeddedShader(std::string_view name);

// Throws "FILE: LOG" when the stage does not compile ("FILE (LABEL): LOG"
// for a variant).
GLuint compileStage(const std::filesystem::path& directory, std::string_view file, GLenum stage,
                    std::string_view defines = {}, std::string_view label = {});

// Throws "NAME link: LOG" when the program does not link.
ShaderProgram buildProgram(const std::filesystem::path& directory, std::string_view name);
ShaderProgram buildVariant(const std::filesystem::path& directory, const ProgramVariant& variant);

// The 19 shader files in the order their write times are compared.
std::array<std::string, shaderFileCount> shaderFileNames();

// Last write time of every shader file; the smallest value for a file that
// is not on disk (its built-in copy is in use).
std::array<int64_t, shaderFileCount> shaderFileTimes(const std::filesystem::path& directory);

}
