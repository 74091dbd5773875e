/*
 * Turns the GLSL stage files into linked programs. Each file is read from the shader directory, or
 * from the built-in resource when the file is missing or cannot be opened, and its `#include`
 * lines are expanded recursively; a variant's defines are then spliced in after `#version` and the
 * stage is compiled. Linking pairs a name's `.vert` and `.frag`, then fills a ShaderProgram, which
 * owns the GL name and a table of uniform locations. File names and write times let a caller
 * detect edits.
 */
#include "render/shader_library.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "platform/files.h"
#include "platform/resources.h"

namespace dv {

namespace fs = std::filesystem;

// Members start at their defaults, so program is 0 and the assignment hands the source no name to
// delete.
ShaderProgram::ShaderProgram(ShaderProgram&& other) noexcept { *this = std::move(other); }

// Copies all 28 fields from the other object, then gives it this object's old GL name, so that
// program is deleted with the source; the source keeps its copied locations.
ShaderProgram& ShaderProgram::operator=(ShaderProgram&& other) noexcept {
    int32_t name = program;
    int32_t* mine = &hangar;
    const int32_t* theirs = &other.hangar;
    // Treats the fields as one run of integers from hangar in declaration order; the static_assert
    // below checks only the total size.
    for (int i = 0; i < 28; ++i) mine[i] = theirs[i];
    other.program = name;
    return *this;
}

ShaderProgram::~ShaderProgram() {
    // Name 0, as in a default object, deletes nothing.
    if (program != 0) gl.DeleteProgram(GLuint(program));
}
static_assert(sizeof(ShaderProgram) == 28 * sizeof(int32_t), "the location table is 28 integers in a row");

std::optional<std::string_view> findEmbeddedShader(std::string_view name) {
    // Keyed by the name under a shaders/ prefix; an empty span means no built-in copy.
    std::span<const unsigned char> bytes = builtinResource("shaders/" + std::string(name));
    if (bytes.empty()) return std::nullopt;
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

namespace {

// An include may only name a file below the shader directory: no absolute
// path and no step up out of it.
bool insideShaderDirectory(std::string_view name) {
    if (name.empty()) return false;
    fs::path p(name);
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    // Any `..` part refuses the name, even one that comes back inside, such as "a/../b".
    for (const fs::path& part : p)
        if (part == "..") return false;
    return true;
}

// A file on disk wins over the built-in copy; a missing file, or one the
// program may not open, falls back to it. Anything else in the file's place (a
// pipe, a device, a folder, a file too large) is an error, so a reload keeps
// the programs it has.
std::string readShaderFile(const fs::path& directory, std::string_view name) {
    fs::path path = directory / fs::path(name);
    FileText read = readFileText(path, maxShaderFileBytes);
    if (read.ok()) return std::move(read.text);
    if (read.failure != ReadFailure::missing && read.failure != ReadFailure::unopenable)
        throw std::runtime_error("shader " + path.string() + ": " + read.reason);
    // The built-in copy is looked up by the name as given, not by the joined path.
    if (std::optional<std::string_view> builtin = findEmbeddedShader(name)) return std::string(*builtin);
    throw std::runtime_error("missing shader: " + path.string());
}

// `#include "name"`: longer than 11 characters, the exact prefix and a
// closing quote.
std::optional<std::string_view> includeName(std::string_view line) {
    constexpr std::string_view prefix = "#include \"";
    // Prefix and closing quote make 11 characters, so at least one name character is needed:
    // `#include "a"` yields "a", `#include ""` is refused, and an indented directive stays as
    // plain text.
    if (line.size() <= 11 || !line.starts_with(prefix) || line.back() != '"') return std::nullopt;
    return line.substr(prefix.size(), line.size() - prefix.size() - 1);
}

}

std::string loadShaderSource(const fs::path& directory, std::string_view name, int depth) {
    // Levels 0 to 4 are read and deeper nesting throws, which also ends an include cycle.
    if (depth > maxIncludeDepth) throw std::runtime_error("include nesting: " + std::string(name));
    if (!insideShaderDirectory(name))
        throw std::runtime_error("include outside the shader directory: " + std::string(name));
    std::string text = readShaderFile(directory, name);
    std::string out;
    out.reserve(text.size() + 64);
    size_t start = 0;
    // A final newline ends the loop without an extra empty line; an empty file yields an empty
    // string.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (std::optional<std::string_view> include = includeName(line)) {
            // Resolved against the shader directory, not relative to the including file; the
            // directive line itself is dropped.
            out += loadShaderSource(directory, *include, depth + 1);
        } else {
            out += line;
            // Every kept line ends in '\n', even a last line that had none.
            out += '\n';
        }
        start = end + 1;
    }
    return out;
}

SceneKind sceneKindOf(float materialCode) {
    // The program rounds the code to the nearest integer, halves to even.
    if (!(std::fabs(materialCode) < 1000.0f)) return SceneKind::plain;
    // With the default rounding mode 12.5 gives 12 (general) and 13.5 gives 14 (vegetation).
    switch (int(std::nearbyint(materialCode))) {
    case 0: case 1: case 11: return SceneKind::ground;
    case 2: return SceneKind::wall;
    case 10: case 16: return SceneKind::terrain;
    case 13: case 14: case 15: case 17: return SceneKind::vegetation;
    case 12: return SceneKind::general;
    default: return SceneKind::plain;
    }
}

std::string withDefines(std::string_view source, std::string_view defines) {
    size_t at = 0;
    // A leading comment or blank line before #version puts the defines at the very top.
    if (source.starts_with("#version")) {
        size_t end = source.find('\n');
        at = end == std::string_view::npos ? source.size() : end + 1;
    }
    std::string out(source.substr(0, at));
    // Example: "#version 330" with no newline gets one here, so the defines start a line of their
    // own.
    if (at > 0 && out.back() != '\n') out += '\n';
    out += defines;
    out += source.substr(at);
    return out;
}

GLuint compileStage(const fs::path& directory, std::string_view file, GLenum stage, std::string_view defines,
                    std::string_view label) {
    std::string source = loadShaderSource(directory, file, 0);
    if (!defines.empty()) source = withDefines(source, defines);
    GLuint shader = gl.CreateShader(stage);
    const char* text = source.c_str();
    gl.ShaderSource(shader, 1, &text, nullptr);
    gl.CompileShader(shader);
    GLint ok = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        gl.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one byte, so the zero-filled buffer is a valid string even when the driver
        // reports no log.
        std::vector<char> log(size_t(std::max(length, 1)), '\0');
        gl.GetShaderInfoLog(shader, GLsizei(log.size()), nullptr, log.data());
        gl.DeleteShader(shader);
        std::string name(file);
        if (!label.empty()) name += " (" + std::string(label) + ")";
        throw std::runtime_error(name + ": " + log.data());
    }
    return shader;
}

namespace {

ShaderProgram linkProgram(const fs::path& directory, std::string_view name, std::string_view defines,
                          std::string_view label) {
    std::string base(name);
    GLuint vertex = compileStage(directory, base + ".vert", GL_VERTEX_SHADER, defines, label);
    GLuint fragment = 0;
    try {
        fragment = compileStage(directory, base + ".frag", GL_FRAGMENT_SHADER, defines, label);
    } catch (...) {
        gl.DeleteShader(vertex);
        throw;
    }
    ShaderProgram result;
    GLuint program = gl.CreateProgram();
    gl.AttachShader(program, vertex);
    gl.AttachShader(program, fragment);
    gl.LinkProgram(program);
    // Shaders flagged for deletion live until their program is deleted, so they can go right after
    // linking, failed or not.
    gl.DeleteShader(vertex);
    gl.DeleteShader(fragment);
    GLint ok = 0;
    gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        gl.GetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(size_t(std::max(length, 1)), '\0');
        gl.GetProgramInfoLog(program, GLsizei(log.size()), nullptr, log.data());
        // result still holds name 0, so its destructor deletes nothing as the exception leaves.
        gl.DeleteProgram(program);
        if (!label.empty()) base += " (" + std::string(label) + ")";
        throw std::runtime_error(base + " link: " + log.data());
    }
    result.program = int32_t(program);
    // A uniform the linked program lacks, or one optimised away as inactive, gives -1.
    auto at = [&](const char* uniform) { return gl.GetUniformLocation(program, uniform); };
    result.hangar = at("hangar");
    result.vp = at("vp");
    result.view = at("view");
    // The scene program takes its light matrices as the array lightVP, found through its first
    // element; the others use light.
    result.light = at(name == "scene" ? "lightVP[0]" : "light");
    result.eye = at("eye");
    result.sun = at("sun");
    result.invVP = at("invVP");
    result.splits = at("splits");
    result.shadowTexel = at("shadowTexel");
    result.viewport = at("viewport");
    result.carLamp = at("carLamp");
    result.carDir = at("carDir");
    result.rainAmount = at("rainAmount");
    result.sceneTime = at("sceneTime");
    result.postMode = at("postMode");
    result.impactFlash = at("impactFlash");
    result.slowMotion = at("slowMotion");
    result.level = at("level");
    result.waveSet = at("waveSet[0]");
    result.basin = at("basin");
    result.farPlane = at("farPlane");
    result.reflectSteps = at("reflectSteps");
    result.wakes = at("wakes[0]");
    result.wakeCount = at("wakeCount");
    result.aoStrength = at("aoStrength");
    result.materialMean = at("materialMean[0]");
    result.materials = at("materials");
    return result;
}

}

ShaderProgram buildProgram(const fs::path& directory, std::string_view name) {
    return linkProgram(directory, name, {}, {});
}

ShaderProgram buildVariant(const fs::path& directory, const ProgramVariant& variant) {
    return linkProgram(directory, programNames[size_t(variant.program)], variant.defines, variant.label);
}

std::array<std::string, shaderFileCount> shaderFileNames() {
    std::array<std::string, shaderFileCount> names;
    int n = 0;
    // Each program's .vert then .frag in programNames order, then the three includes: 16 plus 3
    // fills all 19 slots.
    for (std::string_view program : programNames) {
        names[n++] = std::string(program) + ".vert";
        names[n++] = std::string(program) + ".frag";
    }
    for (std::string_view include : shaderIncludeNames) names[n++] = std::string(include);
    return names;
}

std::array<int64_t, shaderFileCount> shaderFileTimes(const fs::path& directory) {
    std::array<int64_t, shaderFileCount> times;
    std::array<std::string, shaderFileCount> names = shaderFileNames();
    for (int i = 0; i < shaderFileCount; ++i) {
        std::error_code error;
        fs::file_time_type t = fs::last_write_time(directory / names[i], error);
        // The minimum marks an absent or unreadable file; the tick count only needs to compare
        // equal between polls.
        times[i] = error ? std::numeric_limits<int64_t>::min() : int64_t(t.time_since_epoch().count());
    }
    return times;
}

}
