#pragma once
// Quality presets: a preset and a render scale give the profile the renderer
// draws with and the benchmark report reads back.
#include <string_view>

namespace dv {

struct GraphicsProfile {
    int preset = 1;               // 0 low, 1 medium, 2 high, 3 ultra
    float renderScale = 1.0f;     // Fraction of the window drawn in 3D, 0.5..1
    int shadowMapSize = 1024;     // Texels along one edge
    float drawDistance = 900.0f;  // Far clip plane, metres
    float detailScale = 1.0f;     // Multiplies every level-of-detail distance
    int reflectSteps = 6;         // Screen-space reflection steps of the water; 0 = sky only
    bool fxaa = true;
    bool ambientOcclusion = true;
    bool shadows = true;
};

// The preset's table row with the render scale clamped to 0.5..1; an unknown
// preset gets the defaults.
GraphicsProfile qualitySettings(int preset, float renderScale);

// "LOW" / "BAIXO" and so on; any preset past high is "ULTRA".
std::string_view qualityName(int preset, bool english);

}
