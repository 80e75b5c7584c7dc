// Scales a rectangle of pixels to another size: by area averaging when it shrinks (every source pixel
// counts by how much of it an output pixel covers), by linear interpolation when it grows, in
// premultiplied alpha so that clear pixels lend no colour.
#pragma once

#include "engine/backend/sdl/SoftwareBlitter.h"

namespace engine {

class RegionScaler {
  public:
    /** `from` of `source` (inside it) scaled to width × height pixels (both positive) into `out`. */
    static void scale(const PixelImage& source, const PixelRect& from, int width, int height,
                      PixelImage& out);
};

}  // namespace engine
