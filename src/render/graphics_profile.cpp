/*
 * Builds a GraphicsProfile by copying one row of a fixed per-preset table and clamping the render
 * scale, and names each preset in either of two languages.
 */
#include "render/graphics_profile.h"

#include <algorithm>

namespace dv {

namespace {

struct PresetRow {
    int shadowMapSize;
    float drawDistance;
    float detailScale;
    int reflectSteps;
    bool fxaa;
    bool ambientOcclusion;
    bool shadows;
};

// Indexed directly by preset, so row k is preset k for 0..3.
constexpr PresetRow presetRows[] = {
    {512, 600.0f, 0.65f, 0, false, false, false},
    {1024, 900.0f, 0.85f, 0, true, true, true},
    {2048, 1300.0f, 1.0f, 6, true, true, true},
    {4096, 1800.0f, 1.3f, 10, true, true, true},
};
// Differs from the medium row: detail scale 1.0 and 6 reflection steps.
constexpr PresetRow defaultRow = {1024, 900.0f, 1.0f, 6, true, true, true};

}

GraphicsProfile qualitySettings(int preset, float renderScale) {
    // An out-of-range preset gets these defaults, yet p.preset keeps the raw value.
    const PresetRow& row = preset >= 0 && preset < 4 ? presetRows[preset] : defaultRow;
    GraphicsProfile p;
    p.preset = preset;
    // For example, 0.3 becomes 0.5 and 1.2 becomes 1.0.
    p.renderScale = std::min(1.0f, std::max(0.5f, renderScale));
    p.shadowMapSize = row.shadowMapSize;
    p.drawDistance = row.drawDistance;
    p.detailScale = row.detailScale;
    p.reflectSteps = row.reflectSteps;
    p.fxaa = row.fxaa;
    p.ambientOcclusion = row.ambientOcclusion;
    p.shadows = row.shadows;
    return p;
}

std::string_view qualityName(int preset, bool english) {
    switch (preset) {
    case 0: return english ? "LOW" : "BAIXO";
    case 1: return english ? "MEDIUM" : "MEDIO";
    case 2: return english ? "HIGH" : "ALTO";
    // Catches 3, negative and larger presets alike, in both languages.
    default: return "ULTRA";
    }
}

}
