// Where glyph atlas pages go to become textures: the desktop backend uploads them, the null one does not.
#pragma once

#include <cstdint>

#include "engine/render/RenderList.h"

namespace engine {

class AtlasUploader {
  public:
    virtual ~AtlasUploader() = default;
    /** Makes an RGBA texture of w × h pixels for a new atlas page; never 0. */
    virtual TextureHandle createTexture(int width, int height) = 0;
    /** Copies the rectangle (x, y, w, h) of a page into its texture; `rgba` points at the rectangle's
        first pixel and `pitch` is the page's row length in bytes. */
    virtual void updateTexture(TextureHandle texture, const std::uint8_t* rgba, int x, int y, int width,
                               int height, int pitch) = 0;
};

}  // namespace engine
