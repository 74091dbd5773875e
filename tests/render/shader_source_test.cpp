/*
 * Checks how shader text is assembled before it is compiled: loadShaderSource reads a named file
 * from a directory, falling back to the built-in copy, and expands quoted includes. withDefines
 * then puts a variant's define lines into that text. Loading from a freshly made empty directory
 * yields the built-in copies, which one test expands for every program and variant and passes to
 * the reference compiler in a single run. Other tests pin the include rules, the file-kind and
 * size checks with their error texts, and how material codes map to surface kinds.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "render/shader_library.h"
#include "support/process.h"

namespace {

// The reference compiler from the search path (posix_spawn takes a full path).
std::string validatorPath() {
    // With PATH unset only /usr/bin is searched.
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin";
    size_t start = 0;
    // The <= also tries the piece after a trailing colon: for "/a:" the second pass has start 3,
    // no colon, end 3, an empty piece, and so a bare "glslangValidator" relative to the working
    // directory.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::filesystem::path candidate = std::filesystem::path(dirs.substr(start, end - start)) / "glslangValidator";
        if (std::filesystem::exists(candidate)) return candidate.string();
        start = end + 1;
    }
    // Not found anywhere: the bare name is passed on, and the run's exit code and output decide
    // the test.
    return "glslangValidator";
}

// Gives the runtime_error message, or an empty string when the load succeeds; any other exception
// leaves the test.
std::string errorOf(const std::filesystem::path& dir, const std::string& name) {
    try {
        dv::loadShaderSource(dir, name, 0);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

}

// Every stage of every program and of every variant, expanded from the
// built-in copies as the game does without an assets folder, passes the
// reference compiler.
TEST(ShaderSource, EveryStageValidatesAfterIncludeExpansion) {
    // Nothing is written here, so every name resolves to its built-in copy.
    auto empty = dvtest::freshTestDir("shader_validate_empty");
    auto out = dvtest::freshTestDir("shader_validate_out");
    // One run of the validator for all files: its start-up dominates.
    std::vector<std::string> files;
    // The prefix keeps variants of one program apart, e.g. variant 2 of a program named scene
    // writes variant2_scene.vert next to scene.vert.
    auto add = [&](std::string_view program, std::string_view defines, const std::string& prefix) {
        for (const char* ext : {".vert", ".frag"}) {
            std::string name = std::string(program) + ext;
            std::string text = dv::withDefines(dv::loadShaderSource(empty, name, 0), defines);
            // A fatal assertion returns only from the lambda, so a leftover include skips that one
            // file and the loops go on.
            ASSERT_EQ(text.find("#include"), std::string::npos) << name;
            dvtest::writeFile(out / (prefix + name), text);
            files.push_back((out / (prefix + name)).string());
        }
    };
    for (std::string_view program : dv::programNames) add(program, "", "");
    for (int i = 0; i < dv::variantCount; ++i) {
        const dv::ProgramVariant& v = dv::programVariants[size_t(i)];
        add(dv::programNames[size_t(v.program)], v.defines, "variant" + std::to_string(i) + "_");
    }
    // Every expanded stage goes on one command line; a nonzero exit prints the validator's output.
    dvtest::ProcessResult r = dvtest::runProcess(validatorPath(), files);
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
}

TEST(ShaderSource, BuiltinCopiesMatchTheAssetFiles) {
    // Compared byte for byte, so an edit to an asset file must be mirrored in the built-in copy.
    auto assets = std::filesystem::path(DV_SOURCE_DIR) / "assets" / "shaders";
    for (const std::string& name : dv::shaderFileNames()) {
        auto builtin = dv::findEmbeddedShader(name);
        ASSERT_TRUE(builtin.has_value()) << name;
        EXPECT_EQ(std::string(*builtin), dvtest::readFile(assets / name)) << name;
    }
    EXPECT_FALSE(dv::findEmbeddedShader("nothing.frag").has_value());
}

// Variant lines go right after the version line, or first without one.
TEST(ShaderSource, DefinesFollowTheVersionLine) {
    struct Case {
        const char* source;
        const char* expected;
    };
    // The second case has no newline after the version, so one is added before the define; an
    // empty source yields the define alone.
    const Case cases[] = {
        {"#version 450 core\nvoid main() {}\n", "#version 450 core\n#define A 1\nvoid main() {}\n"},
        {"#version 450 core", "#version 450 core\n#define A 1\n"},
        {"void main() {}\n", "#define A 1\nvoid main() {}\n"},
        {"", "#define A 1\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(dv::withDefines(c.source, "#define A 1\n"), c.expected) << c.source;
    // Empty defines leave the text untouched, version line included.
    EXPECT_EQ(dv::withDefines("#version 450 core\nx\n", ""), "#version 450 core\nx\n");
}

TEST(ShaderSource, IncludeExpansionAndLineEnds) {
    auto dir = dvtest::freshTestDir("shader_include");
    // The CRLF ends here come out as LF in the expected text, and the last line, which has no line
    // end, gains one before the next include's text.
    dvtest::writeFile(dir / "a.glsl", "line a1\r\n#include \"b.glsl\"\r\nline a2");
    // Neither c.glsl line is expanded (one has two spaces, the other a trailing space), and no
    // error follows although c.glsl does not exist.
    dvtest::writeFile(dir / "b.glsl", "line b\n#include  \"c.glsl\"\n#include \"c.glsl\" \n");
    // A file on disk wins over the built-in copy of the same name.
    dvtest::writeFile(dir / "vegetation.glsl", "disk vegetation\n");
    dvtest::writeFile(dir / "main.vert", "#include \"a.glsl\"\n#include \"vegetation.glsl\"\n#include \"atmosphere.glsl\"\n");
    std::string text = dv::loadShaderSource(dir, "main.vert", 0);
    // atmosphere.glsl is not in dir, so main.vert's last include must take this built-in text.
    std::string builtinAtmosphere = dv::loadShaderSource(dvtest::freshTestDir("shader_include_empty"), "atmosphere.glsl", 0);
    EXPECT_EQ(text, "line a1\nline b\n#include  \"c.glsl\"\n#include \"c.glsl\" \nline a2\ndisk vegetation\n" +
                        builtinAtmosphere);
}

TEST(ShaderSource, IncludeErrors) {
    auto dir = dvtest::freshTestDir("shader_include_errors");
    dvtest::writeFile(dir / "self.glsl", "#include \"self.glsl\"\n");
    // A chain four includes deep still loads.
    dvtest::writeFile(dir / "deep0.glsl", "#include \"deep1.glsl\"\n");
    dvtest::writeFile(dir / "deep1.glsl", "#include \"deep2.glsl\"\n");
    dvtest::writeFile(dir / "deep2.glsl", "#include \"deep3.glsl\"\n");
    dvtest::writeFile(dir / "deep3.glsl", "#include \"deep4.glsl\"\n");
    dvtest::writeFile(dir / "deep4.glsl", "four levels down\n");
    dvtest::writeFile(dir / "missing.vert", "#include \"nowhere.glsl\"\n");
    std::filesystem::create_directories(dir / "sub");
    dvtest::writeFile(dir / "sub" / "inner.glsl", "inner\n");
    dvtest::writeFile(dir / "sub.vert", "#include \"sub/inner.glsl\"\n");
    // The same file outside dir is reached three ways below, by "..", by ".." hidden behind a
    // subdirectory, and by an absolute path; only the message prefix is checked.
    auto secret = dir.parent_path() / "outside_shader_dir.txt";
    dvtest::writeFile(secret, "outside\n");
    dvtest::writeFile(dir / "up.vert", "#include \"../outside_shader_dir.txt\"\n");
    dvtest::writeFile(dir / "hidden_up.vert", "#include \"sub/../../outside_shader_dir.txt\"\n");
    dvtest::writeFile(dir / "absolute.vert", "#include \"" + secret.string() + "\"\n");

    EXPECT_EQ(dv::loadShaderSource(dir, "deep0.glsl", 0), "four levels down\n");
    EXPECT_EQ(dv::loadShaderSource(dir, "sub.vert", 0), "inner\n");
    EXPECT_EQ(errorOf(dir, "self.glsl"), "include nesting: self.glsl");
    // A missing include is named by its full path in the shader directory.
    EXPECT_EQ(errorOf(dir, "missing.vert"), "missing shader: " + (dir / "nowhere.glsl").string());
    for (const char* name : {"up.vert", "hidden_up.vert", "absolute.vert"})
        EXPECT_EQ(errorOf(dir, name).rfind("include outside the shader directory: ", 0), 0u) << name;
}

// Only a regular file on disk is read, without waiting on a pipe or reading a
// device; anything else in a shader's place is an error naming the file, not
// the built-in copy.
TEST(ShaderSource, ShaderFilesAreReadOnlyWhenRegularAndSmall) {
    auto dir = dvtest::freshTestDir("shader_file_kinds");
    // A pipe, a link to a device, a file one byte over the limit and a directory each take a
    // shader's place.
    ASSERT_EQ(mkfifo((dir / "water.frag").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir / "sky.frag");
    dvtest::writeFile(dir / "ui.frag", std::string(dv::maxShaderFileBytes + 1, ' '));
    std::filesystem::create_directories(dir / "fx.frag");
    dvtest::writeFile(dir / "uses_pipe.vert", "#include \"water.frag\"\n");
    const std::pair<const char*, std::string> cases[] = {
        {"water.frag", "not a regular file"},
        {"sky.frag", "not a regular file"},
        {"ui.frag", "larger than " + std::to_string(dv::maxShaderFileBytes) + " bytes"},
        {"fx.frag", "not a regular file"},
        {"uses_pipe.vert", "not a regular file"},
    };
    for (const auto& [name, reason] : cases) {
        // An include of the pipe is reported under the pipe's own path, not under the including
        // file.
        const std::string file = name == std::string("uses_pipe.vert") ? "water.frag" : name;
        EXPECT_EQ(errorOf(dir, name), "shader " + (dir / file).string() + ": " + reason) << name;
    }
}

// A shader file the program may not open is passed over for the built-in
// copy, as a missing one is.
TEST(ShaderSource, UnopenableFileFallsBackToTheBuiltinCopy) {
    auto dir = dvtest::freshTestDir("shader_unopenable");
    auto empty = dvtest::freshTestDir("shader_unopenable_empty");
    dvtest::writeFile(dir / "scene.vert", "disk copy\n");
    // Mode 0 takes every permission away, so opening the file fails for an ordinary user.
    ASSERT_EQ(chmod((dir / "scene.vert").c_str(), 0), 0);
    const std::string builtin = dv::loadShaderSource(empty, "scene.vert", 0);
    // The built-in copy must be a real shader, so a match cannot come from two empty texts.
    ASSERT_NE(builtin.find("#version"), std::string::npos);
    EXPECT_TRUE(dvtest::holdsWithoutFileOverride([&] { return dv::loadShaderSource(dir, "scene.vert", 0) == builtin; }));
}

// Each material code is drawn with the variant of its kind; the glass chip,
// the one code that discards, and codes of no kind go to the programs that
// handle them.
TEST(ShaderSource, MaterialCodesPickTheirKindOfSurface) {
    struct Case {
        float code;
        dv::SceneKind kind;
    };
    using K = dv::SceneKind;
    // Fractional codes go the way of the nearest whole one (1.4 to ground, 1.6 to wall); negative,
    // huge and NaN codes fall to plain.
    const Case cases[] = {
        {0, K::ground},      {1, K::ground},      {11, K::ground},     {1.4f, K::ground},  {2, K::wall},
        {1.6f, K::wall},     {10, K::terrain},    {16, K::terrain},    {13, K::vegetation}, {14, K::vegetation},
        {15, K::vegetation}, {17, K::vegetation}, {12, K::general},    {3, K::plain},      {4, K::plain},
        {5, K::plain},       {6, K::plain},       {7, K::plain},       {8, K::plain},      {9, K::plain},
        {18, K::plain},      {-1, K::plain},      {1e9f, K::plain},    {NAN, K::plain},
    };
    // Compared as ints so that a failure prints numbers.
    for (const Case& c : cases) EXPECT_EQ(int(dv::sceneKindOf(c.code)), int(c.kind)) << c.code;
}
