#include "core/scene_graph_choice.h"

#include <gtest/gtest.h>

TEST(SceneGraphChoice, SoftwareOnlyWhereOpenGlDrawsOnTheCpuAndTheUserChoseNothing) {
    const struct {
        const char *quick, *rhi, *renderer;
        bool software;
    } cases[] = {
        {"", "", "llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"", "", "softpipe", true},
        {"", "", "Software Rasterizer", true},
        {"", "", "Google SwiftShader", true},
        {"", "", "", true}, // no OpenGL at all
        {"", "", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"", "", "NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"", "", "AMD Radeon RX 580 (polaris10, LLVM 15.0.6, DRM 3.49)", false},
        // The user's own choice stands, whatever draws.
        {"opengl", "", "llvmpipe (LLVM 15.0.6, 256 bits)", false},
        {"software", "", "NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"", "vulkan", "llvmpipe (LLVM 15.0.6, 256 bits)", false},
    };
    for (const auto &c : cases) {
        const auto d =
            SceneGraphChoice::Decide(QString::fromLatin1(c.quick), QString::fromLatin1(c.rhi),
                                     QString::fromLatin1(c.renderer));
        EXPECT_EQ(d.software, c.software) << c.quick << "|" << c.rhi << "|" << c.renderer;
        EXPECT_FALSE(d.why.isEmpty());
    }
}
