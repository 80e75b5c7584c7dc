// The software renderer's blitter and its scaled copies: blending, tint, clipping, channel order, sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/backend/sdl/ScaledRegionCache.h"
#include "engine/backend/sdl/SoftwareBlitter.h"

namespace engine {
namespace {

PixelImage imageOf(int width, int height, std::uint32_t pixel) {
    PixelImage image;
    image.width = image.pitch = width;
    image.height = height;
    image.pixels.assign(static_cast<std::size_t>(width) * height, pixel);
    return image;
}

struct Frame {
    std::vector<std::uint32_t> pixels;
    FrameTarget target;
    Frame(int width, int height, std::uint32_t fill, int redShift = 16)
        : pixels(static_cast<std::size_t>(width) * height, fill) {
        target = {pixels.data(), width, height, width, redShift};
    }
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * target.width + x]; }
};

constexpr PixelRect kEverywhere{0, 0, 1000, 1000};

TEST(SoftwareBlitter, BlendsTintedPixelsWithExactRounding) {
    struct Case {
        const char* what;
        std::uint32_t source, target;
        Tint tint;
        bool additive;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {"opaque replaces", 0xFF102030u, 0xFF808080u, {}, false, 0xFF102030u},
        {"clear keeps", 0x00FFFFFFu, 0xFF808080u, {}, false, 0xFF808080u},
        // 0x80 over 0x00 at alpha 0x80: 128 · 128 / 255 = 64.25 → 64 (0x40).
        {"half over black", 0x80808080u, 0xFF000000u, {}, false, 0xFF404040u},
        {"tint multiplies", 0xFFFFFFFFu, 0xFF000000u, {255, 0, 128, 255}, false, 0xFFFF0080u},
        {"opacity fades", 0xFFFFFFFFu, 0xFF000000u, {255, 255, 255, 51}, false, 0xFF333333u},
        {"black tint darkens", 0xFFFFFFFFu, 0xFFFFFFFFu, {0, 0, 0, 255}, false, 0xFF000000u},
        {"adding saturates", 0xFFC0C0C0u, 0xFF808080u, {}, true, 0xFFFFFFFFu},
        {"adding keeps alpha", 0xFF101010u, 0x20202020u, {}, true, 0x20303030u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Seven pixels: the four-wide and the one-by-one paths both see them.
        Frame frame(7, 1, c.target);
        SoftwareBlitter::blit(imageOf(7, 1, c.source), {0, 0, 7, 1}, frame.target, {0, 0, 7, 1}, kEverywhere,
                              c.tint, c.additive);
        for (int x = 0; x < 7; ++x) EXPECT_EQ(frame.at(x, 0), c.expected) << "pixel " << x;
        // A fill of the tinted colour, and a triangle of it, blend to the bit as the blit does.
        const auto channel = [&](int shift, std::uint8_t tint) {
            return static_cast<std::uint8_t>(((c.source >> shift) & 255u) * tint / 255u);
        };
        if ((c.tint.r != 255 && c.tint.r != 0) || (c.tint.b != 255 && c.tint.b != 0) || c.tint.g != 255)
            continue;  // a tint other than 0 or 255 rounds the colour before the blend
        const Tint colour{channel(16, c.tint.r), channel(8, c.tint.g), channel(0, c.tint.b),
                          static_cast<std::uint8_t>(((c.source >> 24) * c.tint.a + 127) / 255)};
        Frame filled(7, 1, c.target), triangle(7, 1, c.target);
        SoftwareBlitter::fill(filled.target, {0, 0, 7, 1}, kEverywhere, colour, c.additive);
        const float xs[3] = {0, 7, 0}, ys[3] = {0, 0, 2};
        SoftwareBlitter::fillTriangle(triangle.target, xs, ys, kEverywhere, colour, c.additive);
        for (int x = 0; x < 7; ++x) {
            EXPECT_EQ(filled.at(x, 0), c.expected) << "filled pixel " << x;
            // The row's centre at 0.5 ends at x 5.25: pixels 0 to 4.
            EXPECT_EQ(triangle.at(x, 0), x < 5 ? c.expected : c.target) << "triangle pixel " << x;
        }
    }
}

TEST(SoftwareBlitter, TrianglesCoverThePixelCentresInsideAndTheirSharedEdgesOnce) {
    // A quad of two triangles at half alpha: a pixel taken by both would come out brighter.
    Frame quad(12, 12, 0xFF000000u), rect(12, 12, 0xFF000000u);
    const Tint half{255, 255, 255, 128};
    const float x1[3] = {2, 10, 10}, y1[3] = {3, 3, 9}, x2[3] = {2, 10, 2}, y2[3] = {3, 9, 9};
    SoftwareBlitter::fillTriangle(quad.target, x1, y1, kEverywhere, half, false);
    SoftwareBlitter::fillTriangle(quad.target, x2, y2, kEverywhere, half, false);
    SoftwareBlitter::fill(rect.target, {2, 3, 8, 6}, kEverywhere, half, false);
    EXPECT_EQ(quad.pixels, rect.pixels);

    // A slanted edge: pixels whose centre is left of x = 2y (rows 0 to 3) are in, the clip cuts column 0.
    Frame slant(8, 4, 0xFF000000u);
    const float xs[3] = {0, 0, 8}, ys[3] = {0, 4, 4};
    SoftwareBlitter::fillTriangle(slant.target, xs, ys, {1, 0, 7, 4}, {255, 255, 255, 255}, false);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 1 && x + 0.5f < 2.0f * (y + 0.5f);
            EXPECT_EQ(slant.at(x, y) == 0xFFFFFFFFu, inside) << x << "," << y;
        }
    }
    // Nothing of a triangle with no area, or with a corner that is not a number.
    Frame none(4, 4, 0xFF000000u);
    const float flat[3] = {0, 4, 2}, level[3] = {1, 1, 1}, nan[3] = {0, 4, std::nanf("")};
    SoftwareBlitter::fillTriangle(none.target, flat, level, kEverywhere, {255, 255, 255, 255}, false);
    SoftwareBlitter::fillTriangle(none.target, flat, nan, kEverywhere, {255, 255, 255, 255}, false);
    for (std::uint32_t pixel : none.pixels) EXPECT_EQ(pixel, 0xFF000000u);
}

TEST(SoftwareBlitter, PutsRedAndBlueWhereTheFrameKeepsThem) {
    Frame xrgb(1, 1, 0xFF000000u, 16), xbgr(1, 1, 0xFF000000u, 0);
    const PixelImage red = imageOf(1, 1, 0xFFFF0000u);
    SoftwareBlitter::blit(red, {0, 0, 1, 1}, xrgb.target, {0, 0, 1, 1}, kEverywhere, {}, false);
    SoftwareBlitter::blit(red, {0, 0, 1, 1}, xbgr.target, {0, 0, 1, 1}, kEverywhere, {}, false);
    EXPECT_EQ(xrgb.at(0, 0), 0xFFFF0000u);
    EXPECT_EQ(xbgr.at(0, 0), 0xFF0000FFu);
    SoftwareBlitter::fill(xbgr.target, {0, 0, 1, 1}, kEverywhere, {0, 0, 255, 255}, false);
    EXPECT_EQ(xbgr.at(0, 0), 0xFFFF0000u);
}

TEST(SoftwareBlitter, DrawsOnlyInsideTheClipAndTheFrame) {
    Frame frame(10, 10, 0xFF000000u);
    SoftwareBlitter::fill(frame.target, {-5, -5, 30, 30}, {2, 3, 4, 5}, {255, 255, 255, 255}, false);
    int lit = 0;
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            const bool inside = x >= 2 && x < 6 && y >= 3 && y < 8;
            EXPECT_EQ(frame.at(x, y) == 0xFFFFFFFFu, inside) << x << "," << y;
            lit += inside;
        }
    }
    EXPECT_EQ(lit, 20);
}

TEST(SoftwareBlitter, ScaledRectanglesSampleTheSourceUnderEachPixel) {
    // A 2 × 1 source of a red and a blue pixel, drawn 4 wide: two of each, the left half cut by the clip.
    PixelImage source = imageOf(2, 1, 0xFFFF0000u);
    source.pixels[1] = 0xFF0000FFu;
    Frame frame(4, 2, 0xFF000000u);
    SoftwareBlitter::blit(source, {0, 0, 2, 1}, frame.target, {0, 0, 4, 2}, {1, 0, 3, 2}, {}, false);
    EXPECT_EQ(frame.at(0, 1), 0xFF000000u);
    EXPECT_EQ(frame.at(1, 1), 0xFFFF0000u);
    EXPECT_EQ(frame.at(2, 0), 0xFF0000FFu);
    EXPECT_EQ(frame.at(3, 1), 0xFF0000FFu);
}

TEST(ScaledRegionCache, ScalesARegionOncePerSizeAndDensity) {
    // A white square with a clear border in a sheet: the copy stays white inside and clear at the corners.
    PixelImage sheet = imageOf(40, 40, 0x00FFFFFFu);
    for (int y = 10; y < 30; ++y) {
        for (int x = 10; x < 30; ++x) sheet.pixels[static_cast<std::size_t>(y) * 40 + x] = 0xFFFFFFFFu;
    }
    ScaledRegionCache cache;
    cache.beginFrame(1.5f);
    const PixelImage* copy = cache.get(7, sheet, {8, 8, 24, 24}, 9, 9);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->width, 9);
    EXPECT_EQ(copy->pixels[4 * 9 + 4], 0xFFFFFFFFu);
    EXPECT_LT(copy->pixels[0] >> 24, 0x40u);
    EXPECT_EQ(cache.get(7, sheet, {8, 8, 24, 24}, 9, 9), copy);
    EXPECT_EQ(cache.getCopyCount(), 1u);

    // A frame makes only so many new copies; the next frame goes on.
    cache.beginFrame(1.5f);
    for (int size = 1; size <= ScaledRegionCache::kNewCopiesPerFrame; ++size) {
        EXPECT_NE(cache.get(7, sheet, {8, 8, 24, 24}, size + 9, 9), nullptr);
    }
    EXPECT_EQ(cache.get(7, sheet, {8, 8, 24, 24}, 3, 3), nullptr);
    cache.beginFrame(1.5f);
    EXPECT_NE(cache.get(7, sheet, {8, 8, 24, 24}, 3, 3), nullptr);

    // Another density (a resized window) scales everything anew; a texture that goes takes its copies.
    cache.beginFrame(3.0f);
    EXPECT_EQ(cache.getCopyCount(), 0u);
    cache.get(7, sheet, {8, 8, 24, 24}, 18, 18);
    cache.get(8, sheet, {8, 8, 24, 24}, 18, 18);
    cache.forget(7);
    EXPECT_EQ(cache.getCopyCount(), 1u);
}

}  // namespace
}  // namespace engine
