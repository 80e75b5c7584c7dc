// The web backend's textures by handle: WebGL textures, each with what it needs to be made again when
// the browser takes the drawing context away (an image's pixels; an atlas page's pixels live in the atlas).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/backend/text/AtlasUploader.h"

namespace engine {

class WebTextureStore : public AtlasUploader {
  public:
    WebTextureStore() = default;
    ~WebTextureStore() override;
    WebTextureStore(const WebTextureStore&) = delete;
    WebTextureStore& operator=(const WebTextureStore&) = delete;

    /** Decodes a PNG file and makes its texture (when a context exists); 0, logged, when it cannot. */
    TextureHandle load(const std::string& path, int& pixelWidth, int& pixelHeight);
    void destroy(TextureHandle texture);
    /** The GL texture of a handle; 0 for none, which draws as untextured. */
    unsigned getGlTexture(TextureHandle texture) const;

    /** A context came (or came back): every texture is made in it again. Atlas pages are refilled by
        `refillPage`, which gets each page's handle. */
    void recreateAll(const std::function<void(TextureHandle)>& refillPage);
    /** The context is gone with its textures: the names are forgotten, the pixels kept. */
    void forgetGlTextures();

    TextureHandle createTexture(int width, int height) override;
    void updateTexture(TextureHandle texture, const std::uint8_t* rgba, int x, int y, int width, int height,
                       int pitch) override;

    void setContextReady(bool ready) { _contextReady = ready; }

  private:
    struct Entry {
        unsigned glTexture = 0;
        int width = 0, height = 0;
        std::vector<std::uint8_t> pixels;  // images only: RGBA rows
        bool isAtlasPage = false;
    };
    void makeGlTexture(Entry& entry, const std::uint8_t* pixels);

    std::map<TextureHandle, Entry> _entries;
    TextureHandle _next = 1;
    bool _contextReady = false;
};

}  // namespace engine
