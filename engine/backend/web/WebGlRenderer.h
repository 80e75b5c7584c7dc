// Draws render lists with WebGL 1: one shader, one stream buffer filled once a frame, a draw per batch.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/RenderList.h"

namespace engine {

class WebTextureStore;

class WebGlRenderer {
  public:
    explicit WebGlRenderer(WebTextureStore& textures) : _textures(textures) {}
    ~WebGlRenderer();
    WebGlRenderer(const WebGlRenderer&) = delete;
    WebGlRenderer& operator=(const WebGlRenderer&) = delete;

    /** Makes the shader, the buffer and the white texture in the current context; false, logged, when
        the shader does not build. Called again after a lost context comes back. */
    bool createResources();
    /** The context is gone: its objects with it. */
    void forgetResources();

    /** Clears the `width` × `height` pixel frame to black and draws the list. */
    void draw(const RenderList& list, const AffineTransform& designToPixels, int width, int height);
    /** Reads the frame as RGB rows, top row first. */
    bool readPixels(std::vector<std::uint8_t>& rgb, int width, int height) const;

  private:
    WebTextureStore& _textures;
    unsigned _program = 0, _buffer = 0, _white = 0;
    int _transformLocation = -1, _viewportLocation = -1;
    bool _ready = false;
};

}  // namespace engine
