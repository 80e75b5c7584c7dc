// Blends upright rectangles of 32-bit pixels, tinted, into a 32-bit frame: the software renderer's sprites,
// glyphs and particles, without the per-pixel generality of SDL's own modulating blitters.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/DefaultInitAllocator.h"

namespace engine {

/** Straight-alpha pixels in memory, one 32-bit value each with alpha in the top byte, rows `pitch` values
    apart: 0xAARRGGBB with `redShift` 16, 0xAABBGGRR (R, G, B, A bytes on a little-endian machine, as
    images decode and glyph atlases fill) with 0. A larger buffer is left unwritten until used. */
struct PixelImage {
    int width = 0, height = 0;
    int pitch = 0;  // in pixels
    int redShift = 16;
    std::vector<std::uint32_t, DefaultInitAllocator<std::uint32_t>> pixels;
    bool isEmpty() const { return width <= 0 || height <= 0; }
};

/** A 32-bit frame to draw into: `redShift` 16 for XRGB/ARGB layouts, 0 for XBGR/ABGR. */
struct FrameTarget {
    std::uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    int pitch = 0;  // in pixels
    int redShift = 16;
};

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

/** A colour and opacity multiplied into every source pixel, 0–255 each. */
struct Tint {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

class SoftwareBlitter {
  public:
    /** Blends `source` rectangle `from` over `target` rectangle `to` (pixels, top-left origin), cut to
        `clip`; a size that differs is sampled nearest. Additive adds the tinted colour instead. */
    static void blit(const PixelImage& source, const PixelRect& from, FrameTarget& target,
                     const PixelRect& to, const PixelRect& clip, Tint tint, bool additive);
    /** Blends one colour over `to`, cut to `clip`. */
    static void fill(FrameTarget& target, const PixelRect& to, const PixelRect& clip, Tint colour,
                     bool additive);
    /** Blends one colour over the triangle of corners `x`, `y` (pixels, top-left origin), cut to `clip`:
        the pixels whose centres lie inside, an edge taken by the triangle on its right or below it, so
        that triangles sharing an edge cover each pixel of it once. */
    static void fillTriangle(FrameTarget& target, const float x[3], const float y[3], const PixelRect& clip,
                             Tint colour, bool additive);
};

}  // namespace engine
