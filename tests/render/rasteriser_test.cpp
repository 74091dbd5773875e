// The one decision between the two ways of drawing, from the renderer string,
// and the test setting that forces either.
#include <gtest/gtest.h>

#include <cstdlib>

#include "render/rasteriser.h"

TEST(Rasteriser, SoftwareFromTheRendererStringOrForced) {
    struct Case {
        const char* forced; // DV_RASTERISER, or null for none
        const char* renderer;
        bool software;
    };
    const Case cases[] = {
        {nullptr, "llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {nullptr, "softpipe", true},
        {nullptr, "Mesa DRI swrast", true},
        {nullptr, "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
        {nullptr, "NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {nullptr, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {nullptr, "", false},
        {"hardware", "llvmpipe (LLVM 15.0.6, 256 bits)", false},
        {"software", "NVIDIA GeForce RTX 3060/PCIe/SSE2", true},
        // Any other value forces nothing.
        {"", "llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"gpu", "NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
    };
    for (const Case& c : cases) {
        if (c.forced)
            setenv("DV_RASTERISER", c.forced, 1);
        else
            unsetenv("DV_RASTERISER");
        EXPECT_EQ(dv::softwareRasteriser(c.renderer), c.software) << c.renderer << " forced " << (c.forced ? c.forced : "-");
    }
    unsetenv("DV_RASTERISER");
}
