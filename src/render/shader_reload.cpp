#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

#include "render/renderer.h"

namespace dv {

namespace {

// The scene variants a frame may draw without the lamps: those of a kind of
// surface, not the depth-only ones.
bool lamplessUsed(VariantIndex variant) {
    return programVariants[variant].program == programScene && variant != variantSceneDepth &&
           variant != variantSceneDepthVegetation;
}

// Builds one variant into its slot unless it is built or failed since the
// last reload; true when it tried. A failure goes to standard error once.
bool buildVariantSlot(Renderer& r, VariantIndex variant, bool lamps) {
    const ProgramVariant& v = programVariants[variant];
    ShaderProgram& built = lamps ? r.variants[variant] : r.lamplessVariants[variant];
    bool& failed = lamps ? r.variantFailed[variant] : r.lamplessFailed[variant];
    if (built.program != 0 || failed) return false;
    try {
        const std::string defines = std::string(v.defines) + (lamps ? "" : "#define LAMPS 0\n");
        built = buildVariant(r.shaderDirectory, {v.program, v.label, defines});
    } catch (const std::exception& error) {
        failed = true;
        std::cerr << error.what() << std::endl;
    }
    return true;
}

void buildEveryVariant(Renderer& r) {
    for (int i = 0; i < variantCount; ++i) {
        buildVariantSlot(r, VariantIndex(i), true);
        if (lamplessUsed(VariantIndex(i))) buildVariantSlot(r, VariantIndex(i), false);
    }
}

}

void reloadShaders(Renderer& r, bool force, bool startUp) {
    std::array<int64_t, shaderFileCount> times = shaderFileTimes(r.shaderDirectory);
    std::vector<int64_t> current(times.begin(), times.end());
    if (!force && current == r.shaderFileTimes) return;
    // Stored before the rebuild: a failed rebuild waits for the next change
    // or a forced reload instead of retrying every poll.
    r.shaderFileTimes = current;
    std::array<ShaderProgram, programCount> built;
    try {
        for (int i = 0; i < programCount; ++i) built[i] = buildProgram(r.shaderDirectory, programNames[i]);
    } catch (const std::exception& error) {
        if (startUp) throw;
        r.statusText = "ERRO GLSL / VEJA O TERMINAL";
        std::cerr << error.what() << std::endl;
        return;
    }
    for (int i = 0; i < programCount; ++i) r.programs[i] = std::move(built[i]);
    for (int i = 0; i < variantCount; ++i) {
        r.variants[i] = ShaderProgram();
        r.variantFailed[i] = false;
        r.lamplessVariants[i] = ShaderProgram();
        r.lamplessFailed[i] = false;
    }
    // A graphics card would stall a frame on each first link.
    if (!r.software) buildEveryVariant(r);
    if (startUp) {
        r.statusText.clear();
    } else {
        r.statusText = "SHADERS RECARREGADOS";
        std::cout << "Shaders reloaded" << std::endl;
    }
}

void pollShaderReload(Renderer& r, bool force) { reloadShaders(r, force, false); }

const ShaderProgram& variantProgram(Renderer& r, VariantIndex variant, bool lamps) {
    const ProgramVariant& v = programVariants[variant];
    if (v.program != programScene) lamps = true;
    if (buildVariantSlot(r, variant, lamps)) ++r.programsLinkedInFrames;
    const ShaderProgram& built = lamps ? r.variants[variant] : r.lamplessVariants[variant];
    return built.program != 0 ? built : r.programs[v.program];
}

bool variantBuilt(Renderer& r, VariantIndex variant) {
    return &variantProgram(r, variant) != &r.programs[programVariants[variant].program];
}

}
