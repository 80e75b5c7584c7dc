// Which OpenGL drivers count as drawing on the CPU, and the renderer option's words.
#include <gtest/gtest.h>

#include "engine/backend/sdl/WindowRenderer.h"

namespace {

using engine::RendererChoice;

// Checks two free functions against fixed inputs: one judges an OpenGL renderer name, the other
// turns an option word into a RendererChoice through an out parameter and reports success as a
// bool. A null or empty name must count as not software.
TEST(WindowRenderer, SoftwareOpenGlDriversAreToldFromGraphicsCards) {
    const std::pair<const char*, bool> cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Google SwiftShader", true},
        {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)), SwiftShader driver)", true},
        // A card's driver may name LLVM as its compiler: that is no software renderer.
        {"AMD Radeon RX 580 Series (radeonsi, polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"", false},
    };
    for (const auto& [name, software] : cases)
        EXPECT_EQ(engine::isSoftwareGlRenderer(name), software) << name;
    EXPECT_FALSE(engine::isSoftwareGlRenderer(nullptr));
}

TEST(WindowRenderer, TheOptionTakesItsThreeWordsOnly) {
    // Starts from Accelerated so that the first success has to write the out parameter; each later
    // word also differs from the value before it.
    RendererChoice choice = RendererChoice::Accelerated;
    EXPECT_TRUE(engine::parseRendererChoice("software", choice));
    EXPECT_EQ(choice, RendererChoice::Software);
    EXPECT_TRUE(engine::parseRendererChoice("auto", choice));
    EXPECT_EQ(choice, RendererChoice::Auto);
    EXPECT_TRUE(engine::parseRendererChoice("accelerated", choice));
    EXPECT_EQ(choice, RendererChoice::Accelerated);
    // Matching is case-sensitive, and a refused word must leave the choice as the last success set
    // it.
    for (const char* wrong : {"opengl", "Software", ""}) {
        EXPECT_FALSE(engine::parseRendererChoice(wrong, choice)) << wrong;
        EXPECT_EQ(choice, RendererChoice::Accelerated);
    }
}

}  // namespace
