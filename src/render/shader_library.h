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
// The stage file is read at depth 0, so four nested levels are accepted.
constexpr int maxIncludeDepth = 4;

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

// Throws "FILE: LOG" when the stage does not compile.
GLuint compileStage(const std::filesystem::path& directory, std::string_view file, GLenum stage);

// Throws "NAME link: LOG" when the program does not link.
ShaderProgram buildProgram(const std::filesystem::path& directory, std::string_view name);

// The 19 shader files in the order their write times are compared.
std::array<std::string, shaderFileCount> shaderFileNames();

// Last write time of every shader file; the smallest value for a file that
// is not on disk (its built-in copy is in use).
std::array<int64_t, shaderFileCount> shaderFileTimes(const std::filesystem::path& directory);

}
